/*
 * Derives a growth factor from font measurements and applies it to design rectangles and sizes. A
 * factor of exactly 1 returns them unchanged.
 */
#include "designscale.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <cmath>

namespace {

// The design font's line height and the width of the sample text in it, in pixels.
constexpr double kDesignLineHeight = 14.0;
constexpr double kDesignSampleWidth = 270.0;

int scaledEdge(int edge, double factor)
{
    return int(std::lround(edge * factor));
}

} // namespace

double DesignScale::factor()
{
    return factor(QGuiApplication::font());
}

double DesignScale::factor(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const double taller = metrics.height() / kDesignLineHeight;
    const double wider = metrics.horizontalAdvance(QStringLiteral("The quick brown fox jumps over the lazy dog"))
        / kDesignSampleWidth;
    // The larger ratio wins: a height of 21 gives 1.5, even if the text is only 1.2 times as wide.
    return std::max({1.0, taller, wider});
}

double DesignScale::factorWithin(const QSize &designSize, const QSize &room, const QFont &font)
{
    // With a font factor of 1.5, a 400-wide design in a 500-wide room gets 1.25; in a 300-wide
    // room it gets 1 and doesn't fit. A zero design side sets no limit.
    double f = factor(font);
    if (designSize.width() > 0)
        f = std::min(f, double(room.width()) / designSize.width());
    if (designSize.height() > 0)
        f = std::min(f, double(room.height()) / designSize.height());
    return std::max(1.0, f);
}

QRect DesignScale::scaled(const QRect &r, double factor)
{
    if (factor == 1.0)
        return r;
    // At 1.25, left 10 and width 10 give edges 13 and 25, so width 12; rounding the width alone
    // would give 13 and overlap a neighbour starting at 20.
    const int left = scaledEdge(r.left(), factor);
    const int top = scaledEdge(r.top(), factor);
    return QRect(left, top, scaledEdge(r.left() + r.width(), factor) - left,
                 scaledEdge(r.top() + r.height(), factor) - top);
}

QSize DesignScale::scaled(const QSize &s, double factor)
{
    if (factor == 1.0)
        return s;
    return QSize(scaledEdge(s.width(), factor), scaledEdge(s.height(), factor));
}
