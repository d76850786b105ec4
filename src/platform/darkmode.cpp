/*
 * Judges colours by relative luminance: channels are made linear, weighted and summed, and two
 * such sums give the contrast ratio that readableOn uses for each decision.
 */
#include "darkmode.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Platform {

bool isDarkMode(const QWidget &widget)
{
    return widget.palette().color(QPalette::Window).lightness() < 128;
}

namespace {

double channel(double value)
{
    // Undoes the sRGB transfer curve, whose lowest part is linear.
    value /= 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Argument order doesn't matter, and the added 0.05 keeps the divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &colour, const QColor &background, double minimumRatio)
{
    if (contrastRatio(colour, background) >= minimumRatio)
        return colour;
    const QColor target = contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background)
        ? QColor(Qt::white)
        : QColor(Qt::black);
    const QColor from = colour.toRgb();
    // Moves in steps of 5% and stops at the first that suffices, staying near the original colour.
    for (int step = 1; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor mixed(int(std::lround(from.red() + (target.red() - from.red()) * t)),
                           int(std::lround(from.green() + (target.green() - from.green()) * t)),
                           int(std::lround(from.blue() + (target.blue() - from.blue()) * t)));
        if (contrastRatio(mixed, background) >= minimumRatio)
            return mixed;
    }
    // Step 20 is the target itself, so this is reached only when even that misses the ratio.
    return target;
}

} // namespace Platform
