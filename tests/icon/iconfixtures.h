/*
 * Plain pictures and a compact way to state expected pixels, for tests that draw icons. A test
 * lists points built with at and clearAt and passes them with the image to checkPixels, which logs
 * the first mismatch through describe and returns false.
 */
#pragma once

#include "platform/colorvalue.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace IconFixtures {

inline const ColorValue kRed = ColorValue::fromRgb(255, 0, 0);
inline const ColorValue kBlue = ColorValue::fromRgb(0, 0, 255);
inline const ColorValue kGreen = ColorValue::fromRgb(0, 255, 0);
inline const ColorValue kBlack = ColorValue::fromRgb(0, 0, 0);
inline const ColorValue kGrey = ColorValue::fromRgb(128, 128, 128);

// An opaque picture of one colour.
inline QImage solidPicture(int width, int height, const QColor &colour)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

// What a pixel should be: a colour (opaque) or nothing (fully transparent).
struct Expected
{
    QPoint point;
    std::optional<QRgb> colour; // nullopt: transparent
};

// QColor::rgb gives alpha 255, so the expected pixel is opaque whatever transparency the
// ColorValue has.
inline Expected at(int x, int y, ColorValue colour) { return {QPoint(x, y), colour.toQColor().rgb()}; }
inline Expected at(int x, int y, QRgb colour) { return {QPoint(x, y), colour}; }
inline Expected clearAt(int x, int y) { return {QPoint(x, y), std::nullopt}; }

inline QString describe(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3, alpha %4)")
        .arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel)).arg(qAlpha(pixel));
}

// Compares pixels exactly; a failure names the point and both values.
inline bool checkPixels(const QImage &image, const QList<Expected> &expected)
{
    for (const Expected &e : expected) {
        const QRgb pixel = image.pixel(e.point);
        // A transparent pixel is judged by alpha alone; an opaque one must match in all four
        // components.
        const bool ok = e.colour ? pixel == *e.colour : qAlpha(pixel) == 0;
        if (!ok) {
            qWarning("pixel (%d, %d) is %s, expected %s", e.point.x(), e.point.y(),
                     qPrintable(describe(pixel)),
                     e.colour ? qPrintable(describe(*e.colour)) : "transparent");
            return false;
        }
    }
    return true;
}

} // namespace IconFixtures

// Lets a list of expected pixels be stored in a QVariant, as a column of test data needs.
Q_DECLARE_METATYPE(QList<IconFixtures::Expected>)
