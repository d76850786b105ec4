#pragma once

#include "qvnsobject.h"

#include <memory>

// Wraps one Cocoa colour space.
class qvNSColorSpace : public qvNSObject
{
public:
    using qvNSObject::qvNSObject;
    using Ptr = std::shared_ptr<qvNSColorSpace>;

    enum class NSColorSpaceModel : qint64 {
        Gray = 0,
        RGB = 1,
        CMYK = 2,
        LAB = 3,
        DeviceN = 4,
        Indexed = 5,
        Pattern = 6,
        Unknown = 7
    };

    static Ptr adobeRGB1998ColorSpace();
    static Ptr deviceCMYKColorSpace();
    static Ptr deviceGrayColorSpace();
    static Ptr deviceRGBColorSpace();
    static Ptr genericCMYKColorSpace();
    static Ptr genericGamma22GrayColorSpace();
    static Ptr genericGrayColorSpace();
    static Ptr genericRGBColorSpace();
    static Ptr sRGBColorSpace();

    // The colour space for a Cocoa colour-space name (letter case ignored); raises
    // UnsupportedFormatException for any name it does not know.
    static Ptr createClosestMatch(const QString &name);

    NSColorSpaceModel colorSpaceModel() const;
    QString localizedName() const;
};
