/*
 * Converts between packed colours and QColor, turning transparency into alpha by subtracting from
 * 255: opaque is 0 here, 255 there.
 */
#include "colorvalue.h"

#include <algorithm>

ColorValue ColorValue::fromRgb(int red, int green, int blue, int transparency)
{
    // Clamping first keeps 300 from spilling into the next byte.
    const auto byte = [](int v) { return quint32(std::clamp(v, 0, 255)); };
    return ColorValue((byte(transparency) << 24) | (byte(red) << 16) | (byte(green) << 8) | byte(blue));
}

QColor ColorValue::toQColor() const
{
    return QColor(red(), green(), blue(), 255 - transparency());
}

ColorValue ColorValue::fromQColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return fromRgb(rgb.red(), rgb.green(), rgb.blue(), 255 - rgb.alpha());
}
