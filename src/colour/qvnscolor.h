#pragma once

#include "qvnscolorspace.h"

#include "platform/colorvalue.h"

#include <QList>
#include <memory>

// Wraps one Cocoa colour. A wrapper never changes its colour: every conversion gives a new one.
class qvNSColor : public qvNSObject
{
public:
    using qvNSObject::qvNSObject;
    using Ptr = std::shared_ptr<qvNSColor>;

    enum class NSColorStringRepresentation : qint64 { Hex = 0, CIColor = 1, NSColor = 2 };

    // nil when Cocoa gives no colour
    static Ptr alternateSelectedControlColor();
    static Ptr keyboardFocusIndicatorColor();
    static Ptr selectedControlColor();
    static Ptr selectedMenuItemColor();
    // a wrapper holding nil when Cocoa gives no colour
    static Ptr clearColor();
    static Ptr controlBackgroundColor();
    static Ptr windowBackgroundColor();
    static Ptr colorWithPatternImage(ObjC::id image);

    static Ptr colorWithCalibratedRedGreenBlueAlpha(double red, double green, double blue, double alpha);
    static Ptr colorWithSRGBRedGreenBlueAlpha(double red, double green, double blue, double alpha);
    static Ptr colorWithCalibratedWhite(double white, double alpha);
    // With convert true these give the colour converted to calibrated RGB (nil when that fails).
    static Ptr colorWithCIColorRef(ObjC::id ciColor, bool convert);
    // Raise NilObjectException for a missing space (or array) and UnsupportedFormatException
    // when no colour can be made from the components.
    static Ptr colorWithComponents(const qvNSColorSpace::Ptr &space, const double *components, qint64 count,
                                   bool convert);
    static Ptr colorWithComponentValues(const qvNSColorSpace::Ptr &space, const QList<double> *values, bool convert);
    static Ptr colorWithCGColorRef(ObjC::id cgColor);
    // The program's colours are sRGB on this platform, so a colour value becomes an sRGB colour.
    static Ptr colorWithColor(ColorValue color);
    // Reads the texts that stringValue writes; raises UnsupportedFormatException otherwise.
    static Ptr colorWithString(const QString &text);

    // The colour's own CoreGraphics colour (borrowed) on 10.8 and later, else a new one.
    virtual ObjC::id CGColorRef();
    // A new Core Image colour that the caller releases.
    virtual ObjC::id CIColorRef();
    virtual Ptr colorUsingColorSpaceName(const QString &name);
    virtual QList<double> getComponents();
    virtual qint64 numberOfComponents();
    // The colour value of this colour read in the program's own (sRGB) space; 0 when it
    // cannot be converted.
    virtual ColorValue toColor();
    virtual void set();
    virtual void setFill();
    virtual QString stringValue(NSColorStringRepresentation representation);

    double alpha() const;
    double blue() const;
    qvNSColorSpace::Ptr colorSpace() const;
    QString colorSpaceName() const;
    double green() const;
    double luminance() const;
    double red() const;
};
