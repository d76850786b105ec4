#pragma once

#include "platform/colorvalue.h"

#include <QImage>
#include <QString>

class QPainter;

// Stateless drawing helpers: text measure, two-colour line gradients, picture turning and fitting.
// Colours are read for red, green and blue only; every colour set here is opaque. A null QImage
// stands for "no picture".
namespace mGraphics {

// Width in pixels of the text in the default font of a new picture; the empty text measures 0.
double GetStringWidth(const QString &text);

// A vertical gradient over the painter's device: lines at y = top .. top + height (height + 1
// lines) from x = -1 to the device width + 5, first colour at the top. Throws
// NilObjectException for a null painter or a painter without a device, before drawing.
void gradient(QPainter *g, int top, int height, ColorValue c1, ColorValue c2);

// The general form. rows true: horizontal lines from (i1, i3 + k) to (i2, i3 + k), k = 0 .. i4.
// rows false: vertical lines from (i1 + k, i3) to (i1 + k, i4), k = 0 .. i2.
// A negative step count draws nothing and leaves the painter as it was; otherwise a null painter
// throws NilObjectException when the first line is due. After drawing, the painter's pen has the
// colour of the last line.
void gradient(QPainter *g, int i1, int i2, int i3, int i4, ColorValue c1, ColorValue c2, bool rows);

// The picture turned by `angle` degrees: counter-clockwise on screen for positive angles (it asks
// the platform's rotation for 360 - angle, which turns clockwise). An angle of 0 returns the very
// picture given (same data). Uncovered corners are transparent for pictures with an alpha
// channel and white for others. A null picture with any other angle throws NilObjectException.
QImage RotatePicture(const QImage &picture, double angle);

// The picture scaled, aspect ratio kept, so that its longer side equals min(a, b); enlarges as
// well as reduces. Null for a null picture and when the new size comes out below 1 pixel.
QImage ScalePicture(const QImage &picture, int a, int b);

} // namespace mGraphics
