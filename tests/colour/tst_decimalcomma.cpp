/*
 * Runs number reading and writing under a German decimal-comma locale and checks that the texts
 * still use a point. The locale is process-wide: it is put in force once before the first test and
 * taken back after the last, so the tests in between depend on it. They go from the bare number
 * parser through a saved and reloaded array of typed values to the component text of a colour.
 */
#include "decimalcommalocale.h"

#include "colour/qvnscolor.h"
#include "platform/numbers.h"
#include "typedvalues/transportablearray.h"
#include "typedvalues/transportablecolor.h"
#include "typedvalues/transportabledouble.h"
#include "typedvalues/transportableinteger.h"
#include "typedvalues/transportmanager.h"

#include <QtTest>
#include <memory>

// Number texts are read and written with "." as the decimal point in every locale: the files,
// clipboard texts and colour texts are the same for every user.
class TestDecimalComma : public QObject
{
    Q_OBJECT

    std::unique_ptr<DecimalCommaLocale> m_locale;

    // Gives null for text that does not parse; callers cast the result, and a value of another
    // type turns into null there too.
    static TransportableItemPtr readBack(const QString &text)
    {
        QDomDocument document;
        if (!TransportManager::parseDocument(text, document))
            return nullptr;
        return TransportManager::DecodeTransportableItem(document);
    }

private slots:
    void initTestCase()
    {
        // Set here because the application object already exists by now: on Unix its constructor
        // takes LC_NUMERIC from the environment and would override an earlier choice. If the check
        // below fails, QtTest skips the test functions, so none can pass under a point locale.
        m_locale = std::make_unique<DecimalCommaLocale>();
        QVERIFY2(m_locale->active(), qPrintable(m_locale->why()));
    }
    void cleanupTestCase() { m_locale.reset(); }

    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("fraction") << "2.5" << 2.5;
        QTest::newRow("below one") << "0.1" << 0.1;
        QTest::newRow("exponent") << "1.5e3" << 1500.0;
        QTest::newRow("sign and trailing text") << " -0.25px" << -0.25;
        // A reader that followed the locale would give 2.5 here.
        QTest::newRow("a comma ends the number") << "2,5" << 2.0;
        QTest::newRow("beyond a double") << "1e999" << std::numeric_limits<double>::infinity();
        QTest::newRow("below a double") << "-1e-999" << -0.0;
    }
    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(Platform::leadingNumber(text), expected);
    }

    void typedValuesRoundTrip()
    {
        TransportableArray array;
        for (double value : {2.5, 0.1, -1234.5678, 1.0e-7, 6.02214076e23})
            array.Append(std::make_shared<TransportableDouble>(value));
        array.Append(std::make_shared<TransportableInteger>(-42));
        const QString text = TransportManager::Save(array);
        QVERIFY2(text.contains(QLatin1String("<double>2.5</double>")), qPrintable(text));
        // The check covers the whole saved text, so the array's markup has to be free of commas as
        // well as its six numbers.
        QVERIFY(!text.contains(QLatin1Char(',')));

        const auto back = std::dynamic_pointer_cast<TransportableArray>(readBack(text));
        QVERIFY(back);
        QCOMPARE(back->Count(), qint64(6));
        const QList<double> expected{2.5, 0.1, -1234.5678, 1.0e-7, 6.02214076e23};
        // QCOMPARE allows doubles a tiny relative difference, so 1.0e-7 is checked as strictly as
        // 6.02214076e23.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(std::dynamic_pointer_cast<TransportableDouble>(back->Item(i))->Value, expected.at(i));
        QCOMPARE(std::dynamic_pointer_cast<TransportableInteger>(back->Item(5))->Value, qint64(-42));

        // Texts written elsewhere by hand: fractions and exponents of integers and colours.
        const auto integer = std::dynamic_pointer_cast<TransportableInteger>(readBack("<integer>1.5e3</integer>"));
        QCOMPARE(integer->Value, qint64(1500));
        const auto color = std::dynamic_pointer_cast<TransportableColor>(readBack("<color>12.9,2.5e1,0.5e3</color>"));
        // Commas separate the components: 12.9 is cut to 12, 2.5e1 is 25, and 0.5e3 is 500, which
        // is limited to 255.
        QCOMPARE(color->Value, ColorValue::fromRgb(12, 25, 255));
    }

    void colourComponentTexts()
    {
        const auto color = qvNSColor::colorWithCalibratedRedGreenBlueAlpha(0.5, 0.25, 0.125, 0.75);
        const QString text = color->stringValue(qvNSColor::NSColorStringRepresentation::NSColor);
        QCOMPARE(text, QStringLiteral("NSColor{NSCalibratedRGBColorSpace  4  0.5  0.25  0.125  0.75}"));
        QCOMPARE(qvNSColor::colorWithString(text)->getComponents(), (QList<double>{0.5, 0.25, 0.125, 0.75}));
    }
};

QTEST_MAIN(TestDecimalComma)
#include "tst_decimalcomma.moc"
