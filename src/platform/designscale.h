#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// The windows' rectangles are drawn for a 9 pt sans serif at 96 dots per inch. A larger
// application font (set by the program or the desktop) would cut their captions, so every design
// rectangle of a window grows by one factor taken from the font: 1 while the font's lines are no
// taller and its text no wider than the design font's, their ratio beyond.
namespace DesignScale {

// The factor for the font (QGuiApplication::font() by default); never below 1.
double factor();
double factor(const QFont &font);

// The factor for the font, but no more than lets a window of the design size fit the room (a
// small window that would not scroll); never below 1.
double factorWithin(const QSize &designSize, const QSize &room, const QFont &font);

// A design rectangle or size at that factor. Edges are scaled, not sizes, so controls that meet
// in the design still meet.
QRect scaled(const QRect &designRect, double factor);
QSize scaled(const QSize &designSize, double factor);

} // namespace DesignScale
