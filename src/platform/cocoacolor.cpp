// The colour classes of the object runtime: colour spaces with real colour science over
// QColorSpace, colours in them, Core Image colours and CoreGraphics colours.
#include "exceptions.h"
#include "numbers.h"
#include "objcinternal.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QGuiApplication>
#include <QPalette>
#include <QRgba64>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace ObjC {

namespace {

enum class SpaceKind {
    SRGB,
    AdobeRGB,
    GenericRGB,
    DeviceRGB,
    GenericGray,
    GenericGamma22Gray,
    DeviceGray,
    GenericCMYK,
    DeviceCMYK,
    Pattern
};

// These numbers reach callers through colorSpaceModel and match Cocoa's NSColorSpaceModel, so they
// must not be renumbered. A space that has not been filled yet has -1.
enum Model : qint64 { ModelGray = 0, ModelRGB = 1, ModelCMYK = 2, ModelPattern = 6 };

// A colour space as a runtime object. The named ones come filled from sharedSpace; one made by
// alloc is blank until initWithCGColorSpace: copies another space into it. The class also plays
// the CGColorSpace, so that message returns the object itself.
class ColorSpaceObject : public Object
{
public:
    ColorSpaceObject() : Object("NSColorSpace") {}

    QByteArray cocoaName;   // the colorSpaceName of colours in this space
    QString localizedName;
    qint64 model = -1;
    int componentCount = 0; // without alpha
    // Grey and CMYK components are carried through an RGB space of the same tone curve.
    QColorSpace rgb;
    // The exponent fromTriple uses to reach linear light and return. It must agree with the curve
    // of the carrier in rgb, so the grey helper in makeSpace sets both from one number.
    double grayGamma = 1.0;

    void copyFrom(const ColorSpaceObject &other)
    {
        cocoaName = other.cocoaName;
        localizedName = other.localizedName;
        model = other.model;
        componentCount = other.componentCount;
        rgb = other.rgb;
        grayGamma = other.grayGamma;
    }

    // Compares content, so a space filled by copyFrom equals its source. The names take part
    // because sRGB and device RGB share one carrier and model; componentCount is left out since it
    // follows from the model.
    bool isEqualTo(const Object *other) const override
    {
        const auto *s = dynamic_cast<const ColorSpaceObject *>(other);
        return s && (s == this
                     || (s->model == model && s->cocoaName == cocoaName && s->localizedName == localizedName
                         && s->rgb == rgb && s->grayGamma == grayGamma));
    }

    QString describe() const override { return localizedName; }

    Value receive(const QByteArray &selector, const Args &args) override;
};

// The Apple generic RGB space: its own primaries under D65 and a pure gamma of 1.8.
QColorSpace genericRgbSpace()
{
    return QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.630, 0.340), QPointF(0.295, 0.605),
                       QPointF(0.155, 0.077), QColorSpace::TransferFunction::Gamma, 1.8f);
}

ColorSpaceObject *makeSpace(SpaceKind kind)
{
    auto *s = new ColorSpaceObject;
    s->makeImmortal();
    // The carrier has sRGB primaries and the grey's own gamma, so a grey value v is simply the
    // triple v, v, v in it.
    const auto grey = [s](const char *name, const QString &localized, double gamma) {
        s->cocoaName = name;
        s->localizedName = localized;
        s->model = ModelGray;
        s->componentCount = 1;
        s->grayGamma = gamma;
        s->rgb = QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma, float(gamma));
    };
    const auto rgb = [s](const char *name, const QString &localized, const QColorSpace &space) {
        s->cocoaName = name;
        s->localizedName = localized;
        s->model = ModelRGB;
        s->componentCount = 3;
        s->rgb = space;
    };
    // No ink profile is involved: CMYK is plain arithmetic on sRGB values, so converting between
    // CMYK and sRGB or device RGB needs no colour transform.
    const auto cmyk = [s](const char *name, const QString &localized) {
        s->cocoaName = name;
        s->localizedName = localized;
        s->model = ModelCMYK;
        s->componentCount = 4;
        s->rgb = QColorSpace(QColorSpace::SRgb);
    };
    switch (kind) {
    case SpaceKind::SRGB: rgb("NSCustomColorSpace", QStringLiteral("sRGB IEC61966-2.1"), QColorSpace(QColorSpace::SRgb)); break;
    case SpaceKind::AdobeRGB: rgb("NSCustomColorSpace", QStringLiteral("Adobe RGB (1998)"), QColorSpace(QColorSpace::AdobeRgb)); break;
    case SpaceKind::GenericRGB: rgb("NSCalibratedRGBColorSpace", QStringLiteral("Generic RGB colorspace"), genericRgbSpace()); break;
    case SpaceKind::DeviceRGB: rgb("NSDeviceRGBColorSpace", QStringLiteral("Device RGB colorspace"), QColorSpace(QColorSpace::SRgb)); break;
    case SpaceKind::GenericGray: grey("NSCalibratedWhiteColorSpace", QStringLiteral("Generic Gray colorspace"), 1.8); break;
    case SpaceKind::GenericGamma22Gray: grey("NSCustomColorSpace", QStringLiteral("Generic Gray Gamma 2.2 Profile"), 2.2); break;
    case SpaceKind::DeviceGray: grey("NSDeviceWhiteColorSpace", QStringLiteral("Device Gray colorspace"), 2.2); break;
    case SpaceKind::GenericCMYK: cmyk("NSCustomColorSpace", QStringLiteral("Generic CMYK colorspace")); break;
    case SpaceKind::DeviceCMYK: cmyk("NSDeviceCMYKColorSpace", QStringLiteral("Device CMYK colorspace")); break;
    // componentCount stays 0 and rgb stays an invalid colour space; convertComponents turns this
    // model away before it touches rgb.
    case SpaceKind::Pattern:
        s->cocoaName = "NSPatternColorSpace";
        s->localizedName = QStringLiteral("Pattern colorspace");
        s->model = ModelPattern;
        break;
    }
    return s;
}

ColorSpaceObject *sharedSpace(SpaceKind kind)
{
    // Never destroyed: the named spaces are shared for the whole run.
    static QHash<int, ColorSpaceObject *> *spaces = new QHash<int, ColorSpaceObject *>;
    ColorSpaceObject *&s = (*spaces)[int(kind)];
    if (!s)
        s = makeSpace(kind);
    return s;
}

// Names match exactly, letter case included. NSCustomColorSpace stands for several spaces here, so
// it gives null like an unknown name, and convertedTo turns that into nil.
ColorSpaceObject *spaceForName(const QString &name)
{
    if (name == QLatin1String("NSCalibratedRGBColorSpace"))
        return sharedSpace(SpaceKind::GenericRGB);
    if (name == QLatin1String("NSDeviceRGBColorSpace"))
        return sharedSpace(SpaceKind::DeviceRGB);
    if (name == QLatin1String("NSCalibratedWhiteColorSpace"))
        return sharedSpace(SpaceKind::GenericGray);
    if (name == QLatin1String("NSDeviceWhiteColorSpace"))
        return sharedSpace(SpaceKind::DeviceGray);
    if (name == QLatin1String("NSDeviceCMYKColorSpace"))
        return sharedSpace(SpaceKind::DeviceCMYK);
    return nullptr;
}

// NaN needs its own test: std::clamp would hand it back, and std::lround in to16 has no defined
// result for it.
double clamp01(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}

// Colour components of a space (alpha excluded) as an RGB triple in the space's RGB carrier.
bool toTriple(const ColorSpaceObject &space, const QList<double> &c, double rgb[3])
{
    switch (space.model) {
    case ModelRGB:
        rgb[0] = c.value(0);
        rgb[1] = c.value(1);
        rgb[2] = c.value(2);
        return true;
    case ModelGray:
        rgb[0] = rgb[1] = rgb[2] = c.value(0);
        return true;
    case ModelCMYK: {
        // Ink removes light and black scales what is left: 0.2, 0.5, 0, 0.5 gives 0.8 * 0.5, 0.5 *
        // 0.5, 1 * 0.5, that is 0.4, 0.25, 0.5. A missing component reads as 0.
        const double k = clamp01(c.value(3));
        for (int i = 0; i < 3; ++i)
            rgb[i] = (1.0 - clamp01(c.value(i))) * (1.0 - k);
        return true;
    }
    default:
        return false;
    }
}

// The inverse of toTriple. The triple must already lie in 0 to 1, as convertComponents ensures: a
// negative channel raised to a fractional power would give NaN.
QList<double> fromTriple(const ColorSpaceObject &space, const double rgb[3])
{
    switch (space.model) {
    case ModelRGB:
        return {rgb[0], rgb[1], rgb[2]};
    case ModelGray: {
        // Equal channels are already on the grey's curve; returning one as it is keeps a neutral
        // grey free of the rounding of the pow calls.
        if (rgb[0] == rgb[1] && rgb[1] == rgb[2])
            return {rgb[0]};
        // Relative luminance in linear light, then back onto the grey tone curve.
        const double g = space.grayGamma;
        // These are the luminance weights of the sRGB primaries, which the grey carrier has. Pure
        // red with a gamma of 2.2 gives y = 0.2126, and 0.2126 to the power 1 / 2.2 is about
        // 0.495.
        const double y = 0.2126 * std::pow(rgb[0], g) + 0.7152 * std::pow(rgb[1], g) + 0.0722 * std::pow(rgb[2], g);
        return {clamp01(std::pow(y, 1.0 / g))};
    }
    case ModelCMYK: {
        // Takes as much black as the lightest channel allows: 0.4, 0.25, 0.5 gives k = 0.5 and
        // then inks 0.2, 0.5, 0. One ink always ends at 0, so a mix with all three above 0 comes
        // back changed from a round trip.
        const double k = 1.0 - std::max({rgb[0], rgb[1], rgb[2]});
        // Black has no light left, and the divisions by 1 - k below would be by zero.
        if (k >= 1.0)
            return {0.0, 0.0, 0.0, 1.0};
        return {(1.0 - rgb[0] - k) / (1.0 - k), (1.0 - rgb[1] - k) / (1.0 - k), (1.0 - rgb[2] - k) / (1.0 - k), k};
    }
    default:
        return {};
    }
}

quint16 to16(double v)
{
    return quint16(std::lround(clamp01(v) * 65535.0));
}

// Components (alpha last) of a colour in one space converted into another; false when either
// space has no colour model to convert through. The 16-bit mapping keeps 0 and 1 exact.
bool convertComponents(const ColorSpaceObject &from, const QList<double> &components, const ColorSpaceObject &to,
                       QList<double> *result)
{
    double rgb[3];
    // toTriple rejects a source without a colour model; the target is checked here, before its
    // carrier is used. On false, *result is untouched.
    if (!toTriple(from, components, rgb) || to.model == ModelPattern || to.model < 0)
        return false;
    // Equal carriers skip the 16-bit mapping, so a conversion such as sRGB to device RGB keeps
    // full double precision.
    if (!(from.rgb == to.rgb)) {
        const QColorTransform transform = from.rgb.transformationToColorSpace(to.rgb);
        // Alpha goes in as fully opaque and is ignored on the way out; the colour's real alpha is
        // appended unchanged at the end.
        const QRgba64 mapped = transform.map(QRgba64::fromRgba64(to16(rgb[0]), to16(rgb[1]), to16(rgb[2]), 65535));
        rgb[0] = mapped.red() / 65535.0;
        rgb[1] = mapped.green() / 65535.0;
        rgb[2] = mapped.blue() / 65535.0;
    }
    // Components are stored as callers gave them, so without a transform a value such as 1.2 can
    // still be here; it becomes 1.0.
    for (double &v : rgb)
        v = clamp01(v);
    *result = fromTriple(to, rgb);
    result->append(components.isEmpty() ? 1.0 : components.last());
    return true;
}

// A colour as CoreGraphics code sees it. It retains its space and its components never change, so
// the pointer that CGColorGetComponents returns stays good for as long as the object lives.
class CGColorObject : public Object
{
public:
    CGColorObject(ColorSpaceObject *space, const QList<double> &components)
        : Object("CGColor"), m_space(space), m_components(components)
    {
        retain(m_space);
    }
    ~CGColorObject() override { release(m_space); }
    ColorSpaceObject *space() const { return m_space; }
    const QList<double> &components() const { return m_components; }

private:
    ColorSpaceObject *m_space;
    QList<double> m_components;
};

// A colour as its space and its components with alpha last, or for a pattern colour an image and
// no components. None of these is replaced after construction, so convertedTo can return the same
// object and the cached CGColor keeps matching.
class ColorObject : public Object
{
public:
    ColorObject(ColorSpaceObject *space, const QList<double> &components, id pattern = nullptr)
        : Object("NSColor"), m_space(space), m_components(components), m_pattern(pattern)
    {
        retain(m_space);
        retain(m_pattern);
    }
    ~ColorObject() override
    {
        release(m_cg);
        release(m_pattern);
        release(m_space);
    }

    ColorSpaceObject *space() const { return m_space; }
    const QList<double> &components() const { return m_components; }

    QString describe() const override
    {
        QStringList parts{QString::fromLatin1(m_space->cocoaName)};
        for (double c : m_components)
            parts << Platform::doubleToText(c);
        return parts.join(QLatin1Char(' '));
    }

    QColor toSRgbQColor() const
    {
        QList<double> c;
        if (!convertComponents(*m_space, m_components, *sharedSpace(SpaceKind::SRGB), &c))
            return QColor();
        return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
    }

    // Returns the object itself when the spaces are equal by content, otherwise a new autoreleased
    // colour. A null target, or a pattern on one side only, gives nil. A caller that keeps the
    // result must retain it in both cases.
    Value convertedTo(ColorSpaceObject *target)
    {
        if (!target)
            return id(nullptr);
        if (m_space->isEqualTo(target))
            return this;
        QList<double> c;
        if (!convertComponents(*m_space, m_components, *target, &c))
            return id(nullptr);
        return autorelease(new ColorObject(target, c));
    }

    Value receive(const QByteArray &selector, const Args &args) override
    {
        // Reading a channel never converts: a grey or CMYK colour throws here, so callers first
        // ask for colorUsingColorSpace:.
        const auto rgbOnly = [&](int index) -> Value {
            if (m_space->model != ModelRGB)
                throw InvalidArgumentException(QStringLiteral("-[NSColor %1] needs a colour in an RGB colour space")
                                                   .arg(QString::fromLatin1(selector)));
            return m_components.value(index);
        };
        if (selector == "redComponent")
            return rgbOnly(0);
        if (selector == "greenComponent")
            return rgbOnly(1);
        if (selector == "blueComponent")
            return rgbOnly(2);
        if (selector == "whiteComponent") {
            if (m_space->model != ModelGray)
                throw InvalidArgumentException(QStringLiteral("-[NSColor whiteComponent] needs a grey colour"));
            return m_components.value(0);
        }
        if (selector == "alphaComponent")
            return m_components.isEmpty() ? 1.0 : m_components.last();
        if (selector == "numberOfComponents")
            return qint64(m_components.size());
        if (selector == "getComponents:") {
            if (auto *buffer = static_cast<double *>(argPointer(args, 0)))
                std::copy(m_components.cbegin(), m_components.cend(), buffer);
            return {};
        }
        if (selector == "getRed:green:blue:alpha:") {
            for (int i = 0; i < 4; ++i) {
                // The component is read before the pointer is tested, so a colour outside the RGB
                // model throws on the first pass, before anything is written, even if every out
                // pointer is null.
                const Value v = i < 3 ? rgbOnly(i) : Value(m_components.isEmpty() ? 1.0 : m_components.last());
                if (auto *out = static_cast<double *>(argPointer(args, i)))
                    *out = std::get<double>(v);
            }
            return {};
        }
        if (selector == "colorSpace")
            return id(m_space);
        if (selector == "colorSpaceName")
            return autorelease(createString(QString::fromLatin1(m_space->cocoaName)));
        if (selector == "colorUsingColorSpace:")
            return convertedTo(dynamic_cast<ColorSpaceObject *>(argObject(args, 0)));
        if (selector == "colorUsingColorSpaceName:")
            return convertedTo(spaceForName(textOf(argObject(args, 0))));
        if (selector == "set" || selector == "setFill") {
            const QColor c = toSRgbQColor();
            // set passes the colour for both arguments, setFill null for the first, matching
            // Cocoa, where setFill leaves the stroke colour alone.
            Internal::setCurrentColors(selector == "set" ? &c : nullptr, &c);
            return {};
        }
        if (selector == "CGColor") {
            // Made on the first request and then reused. This colour owns the reference, so a
            // caller that needs the object for longer must retain it.
            if (!m_cg)
                m_cg = new CGColorObject(m_space, m_components);
            return id(m_cg);
        }
        return Object::receive(selector, args);
    }

private:
    ColorSpaceObject *m_space;
    QList<double> m_components;
    id m_pattern = nullptr;
    CGColorObject *m_cg = nullptr;
};

Value ColorSpaceObject::receive(const QByteArray &selector, const Args &args)
{
    if (selector == "colorSpaceModel")
        return model;
    if (selector == "localizedName")
        return autorelease(createString(localizedName));
    if (selector == "numberOfColorComponents")
        return qint64(componentCount);
    if (selector == "CGColorSpace")
        return id(this);
    if (selector == "initWithCGColorSpace:") {
        const auto *source = dynamic_cast<const ColorSpaceObject *>(argObject(args, 0));
        // A failed init gives up the receiver and returns nil, as Cocoa initialisers do, so the
        // caller must go on with the returned value, not the pointer from alloc.
        if (!source) {
            releaseObject();
            return id(nullptr);
        }
        copyFrom(*source);
        return id(this);
    }
    return Object::receive(selector, args);
}

// A Core Image colour held as sRGB values with alpha last, opaque black until filled. It does not
// remember the source colour's space, so colorWithCIColor: gives back a colour in sRGB.
class CIColorObject : public Object
{
public:
    CIColorObject() : Object("CIColor") {}
    double rgba[4] = {0.0, 0.0, 0.0, 1.0};

    Value receive(const QByteArray &selector, const Args &args) override
    {
        if (selector == "initWithColor:") {
            auto *color = dynamic_cast<ColorObject *>(argObject(args, 0));
            QList<double> c;
            if (!color || !convertComponents(*color->space(), color->components(), *sharedSpace(SpaceKind::SRGB), &c)) {
                releaseObject();
                return id(nullptr);
            }
            std::copy(c.cbegin(), c.cend(), rgba);
            return id(this);
        }
        if (selector == "stringRepresentation") {
            QStringList parts;
            for (double v : rgba)
                parts << Platform::doubleToText(v);
            return autorelease(createString(parts.join(QLatin1Char(' '))));
        }
        if (selector == "red")
            return rgba[0];
        if (selector == "green")
            return rgba[1];
        if (selector == "blue")
            return rgba[2];
        if (selector == "alpha")
            return rgba[3];
        return Object::receive(selector, args);
    }
};

QColor paletteColor(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active)
{
    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
    return palette.color(group, role);
}

id sRgbColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return autorelease(new ColorObject(sharedSpace(SpaceKind::SRGB), {c.redF(), c.greenF(), c.blueF(), c.alphaF()}));
}

// Answers messages to the NSColor class. *handled turns false only when no selector matches, which
// tells an unknown selector from a known one that failed with nil. The colours made here are
// autoreleased.
Value colorClassMessage(const QByteArray &selector, const Args &args, bool *handled)
{
    *handled = true;
    // Numbers may arrive as doubles or integers: a red of integer 1 becomes 1.0. A missing
    // argument or one of another type counts as 0.
    const auto arg = [&](int i) {
        const Value &v = args.value(i);
        if (const double *d = std::get_if<double>(&v))
            return *d;
        if (const qint64 *n = std::get_if<qint64>(&v))
            return double(*n);
        return 0.0;
    };
    const auto object = [&](int i) -> id {
        const Value &v = args.value(i);
        const id *o = std::get_if<id>(&v);
        return o ? *o : nullptr;
    };
    if (selector == "colorWithCalibratedRed:green:blue:alpha:")
        return autorelease(new ColorObject(sharedSpace(SpaceKind::GenericRGB), {arg(0), arg(1), arg(2), arg(3)}));
    if (selector == "colorWithSRGBRed:green:blue:alpha:")
        return autorelease(new ColorObject(sharedSpace(SpaceKind::SRGB), {arg(0), arg(1), arg(2), arg(3)}));
    if (selector == "colorWithDeviceRed:green:blue:alpha:")
        return autorelease(new ColorObject(sharedSpace(SpaceKind::DeviceRGB), {arg(0), arg(1), arg(2), arg(3)}));
    if (selector == "colorWithCalibratedWhite:alpha:")
        return autorelease(new ColorObject(sharedSpace(SpaceKind::GenericGray), {arg(0), arg(1)}));
    if (selector == "colorWithColorSpace:components:count:") {
        auto *space = dynamic_cast<ColorSpaceObject *>(object(0));
        const Value &p = args.value(1);
        void *const *pointer = std::get_if<void *>(&p);
        const auto *components = static_cast<const double *>(pointer ? *pointer : nullptr);
        // The count includes alpha: 2 for grey, 4 for RGB, 5 for CMYK. The list below copies the
        // values, so the caller's buffer need not outlive the call.
        const qint64 count = qint64(arg(2));
        // As Cocoa does, a colour needs every component of its space plus alpha.
        if (!space || space->model == ModelPattern || count != space->componentCount + 1 || !components)
            return id(nullptr);
        return autorelease(new ColorObject(space, QList<double>(components, components + count)));
    }
    if (selector == "colorWithCIColor:") {
        const auto *ci = dynamic_cast<const CIColorObject *>(object(0));
        if (!ci)
            return id(nullptr);
        return autorelease(new ColorObject(sharedSpace(SpaceKind::SRGB), {ci->rgba[0], ci->rgba[1], ci->rgba[2], ci->rgba[3]}));
    }
    if (selector == "colorWithPatternImage:") {
        id image = object(0);
        if (!image)
            return id(nullptr);
        // With no components, such a colour reports a numberOfComponents of 0 and an
        // alphaComponent of 1.
        return autorelease(new ColorObject(sharedSpace(SpaceKind::Pattern), {}, image));
    }
    if (selector == "clearColor")
        return autorelease(new ColorObject(sharedSpace(SpaceKind::GenericGray), {0.0, 0.0}));
    // The system colours are read from the palette at each call; a colour made earlier keeps its
    // values when the palette changes.
    if (selector == "alternateSelectedControlColor" || selector == "selectedMenuItemColor")
        return sRgbColor(paletteColor(QPalette::Highlight));
    if (selector == "selectedControlColor")
        return sRgbColor(paletteColor(QPalette::Highlight).lighter(160));
    if (selector == "keyboardFocusIndicatorColor") {
        QColor c = paletteColor(QPalette::Highlight);
        c.setAlphaF(0.5f);
        return sRgbColor(c);
    }
    if (selector == "controlBackgroundColor")
        return sRgbColor(paletteColor(QPalette::Base));
    if (selector == "windowBackgroundColor")
        return sRgbColor(paletteColor(QPalette::Window));
    *handled = false;
    return {};
}

Value colorSpaceClassMessage(const QByteArray &selector, const Args &, bool *handled)
{
    *handled = true;
    // Only the Pattern kind has no factory here; colorWithPatternImage: uses it directly. These
    // selectors return the shared object, while alloc below makes a blank one.
    static const QHash<QByteArray, SpaceKind> factories = {
        {"adobeRGB1998ColorSpace", SpaceKind::AdobeRGB},
        {"deviceCMYKColorSpace", SpaceKind::DeviceCMYK},
        {"deviceGrayColorSpace", SpaceKind::DeviceGray},
        {"deviceRGBColorSpace", SpaceKind::DeviceRGB},
        {"genericCMYKColorSpace", SpaceKind::GenericCMYK},
        {"genericGamma22GrayColorSpace", SpaceKind::GenericGamma22Gray},
        {"genericGrayColorSpace", SpaceKind::GenericGray},
        {"genericRGBColorSpace", SpaceKind::GenericRGB},
        {"sRGBColorSpace", SpaceKind::SRGB},
    };
    const auto it = factories.constFind(selector);
    if (it != factories.constEnd())
        return id(sharedSpace(*it));
    if (selector == "alloc")
        return id(new ColorSpaceObject);
    *handled = false;
    return {};
}

Value ciColorClassMessage(const QByteArray &selector, const Args &args, bool *handled)
{
    *handled = true;
    if (selector == "alloc")
        return id(new CIColorObject);
    if (selector == "colorWithString:") {
        const Value &v = args.value(0);
        const id *s = std::get_if<id>(&v);
        // Brackets are optional. Fields left out keep their defaults: "[0.2 0.4 0.6]" gives those
        // channels and alpha 1. A field that is not a number becomes 0, and fields past the fourth
        // are ignored.
        QString text = textOf(s ? *s : nullptr).trimmed();
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
            text = text.mid(1, text.size() - 2);
        const QStringList fields = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto *ci = new CIColorObject;
        for (int i = 0; i < 4 && i < fields.size(); ++i)
            ci->rgba[i] = fields.at(i).toDouble();
        return autorelease(ci);
    }
    *handled = false;
    return {};
}

} // namespace

// No count is passed, so components must point to componentCount + 1 values, alpha last: 4 for an
// RGB space. By the CoreGraphics Create rule the caller owns the result.
id CGColorCreate(id space, const double *components)
{
    auto *s = dynamic_cast<ColorSpaceObject *>(space);
    if (!s || !components)
        return nullptr;
    const int count = s->componentCount + 1;
    return new CGColorObject(s, QList<double>(components, components + count));
}

// Works on the object an NSColor returns for CGColor; the NSColor itself gives null. The returned
// space is borrowed from the colour.
id CGColorGetColorSpace(id color)
{
    const auto *c = dynamic_cast<const CGColorObject *>(color);
    return c ? c->space() : nullptr;
}

const double *CGColorGetComponents(id color)
{
    const auto *c = dynamic_cast<const CGColorObject *>(color);
    return c ? c->components().constData() : nullptr;
}

// Alpha is counted, so an RGB colour gives 4; null or an object of another class gives 0.
qint64 CGColorGetNumberOfComponents(id color)
{
    const auto *c = dynamic_cast<const CGColorObject *>(color);
    return c ? c->components().size() : 0;
}

namespace Internal {

void registerColourClasses(QHash<QString, id> &classes)
{
    classes.insert(QStringLiteral("NSColor"), new ClassObject("NSColor", colorClassMessage));
    classes.insert(QStringLiteral("NSColorSpace"), new ClassObject("NSColorSpace", colorSpaceClassMessage));
    classes.insert(QStringLiteral("CIColor"), new ClassObject("CIColor", ciColorClassMessage));
}

} // namespace Internal

} // namespace ObjC
