/*
 * Makes Cocoa colours from components, colour values, texts and CoreGraphics or Core Image
 * objects, and reads them back as such data. The class-message factories wrap the answer with a
 * reference of its own, taken while an autorelease pool is still open. colorWithString and
 * stringValue are counterparts: the first tells three text forms apart by opening and separators
 * and hands each to the matching factory. Colours read from component or Core Image texts end up
 * in calibrated RGB, while hexadecimal ones stay in sRGB.
 */
#include "qvnscolor.h"

#include "ns.h"

#include "platform/exceptions.h"
#include "platform/numbers.h"

#include <cmath>
#include <vector>

namespace {

ObjC::id colorClass()
{
    return CocoaRuntime::classNamed(QStringLiteral("NSColor"));
}

// The object is borrowed from Cocoa, so the wrapper retains it; a nil object still gives a
// wrapper, one holding nil.
qvNSColor::Ptr wrap(ObjC::id color)
{
    return std::make_shared<qvNSColor>(color, true);
}

qvNSColor::Ptr wrapOrNil(ObjC::id color)
{
    return color ? wrap(color) : nullptr;
}

// The answer is wrapped before the pool closes, because a colour that only the pool owned would be
// gone afterwards. nilGivesNil decides whether a nil answer becomes a null pointer or a wrapper
// around nil.
qvNSColor::Ptr classColor(const char *selector, bool nilGivesNil, const ObjC::Args &args = {})
{
    ObjC::AutoreleasePool pool;
    ObjC::id color = ObjC::sendObject(colorClass(), selector, args);
    return nilGivesNil ? wrapOrNil(color) : wrap(color);
}

// With convert true the colour is dereferenced, so callers must rule out a null pointer first; the
// result itself can be null when the conversion gives nothing.
qvNSColor::Ptr convertedIf(const qvNSColor::Ptr &color, bool convert)
{
    return convert ? color->colorUsingColorSpaceName(QStringLiteral("NSCalibratedRGBColorSpace")) : color;
}

// The colour space of a component text. Cocoa names the sRGB space of the conversion, like
// other spaces of its own, "NSCustomColorSpace"; the number of components tells which of those
// the writer can have written: sRGB (red, green, blue, alpha), grey with gamma 2.2 (white, alpha)
// or CMYK (four inks, alpha).
qvNSColorSpace::Ptr spaceNamed(const QString &name, double count)
{
    if (name.compare(QLatin1String("NSCustomColorSpace"), Qt::CaseInsensitive) == 0) {
        if (count == 4)
            return qvNSColorSpace::sRGBColorSpace();
        if (count == 2)
            return qvNSColorSpace::genericGamma22GrayColorSpace();
        if (count == 5)
            return qvNSColorSpace::genericCMYKColorSpace();
    }
    // A custom space with another number of components also lands here and is refused with an
    // exception, since createClosestMatch doesn't know that name.
    return qvNSColorSpace::createClosestMatch(name);
}

// A product of a component and 255 as a byte: truncated toward zero, then clamped.
int byteOf(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::trunc(std::clamp(value, -1.0, 256.0)));
}

QString unsupported(const QString &text, const char *what)
{
    return QLatin1Char('"') + text + QLatin1String("\" ") + QLatin1String(what);
}

} // namespace

qvNSColor::Ptr qvNSColor::alternateSelectedControlColor() { return classColor("alternateSelectedControlColor", true); }
qvNSColor::Ptr qvNSColor::keyboardFocusIndicatorColor() { return classColor("keyboardFocusIndicatorColor", true); }
qvNSColor::Ptr qvNSColor::selectedControlColor() { return classColor("selectedControlColor", true); }
qvNSColor::Ptr qvNSColor::selectedMenuItemColor() { return classColor("selectedMenuItemColor", true); }
qvNSColor::Ptr qvNSColor::clearColor() { return classColor("clearColor", false); }
qvNSColor::Ptr qvNSColor::controlBackgroundColor() { return classColor("controlBackgroundColor", false); }
qvNSColor::Ptr qvNSColor::windowBackgroundColor() { return classColor("windowBackgroundColor", false); }

qvNSColor::Ptr qvNSColor::colorWithPatternImage(ObjC::id image)
{
    return classColor("colorWithPatternImage:", false, {image});
}

qvNSColor::Ptr qvNSColor::colorWithCalibratedRedGreenBlueAlpha(double red, double green, double blue, double alpha)
{
    return classColor("colorWithCalibratedRed:green:blue:alpha:", true, {red, green, blue, alpha});
}

qvNSColor::Ptr qvNSColor::colorWithSRGBRedGreenBlueAlpha(double red, double green, double blue, double alpha)
{
    return classColor("colorWithSRGBRed:green:blue:alpha:", true, {red, green, blue, alpha});
}

qvNSColor::Ptr qvNSColor::colorWithCalibratedWhite(double white, double alpha)
{
    return classColor("colorWithCalibratedWhite:alpha:", true, {white, alpha});
}

qvNSColor::Ptr qvNSColor::colorWithCIColorRef(ObjC::id ciColor, bool convert)
{
    Ptr color = classColor("colorWithCIColor:", true, {ciColor});
    return color ? convertedIf(color, convert) : nullptr;
}

qvNSColor::Ptr qvNSColor::colorWithComponents(const qvNSColorSpace::Ptr &space, const double *components,
                                              qint64 count, bool convert)
{
    if (!space)
        throw NilObjectException(QStringLiteral("colorWithComponents was given no colour space"));
    Ptr color;
    {
        // The pool covers just the creation; the wrapper's own reference keeps the colour alive
        // for the conversion after it, and a throw closes the pool too.
        ObjC::AutoreleasePool pool;
        ObjC::id made = ObjC::sendObject(colorClass(), "colorWithColorSpace:components:count:",
                                         {space->Handle, const_cast<void *>(static_cast<const void *>(components)), count});
        if (!made)
            throw UnsupportedFormatException(QStringLiteral("Unspported Color Data, unable to create the color object."));
        color = wrap(made);
    }
    return convertedIf(color, convert);
}

qvNSColor::Ptr qvNSColor::colorWithComponentValues(const qvNSColorSpace::Ptr &space, const QList<double> *values,
                                                   bool convert)
{
    if (!values)
        throw NilObjectException(QStringLiteral("colorWithComponentValues was given no components"));
    // The vector gives Cocoa one contiguous array of doubles and outlives the call that reads it.
    // Its size is what Cocoa is told as the count.
    const std::vector<double> buffer(values->cbegin(), values->cend());
    return colorWithComponents(space, buffer.data(), qint64(buffer.size()), convert);
}

qvNSColor::Ptr qvNSColor::colorWithCGColorRef(ObjC::id cgColor)
{
    ObjC::AutoreleasePool pool;
    ObjC::id space = ObjC::sendObject(NS::alloc(QStringLiteral("NSColorSpace")), "initWithCGColorSpace:",
                                      {ObjC::CGColorGetColorSpace(cgColor)});
    // alloc and init hand over a reference the caller owns, so the holder takes it with retain
    // false; retaining again would leak the space.
    const auto holder = std::make_shared<qvNSColorSpace>(space, false);
    return colorWithComponents(holder, ObjC::CGColorGetComponents(cgColor), ObjC::CGColorGetNumberOfComponents(cgColor),
                               true);
}

qvNSColor::Ptr qvNSColor::colorWithColor(ColorValue color)
{
    // 255 - t worked out on the byte and divided once, so that toColor gives the byte back.
    const double alpha = double(color.transparency() ^ 255) / 255.0;
    // Transparency and alpha run in opposite directions: transparency 55 gives 55 ^ 255 = 200 and
    // an alpha of 200 / 255.
    return colorWithSRGBRedGreenBlueAlpha(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, alpha);
}

qvNSColor::Ptr qvNSColor::colorWithString(const QString &text)
{
    if (text.left(2).compare(QLatin1String("&h"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        // Digits that don't parse, or that exceed 32 bits, leave ok false, and the colour value
        // becomes 0 instead of raising an exception.
        const quint32 value = text.mid(2).toUInt(&ok, 16);
        return colorWithColor(ColorValue(ok ? value : 0));
    }
    const bool longOpening = text.left(8).compare(QLatin1String("NSColor{"), Qt::CaseInsensitive) == 0;
    if ((text.startsWith(QLatin1Char('{')) || longOpening) && text.endsWith(QLatin1Char('}'))) {
        // The long opening has 8 characters and the closing brace one, hence size - 9; the short
        // form drops one at each end.
        const QString inner = longOpening ? text.mid(8, text.size() - 9) : text.mid(1, text.size() - 2);
        const QString separator = QStringLiteral("  ");
        const qsizetype fieldCount = text.split(separator).size();
        if (fieldCount < 3)
            throw UnsupportedFormatException(unsupported(text, "doesn't contain enough data."));
        // The fields are name, count and then the components: "NSColor{NSCalibratedRGBColorSpace
        // 4  1  0  0  1}" splits into 6.
        const QStringList fields = inner.split(separator);
        const double count = std::trunc(Platform::leadingNumber(fields.value(1)));
        const qvNSColorSpace::Ptr space = spaceNamed(fields.at(0), count);
        if (!space)
            return nullptr;
        // Name and count take two fields, so a count of 4 needs at least 6; further fields are
        // ignored.
        if (double(fieldCount) < count + 2)
            throw UnsupportedFormatException(unsupported(text, "doesn't contain enough components."));
        QList<double> values;
        // i counts fields from 1, so the components start at 3 and sit at index i - 1: a count of
        // 4 reads indices 2 to 5.
        for (qsizetype i = 3; double(i) <= count + 2; ++i)
            values.append(Platform::leadingNumber(fields.value(i - 1)));
        return colorWithComponentValues(space, &values, true);
    }
    // Four values separated by single spaces are taken as a Core Image text, such as "1 0 0 1".
    if (text.split(QLatin1Char(' ')).size() == 4) {
        ObjC::AutoreleasePool pool;
        ObjC::id ci = CocoaRuntime::sendWithText(CocoaRuntime::classNamed(QStringLiteral("CIColor")), "colorWithString:", text);
        return colorWithCIColorRef(ci, true);
    }
    throw UnsupportedFormatException(unsupported(text, "not a recognized format color string format."));
}

ObjC::id qvNSColor::CGColorRef()
{
    if (NS::OSVersion() >= 1080)
        return ObjC::sendObject(Handle, "CGColor");
    ObjC::AutoreleasePool pool;
    ObjC::id space = ObjC::sendObject(ObjC::sendObject(Handle, "colorSpace"), "CGColorSpace");
    const qint64 n = numberOfComponents();
    // The getComponents: message writes one double per component into the memory it is given, so
    // the buffer must have that length before the call; a negative count is raised to 0.
    std::vector<double> buffer(size_t(qMax<qint64>(n, 0)), 0.0);
    ObjC::msgSend(Handle, "getComponents:", {static_cast<void *>(buffer.data())});
    return ObjC::CGColorCreate(space, buffer.data());
}

ObjC::id qvNSColor::CIColorRef()
{
    return ObjC::sendObject(NS::alloc(QStringLiteral("CIColor")), "initWithColor:", {Handle});
}

qvNSColor::Ptr qvNSColor::colorUsingColorSpaceName(const QString &name)
{
    ObjC::AutoreleasePool pool;
    return wrapOrNil(CocoaRuntime::sendWithText(Handle, "colorUsingColorSpaceName:", name));
}

QList<double> qvNSColor::getComponents()
{
    const qint64 n = numberOfComponents();
    if (n <= 0)
        return {};
    std::vector<double> buffer(size_t(n), 0.0);
    ObjC::msgSend(Handle, "getComponents:", {static_cast<void *>(buffer.data())});
    return QList<double>(buffer.cbegin(), buffer.cend());
}

qint64 qvNSColor::numberOfComponents()
{
    return ObjC::sendInteger(Handle, "numberOfComponents");
}

ColorValue qvNSColor::toColor()
{
    ObjC::AutoreleasePool pool;
    const qvNSColorSpace::Ptr own = qvNSColorSpace::sRGBColorSpace();
    ObjC::id converted = ObjC::sendObject(Handle, "colorUsingColorSpace:", {own ? own->Handle : nullptr});
    if (!converted)
        return ColorValue(0);
    double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
    ObjC::msgSend(converted, "getRed:green:blue:alpha:",
                  {static_cast<void *>(&r), static_cast<void *>(&g), static_cast<void *>(&b), static_cast<void *>(&a)});
    // The components are scaled to bytes and lose their fraction; alpha is turned into
    // transparency, so an alpha of 0.25 gives 255 - 63.75 = 191.25 and then 191.
    return ColorValue::fromRgb(byteOf(r * 255.0), byteOf(g * 255.0), byteOf(b * 255.0), byteOf(255.0 - a * 255.0));
}

void qvNSColor::set()
{
    ObjC::msgSend(Handle, "set");
}

void qvNSColor::setFill()
{
    ObjC::msgSend(Handle, "setFill");
}

QString qvNSColor::stringValue(NSColorStringRepresentation representation)
{
    switch (representation) {
    case NSColorStringRepresentation::Hex:
        // Padding to eight digits keeps leading zeros; only the digits are put in upper case, so
        // the "&h" stays small.
        return QStringLiteral("&h") + QString::number(toColor().value, 16).rightJustified(8, QLatin1Char('0')).toUpper();
    case NSColorStringRepresentation::CIColor: {
        ObjC::AutoreleasePool pool;
        ObjC::id ci = CIColorRef();
        const QString text = CocoaRuntime::textMessage(ci, "stringRepresentation");
        // CIColorRef returns an owned object that no wrapper holds, so it is released here, after
        // its text has been copied.
        ObjC::release(ci);
        return text;
    }
    case NSColorStringRepresentation::NSColor: {
        const QList<double> components = getComponents();
        // The component count is written before the components because colorWithString uses it to
        // check the length and to choose among custom spaces.
        QString text = QStringLiteral("NSColor{") + colorSpaceName() + QStringLiteral("  ") + QString::number(components.size());
        for (double c : components)
            text += QStringLiteral("  ") + Platform::doubleToText(c);
        return text + QLatin1Char('}');
    }
    }
    // Reached only for a number outside the enumeration.
    return QString();
}

double qvNSColor::alpha() const { return ObjC::sendDouble(Handle, "alphaComponent"); }
double qvNSColor::blue() const { return ObjC::sendDouble(Handle, "blueComponent"); }
double qvNSColor::green() const { return ObjC::sendDouble(Handle, "greenComponent"); }
double qvNSColor::red() const { return ObjC::sendDouble(Handle, "redComponent"); }

qvNSColorSpace::Ptr qvNSColor::colorSpace() const
{
    return std::make_shared<qvNSColorSpace>(ObjC::sendObject(Handle, "colorSpace"), true);
}

QString qvNSColor::colorSpaceName() const
{
    ObjC::AutoreleasePool pool;
    return CocoaRuntime::textMessage(Handle, "colorSpaceName");
}

double qvNSColor::luminance() const
{
    const double r = red();
    const double g = green();
    const double b = blue();
    // The weights add up to 1, so white gives 1 and pure green 0.587.
    return 0.299 * r + 0.587 * g + 0.114 * b;
}
