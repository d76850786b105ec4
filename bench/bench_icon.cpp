#include "icon/ccvicon.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// A photograph-sized picture with detail in every pixel, so that no scaling shortcut applies.
QImage photograph()
{
    static const QImage picture = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 7 + y) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF);
        }
        return image;
    }();
    return picture;
}

// The floor: the picture drawn once, smoothly scaled, into a 200 x 200 picture.
void BM_IconFloorScaledDraw(benchmark::State &state)
{
    const QImage picture = photograph();
    for (auto _ : state) {
        QImage target(200, 200, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 25, 200, 150), picture, QRectF(picture.rect()));
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_IconFloorScaledDraw)->Unit(benchmark::kMillisecond);

// Answers the canvas's settings request with a gradient and a border, at the angle as it stands.
void askGradientBorderAt(cCVIcon &canvas, const int &angle)
{
    QObject::connect(&canvas, &cCVIcon::GetImageSettings, &canvas, [&canvas, &angle] {
        canvas.UseBackground = true;
        canvas.UseGradientBackground = true;
        canvas.BackColor1 = ColorValue::fromRgb(0x20, 0x60, 0xC0);
        canvas.BackColor2 = ColorValue::fromRgb(0xF0, 0xE0, 0x40);
        canvas.BorderColor = ColorValue::fromRgb(0x10, 0x10, 0x10);
        canvas.borderSize = 6;
        canvas.borderStyle = 0;
        canvas.IconScale = 80;
        canvas.intGradientAngle = angle;
    });
}

// One rendering of the preview as a slider drag asks for it: gradient, border and the photograph.
void BM_IconMakeIconGradientBorderPhoto(benchmark::State &state)
{
    cCVIcon canvas;
    canvas.resize(200, 200);
    canvas.setMyIcon(photograph());
    int angle = 0;
    askGradientBorderAt(canvas, angle);
    for (auto _ : state) {
        angle = (angle + 7) % 361; // a dragged angle slider: a new value each time
        const QImage icon = canvas.MakeIcon(200, 200);
        benchmark::DoNotOptimize(icon.constBits());
    }
}
BENCHMARK(BM_IconMakeIconGradientBorderPhoto)->Unit(benchmark::kMillisecond);

// The same rendering without a picture: what the photograph adds is the difference.
void BM_IconMakeIconGradientBorderNoPicture(benchmark::State &state)
{
    cCVIcon canvas;
    canvas.resize(200, 200);
    int angle = 0;
    askGradientBorderAt(canvas, angle);
    for (auto _ : state) {
        angle = (angle + 7) % 361;
        const QImage icon = canvas.MakeIcon(200, 200);
        benchmark::DoNotOptimize(icon.constBits());
    }
}
BENCHMARK(BM_IconMakeIconGradientBorderNoPicture)->Unit(benchmark::kMillisecond);

} // namespace
