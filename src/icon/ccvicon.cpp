#include "icon/ccvicon.h"

#include "model/droptypes.h"
#include "model/mgraphics.h"
#include "platform/exceptions.h"

#include "platform/numbers.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

// Drawing conventions of the icon:
// - A corner value c is the full width and height of the ellipse that rounds the corner, so the
//   corner radius is c / 2 (25 pixels on a 200 x 200 icon, where c is 0.25 x 200).
// - A border of width b covers the band between the rounded outline and the same outline moved
//   b pixels inwards (radius c / 2 - b, not below 0): the pen lies inside the outline. The solid
//   background's shape is b smaller than the icon with its border centred on its edge, which
//   reaches exactly the same band, so both backgrounds share one outline.
// - The gradient background's mask is the rounded outline itself; with the pen inside the
//   outline, the outline, flood fill and outline sequence leaves exactly that area opaque.
// - A border size of 0 or less draws no border and leaves the solid shape the icon's size.
// - Shapes are antialiased; pictures are drawn at their natural size without resampling.

namespace {

constexpr double kCornerFactor = 0.25;
constexpr double kCentring = 0.5;
constexpr double kGradientOversize = 1.5;
// Measures of a 200-pixel-wide icon; every other width scales them with W / 200, so that the
// 1x and 2x images of a bundle show the same shapes.
constexpr double kBarLength = 100;
constexpr double kDiscDiameter = 175;
constexpr double kReferenceWidth = 200.0;
constexpr double kScaleDivisor = 100.0;

using Platform::truncToInt;

QImage newPicture(int width, int height, const QColor &fill)
{
    if (width < 1 || height < 1)
        throw InvalidArgumentException(QStringLiteral("A picture needs a size of at least 1 x 1 pixels."));
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        throw RuntimeException(QStringLiteral("Not enough memory for a picture of %1 x %2 pixels.")
                                   .arg(width)
                                   .arg(height));
    picture.fill(fill);
    return picture;
}

QImage transparentPicture(int width, int height)
{
    return newPicture(width, height, Qt::transparent);
}

QPainterPath roundedOutline(int width, int height, double cornerWidth, double cornerHeight)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width, height), cornerWidth / 2, cornerHeight / 2);
    return path;
}

// The band a border of that width covers inside the rounded outline.
QPainterPath borderBand(int width, int height, double cornerWidth, double cornerHeight, double borderWidth)
{
    QPainterPath band = roundedOutline(width, height, cornerWidth, cornerHeight);
    const double b = borderWidth;
    const QRectF inner(b, b, width - 2 * b, height - 2 * b);
    if (inner.width() > 0 && inner.height() > 0) {
        band.addRoundedRect(inner, std::max(cornerWidth / 2 - b, 0.0), std::max(cornerHeight / 2 - b, 0.0));
        band.setFillRule(Qt::OddEvenFill);
    }
    return band;
}

void drawCentred(QPainter &painter, int width, int height, const QImage &picture)
{
    const double x = (qint64(width) - picture.width()) * kCentring;
    const double y = (qint64(height) - picture.height()) * kCentring;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(x, y), picture);
    painter.restore();
}

// Lays the colour picture into a new transparent picture through the mask's rounded outline.
QImage applyMask(const QImage &colours, const QPainterPath &mask)
{
    QImage masked = transparentPicture(colours.width(), colours.height());
    QPainter painter(&masked);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(mask);
    painter.drawImage(0, 0, colours);
    return masked;
}

} // namespace

cCVIcon::cCVIcon(QWidget *parent)
    : QWidget(parent)
{
    // Files of the registered types, and pictures, may be dropped here.
    setAcceptDrops(true);
}

void cCVIcon::setMyIcon(const QImage &picture)
{
    mmyIcon = picture;
    update();
}

QImage cCVIcon::MakeIcon(int width, int height)
{
    emit GetImageSettings();

    if (!UseBackground) {
        if (mmyIcon.isNull())
            return QImage();
        QImage result = transparentPicture(width, height);
        const QImage fitted = mGraphics::ScalePicture(mmyIcon, width, height);
        if (!fitted.isNull()) {
            QPainter painter(&result);
            drawCentred(painter, width, height, fitted);
        }
        return result;
    }

    const double corner = kCornerFactor * width;
    const double border = scaledBorder(width);
    const bool solidBorder = borderStyle == 0 && border > 0;

    if (!UseGradientBackground) {
        QImage result = transparentPicture(width, height);
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedOutline(width, height, corner, corner), BackColor1.toQColor());
        if (solidBorder)
            painter.fillPath(borderBand(width, height, corner, corner, border), BorderColor.toQColor());
        // Bars and discs show wherever they fall: this picture has no mask.
        drawBorderDecorations(painter, width, height);
        drawFittedPicture(painter, width, height);
        return result;
    }

    // The colours of a masked picture: a new 32-bit picture is white until drawn on.
    QImage colours = newPicture(width, height, Qt::white);
    {
        QPainter painter(&colours);
        drawCentred(painter, width, height, gradientPicture(width, height));
        painter.setRenderHint(QPainter::Antialiasing);
        if (solidBorder)
            painter.fillPath(borderBand(width, height, corner, corner, border), BorderColor.toQColor());
        drawBorderDecorations(painter, width, height);
        drawFittedPicture(painter, width, height);
    }
    return applyMask(colours, roundedOutline(width, height, corner, corner));
}

QImage cCVIcon::gradientPicture(int width, int height) const
{
    const int angle = intGradientAngle;
    const bool upright = angle == 0 || angle == 360;
    const bool quarter = angle == 90 || angle == 180;
    QImage gradient;
    if (upright || quarter)
        gradient = transparentPicture(width, height);
    else // large enough that the turned picture still covers a square icon
        gradient = transparentPicture(truncToInt(kGradientOversize * width),
                                      truncToInt(kGradientOversize * height));
    {
        QPainter painter(&gradient);
        mGraphics::gradient(&painter, 0, gradient.height(), BackColor1, BackColor2);
    }
    return upright ? gradient : mGraphics::RotatePicture(gradient, angle);
}

double cCVIcon::scaledBorder(int width) const
{
    return borderSize * (width / kReferenceWidth);
}

void cCVIcon::drawBorderDecorations(QPainter &painter, int width, int height) const
{
    const double w = width;
    const double h = height;
    const double scale = width / kReferenceWidth;
    const double b = scaledBorder(width);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(BorderColor.toQColor());
    if (borderStyle == 2) { // "Circled": each disc reaches b into the picture at an edge's middle
        const double d = kDiscDiameter * scale;
        painter.drawEllipse(QRectF((w - d) * kCentring, b - d, d, d));
        painter.drawEllipse(QRectF(w - b, (h - d) * kCentring, d, d));
        painter.drawEllipse(QRectF(b - d, (h - d) * kCentring, d, d));
        painter.drawEllipse(QRectF((w - d) * kCentring, h - b, d, d));
    } else if (borderStyle == 1) { // "Boxed": bars at the edges' middles
        const double bar = kBarLength * scale;
        painter.drawRect(QRectF((w - bar) * kCentring, 0, bar, b));
        painter.drawRect(QRectF(w - b, (h - bar) * kCentring, b, bar));
        painter.drawRect(QRectF(0, (h - bar) * kCentring, b, bar));
        painter.drawRect(QRectF((w - bar) * kCentring, h - b, bar, b));
    }
    painter.restore();
}

void cCVIcon::drawFittedPicture(QPainter &painter, int width, int height) const
{
    if (mmyIcon.isNull())
        return;
    double factor = IconScale / kScaleDivisor;
    if (factor == 0)
        factor = 1.0;
    const QImage fitted =
        mGraphics::ScalePicture(mmyIcon, truncToInt(width * factor), truncToInt(height * factor));
    if (!fitted.isNull())
        drawCentred(painter, width, height, fitted);
}

QImage cCVIcon::GenerateBackground(ColorValue firstColour, ColorValue secondColour, bool gradient,
                                   ColorValue borderColour, int borderWidth)
{
    const int width = this->width();
    const int height = this->height();
    // A fifth of each side here, where MakeIcon takes a quarter of the width.
    const double cornerWidth = width / 5.0;
    const double cornerHeight = height / 5.0;
    const QPainterPath outline = roundedOutline(width, height, cornerWidth, cornerHeight);

    QImage picture = gradient ? newPicture(width, height, Qt::white) : transparentPicture(width, height);
    {
        QPainter painter(&picture);
        if (gradient)
            mGraphics::gradient(&painter, 0, height, firstColour, secondColour);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!gradient)
            painter.fillPath(outline, firstColour.toQColor());
        if (borderWidth >= 1)
            painter.fillPath(borderBand(width, height, cornerWidth, cornerHeight, borderWidth),
                             borderColour.toQColor());
    }
    return gradient ? applyMask(picture, outline) : picture;
}

void cCVIcon::paintEvent(QPaintEvent *)
{
    if (width() < 1 || height() < 1)
        return;
    const QImage icon = MakeIcon(width(), height());
    if (icon.isNull())
        return;
    QPainter painter(this);
    drawCentred(painter, width(), height(), icon);
}

namespace {

// The dropped items that are files of the accepted types.
QStringList acceptedFiles(const QMimeData *data)
{
    QStringList files;
    const QString types = DropTypes::All();
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (DropTypes::accepts(types, QFileInfo(path)))
            files << path;
    }
    return files;
}

bool carriesPicture(const QMimeData *data)
{
    return data->hasImage() && !qvariant_cast<QImage>(data->imageData()).isNull();
}

bool offersSomethingToTake(const QMimeData *data)
{
    return !acceptedFiles(data).isEmpty() || data->hasImage();
}

} // namespace

void cCVIcon::dragEnterEvent(QDragEnterEvent *event)
{
    if (offersSomethingToTake(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void cCVIcon::dragMoveEvent(QDragMoveEvent *event)
{
    if (offersSomethingToTake(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void cCVIcon::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    // Each file is an item; picture data counts as one more item when no file came with it.
    QList<QImage> pictures;
    const QStringList files = acceptedFiles(data);
    for (const QString &file : files)
        pictures << QImage(file); // null for anything that is not a readable picture
    if (files.isEmpty() && carriesPicture(data))
        pictures << qvariant_cast<QImage>(data->imageData());

    bool changed = false;
    for (const QImage &picture : std::as_const(pictures)) {
        if (picture.isNull())
            continue;
        const QImage fitted = mGraphics::ScalePicture(picture, width(), height());
        if (fitted.isNull())
            continue;
        setMyIcon(fitted);
        changed = true;
    }
    if (!changed) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit iconDropped();
}
