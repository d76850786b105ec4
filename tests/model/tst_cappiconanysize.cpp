/*
 * Checks the pixel size at which the icon view renders its picture, where it paints the result and
 * how often it renders. The views under test get their scale factor and icon from callbacks, which
 * must be set before show(), because showing is what triggers the one rendering. renderView() then
 * paints the widget into a transparent image, where the colours of a four-quadrant picture reveal
 * placement and clipping. The last test leaves the callbacks alone and looks at the application's
 * own icon.
 */
#include "model/cappiconanysize.h"
#include "model/filecommands.h"
#include "platform/retinakit.h"

#include <QPainter>
#include <QtTest>

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);

// A kit picture in four coloured quadrants, so that placement and clipping can be read off.
std::shared_ptr<RKPicture> quadrants()
{
    QImage master(256, 256, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&master);
    painter.fillRect(0, 0, 128, 128, QColor(kRed));
    painter.fillRect(128, 0, 128, 128, QColor(kGreen));
    painter.fillRect(0, 128, 128, 128, QColor(kBlue));
    painter.fillRect(128, 128, 128, 128, QColor(kYellow));
    // Painting has to end before the image is handed over, so that the picture gets finished
    // pixels and the painter has let go of its device.
    painter.end();
    return std::make_shared<RKPicture>(master);
}

// A view with an injected scale factor and icon, shown so that it opens.
std::unique_ptr<cAppIconAnySize> openView(QSize size, double scale,
                                          std::shared_ptr<RKPicture> kitPicture = quadrants())
{
    auto view = std::make_unique<cAppIconAnySize>();
    view->resize(size);
    // Both callbacks capture by value because the view outlives this function; references to the
    // parameters would dangle once it returns.
    view->backingScaleFactor = [scale] { return scale; };
    view->iconSource = [kitPicture] { return kitPicture; };
    view->show();
    return view;
}

// Renders the view alone, without a window background, at a device pixel ratio.
QImage renderView(cAppIconAnySize &view, double ratio)
{
    // The image is sized in device pixels: a 64 x 64 view at ratio 2.0 needs 128 x 128. Setting
    // the ratio on the image lets the view go on painting in points.
    QImage image(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the pixels the view does not paint at alpha
    // 0, which the transparency checks rely on.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TestAppIconAnySize : public QObject
{
    Q_OBJECT
private slots:
    void rendersForTheScaleFactor_data();
    void rendersForTheScaleFactor();
    void paintsAtSingleResolution();
    void paintsAtDoubleResolutionPixelForPixel();
    void squareFromTwoPointsDownIsClipped();
    void withoutAnIconNothingIsDrawn();
    void rendersOnlyOnce();
    void applicationIconComesFromResources();
};

void TestAppIconAnySize::rendersForTheScaleFactor_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<bool>("retina");
    QTest::newRow("1.0") << 1.0 << QSize(64, 64) << false;
    // A fractional factor is not applied as it stands: 64 points at 1.5 would be 96 pixels, but
    // the expected size is the full 128.
    QTest::newRow("1.5 counts as double") << 1.5 << QSize(128, 128) << true;
    QTest::newRow("2.0") << 2.0 << QSize(128, 128) << true;
}

void TestAppIconAnySize::rendersForTheScaleFactor()
{
    QFETCH(double, scale);
    QFETCH(QSize, pixels);
    QFETCH(bool, retina);
    auto view = openView(QSize(64, 64), scale);
    // No waiting is needed here, since the icon has been rendered by the time show() returns in
    // openView().
    QCOMPARE(view->renderedIcon().size(), pixels);
    QCOMPARE(view->renderedForRetina(), retina);
}

void TestAppIconAnySize::paintsAtSingleResolution()
{
    auto view = openView(QSize(64, 64), 1.0);
    const QImage image = renderView(*view, 1.0);
    QCOMPARE(qAlpha(image.pixel(10, 0)), 0); // the square starts two points down
    QCOMPARE(qAlpha(image.pixel(50, 1)), 0);
    // The 64-point square starts at y = 2, so its quadrants meet at x = 32, y = 34. The point (50,
    // 63) is row 61 of the icon and therefore yellow; the last two icon rows fall below the view.
    QCOMPARE(image.pixel(10, 12), kRed);
    QCOMPARE(image.pixel(50, 12), kGreen);
    QCOMPARE(image.pixel(10, 50), kBlue);
    QCOMPARE(image.pixel(50, 63), kYellow);
}

void TestAppIconAnySize::paintsAtDoubleResolutionPixelForPixel()
{
    auto view = openView(QSize(64, 64), 2.0);
    const QImage icon = view->renderedIcon();
    const QImage image = renderView(*view, 2.0);
    QCOMPARE(image.size(), QSize(128, 128));
    // Two points down are four pixels; the 128-pixel icon lands unscaled.
    for (int y = 0; y < 124; y += 3) {
        // The rows stop before 124 because y + 4 must stay within the 128 rows of the image. Steps
        // of 3 and 5 sample the icon instead of comparing all its pixels.
        for (int x = 0; x < 128; x += 5)
            QCOMPARE(image.pixel(x, y + 4), icon.pixel(x, y));
    }
    QCOMPARE(qAlpha(image.pixel(20, 3)), 0);
}

void TestAppIconAnySize::squareFromTwoPointsDownIsClipped()
{
    auto view = openView(QSize(80, 40), 1.0);
    // The icon is rendered at the view's own 80 x 40 but painted into an 80 x 80 square, which
    // doubles its height. Row 39 of the view is 37 points into the square, about row 18 of the
    // icon's 40, so still in the upper half.
    QCOMPARE(view->renderedIcon().size(), QSize(80, 40));
    const QImage image = renderView(*view, 1.0);
    // An 80 x 80 square from y = 2: only its upper half fits, the lower quadrants never show.
    QCOMPARE(image.pixel(10, 39), kRed);
    QCOMPARE(image.pixel(70, 39), kGreen);
}

void TestAppIconAnySize::withoutAnIconNothingIsDrawn()
{
    auto view = openView(QSize(64, 64), 2.0, nullptr);
    QVERIFY(view->renderedIcon().isNull());
    QImage empty(128, 128, QImage::Format_ARGB32_Premultiplied);
    empty.setDevicePixelRatio(2.0);
    empty.fill(Qt::transparent);
    // The whole image is compared with an untouched one, so a single painted pixel would fail the
    // test.
    QCOMPARE(renderView(*view, 2.0), empty);
    view->update();
    QCOMPARE(renderView(*view, 2.0), empty);
}

void TestAppIconAnySize::rendersOnlyOnce()
{
    double scale = 1.0;
    int lookups = 0;
    cAppIconAnySize view;
    view.resize(64, 64);
    // The callbacks hold references to scale and lookups, which are declared before the view and
    // so outlive it.
    view.backingScaleFactor = [&scale] { return scale; };
    view.iconSource = [&lookups] {
        ++lookups;
        return quadrants();
    };
    view.show();
    // With the factor now at 2.0, a second rendering would show up twice: as a 128-pixel icon and
    // as a second lookup. Neither showing again nor calling Open() directly may cause one.
    scale = 2.0;
    view.hide();
    view.show();
    view.Open();
    QCOMPARE(lookups, 1);
    QCOMPARE(view.renderedIcon().size(), QSize(64, 64));
}

void TestAppIconAnySize::applicationIconComesFromResources()
{
    // An empty file info and a folder both yield a null picture rather than a generic icon.
    QVERIFY(!RetinaKit::iconForFile(QFileInfo()));
    QVERIFY(!RetinaKit::iconForFile(QFileInfo(QDir::tempPath())));

    cAppIconAnySize view; // registers the resource
    const std::shared_ptr<RKPicture> kitPicture = view.iconSource();
    QVERIFY(kitPicture);
    QVERIFY(RetinaKit::iconForFile(FileCommands::GetApplicationFile()));
    for (int side : {64, 128}) {
        const QImage picture = kitPicture->pictureValue(side, side);
        QCOMPARE(picture.size(), QSize(side, side));
        QVERIFY(picture.hasAlphaChannel());
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);         // rounded corner
        QCOMPARE(qAlpha(picture.pixel(side / 2, side / 2)), 255);
    }
    // A zero side gives a null image, even though the other side is valid.
    QVERIFY(kitPicture->pictureValue(0, 10).isNull());
}

QTEST_MAIN(TestAppIconAnySize)
#include "tst_cappiconanysize.moc"
