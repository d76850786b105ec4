#include "model/mgraphics.h"

#include "platform/exceptions.h"
#include "platform/picturerotation.h"

#include "platform/numbers.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace mGraphics {

namespace {

using Platform::truncToInt;

int blendComponent(qint64 n, qint64 k, int first, int second)
{
    // Zero steps would divide 0 by 0: the single line is the first colour.
    if (n == 0)
        return first;
    const double ratio1 = double(n - k) / double(n);
    const double ratio2 = double(k) / double(n);
    return truncToInt(ratio1 * first + ratio2 * second);
}

} // namespace

double GetStringWidth(const QString &text)
{
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    return QFontMetricsF(painter.font(), &scratch).horizontalAdvance(text);
}

void gradient(QPainter *g, int top, int height, ColorValue c1, ColorValue c2)
{
    if (g == nullptr || g->device() == nullptr)
        throw NilObjectException(QStringLiteral("gradient: no drawing context"));
    const qint64 right = qint64(g->device()->width()) + 5;
    gradient(g, -1, int(std::min<qint64>(right, std::numeric_limits<int>::max())), top, height, c1, c2,
             true);
}

void gradient(QPainter *g, int i1, int i2, int i3, int i4, ColorValue c1, ColorValue c2, bool rows)
{
    const qint64 n = rows ? i4 : i2;
    if (n < 0)
        return;
    if (g == nullptr || g->device() == nullptr)
        throw NilObjectException(QStringLiteral("gradient: no drawing context"));

    // Lines cover whole pixel rows or columns, as the plain line drawing of a picture does.
    const bool antialiased = g->testRenderHint(QPainter::Antialiasing);
    g->setRenderHint(QPainter::Antialiasing, false);
    QPen pen = g->pen();
    for (qint64 k = 0; k <= n; ++k) {
        pen.setColor(QColor(blendComponent(n, k, c1.red(), c2.red()),
                            blendComponent(n, k, c1.green(), c2.green()),
                            blendComponent(n, k, c1.blue(), c2.blue())));
        g->setPen(pen);
        if (rows) {
            const double y = double(i3) + double(k);
            g->drawLine(QLineF(i1, y, i2, y));
        } else {
            const double x = double(i1) + double(k);
            g->drawLine(QLineF(x, i3, x, i4));
        }
    }
    g->setRenderHint(QPainter::Antialiasing, antialiased);
}

QImage RotatePicture(const QImage &picture, double angle)
{
    // Only a turn of exactly nothing hands back the picture itself; any other angle, however
    // small, goes through the turn.
    if (angle == 0.0)
        return picture;
    if (picture.isNull())
        throw NilObjectException(QStringLiteral("RotatePicture: no picture"));
    // The platform turns clockwise; 360 - angle turns the picture the other way. Its alpha
    // channel, our mask, is turned along with the colours and leaves the corners transparent.
    QImage turned = Platform::rotatePicture(picture, 360.0 - angle, QColor(0xFF, 0xFF, 0xFF));
    if (turned.isNull() && picture.hasAlphaChannel())
        throw NilObjectException(QStringLiteral("RotatePicture: the turn gave no picture"));
    return turned;
}

QImage ScalePicture(const QImage &picture, int a, int b)
{
    if (picture.isNull())
        return QImage();
    const int side = std::min(a, b);
    const double ratio = double(picture.width()) / double(picture.height());
    int width = 0;
    int height = 0;
    if (std::isnan(ratio)) {
        width = height = 0;
    } else if (ratio == 1.0) {
        width = height = side;
    } else if (ratio < 1.0) {
        width = truncToInt(ratio * side);
        height = side;
    } else {
        width = side;
        height = truncToInt(side / ratio);
    }
    if (width <= 0 || height <= 0)
        return QImage();

    QImage scaled(width, height, QImage::Format_ARGB32_Premultiplied);
    if (scaled.isNull())
        return QImage();
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, width, height), picture, QRectF(picture.rect()));
    return scaled;
}

} // namespace mGraphics
