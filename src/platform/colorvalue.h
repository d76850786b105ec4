#pragma once

#include <QColor>
#include <QMetaType>
#include <QtGlobal>

// The program's colour: 32 bits with blue in bits 0-7, green in 8-15, red in 16-23 and a
// transparency byte in 24-31 (0 opaque, 255 fully transparent). Two colours are equal when all
// four bytes are. Converted to QColor only at widget edges.
struct ColorValue
{
    quint32 value = 0;

    constexpr ColorValue() = default;
    constexpr explicit ColorValue(quint32 v) : value(v) {}

    // Components outside 0..255 are clamped.
    static ColorValue fromRgb(int red, int green, int blue, int transparency = 0);

    constexpr int red() const { return int((value >> 16) & 0xFF); }
    constexpr int green() const { return int((value >> 8) & 0xFF); }
    constexpr int blue() const { return int(value & 0xFF); }
    constexpr int transparency() const { return int((value >> 24) & 0xFF); }

    QColor toQColor() const;
    static ColorValue fromQColor(const QColor &color);

    friend constexpr bool operator==(ColorValue a, ColorValue b) { return a.value == b.value; }
    friend constexpr bool operator!=(ColorValue a, ColorValue b) { return a.value != b.value; }
};

Q_DECLARE_METATYPE(ColorValue)
