#pragma once

#include <QColor>

class QWidget;

namespace Platform {

// Whether the widget is drawn in a dark appearance. Qt 6.4 has no colour-scheme query, so the
// window colour of the widget's palette decides.
bool isDarkMode(const QWidget &widget);

// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The colour itself when it reaches the ratio against the background, else the colour moved
// toward black or white (whichever the background sets off better) until it does.
QColor readableOn(const QColor &colour, const QColor &background, double minimumRatio);

} // namespace Platform
