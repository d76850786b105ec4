/*
 * Turns an image about its centre in one of two ways: whole quarter turns go through
 * QImage::transformed, while other angles are painted, smoothed, onto a canvas sized to the turned
 * bounds.
 */
#include "platform/picturerotation.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace Platform {

QImage rotatePicture(const QImage &picture, double degrees, const QColor &background)
{
    if (picture.isNull())
        return QImage();
    if (!std::isfinite(degrees))
        return QImage();

    const double turn = std::fmod(degrees, 360.0);
    // 450 degrees leaves a turn of 90 and a quarter of 1, and -90 gives -1, both whole; 45 gives
    // 0.5 and is painted.
    const double quarter = turn / 90.0;
    const bool exactQuarter = quarter == std::floor(quarter);

    QTransform transform;
    transform.rotate(turn);

    if (exactQuarter) {
        // Pure quarter turns permute pixels; QImage does that without interpolation.
        QImage turned = picture.transformed(transform);
        if (turned.cacheKey() == picture.cacheKey())
            turned = picture.copy(); // the caller always gets a picture of its own
        return turned;
    }

    const QRectF box = transform.mapRect(QRectF(picture.rect()));
    // Taking off 1e-9 keeps rounding noise from adding an empty column or row: 100.0000000001
    // becomes 100, not 101.
    const QSize size(int(std::ceil(box.width() - 1e-9)), int(std::ceil(box.height() - 1e-9)));
    const bool keepsAlpha = picture.hasAlphaChannel();
    QImage turned(size, keepsAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (turned.isNull())
        return QImage();
    turned.fill(keepsAlpha ? QColor(Qt::transparent) : QColor(background.rgb()));

    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The picture meets these in reverse: its centre goes to the origin, is turned there, then
    // goes to the canvas's centre.
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(turn);
    painter.translate(-picture.width() / 2.0, -picture.height() / 2.0);
    painter.drawImage(QPointF(0, 0), picture);
    painter.end();
    return turned;
}

} // namespace Platform
