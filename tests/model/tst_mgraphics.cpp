/*
 * Checks gradients, text width, scaling and rotation by drawing into small in-memory images and
 * reading single pixels back. Transparent images show through their alpha which pixels a gradient
 * touched, while two-coloured ones show where each side of a picture ends up after scaling or
 * turning. Several expected numbers pin down truncation or rounding, so a change in the order of
 * the arithmetic can break them. The error cases separate calls with nothing to do, which pass
 * quietly, from calls that lack a usable painter or picture, which throw.
 */
#include "model/mgraphics.h"
#include "platform/exceptions.h"

#include <QPainter>
#include <QtTest>

namespace {

ColorValue rgb(int r, int g, int b) { return ColorValue::fromRgb(r, g, b); }

// The fully transparent start is what lets the gradient tests tell a drawn pixel (alpha 255) from
// an untouched one (alpha 0).
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A picture whose left half is red and right half blue, opaque.
QImage halves(int width, int height, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(width, height, format);
    image.fill(Qt::blue);
    // The temporary painter is destroyed at the end of this statement, so painting has finished
    // before the image is returned. An odd width gives the extra column to blue, and a width of 1
    // has no red at all.
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

} // namespace

class TestMGraphics : public QObject
{
    Q_OBJECT
private slots:
    void stringWidth();
    void shortGradientRowsAndOverhang();
    void longGradientTruncates_data();
    void longGradientTruncates();
    void columnsModeDrawsVerticalLines();
    void negativeStepsDrawNothing();
    void zeroStepsDrawFirstColour();
    void nullPainter();
    void scalePictureSizes_data();
    void scalePictureSizes();
    void scalePictureKeepsCorners();
    void scalePictureOfNothing();
    void rotateByZeroReturnsTheSamePicture();
    void rotateFullTurnMakesANewPicture();
    void rotateTurnsCounterClockwise();
    void rotateCorners_data();
    void rotateCorners();
    void rotateNothingThrows();
};

void TestMGraphics::stringWidth()
{
    QCOMPARE(mGraphics::GetStringWidth(QString()), 0.0);
    const double one = mGraphics::GetStringWidth(QStringLiteral("W"));
    QVERIFY(one > 0);
    // Compared with three widths rather than four, so kerning or rounding between the letters
    // cannot fail the test.
    QVERIFY(mGraphics::GetStringWidth(QStringLiteral("WWWW")) > 3 * one);
}

void TestMGraphics::shortGradientRowsAndOverhang()
{
    QImage image = blank(10, 5);
    QPainter painter(&image);
    // The short form takes the first row and the number of steps: 2 steps from row 0 draw rows 0,
    // 1 and 2 across the whole width.
    mGraphics::gradient(&painter, 0, 2, rgb(255, 0, 0), rgb(0, 0, 255));
    // The pen keeps the last line's colour. It has to be read before end(), because a painter that
    // has ended no longer has this state.
    QCOMPARE(painter.pen().color(), QColor(0, 0, 255));
    painter.end();

    // The middle row is halfway: red and blue are both 127.5, cut to 127 and not rounded to 128.
    const QRgb expected[] = {qRgb(255, 0, 0), qRgb(127, 0, 127), qRgb(0, 0, 255)};
    for (int y = 0; y < 3; ++y) {
        for (int x : {0, 5, 9})
            QCOMPARE(image.pixel(x, y), expected[y]);
    }
    QCOMPARE(qAlpha(image.pixel(0, 3)), 0);
}

void TestMGraphics::longGradientTruncates_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected");
    // Equal colours still pass through the truncating double arithmetic.
    for (int k : {1, 3, 4, 6})
        QTest::addRow("white, 7 steps, step %d", k) << 7 << 255 << 255 << k << 254;
    for (int k : {0, 2, 5, 7})
        QTest::addRow("white, 7 steps, step %d", k) << 7 << 255 << 255 << k << 255;
    QTest::newRow("0 to 100, step 28") << 100 << 0 << 100 << 28 << 28;
    // In double arithmetic 0.29 * 100 comes out just below 29, so truncation gives 28, the same as
    // step 28. Rounding, or multiplying before dividing, would give 29 and fail here.
    QTest::newRow("0 to 100, step 29") << 100 << 0 << 100 << 29 << 28;
    QTest::newRow("0 to 100, step 30") << 100 << 0 << 100 << 30 << 30;
    QTest::newRow("ends exact") << 100 << 17 << 201 << 100 << 201;
}

void TestMGraphics::longGradientTruncates()
{
    QFETCH(int, steps);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, step);
    QFETCH(int, expected);

    QImage image = blank(3, steps + 2);
    QPainter painter(&image);
    // Here the fourth argument is the number of steps and the lines are horizontal. Red and blue
    // run between the same two values, so one expected number serves both.
    mGraphics::gradient(&painter, 0, 2, 0, steps, rgb(first, first, first), rgb(second, 0, second), true);
    painter.end();
    const QRgb pixel = image.pixel(1, step);
    QCOMPARE(qRed(pixel), expected);
    QCOMPARE(qBlue(pixel), expected);
    QCOMPARE(qAlpha(pixel), 255);
    QCOMPARE(qAlpha(image.pixel(1, steps + 1)), 0); // exactly steps + 1 lines
}

void TestMGraphics::columnsModeDrawsVerticalLines()
{
    QImage image = blank(10, 10);
    QPainter painter(&image);
    // With the last argument false the second number counts the steps and the lines stand upright:
    // 3 steps from column 2 draw columns 2 to 5, each on rows 1 to 4.
    mGraphics::gradient(&painter, 2, 3, 1, 4, rgb(0, 0, 0), rgb(0, 255, 0), false);
    painter.end();
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 10; ++y) {
            const bool drawn = x >= 2 && x <= 5 && y >= 1 && y <= 4;
            QVERIFY2((qAlpha(image.pixel(x, y)) == 255) == drawn, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    QCOMPARE(image.pixel(2, 1), qRgb(0, 0, 0));
    // Column 3 is step 1 of 3, so green is 255 / 3 = 85.
    QCOMPARE(image.pixel(3, 4), qRgb(0, 85, 0));
    QCOMPARE(image.pixel(5, 2), qRgb(0, 255, 0));
}

void TestMGraphics::negativeStepsDrawNothing()
{
    QImage image = blank(4, 4);
    QPainter painter(&image);
    painter.setPen(QColor(1, 2, 3));
    // The step count is the fourth argument for rows and the second for columns, so each call
    // makes the one that counts negative. The pen set above must survive both calls.
    mGraphics::gradient(&painter, 0, 3, 0, -1, rgb(255, 0, 0), rgb(0, 0, 255), true);
    mGraphics::gradient(&painter, 0, -5, 0, 3, rgb(255, 0, 0), rgb(0, 0, 255), false);
    QCOMPARE(painter.pen().color(), QColor(1, 2, 3));
    painter.end();
    QCOMPARE(image, blank(4, 4));
    // Nothing to draw, so a missing context is no failure either.
    mGraphics::gradient(nullptr, 0, 3, 0, -1, rgb(0, 0, 0), rgb(0, 0, 0), true);
}

void TestMGraphics::zeroStepsDrawFirstColour()
{
    QImage image = blank(4, 3);
    QPainter painter(&image);
    // With 0 steps there is no fraction to work out (0 / 0), yet one line is still drawn, at row 1
    // and in the first colour.
    mGraphics::gradient(&painter, 1, 0, rgb(10, 20, 30), rgb(200, 200, 200));
    painter.end();
    QCOMPARE(image.pixel(2, 1), qRgb(10, 20, 30));
    QCOMPARE(qAlpha(image.pixel(2, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(2, 2)), 0);
}

void TestMGraphics::nullPainter()
{
    // The short form rejects a null painter even with -1 steps, whereas the long form lets it pass
    // when the count is negative and throws as soon as there is one line to draw, as with 0 steps.
    QVERIFY_THROWS_EXCEPTION(NilObjectException,
                             mGraphics::gradient(nullptr, 0, -1, rgb(0, 0, 0), rgb(0, 0, 0)));
    QVERIFY_THROWS_EXCEPTION(NilObjectException,
                             mGraphics::gradient(nullptr, 0, 1, 0, 0, rgb(0, 0, 0), rgb(0, 0, 0), true));
    // A painter that was never begun on a device is treated like a null one.
    QPainter inactive;
    QVERIFY_THROWS_EXCEPTION(NilObjectException,
                             mGraphics::gradient(&inactive, 0, 1, rgb(0, 0, 0), rgb(0, 0, 0)));
}

void TestMGraphics::scalePictureSizes_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QSize>("expected");
    // The smaller of the two numbers bounds the longer side and the other side follows in
    // proportion: min(200, 100) = 100, so 400 x 100 becomes 100 x 25. Fractions are cut, so 300 x
    // 200 within 100 gives 66 and not 67.
    QTest::newRow("wide into the smaller size") << QSize(400, 100) << 200 << 100 << QSize(100, 25);
    QTest::newRow("landscape truncates") << QSize(300, 200) << 100 << 100 << QSize(100, 66);
    QTest::newRow("portrait truncates") << QSize(200, 300) << 100 << 100 << QSize(66, 100);
    QTest::newRow("square") << QSize(50, 50) << 64 << 80 << QSize(64, 64);
    QTest::newRow("enlarges") << QSize(50, 25) << 200 << 200 << QSize(200, 100);
    // The width would be 100 / 300, cut to 0, so the result is a null picture. A default QSize in
    // this column stands for that outcome.
    QTest::newRow("too thin for a pixel") << QSize(1, 300) << 100 << 100 << QSize();
    QTest::newRow("no side") << QSize(10, 10) << 0 << 50 << QSize();
    QTest::newRow("negative side") << QSize(10, 20) << -5 << 50 << QSize();
}

void TestMGraphics::scalePictureSizes()
{
    QFETCH(QSize, picture);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QSize, expected);
    const QImage scaled = mGraphics::ScalePicture(halves(picture.width(), picture.height()), a, b);
    // A default QSize is -1 x -1 while a null image reports 0 x 0, hence the translation before
    // comparing.
    QCOMPARE(scaled.size(), expected.isValid() ? expected : QSize(0, 0));
    QCOMPARE(scaled.isNull(), !expected.isValid());
    if (!scaled.isNull())
        QVERIFY(scaled.hasAlphaChannel());
}

void TestMGraphics::scalePictureKeepsCorners()
{
    const QImage scaled = mGraphics::ScalePicture(halves(400, 100), 200, 100);
    // The result is 100 x 25, so these are its outermost pixels. Smoothing that mixed the edge
    // with a transparent background would change their colour or alpha.
    QCOMPARE(scaled.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(scaled.pixel(0, 24), qRgb(255, 0, 0));
    QCOMPARE(scaled.pixel(99, 0), qRgb(0, 0, 255));
    QCOMPARE(scaled.pixel(99, 24), qRgb(0, 0, 255));

    // Transparent parts of the picture stay transparent.
    QImage clear = blank(20, 20);
    QCOMPARE(qAlpha(mGraphics::ScalePicture(clear, 40, 40).pixel(20, 20)), 0);
}

void TestMGraphics::scalePictureOfNothing()
{
    QVERIFY(mGraphics::ScalePicture(QImage(), 100, 100).isNull());
}

void TestMGraphics::rotateByZeroReturnsTheSamePicture()
{
    const QImage picture = halves(10, 4);
    // Copies of a QImage share their data and its cache key, so equal keys prove that no new
    // picture was made.
    QCOMPARE(mGraphics::RotatePicture(picture, 0).cacheKey(), picture.cacheKey());
    QVERIFY(mGraphics::RotatePicture(QImage(), 0).isNull());
    QCOMPARE(mGraphics::RotatePicture(picture, -0.0).cacheKey(), picture.cacheKey());
    // A tiny angle is still a turn: a new picture, and nothing to turn is an error.
    const QImage barely = mGraphics::RotatePicture(picture, 1e-13);
    QVERIFY(barely.cacheKey() != picture.cacheKey());
    // The bounding box of so slight a turn is a hair over 10 x 4; plain rounding up would return
    // 11 x 5.
    QCOMPARE(barely.size(), picture.size());
    QVERIFY_THROWS_EXCEPTION(NilObjectException, mGraphics::RotatePicture(QImage(), 1e-13));
}

void TestMGraphics::rotateFullTurnMakesANewPicture()
{
    const QImage picture = halves(10, 4);
    // A full turn is not reduced to 0: the pixels match, but the picture is a new one.
    const QImage turned = mGraphics::RotatePicture(picture, 360);
    QVERIFY(turned.cacheKey() != picture.cacheKey());
    QCOMPARE(turned.size(), picture.size());
    // Images of different formats do not compare equal, so the result is first brought to the
    // format of the original.
    QCOMPARE(turned.convertToFormat(picture.format()), picture);
}

void TestMGraphics::rotateTurnsCounterClockwise()
{
    QImage picture(4, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(0, 0, 4, 1, Qt::red); // top row red

    const QImage quarter = mGraphics::RotatePicture(picture, 90);
    QCOMPARE(quarter.size(), QSize(2, 4));
    for (int y = 0; y < 4; ++y) {
        QCOMPARE(quarter.pixel(0, y), qRgb(255, 0, 0)); // the top went left
        QCOMPARE(quarter.pixel(1, y), qRgb(0, 0, 255));
    }
    const QImage half = mGraphics::RotatePicture(picture, 180);
    QCOMPARE(half.size(), QSize(4, 2));
    // After half a turn the red top row lies at the bottom.
    QCOMPARE(half.pixel(2, 1), qRgb(255, 0, 0));
    QCOMPARE(half.pixel(2, 0), qRgb(0, 0, 255));
}

void TestMGraphics::rotateCorners_data()
{
    QTest::addColumn<bool>("alpha");
    QTest::newRow("picture with alpha: transparent corners") << true;
    QTest::newRow("opaque picture: white corners") << false;
}

void TestMGraphics::rotateCorners()
{
    QFETCH(bool, alpha);
    // RGB32 has no alpha, so the corners left uncovered by the turn have to be filled with a
    // colour, here white.
    QImage picture(100, 100, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QImage turned = mGraphics::RotatePicture(picture, 45);
    // The diagonal of a 100 x 100 square is 141.42, rounded up to 142, which makes 141 the last
    // row and column.
    QCOMPARE(turned.size(), QSize(142, 142)); // the turned picture's bounding box
    QCOMPARE(turned.pixel(71, 71), qRgb(0, 0, 0));
    for (const QPoint corner : {QPoint(0, 0), QPoint(141, 0), QPoint(0, 141), QPoint(141, 141)}) {
        const QRgb pixel = turned.pixel(corner);
        if (alpha)
            QCOMPARE(qAlpha(pixel), 0);
        else
            QCOMPARE(pixel, qRgb(255, 255, 255));
    }
}

void TestMGraphics::rotateNothingThrows()
{
    // Only an angle of exactly 0 lets a null picture through; see
    // rotateByZeroReturnsTheSamePicture().
    QVERIFY_THROWS_EXCEPTION(NilObjectException, mGraphics::RotatePicture(QImage(), 90));
}

QTEST_MAIN(TestMGraphics)
#include "tst_mgraphics.moc"
