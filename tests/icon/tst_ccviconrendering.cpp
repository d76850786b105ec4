/*
 * Renders icons through cCVIcon at 200 x 200 and 100 x 100 pixels and compares chosen pixels with
 * expected colours or transparency. The data slots supply rows of settings and probe points; the
 * matching test hands the settings to apply, calls MakeIcon and passes the image to checkPixels.
 * Each test builds its own canvas, so nothing carries over from one test to the next. Two tests
 * leave that path: one draws through GenerateBackground, the other sends the rendered images
 * through PNG files and back.
 */
#include "icon/ccvicon.h"
#include "platform/exceptions.h"
#include "iconfixtures.h"

#include <QTemporaryDir>

using namespace IconFixtures;

class TestCVIconRendering : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it
    // fills the table, and the slot of the same name then runs once per row.
    void nothingToDraw();
    void pictureAloneIsFitted();
    void solidBackground_data();
    void solidBackground();
    void decorationsScaleWithTheWidth_data();
    void decorationsScaleWithTheWidth();
    void gradientAngles_data();
    void gradientAngles();
    void obliqueGradientsCoverTheIcon_data();
    void obliqueGradientsCoverTheIcon();
    void gradientMaskKeepsTheRoundedRectangle_data();
    void gradientMaskKeepsTheRoundedRectangle();
    void pictureOnBackgroundIsScaled_data();
    void pictureOnBackgroundIsScaled();
    void savedImagesReadBackWithAlpha();
    void generateBackground();
    void rejectsEmptySizes();

private:
    // A canvas set up by the table's settings, the way the window's handler would.
    struct Settings
    {
        bool gradient = false;
        // 0 draws a solid band, 1 a centred bar on each edge, 2 discs reaching in from the edges;
        // -1 selects no decoration at all.
        int style = 0;
        // Given for an icon 200 wide. A 100-pixel icon gets half of it, so 10 becomes 5 pixels.
        int size = 0;
        // Degrees, counter-clockwise; 0 puts BackColor1 at the top.
        int angle = 0;
    };
    // Overwrites the three colours as well as the style, so a test that wants other colours must
    // set them after this call. IconScale and the picture are left alone, which lets a test apply
    // new settings to a canvas that already holds a picture.
    static void apply(cCVIcon &canvas, const Settings &settings)
    {
        canvas.UseBackground = true;
        canvas.UseGradientBackground = settings.gradient;
        canvas.BackColor1 = kRed;
        canvas.BackColor2 = kBlue;
        canvas.BorderColor = kGreen;
        canvas.borderStyle = settings.style;
        canvas.borderSize = settings.size;
        canvas.intGradientAngle = settings.angle;
    }
};

void TestCVIconRendering::nothingToDraw()
{
    // A fresh canvas has neither background nor picture, and the answer is then a null image, not
    // a transparent one of the requested size.
    cCVIcon canvas;
    QVERIFY(canvas.MakeIcon(200, 200).isNull());
    QVERIFY(canvas.MakeIcon(100, 100).isNull());
}

void TestCVIconRendering::pictureAloneIsFitted()
{
    cCVIcon canvas;
    canvas.IconScale = 10; // plays no part without a background
    // Twice as wide as high, so on 200 it shrinks to 200 x 100 and fills rows 50 to 149, with
    // clear bands above and below.
    canvas.setMyIcon(solidPicture(300, 150, Qt::red));
    const QImage large = canvas.MakeIcon(200, 200);
    QCOMPARE(large.size(), QSize(200, 200));
    QVERIFY(checkPixels(large, {clearAt(100, 49), at(100, 50, kRed), at(0, 100, kRed), at(199, 149, kRed),
                                clearAt(100, 150)}));
    // Drawn again from the same canvas: 100 x 50 this time, in rows 25 to 74.
    const QImage small = canvas.MakeIcon(100, 100);
    QCOMPARE(small.size(), QSize(100, 100));
    QVERIFY(checkPixels(small, {clearAt(50, 24), at(50, 25, kRed), at(99, 74, kRed), clearAt(50, 75)}));
}

void TestCVIconRendering::solidBackground_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("borderSize");
    // The probes keep away from antialiased edges, where a pixel would be a blend and match
    // neither colour.
    QTest::addColumn<QList<Expected>>("pixels");

    // Corner radius is an eighth of the width: 25 on 200, 12.5 on 100.
    QTest::newRow("200, no border: rounded corners") << 200 << 0 << 0
        << QList<Expected>{clearAt(4, 4), at(12, 12, kRed), at(100, 0, kRed), at(0, 100, kRed),
                           clearAt(196, 196), at(187, 187, kRed)};
    // The corner's arc is centred at (12.5, 12.5). Pixel (2, 2) has its middle 14.1 from there,
    // beyond the radius of 12.5, and stays clear; (6, 6) is 8.5 away and is filled.
    QTest::newRow("100, no border: rounded corners") << 100 << 0 << 0
        << QList<Expected>{clearAt(2, 2), at(6, 6, kRed), at(50, 0, kRed), at(99, 50, kRed)};
    // The border is a band of its width inside the outline, concentric at the corners.
    QTest::newRow("200, solid border 10") << 200 << 0 << 10
        << QList<Expected>{at(100, 0, kGreen), at(100, 9, kGreen), at(100, 11, kRed), at(5, 100, kGreen),
                           at(194, 100, kGreen), at(100, 194, kGreen), at(12, 12, kGreen), at(20, 20, kRed),
                           clearAt(4, 4)};
    // At 100 x 100 the border of 3 is 1.5 pixels wide: it scales with the width.
    QTest::newRow("100, solid border 3") << 100 << 0 << 3
        << QList<Expected>{at(50, 0, kGreen), at(50, 3, kRed), at(99, 50, kGreen), at(96, 50, kRed)};
    // Each bar is half the side long and centred, so on 200 it runs from 50 to 149. The pairs
    // 49/50 and 149/150 pin both ends exactly.
    QTest::newRow("200, boxed 10") << 200 << 1 << 10
        << QList<Expected>{at(49, 5, kRed), at(50, 5, kGreen), at(149, 5, kGreen), at(150, 5, kRed),
                           at(5, 49, kRed), at(5, 50, kGreen), at(195, 100, kGreen), at(100, 195, kGreen),
                           at(100, 11, kRed), clearAt(3, 3)};
    // Discs of diameter 175 reach the border size into each edge's middle.
    QTest::newRow("200, circled 10") << 200 << 2 << 10
        << QList<Expected>{at(100, 8, kGreen), at(100, 12, kRed), at(8, 100, kGreen), at(191, 100, kGreen),
                           at(100, 191, kGreen), at(40, 5, kRed), clearAt(3, 3)};
    // The discs reach in by the border size, so with 0 even the middle of an edge keeps the
    // background colour.
    QTest::newRow("circled 0 reaches nothing") << 200 << 2 << 0
        << QList<Expected>{at(100, 0, kRed), at(0, 100, kRed)};
    // A border size alone draws nothing: without a style the edge stays red, though the corners
    // are still rounded.
    QTest::newRow("no style selected") << 200 << -1 << 10
        << QList<Expected>{at(100, 0, kRed), at(100, 5, kRed), at(0, 100, kRed), clearAt(4, 4)};
}

void TestCVIconRendering::solidBackground()
{
    QFETCH(int, side);
    QFETCH(int, style);
    QFETCH(int, borderSize);
    QFETCH(QList<Expected>, pixels);
    cCVIcon canvas;
    apply(canvas, {false, style, borderSize, 0});
    const QImage icon = canvas.MakeIcon(side, side);
    QCOMPARE(icon.size(), QSize(side, side));
    // Callers get premultiplied alpha at either size, whatever the decoration.
    QCOMPARE(icon.format(), QImage::Format_ARGB32_Premultiplied);
    QVERIFY(checkPixels(icon, pixels));
}

void TestCVIconRendering::decorationsScaleWithTheWidth_data()
{
    QTest::addColumn<bool>("gradient");
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<Expected>>("pixels"); // on 200 x 200; halved for 100 x 100

    // Border 10: 5 pixels at 100 x 100. Points lie clear of antialiased edges at both sizes.
    const QList<Expected> solid{at(100, 4, kGreen), at(100, 14, kRed), at(4, 100, kGreen), at(196, 100, kGreen),
                                at(100, 196, kGreen), at(100, 100, kRed)};
    // Bars of 100 on 200 and 50 on 100, centred: they stop short of the corners.
    const QList<Expected> boxed{at(60, 4, kGreen), at(140, 4, kGreen), at(40, 4, kRed), at(160, 4, kRed),
                                at(100, 14, kRed), at(4, 60, kGreen), at(4, 40, kRed), at(196, 100, kGreen),
                                at(100, 196, kGreen), at(100, 100, kRed)};
    // Discs of 175 on 200 and 87.5 on 100 reach the border size in at each edge's middle only.
    const QList<Expected> circled{at(100, 6, kGreen), at(80, 4, kGreen), at(100, 14, kRed), at(40, 6, kRed),
                                  at(6, 100, kGreen), at(194, 100, kGreen), at(100, 194, kGreen),
                                  at(6, 40, kRed), at(100, 100, kRed)};
    QTest::newRow("solid") << false << 0 << solid;
    QTest::newRow("boxed") << false << 1 << boxed;
    QTest::newRow("circled") << false << 2 << circled;
    // The gradient case repeats only a few of the boxed probes, to show that the bars scale the
    // same way there.
    QTest::newRow("gradient, boxed") << true << 1 << QList<Expected>{at(60, 4, kGreen), at(40, 4, kRed),
                                                                      at(4, 60, kGreen), at(100, 14, kRed)};
}

void TestCVIconRendering::decorationsScaleWithTheWidth()
{
    QFETCH(bool, gradient);
    QFETCH(int, style);
    QFETCH(QList<Expected>, pixels);
    cCVIcon canvas;
    apply(canvas, {gradient, style, 10, 0});
    if (gradient)
        canvas.BackColor2 = kRed; // one colour, so that a probe's colour does not depend on its row
    QList<Expected> small;
    // The probe coordinates in the table are all even, so halving is exact: (196, 100) becomes
    // (98, 50). QPoint's division rounds, so an odd coordinate could land in a neighbouring band.
    for (const Expected &e : pixels)
        small.append({e.point / 2, e.colour});
    // The same canvas and settings serve both sizes; only the size passed to MakeIcon differs.
    QVERIFY(checkPixels(canvas.MakeIcon(200, 200), pixels));
    QVERIFY(checkPixels(canvas.MakeIcon(100, 100), small));
}

void TestCVIconRendering::gradientAngles_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QList<Expected>>("pixels");
    // Red at the top reaches blue one row below the bottom, truncating each step.
    const QList<Expected> upright{at(100, 0, kRed), at(100, 50, qRgb(191, 0, 63)), at(100, 100, qRgb(127, 0, 127)),
                                  at(100, 199, qRgb(1, 0, 253)), at(30, 50, qRgb(191, 0, 63)), clearAt(3, 3)};
    QTest::newRow("0") << 200 << 0 << upright;
    // A full turn must give exactly the pixels of no turn, hence the shared list.
    QTest::newRow("360") << 200 << 360 << upright;
    // With 100 rows each step is 2.55. Row 99 has blue 252.45 and red 2.55, which truncate to 252
    // and 2.
    QTest::newRow("0 on 100") << 100 << 0
        << QList<Expected>{at(50, 0, kRed), at(50, 50, qRgb(127, 0, 127)), at(50, 99, qRgb(2, 0, 252))};
    // Turned counter-clockwise: the top of the gradient goes to the left edge.
    QTest::newRow("90") << 200 << 90
        << QList<Expected>{at(0, 100, kRed), at(5, 100, qRgb(248, 0, 6)), at(100, 30, qRgb(127, 0, 127)),
                           at(195, 100, qRgb(6, 0, 248)), clearAt(3, 3)};
    // Row y now shows row 199 - y of the upright gradient. Row 100 therefore shows row 99, with
    // blue 126.2 and red 128.8, truncated to 126 and 128.
    QTest::newRow("180") << 200 << 180
        << QList<Expected>{at(100, 0, qRgb(1, 0, 253)), at(100, 100, qRgb(128, 0, 126)), at(100, 199, kRed)};
    // A 300-pixel gradient turned by three quarters and cut: its row 249 - x is column x.
    QTest::newRow("270, oversized") << 200 << 270
        << QList<Expected>{at(190, 100, qRgb(204, 0, 50)), at(10, 100, qRgb(51, 0, 203)),
                           at(100, 20, qRgb(128, 0, 126)), at(100, 180, qRgb(128, 0, 126)), clearAt(3, 3)};
}

void TestCVIconRendering::gradientAngles()
{
    QFETCH(int, side);
    QFETCH(int, angle);
    QFETCH(QList<Expected>, pixels);
    cCVIcon canvas;
    // Style -1 with size 0 keeps decorations away, so the probes on the outermost rows and columns
    // read the gradient itself.
    apply(canvas, {true, -1, 0, angle});
    const QImage icon = canvas.MakeIcon(side, side);
    QCOMPARE(icon.size(), QSize(side, side));
    QVERIFY(checkPixels(icon, pixels));
}

void TestCVIconRendering::obliqueGradientsCoverTheIcon_data()
{
    QTest::addColumn<int>("angle");
    QTest::newRow("45") << 45;
    // Negative angles and angles past a full turn are accepted too; 400 is the same direction as
    // 40.
    QTest::newRow("-30") << -30;
    QTest::newRow("400") << 400;
    QTest::newRow("137") << 137;
}

void TestCVIconRendering::obliqueGradientsCoverTheIcon()
{
    QFETCH(int, angle);
    for (int side : {200, 100}) {
        cCVIcon canvas;
        apply(canvas, {true, -1, 0, angle});
        const QImage icon = canvas.MakeIcon(side, side);
        QCOMPARE(icon.size(), QSize(side, side));
        // Inside the rounded rectangle every pixel is gradient: opaque, never the turn's fill.
        const int inset = side / 8;
        for (int y = inset; y < side - inset; ++y) {
            for (int x = inset; x < side - inset; ++x) {
                const QRgb pixel = icon.pixel(x, y);
                QCOMPARE(qAlpha(pixel), 255);
                // Neither end colour contains green, so any green here would come from something
                // other than the gradient.
                QCOMPARE(qGreen(pixel), 0);
                // Red falls as blue rises, and their sum is 255 before truncation. Row 50 of the
                // upright gradient, for example, gives 191 + 63 = 254, so a small tolerance is
                // needed.
                QVERIFY(qAbs(qRed(pixel) + qBlue(pixel) - 255) <= 2);
            }
        }
        QCOMPARE(qAlpha(icon.pixel(1, 1)), 0);
        // The middle lies half-way along the 1.5-times gradient.
        QVERIFY(qAbs(qRed(icon.pixel(side / 2, side / 2)) - 127) <= 3);
    }
    if (angle == 45) { // counter-clockwise: the red top moves to the upper left
        cCVIcon canvas;
        apply(canvas, {true, -1, 0, angle});
        const QImage icon = canvas.MakeIcon(200, 200);
        // The two points lie about 170 pixels apart along a gradient 300 pixels long, which is
        // roughly 144 levels of red; asking for 100 leaves room for rounding.
        QVERIFY(qRed(icon.pixel(40, 40)) > qRed(icon.pixel(160, 160)) + 100);
        // These two lie on the other diagonal, across the gradient's direction, and so share
        // nearly the same colour.
        QVERIFY(qAbs(qRed(icon.pixel(40, 160)) - qRed(icon.pixel(160, 40))) <= 3);
    }
}

void TestCVIconRendering::gradientMaskKeepsTheRoundedRectangle_data()
{
    QTest::addColumn<int>("borderSize");
    // The sizes cover the thinnest border, the two small ones drawn differently, and a thick one.
    QTest::newRow("border 1") << 1;
    QTest::newRow("border 2: one fill") << 2;
    QTest::newRow("border 3: outline, flood fill, outline") << 3;
    QTest::newRow("border 20") << 20;
}

void TestCVIconRendering::gradientMaskKeepsTheRoundedRectangle()
{
    QFETCH(int, borderSize);
    cCVIcon canvas;
    apply(canvas, {true, 0, borderSize, 0});
    const QImage icon = canvas.MakeIcon(200, 200);
    // Row borderSize - 1 is the last of the band. With a border of 1 it is row 0 again, and the
    // first two probes coincide.
    QVERIFY(checkPixels(icon, {at(100, 0, kGreen), at(100, borderSize - 1, kGreen), at(0, 100, kGreen),
                               at(199, 100, kGreen), at(100, 199, kGreen), clearAt(2, 2), clearAt(197, 197)}));
    // The mask may cut only the corners. (12, 12) and (187, 187) lie just inside the arcs, and
    // (100, borderSize) is the first row past the border.
    for (const QPoint inside : {QPoint(12, 12), QPoint(187, 187), QPoint(100, 100), QPoint(100, borderSize)})
        QCOMPARE(qAlpha(icon.pixel(inside)), 255);
    // Opaque but not green: the band ends exactly at its size and does not spill into the
    // gradient.
    QVERIFY(icon.pixel(100, borderSize) != kGreen.toQColor().rgb());
    // Bars beyond the rounded corners stay hidden by the mask of a gradient.
    apply(canvas, {true, 1, 10, 0});
    QVERIFY(checkPixels(canvas.MakeIcon(100, 100), {clearAt(1, 1), at(50, 2, kGreen), at(2, 50, kGreen)}));
}

void TestCVIconRendering::pictureOnBackgroundIsScaled_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("gradient");
    QTest::addColumn<QRect>("picture");
    // Half of 200 is 100, and centring leaves (200 - 100) / 2 = 50 on each side.
    QTest::newRow("200 at 50%") << 200 << 50 << false << QRect(50, 50, 100, 100);
    QTest::newRow("100 at 50%") << 100 << 50 << false << QRect(25, 25, 50, 50);
    QTest::newRow("0 stands for 100") << 200 << 0 << false << QRect(0, 0, 200, 200);
    QTest::newRow("100%") << 100 << 100 << false << QRect(0, 0, 100, 100);
    // 100 x 0.29 is 28.999... in floating point and truncates to 28.
    QTest::newRow("29% truncates") << 100 << 29 << false << QRect(36, 36, 28, 28);
    // 100 x 0.57 also falls just short of 57 and gives 56, with an offset of (100 - 56) / 2 = 22.
    QTest::newRow("57% truncates") << 100 << 57 << false << QRect(22, 22, 56, 56);
    QTest::newRow("gradient, 200 at 50%") << 200 << 50 << true << QRect(50, 50, 100, 100);
}

void TestCVIconRendering::pictureOnBackgroundIsScaled()
{
    QFETCH(int, side);
    QFETCH(int, scale);
    QFETCH(bool, gradient);
    QFETCH(QRect, picture);
    cCVIcon canvas;
    apply(canvas, {gradient, -1, 0, 0});
    // Must follow apply, which sets red and blue. With both ends grey the gradient is uniform, so
    // one expected colour serves both kinds of background.
    canvas.BackColor1 = kGrey;
    canvas.BackColor2 = kGrey;
    canvas.IconScale = scale;
    canvas.setMyIcon(solidPicture(40, 40, Qt::green));
    const QImage icon = canvas.MakeIcon(side, side);
    const int middle = picture.center().y();
    // QRect's right() and bottom() are the last pixels inside: a picture at 50 and 100 wide ends
    // at 149, and its grey neighbours are 49 and 150.
    QList<Expected> pixels{at(picture.left(), picture.top(), kGreen), at(picture.right(), picture.bottom(), kGreen)};
    if (picture.left() > 0)
        pixels << at(picture.left() - 1, middle, kGrey) << at(picture.right() + 1, middle, kGrey);
    else if (!gradient)
        pixels << at(0, 0, kGreen); // on a solid background the picture is not cut by the corners
    QVERIFY(checkPixels(icon, pixels));
}

void TestCVIconRendering::savedImagesReadBackWithAlpha()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    cCVIcon canvas;
    canvas.setMyIcon(solidPicture(60, 30, Qt::green));
    // The second pass reuses the canvas, picture and file names, so it overwrites the files of the
    // first.
    for (bool gradient : {false, true}) {
        apply(canvas, {gradient, 0, 4, 45});
        const QImage retina = canvas.MakeIcon(200, 200);
        const QImage normal = canvas.MakeIcon(100, 100);
        const QString retinaFile = folder.filePath(QStringLiteral("image@2x.png"));
        const QString normalFile = folder.filePath(QStringLiteral("image.png"));
        QVERIFY(retina.save(retinaFile, "PNG"));
        QVERIFY(normal.save(normalFile, "PNG"));
        const QImage retinaBack(retinaFile);
        const QImage normalBack(normalFile);
        // A file that fails to load gives a null image, which this comparison catches.
        // QImage::size counts pixels, so the @2x suffix does not halve it.
        QCOMPARE(retinaBack.size(), QSize(200, 200));
        QCOMPARE(normalBack.size(), QSize(100, 100));
        QVERIFY(retinaBack.hasAlphaChannel());
        QVERIFY(normalBack.hasAlphaChannel());
        QCOMPARE(qAlpha(retinaBack.pixel(1, 1)), 0);
        // PNG stores alpha unmultiplied, so partly transparent pixels may shift by rounding. The
        // pixels compared here lie away from the cut corners, in the opaque part, where the round
        // trip is exact.
        QCOMPARE(retinaBack.pixel(100, 100), retina.pixel(100, 100));
        QCOMPARE(normalBack.pixel(50, 2), normal.pixel(50, 2));
    }
}

void TestCVIconRendering::generateBackground()
{
    cCVIcon canvas;
    // GenerateBackground takes no size; it draws at the size of the widget.
    canvas.resize(200, 200);
    QSignalSpy fetches(&canvas, &cCVIcon::GetImageSettings);
    // Corners here are a fifth of the side (radius 20), not MakeIcon's quarter.
    const QImage solid = canvas.GenerateBackground(kRed, kBlue, false, kGreen, 0);
    QCOMPARE(solid.size(), QSize(200, 200));
    QVERIFY(checkPixels(solid, {clearAt(3, 3), at(7, 7, kRed), at(100, 0, kRed), at(100, 199, kRed)}));
    // Here the border of 5 is taken as it stands: rows 0 to 4 at the top and 195 to 199 at the
    // bottom.
    const QImage gradient = canvas.GenerateBackground(kRed, kBlue, true, kGreen, 5);
    QVERIFY(checkPixels(gradient, {clearAt(3, 3), at(100, 0, kGreen), at(100, 4, kGreen),
                                   at(100, 100, qRgb(127, 0, 127)), at(100, 196, kGreen)}));
    // The colours came in as arguments, so the canvas must not ask its owner for settings.
    QCOMPARE(fetches.count(), 0);
}

void TestCVIconRendering::rejectsEmptySizes()
{
    cCVIcon canvas;
    canvas.UseBackground = true;
    // One empty dimension is enough to be refused once there is a background to draw.
    QVERIFY_THROWS_EXCEPTION(InvalidArgumentException, canvas.MakeIcon(0, 100));
    canvas.UseBackground = false;
    QVERIFY(canvas.MakeIcon(0, 0).isNull()); // nothing to draw, no picture needed
}

// Supplies the application object that cCVIcon needs as a widget. The .moc include must follow
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCVIconRendering)
#include "tst_ccviconrendering.moc"
