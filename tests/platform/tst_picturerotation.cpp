/*
 * Checks Platform::rotatePicture() by pixels and sizes: the direction of a turn, the colour of the
 * corners a slanted picture leaves free, and an empty picture.
 */
#include "platform/picturerotation.h"

#include <QPainter>
#include <QtTest>

class TestPictureRotation : public QObject
{
    Q_OBJECT
private slots:
    void turnsClockwise();
    void uncoveredAreaTakesTheBackground_data();
    void uncoveredAreaTakesTheBackground();
    void nothingGivesNothing();
};

void TestPictureRotation::turnsClockwise()
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The temporary painter ends with this statement, so the picture is finished before it is
    // read. The top row is now red and the bottom row blue.
    QPainter(&picture).fillRect(0, 0, 3, 1, Qt::red);
    const QImage turned = Platform::rotatePicture(picture, 90, Qt::white);
    QCOMPARE(turned.size(), QSize(2, 3));
    for (int y = 0; y < 3; ++y) {
        QCOMPARE(turned.pixel(1, y), qRgb(255, 0, 0)); // the top went right
        QCOMPARE(turned.pixel(0, y), qRgb(0, 0, 255));
    }
    // Turning back by 270 degrees equals turning forward by 90, so negative angles must give the
    // same image.
    QCOMPARE(Platform::rotatePicture(picture, -270, Qt::white), turned);
}

void TestPictureRotation::uncoveredAreaTakesTheBackground_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("cornerAlpha");
    QTest::newRow("opaque picture, yellow background") << QImage::Format_RGB32 << QColor(Qt::yellow) << 255;
    QTest::newRow("picture with alpha stays clear") << QImage::Format_ARGB32_Premultiplied << QColor(Qt::yellow) << 0;
}

void TestPictureRotation::uncoveredAreaTakesTheBackground()
{
    QFETCH(QImage::Format, format);
    QFETCH(QColor, background);
    QFETCH(int, cornerAlpha);
    QImage picture(60, 20, format);
    picture.fill(Qt::black);
    // Width is 60 cos 30 + 20 sin 30 = 61.96 and height 60 sin 30 + 20 cos 30 = 47.32, each
    // rounded up.
    const QImage turned = Platform::rotatePicture(picture, 30, background);
    // The bounding box of a 60 x 20 picture turned by 30 degrees.
    QCOMPARE(turned.size(), QSize(62, 48));
    QCOMPARE(turned.pixel(31, 24), qRgb(0, 0, 0));
    QCOMPARE(qAlpha(turned.pixel(0, 0)), cornerAlpha);
    // A clear corner has no background colour to compare.
    if (cornerAlpha == 255)
        QCOMPARE(turned.pixel(0, 0), background.rgb());
}

void TestPictureRotation::nothingGivesNothing()
{
    QVERIFY(Platform::rotatePicture(QImage(), 45, Qt::white).isNull());
}

QTEST_MAIN(TestPictureRotation)
#include "tst_picturerotation.moc"
