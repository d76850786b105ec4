#include "celltext.h"

#include <QFontMetrics>

#include <algorithm>

namespace CellText {

namespace {

// A tooltip of a whole long value would be laid out whole and stand taller than the screen.
constexpr qsizetype kToolTipCharacters = 1000;
constexpr int kToolTipLines = 20;

// The line fills `width` without its last few characters, whose shape may change with what follows.
bool fills(const QString &line, const QFontMetrics &metrics, int width)
{
    return line.size() > kSeam && metrics.horizontalAdvance(line, int(line.size() - kSeam)) >= width;
}

// The first head: twice the characters of average width that fill the line, which ordinary text
// fills at once; text of narrower characters takes four times as many, and so on.
qsizetype firstHead(const QFontMetrics &metrics, int width)
{
    return std::max(kFirstHead, kSeam + 2 * qsizetype(std::max(width, 0)) / std::max(1, metrics.averageCharWidth()));
}

} // namespace

qsizetype shownLength(const QString &text, const QFontMetrics &metrics, int width,
                      const std::function<QString(const QString &)> &line)
{
    for (qsizetype length = firstHead(metrics, width); length < text.size(); length *= 4) {
        const QString head = text.left(length);
        if (fills(line ? line(head) : head, metrics, width))
            return length;
    }
    return text.size();
}

QString elided(const QString &text, const QFontMetrics &metrics, int width)
{
    for (qsizetype length = firstHead(metrics, width); length < text.size(); length *= 4) {
        const QString head = text.left(length);
        const QString shown = metrics.elidedText(head, Qt::ElideRight, width);
        // Cut before the head's last few characters: where the whole text is cut.
        if (shown != head && shown.size() + kSeam <= head.size())
            return shown;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

QString toolTip(const QString &text)
{
    const QChar ellipsis(0x2026);
    qsizetype limit = std::min(text.size(), kToolTipCharacters);
    if (limit < text.size() && text.at(limit - 1).isHighSurrogate())
        --limit;
    int line = 1;
    for (qsizetype i = 0; i < limit; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        const bool pair = c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        const qsizetype next = i + (pair ? 2 : 1);
        if (line == kToolTipLines)
            return next < text.size() ? text.left(i) + ellipsis : text;
        ++line;
        i = next - 1;
    }
    return limit < text.size() ? text.left(limit) + ellipsis : text;
}

} // namespace CellText
