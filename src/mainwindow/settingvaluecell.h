#pragma once

#include <QString>
#include <optional>

class QFontMetrics;
class QPainter;
class QSize;

// How a value cell of the widget settings list shows its setting: a file list as its entry count,
// a value too wide to end before the row's button cut short; everything else is left to the list.
namespace SettingValueCell {

// Pixels at the cell's right end kept free for the row's button.
constexpr int kButtonReserve = 60;

// Entries of a file-list value: its LF-separated fields, 0 for an empty value; a trailing LF
// counts as one more (empty) entry.
int fileListCount(const QString &value);

// The text the window draws itself in place of the list, or nothing when the list draws the cell.
// type is the setting's type code; measure holds the metrics of the font the cell is drawn in.
// A long value goes only as far as the cell can show it: drawn, it is cut where the whole would be.
std::optional<QString> ownText(qint64 type, const QString &value, int cellWidth, const QFontMetrics &measure);

// Draws the text on the cell's one line from its left edge, vertically centred, in the painter's
// font and pen, cut with an ellipsis so that it ends before the button reserve, and before
// buttonsLeft (where the row's buttons begin in the cell) when they are wider than the reserve.
void draw(QPainter &g, const QString &text, const QSize &cell, int buttonsLeft);

} // namespace SettingValueCell
