/*
 * Translates between colour texts and colour values, and asks Cocoa to convert a value into sRGB.
 * Reading strips the markers, swaps a known name for its digits and then takes three pairs;
 * writing can go through the conversion first and then formats the three channels. Transparency
 * appears in none of the written texts.
 */
#include "mcolor.h"

#include "qvnscolor.h"

#include "model/mappglobals.h"
#include "platform/exceptions.h"
#include "platform/functionnotfoundexception.h"

#include <algorithm>
#include <cmath>

namespace {

// The number of a hexadecimal text up to its first non-digit; 0 when it starts with none.
int leadingHex(QStringView digits)
{
    int value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int d = 0;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        else
            break;
        // Moves the earlier digits up one place: "C0" gives 12, then 12 * 16 + 0 = 192.
        value = value * 16 + d;
    }
    return value;
}

// The padding keeps a channel two digits wide: 10 becomes "A" and then "0A".
QString hexPair(int channel)
{
    return QString::number(channel, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// NaN is caught first since converting it to int is undefined; the rest is clamped and loses its
// fraction, so 0.5 gives 127.5 and then 127.
int channelOf(double component)
{
    if (std::isnan(component))
        return 0;
    return int(std::trunc(std::clamp(component * 255.0, 0.0, 255.0)));
}

} // namespace

namespace mColor {

ColorValue HexToColor(const QString &text)
{
    static const QList<std::pair<QLatin1String, QLatin1String>> names = {
        {QLatin1String("black"), QLatin1String("000000")},  {QLatin1String("silver"), QLatin1String("C0C0C0")},
        {QLatin1String("gray"), QLatin1String("808080")},   {QLatin1String("white"), QLatin1String("FFFFFF")},
        {QLatin1String("maroon"), QLatin1String("800000")}, {QLatin1String("red"), QLatin1String("FF0000")},
        {QLatin1String("purple"), QLatin1String("800080")}, {QLatin1String("fuchsia"), QLatin1String("FF00FF")},
        {QLatin1String("green"), QLatin1String("008000")},  {QLatin1String("lime"), QLatin1String("00FF00")},
        {QLatin1String("olive"), QLatin1String("808000")},  {QLatin1String("yellow"), QLatin1String("FFFF00")},
        {QLatin1String("navy"), QLatin1String("000080")},   {QLatin1String("blue"), QLatin1String("0000FF")},
        {QLatin1String("teal"), QLatin1String("008080")},   {QLatin1String("aqua"), QLatin1String("00FFFF")},
    };
    QString digits = text;
    // Markers go before the name lookup, and wherever they stand, so "#red" is found as well as
    // "red".
    digits.remove(QLatin1Char('#'));
    digits.remove(QLatin1String("&h"), Qt::CaseInsensitive);
    for (const auto &[name, value] : names) {
        if (digits.compare(name, Qt::CaseInsensitive) == 0) {
            digits = value;
            break;
        }
    }
    // The view borrows from digits, so it is taken after the last change to them. Positions past
    // the end give empty pieces, which leadingHex reads as 0: "FF80" becomes 255, 128, 0.
    const QStringView view(digits);
    return ColorValue::fromRgb(leadingHex(view.mid(0, 2)), leadingHex(view.mid(2, 2)), leadingHex(view.mid(4, 2)));
}

QString ToHex(ColorValue color, bool toSRGB)
{
    if (toSRGB)
        color = ConvertColorTosRGB(color);
    return HTML::TranslateColor(color);
}

QString ToRGB(ColorValue color, bool toSRGB)
{
    if (toSRGB)
        color = ConvertColorTosRGB(color);
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

ColorValue ConvertColorTosRGB(ColorValue color)
{
    if (!mAppGlobals::IsLion())
        return color;
    try {
        // The pool is declared before the wrappers, so they drop their references first and the
        // pool drains last.
        ObjC::AutoreleasePool pool;
        const qvNSColor::Ptr original = qvNSColor::colorWithColor(color);
        const qvNSColorSpace::Ptr srgb = qvNSColorSpace::sRGBColorSpace();
        if (!original)
            throw NilObjectException(QStringLiteral("No colour could be made for the sRGB conversion."));
        if (!srgb)
            throw NilObjectException(QStringLiteral("The sRGB colour space is not available."));
        ObjC::id answer = ObjC::sendObject(original->Handle, "colorUsingColorSpace:", {srgb->Handle});
        const qvNSColor converted(answer, true);
        return ColorValue::fromRgb(channelOf(converted.red()), channelOf(converted.green()), channelOf(converted.blue()));
    } catch (const FunctionNotFoundException &) {
        // Only a missing function falls back to the given colour; a NilObjectException raised
        // above passes on to the caller.
        return color;
    }
}

} // namespace mColor

namespace HTML {

QString TranslateColor(ColorValue color)
{
    return QLatin1Char('#') + hexPair(color.red()) + hexPair(color.green()) + hexPair(color.blue());
}

} // namespace HTML
