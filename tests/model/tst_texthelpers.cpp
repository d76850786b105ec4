#include "model/runtimeexceptionplus.h"
#include "model/stringfunctions.h"
#include "model/stringutils.h"
#include "model/universalextension.h"

#include <QtTest>

class TestTextHelpers : public QObject
{
    Q_OBJECT
private slots:
    void hasCharacters_data();
    void hasCharacters();
    void csvify_data();
    void csvify();
    void removeNot_data();
    void removeNot();
    void stringToBool_data();
    void stringToBool();
    void boolForms();
    void stringWidthGrowsWithText();
    void cascadeAppendsPlacesToTheSameObject();
    void cascadeOfNothingRaisesNilObject();
    void trailsAreKeptPerObject();
    void debugLogKeepsNewest201();
};

void TestTextHelpers::hasCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("expected");
    QTest::newRow("markup anywhere") << "a<b" << "<>&=" << true;
    QTest::newRow("letters and digits") << "abc123" << "<>&=" << false;
    QTest::newRow("empty text") << "" << "<>&=" << false;
    QTest::newRow("empty set") << "<>" << "" << false;
    QTest::newRow("case counts") << "ABC" << "abc" << false;
    QTest::newRow("non-ASCII letters") << "éüß漢" << "<>&\r\n" << false;
    QTest::newRow("line end") << "one\ntwo" << "<>&\r\n" << true;
}

void TestTextHelpers::hasCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, set);
    QFETCH(bool, expected);
    QCOMPARE(StringFunctions::HasCharacters(text, set), expected);
}

void TestTextHelpers::csvify_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quotes") << R"(say "hi" "x")" << R"(say \"hi\" \"x\")";
    QTest::newRow("escaped already") << R"(a\"b)" << R"(a\\"b)";
    QTest::newRow("plain") << "a,b\nc" << "a,b\nc";
}

void TestTextHelpers::csvify()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(StringUtils::CSVify(text), expected);
}

void TestTextHelpers::removeNot_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<QString>("expected");
    const QString names = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QTest::newRow("option name") << "My Option_2-x" << names << "MyOption2x";
    // A lone disallowed character is filtered like any other text.
    QTest::newRow("single hyphen") << "-" << names << "";
    QTest::newRow("single letter") << "Q" << names << "Q";
    QTest::newRow("two hyphens") << "--" << names << "";
    QTest::newRow("empty") << "" << names << "";
    QTest::newRow("empty set") << "ab" << "" << "";
}

void TestTextHelpers::removeNot()
{
    QFETCH(QString, text);
    QFETCH(QString, allowed);
    QFETCH(QString, expected);
    QCOMPARE(StringUtils::RemoveNot(text, allowed), expected);
}

void TestTextHelpers::stringToBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    for (const char *t : {"TRUE", "true", "True", "T", "t", "YES", "yes", "Yes", "1"})
        QTest::newRow(t) << QString::fromLatin1(t) << true;
    for (const char *f : {"FALSE", "0", "", " TRUE", "TRUE ", "y", "on", "2"})
        QTest::newRow(qPrintable(QStringLiteral("'%1'").arg(QLatin1String(f)))) << QString::fromLatin1(f) << false;
}

void TestTextHelpers::stringToBool()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(UniversalExtension::StringToBool(text), expected);
    QCOMPARE(UniversalExtension::Bool2String(UniversalExtension::StringToBool(text)),
             expected ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void TestTextHelpers::boolForms()
{
    QCOMPARE(UniversalExtension::Bool2String(true), QStringLiteral("TRUE"));
    QCOMPARE(UniversalExtension::Bool2String(false), QStringLiteral("FALSE"));
    QCOMPARE(UniversalExtension::Bool2Int(true), 1);
    QCOMPARE(UniversalExtension::Bool2Int(false), 0);
}

void TestTextHelpers::stringWidthGrowsWithText()
{
    const double one = StringFunctions::GetStringWidth(QStringLiteral("Edit..."), QStringLiteral("System"), 12, 0, false, false);
    const double two = StringFunctions::GetStringWidth(QStringLiteral("Edit...Edit..."), QStringLiteral("System"), 12, 0, false, false);
    const double bold = StringFunctions::GetStringWidth(QStringLiteral("Edit..."), QStringLiteral("System"), 12, 0, true, false);
    QVERIFY(one > 0);
    QVERIFY(two > one * 1.5);
    QVERIFY(bold >= one);
    QCOMPARE(StringFunctions::GetStringWidth(QString(), QStringLiteral("smallSystem"), 0, 0, false, false), 0.0);
}

void TestTextHelpers::cascadeAppendsPlacesToTheSameObject()
{
    const RuntimeException *thrown = nullptr;
    try {
        try {
            try {
                throw IOException(QStringLiteral("read failed"), 13);
            } catch (RuntimeException &e) {
                thrown = &e;
                RuntimeExceptionPlus::Cascade(&e, QStringLiteral("Preferences.Load"));
            }
        } catch (RuntimeException &e) {
            QCOMPARE(&e, thrown);
            RuntimeExceptionPlus::Cascade(&e, QString()); // an empty place still adds a line
        }
        QFAIL("Cascade returned");
    } catch (IOException &e) {
        QCOMPARE(&e, static_cast<IOException *>(const_cast<RuntimeException *>(thrown)));
        QCOMPARE(e.Message, QStringLiteral("read failed"));
        QCOMPARE(e.ErrorNumber, 13);
        QCOMPARE(RuntimeExceptionPlus::stackTrace(e), QStringLiteral("\nPreferences.Load\n"));
    }
}

void TestTextHelpers::cascadeOfNothingRaisesNilObject()
{
    QVERIFY_THROWS_EXCEPTION(NilObjectException, RuntimeExceptionPlus::Cascade(nullptr, QStringLiteral("x")));
}

void TestTextHelpers::trailsAreKeptPerObject()
{
    RuntimeException a(QStringLiteral("same")), b(QStringLiteral("same"));
    RuntimeExceptionPlus::stackTrace(a, QStringLiteral("\nA"));
    QCOMPARE(RuntimeExceptionPlus::stackTrace(a), QStringLiteral("\nA"));
    QCOMPARE(RuntimeExceptionPlus::stackTrace(b), QString());
}

void TestTextHelpers::debugLogKeepsNewest201()
{
    for (int i = 1; i <= 202; ++i)
        RuntimeExceptionPlus::DebugLog(QStringLiteral("message %1").arg(i));
    const QStringList &log = RuntimeExceptionPlus::mDebugLog();
    QCOMPARE(log.size(), 201);
    QVERIFY(log.first().endsWith(QLatin1String("] message 202")));
    QVERIFY(log.last().endsWith(QLatin1String("] message 2")));
    QVERIFY(log.first().startsWith(QLatin1Char('[')));
    RuntimeExceptionPlus::DebugLog(QString());
    QVERIFY(RuntimeExceptionPlus::mDebugLog().first().endsWith(QLatin1String("] ")));
    // The prefix is the long date and long time of the current locale.
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
    QVERIFY(RuntimeExceptionPlus::mDebugLog().first().startsWith(QLatin1Char('[') + date + QLatin1Char(' ')));
}

QTEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
