/*
 * Fetches Cocoa colour spaces by class message and wraps them with a reference of their own. The
 * factories differ only in the selector they pass to named; createClosestMatch picks one of them
 * from a colour-space name. A space Cocoa doesn't supply comes back as a null pointer, while an
 * unknown name raises an exception.
 */
#include "qvnscolorspace.h"

#include "platform/exceptions.h"

namespace {

qvNSColorSpace::Ptr named(const char *selector)
{
    ObjC::id space = ObjC::sendObject(CocoaRuntime::classNamed(QStringLiteral("NSColorSpace")), selector);
    if (!space)
        return nullptr;
    // Retained because the class message returns a borrowed object.
    return std::make_shared<qvNSColorSpace>(space, true);
}

} // namespace

qvNSColorSpace::Ptr qvNSColorSpace::adobeRGB1998ColorSpace() { return named("adobeRGB1998ColorSpace"); }
qvNSColorSpace::Ptr qvNSColorSpace::deviceCMYKColorSpace() { return named("deviceCMYKColorSpace"); }
qvNSColorSpace::Ptr qvNSColorSpace::deviceGrayColorSpace() { return named("deviceGrayColorSpace"); }
qvNSColorSpace::Ptr qvNSColorSpace::deviceRGBColorSpace() { return named("deviceRGBColorSpace"); }
qvNSColorSpace::Ptr qvNSColorSpace::genericCMYKColorSpace() { return named("genericCMYKColorSpace"); }
qvNSColorSpace::Ptr qvNSColorSpace::genericGamma22GrayColorSpace() { return named("genericGamma22GrayColorSpace"); }
qvNSColorSpace::Ptr qvNSColorSpace::genericGrayColorSpace() { return named("genericGrayColorSpace"); }
qvNSColorSpace::Ptr qvNSColorSpace::genericRGBColorSpace() { return named("genericRGBColorSpace"); }
qvNSColorSpace::Ptr qvNSColorSpace::sRGBColorSpace() { return named("sRGBColorSpace"); }

qvNSColorSpace::Ptr qvNSColorSpace::createClosestMatch(const QString &name)
{
    // The calibrated names map to the generic spaces and the device names to the device ones, so
    // "nscalibratedrgbcolorspace" gives genericRGBColorSpace.
    const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("NSDeviceCMYKColorSpace"))
        return deviceCMYKColorSpace();
    if (is("NSDeviceWhiteColorSpace"))
        return deviceGrayColorSpace();
    if (is("NSDeviceRGBColorSpace"))
        return deviceRGBColorSpace();
    if (is("NSCalibratedWhiteColorSpace"))
        return genericGrayColorSpace();
    if (is("NSCalibratedRGBColorSpace"))
        return genericRGBColorSpace();
    throw UnsupportedFormatException(QLatin1Char('"') + name + QLatin1String("\" is an unrecognized color space."));
}

qvNSColorSpace::NSColorSpaceModel qvNSColorSpace::colorSpaceModel() const
{
    const qint64 model = ObjC::sendInteger(Handle, "colorSpaceModel");
    // An answer of -1 becomes Unknown, which is 7 here; other numbers are cast as they are, so one
    // outside the enumeration matches no enumerator.
    return model == -1 ? NSColorSpaceModel::Unknown : NSColorSpaceModel(model);
}

QString qvNSColorSpace::localizedName() const
{
    ObjC::AutoreleasePool pool;
    return CocoaRuntime::textMessage(Handle, "localizedName");
}
