/*
 * Drives the colour button through the ways its colour can change, namely calls from code, the
 * picker, messages and drops, and checks the stored colour, the signals and the drawn swatch. A
 * new shown window with one 80 by 22 button is built for each test or data row and deleted
 * afterwards, so no colour, palette or enabled state carries over. Swatch checks read single
 * pixels, telling outer border, inner border and fill apart by shade. The picker is replaced by an
 * interaction object with queued answers, so a press completes without a user.
 */
#include "colour/selectcolorbevel.h"
#include "platform/recordinginteraction.h"

#include <QMimeData>
#include <QtTest>

namespace {

// Remembers whether the button showed pressed while the picker was open.
class PressWatchingInteraction : public RecordingInteraction
{
public:
    // A QPointer turns null when the button is deleted, and the pressed state is then recorded as
    // false.
    QPointer<QPushButton> button;
    QList<bool> downWhilePicking;
    std::optional<QColor> pickColor(const QColor &initial, const QString &title, QWidget *parent) override
    {
        // Sampled before the base class answers, while the button is still handling the press.
        downWhilePicking.append(button && button->isDown());
        return RecordingInteraction::pickColor(initial, title, parent);
    }
};

QRgb rgb(int r, int g, int b)
{
    // qRgb sets alpha to 255, so a comparison with a pixel also demands that the pixel is opaque.
    return qRgb(r, g, b);
}

} // namespace

class TestSelectColorBevel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newButtonIsBlack();
    void setColorFromString_data();
    void setColorFromString();
    void swatchBorders_data();
    void swatchBorders();
    void swatchOnTheGrabbedButton();
    void disabledLook_data();
    void disabledLook();
    void pressOpensThePicker_data();
    void pressOpensThePicker();
    void sendMessage();
    void drops_data();
    void drops();
    void openIsRaisedOnceBeforeTheFirstSwatch();

private:
    // Owns the button as its Qt child, so deleting the window is enough.
    QWidget *m_window = nullptr;
    SelectColorBevel *m_button = nullptr;
};

// Showing the window matters to the tests: a button raises Open and starts to accept drops only
// when it is first shown, so both have happened before a test begins.
void TestSelectColorBevel::init()
{
    m_window = new QWidget;
    m_window->resize(200, 100);
    m_button = new SelectColorBevel(m_window);
    m_button->setGeometry(10, 10, 80, 22);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestSelectColorBevel::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_button = nullptr;
}

void TestSelectColorBevel::newButtonIsBlack()
{
    // Never shown, so it has a colour but no swatch yet.
    SelectColorBevel fresh;
    QCOMPARE(fresh.GetColor(), ColorValue(0));
    QCOMPARE(fresh.GetHTMLColor(), QStringLiteral("#000000"));
    QVERIFY(fresh.swatch().isNull());
    // Switches GetColorAsString to the rgb() form, which leaves out the transparency of 9.
    fresh.getAsRGB = true;
    fresh.SetColor(ColorValue::fromRgb(0, 128, 255, 9));
    QCOMPARE(fresh.GetColorAsString(), QStringLiteral("rgb(0,128,255)"));
}

void TestSelectColorBevel::setColorFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ColorValue>("expected");
    QTest::newRow("hash") << "#FF8000" << ColorValue::fromRgb(255, 128, 0);
    QTest::newRow("&h") << "&h00FF00" << ColorValue::fromRgb(0, 255, 0);
    QTest::newRow("&H") << "&H00FF00" << ColorValue::fromRgb(0, 255, 0);
    QTest::newRow("rest ignored") << "#FF8000CC" << ColorValue::fromRgb(255, 128, 0);
    // Read in pairs like HexToColor does: FF, then F for 15, then nothing for 0.
    QTest::newRow("no short form") << "#FFF" << ColorValue::fromRgb(255, 15, 0);
    QTest::newRow("rgb") << "rgb(10,20,30)" << ColorValue::fromRgb(10, 20, 30);
    QTest::newRow("RGB") << "RGB(10,20,30)" << ColorValue::fromRgb(10, 20, 30);
    // The last character is removed without a look at what it is, so without the bracket 30 loses
    // its 0 and becomes 3.
    QTest::newRow("last character dropped") << "rgb(10,20,30" << ColorValue::fromRgb(10, 20, 3);
    QTest::newRow("fraction truncated") << "rgb(1.9,0,0)" << ColorValue::fromRgb(1, 0, 0);
    QTest::newRow("rgb alone") << "rgb(" << ColorValue::fromRgb(0, 0, 0);
    // The fourth field is transparency and not the alpha of CSS: 0 is opaque here, and 128 in the
    // next row is half transparent.
    QTest::newRow("rgba opaque") << "rgba(255,0,0,0)" << ColorValue::fromRgb(255, 0, 0);
    QTest::newRow("rgba transparency") << "rgba(255,0,0,128)" << ColorValue::fromRgb(255, 0, 0, 128);
    QTest::newRow("rgba three fields") << "rgba(255,0,0)" << ColorValue::fromRgb(255, 0, 0);
    // Each field is limited to 0 to 255 on its own: 300 becomes 255, -5 becomes 0 and 1e9 becomes
    // 255.
    QTest::newRow("out of range clamped") << "rgb(300,-5,1e9)" << ColorValue::fromRgb(255, 0, 255);
    QTest::newRow("empty") << "" << ColorValue::fromRgb(0, 0, 0);
    // Names are not looked up here, unlike in HexToColor: text that does not start with a known
    // prefix gives black, and a blank before the # has the same effect.
    QTest::newRow("a colour name") << "red" << ColorValue::fromRgb(0, 0, 0);
    QTest::newRow("blank before #") << " #FF8000" << ColorValue::fromRgb(0, 0, 0);
}

void TestSelectColorBevel::setColorFromString()
{
    QFETCH(QString, text);
    QFETCH(ColorValue, expected);
    // Starting from a colour other than black shows that the rows expecting black really set it.
    // The spy is created afterwards and must stay empty, since setting a colour from code raises
    // no ColorChanged.
    m_button->SetColor(ColorValue::fromRgb(1, 2, 3));
    QSignalSpy changed(m_button, &SelectColorBevel::ColorChanged);
    m_button->SetColorFromString(text);
    QCOMPARE(m_button->GetColor(), expected);
    QCOMPARE(changed.count(), 0);
}

void TestSelectColorBevel::swatchBorders_data()
{
    QTest::addColumn<ColorValue>("color");
    QTest::addColumn<QRgb>("outer");
    QTest::addColumn<QRgb>("inner");
    // The outer border is the colour at 80 percent and the inner one at 90 percent, cut to whole
    // numbers: 255 gives 204 and 229 (from 229.5).
    QTest::newRow("white") << ColorValue::fromRgb(255, 255, 255) << rgb(204, 204, 204) << rgb(229, 229, 229);
    QTest::newRow("200,100,50") << ColorValue::fromRgb(200, 100, 50) << rgb(160, 80, 40) << rgb(180, 90, 45);
}

void TestSelectColorBevel::swatchBorders()
{
    QFETCH(ColorValue, color);
    QFETCH(QRgb, outer);
    QFETCH(QRgb, inner);
    m_button->SetColor(color);
    const QImage swatch = m_button->swatch();
    // The swatch is 12 pixels smaller than the button each way: 80 by 22 gives 68 by 10, and the
    // width of 93 further down gives 81.
    QCOMPARE(swatch.size(), QSize(68, 10));
    QCOMPARE(swatch.pixel(0, 0), outer);
    // The opposite corners, (67, 9) and (66, 8), prove that both borders go all the way round and
    // are one pixel wide.
    QCOMPARE(swatch.pixel(67, 9), outer);
    QCOMPARE(swatch.pixel(1, 1), inner);
    QCOMPARE(swatch.pixel(66, 8), inner);
    QCOMPARE(swatch.pixel(2, 2), color.toQColor().rgba());
    QCOMPARE(swatch.pixel(34, 5), color.toQColor().rgba());
    m_button->resize(93, 22);
    m_button->SetColor(color);
    QCOMPARE(m_button->swatch().size(), QSize(81, 10));
}

void TestSelectColorBevel::swatchOnTheGrabbedButton()
{
    m_button->SetColor(ColorValue::fromRgb(200, 100, 50));
    // RGB32 has no alpha, so its pixels read as opaque and can be compared with rgb().
    const QImage image = m_button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int y = image.height() / 2;
    const int x = image.width() / 2;
    QCOMPARE(image.pixel(x, y), rgb(200, 100, 50));
    // Walking left from the middle: the colour, then one pixel of each border.
    int edge = x;
    // Ends on the leftmost pixel of the fill; the test for edge > 0 keeps the lookup inside the
    // image.
    while (edge > 0 && image.pixel(edge - 1, y) == rgb(200, 100, 50))
        --edge;
    QCOMPARE(image.pixel(edge - 1, y), rgb(180, 90, 45));
    QCOMPARE(image.pixel(edge - 2, y), rgb(160, 80, 40));
    QVERIFY(image.pixel(edge - 3, y) != rgb(160, 80, 40));
    // With a width of 80 the middle is 40, the fill starts at 8 and the outer border at 6, and 40
    // - 6 is 34, half of 68.
    QCOMPARE(x - (edge - 2), 34); // the swatch is 68 pixels wide, centred
    QVERIFY(m_button->text().isEmpty());
}

void TestSelectColorBevel::disabledLook_data()
{
    // A palette's disabled field colours: the frame and the inside of a disabled swatch.
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("frame");
    QTest::addColumn<QColor>("inside");
    QTest::newRow("light") << QColor(239, 239, 239) << QColor(190, 190, 190) << QColor(247, 247, 247);
    QTest::newRow("dark") << QColor(50, 50, 50) << QColor(110, 110, 110) << QColor(40, 40, 40);
}

void TestSelectColorBevel::disabledLook()
{
    QFETCH(QColor, window);
    QFETCH(QColor, frame);
    QFETCH(QColor, inside);
    // The other roles are derived from the window colour; the two that the disabled swatch uses
    // are then set by hand so that their exact shades are known.
    QPalette palette(window);
    palette.setColor(QPalette::Disabled, QPalette::Text, frame);
    palette.setColor(QPalette::Disabled, QPalette::Base, inside);
    // Set on the window and not on the button, so the colours have to arrive by palette
    // inheritance.
    m_window->setPalette(palette);

    m_button->SetColor(ColorValue::fromRgb(200, 100, 50));
    m_button->DoEnable(false);
    // A disabled button still stores a new colour, but its swatch keeps the disabled look; the
    // blue appears only after DoEnable(true) at the end.
    m_button->SetColor(ColorValue::fromRgb(0, 0, 255));
    QCOMPARE(m_button->GetColor(), ColorValue::fromRgb(0, 0, 255));
    QCOMPARE(m_button->swatch().pixel(0, 0), frame.rgb());
    QCOMPARE(m_button->swatch().pixel(1, 1), inside.rgb());
    const QImage image = m_button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int y = image.height() / 2;
    int edge = image.width() / 2;
    QCOMPARE(image.pixel(edge, y), inside.rgb()); // not a greyed-out copy, and no white box
    while (edge > 0 && image.pixel(edge - 1, y) == inside.rgb())
        --edge;
    QCOMPARE(image.pixel(edge - 1, y), frame.rgb());
    // The disabled swatch has a single frame pixel and no inner border: the inside starts at 7,
    // the frame is at 6, and 40 - 6 is again 34.
    QCOMPARE(image.width() / 2 - (edge - 1), 34); // the whole swatch, centred

    // A new palette draws the disabled swatch in its colours.
    QPalette other(window);
    other.setColor(QPalette::Disabled, QPalette::Text, QColor(1, 2, 3));
    other.setColor(QPalette::Disabled, QPalette::Base, QColor(4, 5, 6));
    m_window->setPalette(other);
    QCOMPARE(m_button->swatch().pixel(0, 0), rgb(1, 2, 3));
    QCOMPARE(m_button->swatch().pixel(1, 1), rgb(4, 5, 6));

    // Enabling through the button itself draws no new swatch; DoEnable does.
    m_button->setEnabled(true);
    // The button is enabled by now, yet the swatch still has the disabled colours.
    QCOMPARE(m_button->swatch().pixel(1, 1), rgb(4, 5, 6));
    m_button->DoEnable(true);
    QCOMPARE(m_button->swatch().pixel(5, 5), rgb(0, 0, 255));
}

void TestSelectColorBevel::pressOpensThePicker_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QColor>("picked");
    QTest::addColumn<int>("changes");
    QTest::addColumn<ColorValue>("after");
    const ColorValue start = ColorValue::fromRgb(10, 20, 30);
    QTest::newRow("cancelled") << true << QColor() << 0 << start;
    // Confirming the colour the button already has counts as no change, so ColorChanged is not
    // raised.
    QTest::newRow("same colour") << false << QColor(10, 20, 30) << 0 << start;
    QTest::newRow("different colour") << false << QColor(40, 50, 60) << 1 << ColorValue::fromRgb(40, 50, 60);
}

void TestSelectColorBevel::pressOpensThePicker()
{
    QFETCH(bool, cancel);
    QFETCH(QColor, picked);
    QFETCH(int, changes);
    QFETCH(ColorValue, after);
    PressWatchingInteraction interaction;
    interaction.button = m_button;
    // An empty optional is the answer of a cancelled picker; the queue needs one entry, as one
    // click opens the picker once.
    interaction.colourAnswers.append(cancel ? std::nullopt : std::optional<QColor>(picked));
    ScopedInteraction scope(&interaction);
    m_button->SetColor(ColorValue::fromRgb(10, 20, 30));

    QList<int> callsAtAction;
    ColorValue colourAtChange;
    // Notes how many interaction calls had been made when Action was raised. A single 0 in the
    // list proves both that it came once and that it came before the picker.
    connect(m_button, &SelectColorBevel::Action, this, [&] { callsAtAction.append(int(interaction.calls.size())); });
    // Reads the colour inside the slot: listeners must find the new colour already stored when
    // ColorChanged arrives.
    connect(m_button, &SelectColorBevel::ColorChanged, this, [&] { colourAtChange = m_button->GetColor(); });
    QSignalSpy changed(m_button, &SelectColorBevel::ColorChanged);
    QTest::mouseClick(m_button, Qt::LeftButton);

    QCOMPARE(callsAtAction, QList<int>{0}); // Action once, before the picker
    QCOMPARE(interaction.calls, QStringList{QStringLiteral("pickColor")});
    // The picker starts from the button's current colour.
    QCOMPARE(interaction.colourRequests, QList<QColor>{QColor(10, 20, 30)});
    QCOMPARE(interaction.downWhilePicking, QList<bool>{true});
    QCOMPARE(changed.count(), changes);
    QCOMPARE(m_button->GetColor(), after);
    if (changes)
        QCOMPARE(colourAtChange, after);
    // The button must not stay pressed after the picker closes, whichever answer it gave.
    QVERIFY(!m_button->isDown());
    QCOMPARE(m_button->swatch().pixel(5, 5), after.toQColor().rgba());
}

void TestSelectColorBevel::sendMessage()
{
    QSignalSpy changed(m_button, &SelectColorBevel::ColorChanged);
    mCallBack *callback = m_button;
    // The message name is matched without regard to case, and the value may be a ColorValue or, as
    // further down, a QColor.
    QVERIFY(callback->SendMessage(QStringLiteral("colorchanged"), QVariant::fromValue(ColorValue::fromRgb(1, 2, 3))));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_button->GetColor(), ColorValue::fromRgb(1, 2, 3));
    // The same colour again is still reported as handled, but raises no second signal.
    QVERIFY(callback->SendMessage(QStringLiteral("ColorChanged"), QVariant::fromValue(ColorValue::fromRgb(1, 2, 3))));
    QCOMPARE(changed.count(), 1);
    QVERIFY(callback->SendMessage(QStringLiteral("COLORCHANGED"), QVariant::fromValue(QColor(9, 8, 7))));
    QCOMPARE(m_button->GetColor(), ColorValue::fromRgb(9, 8, 7));
    QCOMPARE(changed.count(), 2);
    // An unknown message returns false and leaves the colour alone.
    QVERIFY(!callback->SendMessage(QStringLiteral("ValueSet"), QVariant::fromValue(ColorValue::fromRgb(4, 4, 4))));
    QCOMPARE(m_button->GetColor(), ColorValue::fromRgb(9, 8, 7));

    // A button without a parent that was never shown refuses even the known message and keeps its
    // black.
    SelectColorBevel loose;
    QSignalSpy looseChanged(&loose, &SelectColorBevel::ColorChanged);
    QVERIFY(!loose.SendMessage(QStringLiteral("ColorChanged"), QVariant::fromValue(ColorValue::fromRgb(1, 1, 1))));
    QCOMPARE(loose.GetColor(), ColorValue(0));
    QCOMPARE(looseChanged.count(), 0);
}

void TestSelectColorBevel::drops_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<ColorValue>("after");
    QTest::newRow("COLR text") << "COLR" << QVariant(QByteArray("#FF8000")) << true << ColorValue::fromRgb(255, 128, 0);
    // The inner border of this colour is 0.9, 1.8 and 2.7 cut to whole numbers, which is the
    // rgb(0, 1, 2) expected at the end of the drop test.
    QTest::newRow("COLR rgba") << "COLR" << QVariant(QByteArray("rgba(1,2,3,4)")) << true << ColorValue::fromRgb(1, 2, 3, 4);
    // #0A141E is 10, 20, 30, the colour the button starts with, so the drop is accepted without a
    // signal.
    QTest::newRow("COLR same colour") << "COLR" << QVariant(QByteArray("#0A141E")) << true << ColorValue::fromRgb(10, 20, 30);
    QTest::newRow("Qt colour drag") << "application/x-color" << QVariant(QColor(5, 6, 7)) << true << ColorValue::fromRgb(5, 6, 7);
    // Refused for its format, although the text itself would be a valid colour.
    QTest::newRow("plain text") << "text/plain" << QVariant(QByteArray("#FF8000")) << false << ColorValue::fromRgb(10, 20, 30);
}

void TestSelectColorBevel::drops()
{
    QFETCH(QString, format);
    QFETCH(QVariant, data);
    QFETCH(bool, accepted);
    QFETCH(ColorValue, after);
    m_button->SetColor(ColorValue::fromRgb(10, 20, 30));
    QVERIFY(m_button->acceptDrops());
    QMimeData mime;
    // Qt's own colour format carries a QColor in a variant, while the other formats are raw bytes.
    if (format == QLatin1String("application/x-color"))
        mime.setColorData(data);
    else
        mime.setData(format, data.toByteArray());
    QSignalSpy changed(m_button, &SelectColorBevel::ColorChanged);

    const QPoint at(40, 11);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_button, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Events sent directly are delivered even after a refused enter, so the drop handler has to
    // turn plain text away by itself.
    QApplication::sendEvent(m_button, &drop);

    QCOMPARE(m_button->GetColor(), after);
    QCOMPARE(changed.count(), after != ColorValue::fromRgb(10, 20, 30) ? 1 : 0);
    // A translucent colour is drawn over the inner border's fill.
    if (after.transparency() == 0)
        QCOMPARE(m_button->swatch().pixel(5, 5), after.toQColor().rgba());
    else
        QCOMPARE(m_button->swatch().pixel(1, 1), rgb(0, 1, 2));
}

// Uses a window of its own, because the button made in init has already been shown and has raised
// Open.
void TestSelectColorBevel::openIsRaisedOnceBeforeTheFirstSwatch()
{
    QWidget window;
    auto *button = new SelectColorBevel(&window);
    button->setGeometry(0, 0, 80, 22);
    QList<bool> swatchAtOpen;
    connect(button, &SelectColorBevel::Open, this, [&] {
        // Records true when no swatch exists yet. The colour set next must then show in the first
        // swatch, so a handler of Open can prepare the button before it is drawn.
        swatchAtOpen.append(button->swatch().isNull());
        button->SetColor(ColorValue::fromRgb(0, 255, 0));
    });
    QVERIFY(!button->acceptDrops());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Showing the window a second time must not raise Open again, so the list below keeps its
    // single entry.
    window.hide();
    window.show();
    QCOMPARE(swatchAtOpen, QList<bool>{true});
    QVERIFY(button->acceptDrops());
    QCOMPARE(button->swatch().pixel(5, 5), rgb(0, 255, 0));
}

QTEST_MAIN(TestSelectColorBevel)
#include "tst_selectcolorbevel.moc"
