#pragma once

#include "platform/colorvalue.h"

#include <QString>

// The colour texts stored in property values and the conversion into sRGB for web pages.
namespace mColor {

// "#RRGGBB", "&hRRGGBB", one of the sixteen HTML 4.01 colour names, or anything else read by
// pairs of hexadecimal digits; never fails, always opaque.
ColorValue HexToColor(const QString &text);
// "#RRGGBB" in upper-case digits.
QString ToHex(ColorValue color, bool toSRGB);
// "rgb(r,g,b)" in decimal.
QString ToRGB(ColorValue color, bool toSRGB);
// The colour in the sRGB space, opaque; unchanged on a system without the conversion.
ColorValue ConvertColorTosRGB(ColorValue color);

} // namespace mColor

namespace HTML {

// The HexColorString of a colour, never converted.
QString TranslateColor(ColorValue color);

} // namespace HTML
