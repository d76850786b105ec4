#pragma once

#include <QColor>
#include <QImage>

namespace Platform {

// Turns a picture by `degrees`, clockwise on screen for positive angles (the sense of
// QTransform::rotate in Qt's y-down coordinates). The result is the bounding box of the turned
// picture. Where the turned picture no longer covers the box, a picture with an alpha channel
// becomes transparent and any other picture takes `background`. Multiples of 90 degrees move
// pixels exactly, without resampling. A null picture gives a null picture.
QImage rotatePicture(const QImage &picture, double degrees, const QColor &background);

} // namespace Platform
