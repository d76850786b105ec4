/*
 * Checks that a font style survives being written as XML wrapped in Base64 and read back, and that
 * unreadable input ends in a defined exception. Writing goes through asXML and FontStyleValue,
 * reading through the constructors for stored text, an XML element and a style run. The helpers
 * feed both sides: encoded builds stored texts, parse builds elements, and hasInitialValues tells
 * whether a style still has its starting state. Alignment names, comparison and copying are
 * covered at the end.
 */
#include "fontstyle/fontpanelstyle.h"
#include "fontstyle/serialize.h"
#include "platform/exceptions.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// Compared character by character, so element order and number format count. Elements run
// alphabetically and booleans are written as T or F. FontFamily and FontName are empty at the
// start and get no element.
const QString kInitialXml = QStringLiteral(
    "<FontPanelStyle description=\"Style Info\"><BackColor>#FFFFFF</BackColor><Bold>F</Bold><FontSize>10</FontSize>"
    "<ForeColor>#000000</ForeColor><Italic>F</Italic><Strikethru>F</Strikethru><TextAlign>0</TextAlign>"
    "<TextShadow>F</TextShadow><TextShadowAngle>0</TextShadowAngle><TextShadowColor>#000000</TextShadowColor>"
    "<TextShadowDistance>0</TextShadowDistance><TextShadowOpacity>0</TextShadowOpacity>"
    "<TextShadowSpread>0</TextShadowSpread><Underline>F</Underline></FontPanelStyle>");

// Encodes as UTF-8 first, so accented letters survive. The Base64 result is plain ASCII, which
// makes fromLatin1 exact.
QString encoded(const QString &xml)
{
    return QString::fromLatin1(xml.toUtf8().toBase64());
}

// Gives the constructor an element directly, without the Base64 step. Intended for well-formed
// text, as the result of setContent is not checked.
QDomElement parse(const QString &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return doc.documentElement();
}

// A field added to the style belongs here too; otherwise the tests for short texts would not
// notice that it changed.
bool hasInitialValues(const FontPanelStyle &s)
{
    return s.BackColor == ColorValue::fromRgb(255, 255, 255) && !s.Bold && s.FontFamily.isEmpty() && s.FontName.isEmpty()
           && s.FontSize == 10 && s.ForeColor == ColorValue::fromRgb(0, 0, 0) && !s.Italic && !s.m_googleFonts
           && !s.Strikethru && s.TextAlign == 0 && !s.TextShadow && s.TextShadowAngle == 0
           && s.TextShadowColor == ColorValue::fromRgb(0, 0, 0) && s.TextShadowDistance == 0 && s.TextShadowOpacity == 0
           && s.TextShadowSpread == 0 && !s.Underline;
}

} // namespace

// For each name ending in _data, Qt Test runs that function first to build the rows and then runs
// its namesake once per row.
class TestFontPanelStyle : public QObject
{
    Q_OBJECT
private slots:
    void initialValuesWriteTheStoredForm();
    void everyFieldRoundTrips();
    void shortTextsKeepInitialValues_data();
    void shortTextsKeepInitialValues();
    void malformedValuesFailCleanly_data();
    void malformedValuesFailCleanly();
    void deepestRecordIsRead();
    void readingRules_data();
    void readingRules();
    void setAlignment_data();
    void setAlignment();
    void sameAndCopy();
    void fromStyleRun();
};

void TestFontPanelStyle::initialValuesWriteTheStoredForm()
{
    FontPanelStyle style;
    QVERIFY(hasInitialValues(style));
    QCOMPARE(serialize::ElementText(style.asXML()), kInitialXml);
    QCOMPARE(style.FontStyleValue(), encoded(kInitialXml));
    // Base64 writers may break long lines; the stored form has to stay on one line.
    QVERIFY(!style.FontStyleValue().contains(QLatin1Char('\n')));
    QCOMPARE(style.AsCSS(), QString());

    FontPanelStyle back(style.FontStyleValue());
    QVERIFY(hasInitialValues(back));
    QVERIFY(back.IsSame(&style));
}

void TestFontPanelStyle::everyFieldRoundTrips()
{
    FontPanelStyle style;
    style.BackColor = ColorValue::fromRgb(1, 2, 3, 40); // transparency is not stored
    style.Bold = true;
    // Accents exercise the UTF-8 path, and the characters <&> in the next name exercise XML
    // escaping.
    style.FontFamily = QStringLiteral("Hélvetica Ñeue");
    style.FontName = QStringLiteral("Hélvetica Ñeue Bold <&>");
    style.FontSize = -12;
    style.ForeColor = ColorValue::fromRgb(250, 128, 7);
    style.Italic = true;
    style.m_googleFonts = std::make_shared<CallBackDictionary>();
    style.Strikethru = true;
    style.TextAlign = 3;
    style.TextShadow = true;
    style.TextShadowAngle = 45;
    style.TextShadowColor = ColorValue::fromRgb(9, 9, 9);
    // This is 2^53 + 1, the first positive whole number a double cannot hold. Passing through a
    // double would bring it back as 9007199254740992.
    style.TextShadowDistance = 9007199254740993;
    style.TextShadowOpacity = 50;
    style.TextShadowSpread = 2;
    style.Underline = true;
    const QString stored = style.FontStyleValue();
    // The font dictionary is left out of the stored form, so it comes back null below although it
    // was set here.
    QVERIFY(!serialize::ElementText(style.asXML()).contains(QLatin1String("m_googleFonts")));

    FontPanelStyle back(stored);
    QCOMPARE(back.BackColor, ColorValue::fromRgb(1, 2, 3));
    QCOMPARE(back.Bold, true);
    QCOMPARE(back.FontFamily, style.FontFamily);
    QCOMPARE(back.FontName, style.FontName);
    QCOMPARE(back.FontSize, qint64(-12));
    QCOMPARE(back.ForeColor, style.ForeColor);
    QVERIFY(back.Italic && back.Strikethru && back.TextShadow && back.Underline);
    QVERIFY(!back.m_googleFonts);
    QCOMPARE(back.TextAlign, qint64(3));
    QCOMPARE(back.TextShadowAngle, qint64(45));
    QCOMPARE(back.TextShadowColor, style.TextShadowColor);
    QCOMPARE(back.TextShadowDistance, qint64(9007199254740993));
    QCOMPARE(back.TextShadowOpacity, qint64(50));
    QCOMPARE(back.TextShadowSpread, qint64(2));
    // Writing the result again gives the same text: what was lost, the transparency and the
    // dictionary, was never in it.
    QCOMPARE(back.FontStyleValue(), stored);
}

void TestFontPanelStyle::shortTextsKeepInitialValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("one byte") << "x";
    QTest::newRow("ten bytes") << "0123456789";
    // The limit counts UTF-8 bytes, not characters: five letters of two bytes each make 10, which
    // still counts as no record and raises no error.
    QTest::newRow("ten bytes in five characters") << "ééééé";
}

void TestFontPanelStyle::shortTextsKeepInitialValues()
{
    QFETCH(QString, text);
    QVERIFY(hasInitialValues(FontPanelStyle(text)));
}

void TestFontPanelStyle::malformedValuesFailCleanly_data()
{
    QTest::addColumn<QString>("text");
    // Holds the start of the expected message, since the comparison uses startsWith and parser
    // details may follow.
    QTest::addColumn<QString>("message");
    QTest::newRow("not Base64") << "this is not base64!" << "The stored value is not valid Base64.";
    // Five letters of two bytes plus one digit make 11 bytes, just over the limit for short texts,
    // so this one is decoded and rejected.
    QTest::newRow("eleven bytes, ten characters") << "ééééé1" << "The stored value is not valid Base64.";
    QTest::newRow("not XML") << encoded(QStringLiteral("just some words")) << "The stored value is not well-formed XML";
    QTest::newRow("broken XML") << encoded(QStringLiteral("<a><b></a>")) << "The stored value is not well-formed XML";
    // Deeper than any record, and once deep enough to overflow the stack of the DOM.
    const auto deep = [](int levels) {
        // The root is the first level, so levels - 1 pairs go inside it. deep(257) gives 256
        // nested elements plus the root, one more than the 256 allowed.
        return encoded(QStringLiteral("<FontPanelStyle>") + QStringLiteral("<a>").repeated(levels - 1)
                       + QStringLiteral("</a>").repeated(levels - 1) + QStringLiteral("</FontPanelStyle>"));
    };
    QTest::newRow("257 levels") << deep(257) << "The stored value is not well-formed XML: Elements are nested deeper "
                                                "than 256 levels";
    QTest::newRow("40,000 levels") << deep(40000) << "The stored value is not well-formed XML: Elements are nested "
                                                     "deeper than 256 levels";
    // The length is 16,777,220, still a multiple of 4 and made of valid Base64 letters. Only the
    // size check can reject it, not the decoder.
    QTest::newRow("larger than 16 MB") << QString(16 * 1024 * 1024 + 4, QLatin1Char('A'))
                                       << "The stored value is not read: The text is larger than 16 MB.";
    // The outer text decodes and parses; the failure lies one layer further in. An element marked
    // e="T" holds Base64 of its own, and the message names that element.
    QTest::newRow("bad text inside") << encoded(QStringLiteral("<F><FontName e=\"T\">%%%</FontName></F>"))
                                     << "The text of \"FontName\" is not valid Base64.";
}

void TestFontPanelStyle::malformedValuesFailCleanly()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        FontPanelStyle style(text);
        // Reached only when the constructor did not throw. An exception of another type is not
        // caught here, so it cannot pass for the expected one.
        QFAIL("a malformed value was read");
    } catch (const UnsupportedFormatException &e) {
        QVERIFY2(e.Message.startsWith(message), qPrintable(e.Message));
        // The trail must name a routine of the serializer, which shows where the error was raised.
        QVERIFY2(e.trail().contains(QLatin1String("serialize.")), qPrintable(e.trail()));
    }
}

void TestFontPanelStyle::deepestRecordIsRead()
{
    // Root, x and 254 nested elements make exactly 256 levels, the deepest allowed. FontSize comes
    // after the deep part, so reading 14 shows that the reader carries on past it.
    const QString xml = QStringLiteral("<FontPanelStyle><Bold>T</Bold><x>") + QStringLiteral("<a>").repeated(254)
        + QStringLiteral("</a>").repeated(254) + QStringLiteral("</x><FontSize>14</FontSize></FontPanelStyle>");
    const FontPanelStyle style(encoded(xml));
    QVERIFY(style.Bold);
    QCOMPARE(style.FontSize, qint64(14));
}

void TestFontPanelStyle::readingRules_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<qint64>("size");
    QTest::newRow("T") << "<FontPanelStyle><Bold>T</Bold></FontPanelStyle>" << true << qint64(10);
    QTest::newRow("t") << "<FontPanelStyle><Bold>t</Bold></FontPanelStyle>" << true << qint64(10);
    QTest::newRow("true") << "<FontPanelStyle><Bold>true</Bold></FontPanelStyle>" << true << qint64(10);
    // Only T and true count as true, in the cases listed here; other words and digits give false
    // without an error.
    QTest::newRow("1 is false") << "<FontPanelStyle><Bold>1</Bold></FontPanelStyle>" << false << qint64(10);
    QTest::newRow("yes is false") << "<FontPanelStyle><Bold>YES</Bold></FontPanelStyle>" << false << qint64(10);
    // The first element of a name decides, even when it is empty: the later T is ignored.
    QTest::newRow("first of two is empty") << "<FontPanelStyle><Bold/><Bold>T</Bold></FontPanelStyle>" << false << qint64(10);
    QTest::newRow("name case counts") << "<FontPanelStyle><bold>T</bold></FontPanelStyle>" << false << qint64(10);
    QTest::newRow("any root, no description") << "<Other><Bold>T</Bold><FontSize>14</FontSize></Other>" << true << qint64(14);
    // An empty number leaves the initial 10 in place, and a fraction is cut off, not rounded: 12.7
    // gives 12.
    QTest::newRow("empty size keeps 10") << "<X><FontSize></FontSize></X>" << false << qint64(10);
    QTest::newRow("fraction truncated") << "<X><FontSize>12.7</FontSize></X>" << false << qint64(12);
}

void TestFontPanelStyle::readingRules()
{
    QFETCH(QString, xml);
    QFETCH(bool, bold);
    QFETCH(qint64, size);
    const FontPanelStyle style(parse(xml));
    QCOMPARE(style.Bold, bold);
    QCOMPARE(style.FontSize, size);
    // No row mentions BackColor, so it must keep its initial white.
    QCOMPARE(style.BackColor, ColorValue::fromRgb(255, 255, 255));
    // The braces matter: with parentheses the statement would declare a function and nothing would
    // be thrown.
    QVERIFY_THROWS_EXCEPTION(NilObjectException, FontPanelStyle{QDomElement()});
}

void TestFontPanelStyle::setAlignment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("Left") << "Left" << qint64(1);
    QTest::newRow("CENTER") << "CENTER" << qint64(2);
    QTest::newRow("right") << "right" << qint64(3);
    QTest::newRow("Justify keeps") << "Justify" << qint64(7);
}

void TestFontPanelStyle::setAlignment()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    FontPanelStyle style;
    // 7 is a value that no alignment word produces, so the "Justify" row can tell a kept value
    // from one reset to 0.
    style.TextAlign = 7;
    style.SetAlignment(text);
    QCOMPARE(style.TextAlign, expected);
}

void TestFontPanelStyle::sameAndCopy()
{
    FontPanelStyle a;
    FontPanelStyle b;
    // The names differ only in case, and that is enough to make two styles different.
    a.FontName = QStringLiteral("Arial");
    b.FontName = QStringLiteral("arial");
    QVERIFY(!a.IsSame(&b));
    QVERIFY(!a.IsSame(nullptr));
    a.m_googleFonts = std::make_shared<CallBackDictionary>();
    a.TextShadowColor = ColorValue::fromRgb(5, 6, 7);
    const auto copy = a.Copy();
    // The copy has lost the dictionary and still compares as the same, so IsSame takes no account
    // of m_googleFonts.
    QVERIFY(copy->IsSame(&a));
    QVERIFY(!copy->m_googleFonts);
    QCOMPARE(copy->TextShadowColor, a.TextShadowColor);
}

void TestFontPanelStyle::fromStyleRun()
{
    StyleRun run;
    run.Font = QStringLiteral("Georgia");
    // The size is truncated to a whole number: 11.7 becomes 11, where rounding would give 12.
    run.Size = 11.7f;
    run.TextColor = ColorValue::fromRgb(1, 2, 3);
    run.Italic = true;
    run.Underline = true;
    const FontPanelStyle style(run);
    QCOMPARE(style.FontName, QStringLiteral("Georgia"));
    // The run's font goes to FontName alone. FontFamily stays empty, and the background keeps its
    // initial white.
    QCOMPARE(style.FontFamily, QString());
    QCOMPARE(style.FontSize, qint64(11));
    QCOMPARE(style.ForeColor, ColorValue::fromRgb(1, 2, 3));
    QVERIFY(style.Italic && style.Underline && !style.Bold);
    QCOMPARE(style.BackColor, ColorValue::fromRgb(255, 255, 255));
}

QTEST_MAIN(TestFontPanelStyle)
#include "tst_fontpanelstyle.moc"
