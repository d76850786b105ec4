#include "celltext.h"

#include "platform/shownline.h"

#include <QFontMetrics>
#include <QList>

#include <algorithm>
#include <utility>

namespace CellText {

namespace {

// A tooltip of a whole long value would be laid out whole and stand taller than the screen.
constexpr qsizetype kToolTipCharacters = 1000;
constexpr int kToolTipLines = 20;

// Values at least this long are counted once rather than at every paint of their cell.
constexpr qsizetype kCountedOnceFrom = 16 * 1024;
constexpr int kCountsKept = 128; // more cells than a list shows at once

struct KeptCount
{
    QString value; // shares the counted text: a write to the value gives it a text of its own
    int (*counter)(const QString &);
    int count;
};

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
    const qsizetype most = std::min(text.size(), Platform::kMostShownOnALine);
    for (qsizetype length = firstHead(metrics, width); length < most; length *= 4) {
        const QString head = text.left(length);
        if (fills(line ? line(head) : head, metrics, width))
            return length;
    }
    return most;
}

QString elided(const QString &text, const QFontMetrics &metrics, int width)
{
    const qsizetype most = std::min(text.size(), Platform::kMostShownOnALine);
    for (qsizetype length = firstHead(metrics, width); length < most; length *= 4) {
        const QString head = text.left(length);
        const QString shown = metrics.elidedText(head, Qt::ElideRight, width);
        // Cut before the head's last few characters: where the whole text is cut.
        if (shown != head && shown.size() + kSeam <= head.size())
            return shown;
    }
    if (most == text.size())
        return metrics.elidedText(text, Qt::ElideRight, width);
    // Characters that fill no width run on past what a line lays out: more follows.
    return metrics.elidedText(text.left(most) + QChar(0x2026), Qt::ElideRight, width);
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

int countedOnce(const QString &value, int (*counter)(const QString &))
{
    if (value.size() < kCountedOnceFrom)
        return counter(value);
    static QList<KeptCount> kept; // the latest first
    // A text nobody else holds any more was changed or dropped: it is let go at once.
    kept.removeIf([](const KeptCount &k) { return k.value.isDetached(); });
    for (const KeptCount &k : std::as_const(kept))
        if (k.counter == counter && k.value.constData() == value.constData() && k.value.size() == value.size())
            return k.count;
    kept.prepend(KeptCount{value, counter, counter(value)});
    if (kept.size() > kCountsKept)
        kept.removeLast();
    return kept.constFirst().count;
}

} // namespace CellText
