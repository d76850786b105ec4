#pragma once

#include <QString>
#include <functional>

class QFontMetrics;

// A value drawn or measured on one line of a cell: only as much of it as the line can show is laid
// out, so that a value of megabytes paints, measures and hovers as quickly as a short one.
namespace CellText {

// The fewest characters taken first; four times as many each time they do not fill the line.
constexpr qsizetype kFirstHead = 64;
// Characters at the end of a head whose shaping may depend on what follows (clusters, kerning,
// joining): the head must fill the line without them.
constexpr qsizetype kSeam = 16;

// How many of the text's first characters a line `width` pixels wide in that font can show, as
// `line` turns them into the text drawn (all of them when the text is short), and never more than
// a one-line view lays out. Eliding those characters' line to `width` or less cuts it where
// eliding the whole text's line would, ellipsis included, unless invisible characters run on
// past that bound.
qsizetype shownLength(const QString &text, const QFontMetrics &metrics, int width,
                      const std::function<QString(const QString &)> &line = {});

// The text cut on the right with an ellipsis to `width` pixels, as QFontMetrics::elidedText
// cuts the whole text.
QString elided(const QString &text, const QFontMetrics &metrics, int width);

// What a tooltip shows of a text: its first lines, with an ellipsis where more follows.
QString toolTip(const QString &text);

// counter(value), where a cell shows a count of a whole value (lines, items): a long value is
// counted once, not at every paint, and counted again once it has been changed. At most 128
// counts are kept, each only while someone else still holds its value.
int countedOnce(const QString &value, int (*counter)(const QString &));

} // namespace CellText
