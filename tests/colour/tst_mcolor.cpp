/*
 * Checks colour texts in both directions, a lenient reader of hex digits and names against the
 * #RRGGBB and rgb() writers, and then the conversion to sRGB through the Objective-C runtime
 * layer. Rows from a _data function feed the test of the same name. The last two tests alter
 * process-wide state, the system version and the selectors and classes that can be found, and put
 * it back because later conversions in the same process depend on it.
 */
#include "colour/mcolor.h"
#include "model/mappglobals.h"
#include "platform/functionnotfoundexception.h"
#include "platform/objcruntime.h"

#include <QtTest>

class TestMColor : public QObject
{
    Q_OBJECT
private slots:
    void hexToColor_data();
    void hexToColor();
    void writtenForms_data();
    void writtenForms();
    void everyByteRoundTrips();
    void conversionKeepsThePickedColourAndDropsTransparency_data();
    void conversionKeepsThePickedColourAndDropsTransparency();
    void conversionFallsBackBeforeLionAndWithoutTheFunction();
    void conversionPassesOtherFailuresOn();
};

void TestMColor::hexToColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    // A prefix with no digits after it reads like empty text: missing pairs count as 0, which
    // gives black.
    QTest::newRow("empty") << "" << 0 << 0 << 0;
    QTest::newRow("only #") << "#" << 0 << 0 << 0;
    QTest::newRow("only &h") << "&h" << 0 << 0 << 0;
    QTest::newRow("plain") << "FF8000" << 255 << 128 << 0;
    QTest::newRow("lower") << "ff8000" << 255 << 128 << 0;
    QTest::newRow("hash") << "#ff8000" << 255 << 128 << 0;
    QTest::newRow("&h") << "&hFF8000" << 255 << 128 << 0;
    QTest::newRow("&H") << "&HFF8000" << 255 << 128 << 0;
    // Each # is removed before the digits are paired, leaving FF8000.
    QTest::newRow("# anywhere") << "F#F80#00" << 255 << 128 << 0;
    QTest::newRow("NAVY") << "NAVY" << 0 << 0 << 128;
    // Names are looked up after the prefix is gone and without regard to case.
    QTest::newRow("#navy") << "#navy" << 0 << 0 << 128;
    QTest::newRow("&hnavy") << "&hnavy" << 0 << 0 << 128;
    QTest::newRow("silver") << "silver" << 192 << 192 << 192;
    QTest::newRow("gray") << "Gray" << 128 << 128 << 128;
    QTest::newRow("teal") << "teal" << 0 << 128 << 128;
    QTest::newRow("aqua") << "aqua" << 0 << 255 << 255;
    QTest::newRow("fuchsia") << "fuchsia" << 255 << 0 << 255;
    QTest::newRow("olive") << "olive" << 128 << 128 << 0;
    // Text that is no known name is read as hex pairs: "gr" starts with a non-digit and gives 0,
    // "ey" stops after e and gives 14, and the absent third pair gives 0.
    QTest::newRow("grey is no name") << "grey" << 0 << 14 << 0;
    QTest::newRow("cyan is no name") << "cyan" << 12 << 10 << 0;
    // The blank spoils the name match, so the pairs are "re" for 0 and "d " for 13.
    QTest::newRow("name and blank") << "red " << 0 << 13 << 0;
    // The pairs are FF, a single F worth 15, and nothing.
    QTest::newRow("no short form") << "#FFF" << 255 << 15 << 0;
    QTest::newRow("digits after sixth") << "#FF000080" << 255 << 0 << 0;
    // The pairs are "rg", "b(" and "1,", hence 0, 11 and 1.
    QTest::newRow("rgb text by pairs") << "rgb(1,2,3)" << 0 << 11 << 1;
    QTest::newRow("pair stops at non-digit") << "1G2H3" << 1 << 2 << 3;
    // The blank is not skipped and shifts the pairs to " F", "F8" and "00".
    QTest::newRow("leading blank") << " FF8000" << 0 << 248 << 0;
}

void TestMColor::hexToColor()
{
    QFETCH(QString, text);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QCOMPARE(mColor::HexToColor(text), ColorValue::fromRgb(red, green, blue));
}

void TestMColor::writtenForms_data()
{
    QTest::addColumn<ColorValue>("color");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("rgb");
    QTest::newRow("black") << ColorValue::fromRgb(0, 0, 0) << "#000000" << "rgb(0,0,0)";
    QTest::newRow("white") << ColorValue::fromRgb(255, 255, 255) << "#FFFFFF" << "rgb(255,255,255)";
    QTest::newRow("leading zeros") << ColorValue::fromRgb(10, 11, 12) << "#0A0B0C" << "rgb(10,11,12)";
    QTest::newRow("transparency ignored") << ColorValue::fromRgb(10, 11, 12, 200) << "#0A0B0C" << "rgb(10,11,12)";
    QTest::newRow("mixed") << ColorValue::fromRgb(0, 128, 255) << "#0080FF" << "rgb(0,128,255)";
}

void TestMColor::writtenForms()
{
    QFETCH(ColorValue, color);
    QFETCH(QString, hex);
    QFETCH(QString, rgb);
    QCOMPARE(mColor::ToHex(color, false), hex);
    QCOMPARE(HTML::TranslateColor(color), hex);
    QCOMPARE(mColor::ToRGB(color, false), rgb);
}

void TestMColor::everyByteRoundTrips()
{
    // The grey colour takes each byte value through all three channels, including those below 16
    // that need a leading zero. The other colour gives the channels different values, so swapped
    // channels would show, and carries transparency 77, which the text must lose.
    for (int v = 0; v < 256; ++v) {
        for (const ColorValue c : {ColorValue::fromRgb(v, 255 - v, v / 2, 77), ColorValue::fromRgb(v, v, v)}) {
            const QString hex = mColor::ToHex(c, false);
            QCOMPARE(hex, HTML::TranslateColor(c));
            QCOMPARE(mColor::HexToColor(hex), ColorValue::fromRgb(c.red(), c.green(), c.blue()));
            // The program's colours are sRGB already: the conversion stores exactly what was picked.
            QCOMPARE(mColor::ToHex(c, true), hex);
        }
    }
}

void TestMColor::conversionKeepsThePickedColourAndDropsTransparency_data()
{
    QTest::addColumn<ColorValue>("color");
    QTest::newRow("opaque") << ColorValue::fromRgb(200, 100, 50);
    QTest::newRow("half transparent") << ColorValue::fromRgb(1, 2, 3, 128);
    // The fourth value is transparency, not alpha: 0 is opaque and 255 invisible.
    QTest::newRow("fully transparent white") << ColorValue::fromRgb(255, 255, 255, 255);
}

void TestMColor::conversionKeepsThePickedColourAndDropsTransparency()
{
    QFETCH(ColorValue, color);
    // Counted afresh for each row, so objects left from earlier rows do not weigh on this one.
    const int before = ObjC::liveObjects();
    QCOMPARE(mColor::ConvertColorTosRGB(color), ColorValue::fromRgb(color.red(), color.green(), color.blue()));
    QCOMPARE(mColor::ToRGB(color, true), mColor::ToRGB(color, false));
    // Every object made on the way was released again (shared colour spaces may have appeared).
    QVERIFY(ObjC::liveObjects() - before <= 1);
}

void TestMColor::conversionFallsBackBeforeLionAndWithoutTheFunction()
{
    // The transparency of 128 tells the two paths apart: a conversion that ran drops it, while the
    // fallback returns the colour untouched.
    const ColorValue half = ColorValue::fromRgb(10, 20, 30, 128);
    const qint64 saved = mAppGlobals::version;
    mAppGlobals::version = 100600;
    QCOMPARE(mColor::ConvertColorTosRGB(half), half);
    QCOMPARE(mColor::ToHex(half, true), QStringLiteral("#0A141E"));
    // The real version must be back before the next step, or the fallback would be taken for the
    // version and not for the withdrawn selector.
    mAppGlobals::version = saved;

    ObjC::withdrawSelector("colorUsingColorSpace:");
    const ColorValue result = mColor::ConvertColorTosRGB(half);
    // Selectors are restored before the result is compared, because a failing QCOMPARE leaves the
    // function at once.
    ObjC::restoreSelectors();
    QCOMPARE(result, half);
    QCOMPARE(mColor::ConvertColorTosRGB(half), ColorValue::fromRgb(10, 20, 30));
}

// Unlike a missing selector, a missing class does not lead to the fallback: the exception reaches
// the caller, from ToHex as well when it converts.
void TestMColor::conversionPassesOtherFailuresOn()
{
    // No colour class: colorWithColor gives nil, which is a nil-object failure for the caller.
    ObjC::withdrawClass(QStringLiteral("NSColor"));
    QVERIFY_THROWS_EXCEPTION(NilObjectException, mColor::ConvertColorTosRGB(ColorValue::fromRgb(1, 2, 3)));
    // Brings NSColor back so that NSColorSpace is the only class absent in the next step.
    ObjC::restoreSelectors();
    ObjC::withdrawClass(QStringLiteral("NSColorSpace"));
    QVERIFY_THROWS_EXCEPTION(NilObjectException, mColor::ToHex(ColorValue::fromRgb(1, 2, 3), true));
    ObjC::restoreSelectors();
    // A failed conversion leaves nothing behind that would disturb the next one.
    QCOMPARE(mColor::ToHex(ColorValue::fromRgb(1, 2, 3), true), QStringLiteral("#010203"));
}

QTEST_MAIN(TestMColor)
#include "tst_mcolor.moc"
