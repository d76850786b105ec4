/*
 * Tests the icon canvas cCVIcon by rendering it into images whose pixels are checked, and by
 * sending it drag and drop events. At each rendering the canvas emits GetImageSettings, and a
 * connected handler sets its public fields, such as colours and border, before it draws. The
 * picture is set through setMyIcon or by a drop, and only a drop reports it with iconDropped. The
 * file drops use pictures and other files that initTestCase writes once to a temporary folder.
 */
#include "icon/ccvicon.h"
#include "iconfixtures.h"
#include "model/droptypes.h"
#include "platform/recordinginteraction.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using namespace IconFixtures;

namespace {

// Renders the canvas alone, without a window background, as one paint.
QImage renderCanvas(cCVIcon &canvas)
{
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Filled like this, whatever the canvas does not paint
    // has alpha 0, which clearAt and allTransparent rely on.
    image.fill(Qt::transparent);
    canvas.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// JPEG is lossy: a few steps off per component still count as the colour.
bool near(QRgb pixel, QRgb colour)
{
    // For a full green of 255, a value of 252 still passes and 251 does not. Alpha gets no such
    // margin.
    return qAlpha(pixel) == 255 && qAbs(qRed(pixel) - qRed(colour)) <= 3
           && qAbs(qGreen(pixel) - qGreen(colour)) <= 3 && qAbs(qBlue(pixel) - qBlue(colour)) <= 3;
}

bool allTransparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

class TestCVIcon : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaults();
    void withoutHandlerRendersThePictureAlone();
    void settingsAreFetchedOncePerPaintAndPerRendering();
    void repaintsFromTheWindowsSettings();
    void writingNothingShowsNothing();
    void writingStoresThePictureItself();
    void drops_data();
    void drops();
    void droppedPictureData();
    void dropOfNothingUsable();

private:
    // Removed with its files when the test object is destroyed.
    QTemporaryDir m_folder;
    QString file(const QString &name) const { return m_folder.filePath(name); }
};

void TestCVIcon::initTestCase()
{
    // Qt Test calls this slot once, before the other tests.
    DropTypes::_Initialize();
    QVERIFY(m_folder.isValid());
    QVERIFY(solidPicture(400, 200, Qt::red).save(file(QStringLiteral("wide.png"))));
    QVERIFY(solidPicture(50, 50, Qt::blue).save(file(QStringLiteral("small.PNG"))));
    QVERIFY(solidPicture(100, 50, Qt::green).save(file(QStringLiteral("photo.jpg")), "JPEG"));
    // broken.png has the name of a picture but not the content, so it can be told from a real one
    // only by reading it.
    for (const auto &[name, content] : {std::pair{"doc.xml", "<widget/>"}, std::pair{"broken.png", "not a picture"},
                                        std::pair{"notes.txt", "text"}}) {
        QFile out(file(QString::fromLatin1(name)));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("Clock.qvwdgt")));
}

void TestCVIcon::defaults()
{
    cCVIcon canvas;
    QCOMPARE(canvas.UseBackground, false);
    QCOMPARE(canvas.UseGradientBackground, false);
    QCOMPARE(canvas.BackColor1, kBlack);
    QCOMPARE(canvas.BackColor2, kBlack);
    QCOMPARE(canvas.BorderColor, kBlack);
    QCOMPARE(canvas.borderSize, 0);
    QCOMPARE(canvas.borderStyle, 0);
    QCOMPARE(canvas.IconScale, 50);
    QCOMPARE(canvas.intGradientAngle, 0);
    QVERIFY(canvas.myIcon().isNull());
    QVERIFY(canvas.acceptDrops());
}

void TestCVIcon::withoutHandlerRendersThePictureAlone()
{
    cCVIcon canvas; // like the hidden 100 x 100 canvas, which nobody answers
    canvas.resize(100, 100);
    // The 40 x 40 picture has to fill the canvas up to the corners, although IconScale starts at
    // 50.
    canvas.setMyIcon(solidPicture(40, 40, Qt::blue));
    const QImage image = renderCanvas(canvas);
    QVERIFY(checkPixels(image, {at(0, 0, kBlue), at(99, 99, kBlue), at(50, 50, kBlue)}));
}

void TestCVIcon::settingsAreFetchedOncePerPaintAndPerRendering()
{
    cCVIcon canvas;
    canvas.resize(200, 200);
    // No handler is connected; the spy alone counts how often the canvas asks.
    QSignalSpy fetches(&canvas, &cCVIcon::GetImageSettings);
    renderCanvas(canvas);
    QCOMPARE(fetches.count(), 1);
    // MakeIcon asks anew even at the size just painted, so settings are not carried over from one
    // rendering to the next.
    canvas.MakeIcon(200, 200);
    QCOMPARE(fetches.count(), 2);
    canvas.MakeIcon(100, 100);
    QCOMPARE(fetches.count(), 3);
}

void TestCVIcon::repaintsFromTheWindowsSettings()
{
    // The window's icon controls, which its handler copies into the canvas at each rendering.
    struct Controls
    {
        bool useBackground = true;
        ColorValue background = kRed;
        int style = 1;
        int border = 10;
    } controls;
    cCVIcon canvas;
    canvas.resize(200, 200);
    int handled = 0;
    // A direct connection: the handler has finished when the emit returns, so the canvas draws
    // with the values set here. The controls are captured by reference, which lets the changes
    // below reach the next rendering.
    connect(&canvas, &cCVIcon::GetImageSettings, &canvas, [&] {
        ++handled;
        canvas.UseBackground = controls.useBackground;
        canvas.BackColor1 = controls.background;
        canvas.BorderColor = kGreen;
        canvas.borderStyle = controls.style;
        canvas.borderSize = controls.border;
    });
    // With a border of 10, the point 5 pixels below the top edge lies in the border and is green.
    // The corner at (2, 2) stays clear in this style.
    QVERIFY(checkPixels(renderCanvas(canvas), {at(100, 100, kRed), at(100, 5, kGreen), clearAt(2, 2)}));
    controls.background = kBlue;
    controls.style = -1;
    // Style -1 draws no border, though its size is still 10: the same point now shows the
    // background.
    QVERIFY(checkPixels(renderCanvas(canvas), {at(100, 100, kBlue), at(100, 5, kBlue)}));
    controls.useBackground = false;
    // Without a background, and with no picture set, the border is not drawn either.
    QVERIFY(allTransparent(renderCanvas(canvas)));
    // One call for each of the three renderings.
    QCOMPARE(handled, 3);
}

void TestCVIcon::writingNothingShowsNothing()
{
    cCVIcon canvas;
    canvas.resize(200, 200);
    canvas.setMyIcon(solidPicture(10, 10, Qt::red));
    QVERIFY(!allTransparent(renderCanvas(canvas)));
    // A null image takes the picture away, and nothing of the red one may remain in the next
    // rendering.
    canvas.setMyIcon(QImage());
    QVERIFY(allTransparent(renderCanvas(canvas)));
}

void TestCVIcon::writingStoresThePictureItself()
{
    cCVIcon canvas;
    canvas.resize(200, 200);
    QSignalSpy dropped(&canvas, &cCVIcon::iconDropped);
    // Wider than the canvas, so that scaling on the way in would be noticed.
    const QImage picture = solidPicture(500, 20, Qt::red);
    canvas.setMyIcon(picture);
    // Two images have the same cache key only while they share the same data.
    QCOMPARE(canvas.myIcon().cacheKey(), picture.cacheKey()); // not scaled, not copied
    QCOMPARE(dropped.count(), 0); // only drops report a change
}

void TestCVIcon::drops_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("enterAccepted");
    QTest::addColumn<QSize>("stored"); // invalid: the old picture stays
    QTest::addColumn<QRgb>("colour");
    // Fitted into 200 x 200 with its proportions kept: 400 x 200 is halved to 200 x 100.
    QTest::newRow("wide picture fitted") << QStringList{"wide.png"} << true << QSize(200, 100) << qRgb(255, 0, 0);
    // A smaller picture is enlarged, 50 to 200, and the ending .PNG is accepted in capitals.
    QTest::newRow("small picture enlarged") << QStringList{"small.PNG"} << true << QSize(200, 200) << qRgb(0, 0, 255);
    QTest::newRow("jpeg") << QStringList{"photo.jpg"} << true << QSize(200, 100) << qRgb(0, 255, 0);
    // The drag is accepted, but the picture stays as it was. The colour is not looked at in such
    // rows.
    QTest::newRow("xml document") << QStringList{"doc.xml"} << true << QSize() << QRgb(0);
    QTest::newRow("widget bundle folder") << QStringList{"Clock.qvwdgt"} << true << QSize() << QRgb(0);
    // Entering is decided without reading the picture, so the damage shows only at the drop, which
    // then changes nothing.
    QTest::newRow("damaged picture") << QStringList{"broken.png"} << true << QSize() << QRgb(0);
    QTest::newRow("unregistered type") << QStringList{"notes.txt"} << false << QSize() << QRgb(0);
    // Of several pictures the last one stays, and iconDropped still comes only once.
    QTest::newRow("two pictures: the second") << QStringList{"wide.png", "small.PNG"} << true << QSize(200, 200)
                                             << qRgb(0, 0, 255);
    // The document comes last but does not displace the picture before it.
    QTest::newRow("picture then xml: the picture") << QStringList{"wide.png", "doc.xml"} << true << QSize(200, 100)
                                                  << qRgb(255, 0, 0);
}

void TestCVIcon::drops()
{
    QFETCH(QStringList, files);
    QFETCH(bool, enterAccepted);
    QFETCH(QSize, stored);
    QFETCH(QRgb, colour);

    // Records what would be shown to the user for as long as scope lives; the check at the end
    // demands that no row, not even the damaged picture, causes a message.
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    cCVIcon canvas;
    canvas.resize(200, 200);
    // A size that no row expects, so the old picture cannot be mistaken for a dropped one.
    const QImage previous = solidPicture(7, 7, Qt::black);
    canvas.setMyIcon(previous);
    QSignalSpy dropped(&canvas, &cCVIcon::iconDropped);

    QMimeData data;
    QList<QUrl> urls;
    for (const QString &name : files)
        urls << QUrl::fromLocalFile(file(name));
    data.setUrls(urls);

    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &enter);
    QCOMPARE(enter.isAccepted(), enterAccepted);

    // Sent even when entering was refused, so the drop itself has to turn down what it cannot use.
    // sendEvent returns after the event has been handled, and the results can be checked at once.
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &drop);

    if (stored.isValid()) {
        QCOMPARE(canvas.myIcon().size(), stored);
        // The middle is compared with near because the JPEG row does not come back exact.
        QVERIFY(near(canvas.myIcon().pixel(stored.width() / 2, stored.height() / 2), colour));
        QCOMPARE(dropped.count(), 1);
        // The preview shows the dropped picture.
        QVERIFY(near(renderCanvas(canvas).pixel(100, 100), colour));
    } else {
        QCOMPARE(canvas.myIcon().cacheKey(), previous.cacheKey());
        QCOMPARE(dropped.count(), 0);
    }
    QVERIFY(user.calls.isEmpty());
}

void TestCVIcon::droppedPictureData()
{
    cCVIcon canvas;
    canvas.resize(200, 200);
    QSignalSpy dropped(&canvas, &cCVIcon::iconDropped);
    QMimeData data;
    // The picture travels in the drag itself, with no file behind it.
    data.setImageData(solidPicture(50, 100, Qt::green));

    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &drop);
    // Here the height sets the limit: 100 grows to 200, and the width follows from 50 to 100.
    QCOMPARE(canvas.myIcon().size(), QSize(100, 200));
    QCOMPARE(dropped.count(), 1);
}

void TestCVIcon::dropOfNothingUsable()
{
    cCVIcon canvas;
    canvas.resize(200, 200);
    QSignalSpy dropped(&canvas, &cCVIcon::iconDropped);
    QMimeData data;
    data.setText(QStringLiteral("just words"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop follows although entering was refused, and must neither set a picture nor report
    // one.
    QCoreApplication::sendEvent(&canvas, &drop);
    QVERIFY(canvas.myIcon().isNull());
    QCOMPARE(dropped.count(), 0);
}

// The moc output is included below because the class with Q_OBJECT is defined in a source file,
// not in a header.
QTEST_MAIN(TestCVIcon)
#include "tst_ccvicon.moc"
