#include "platform/caseinsensitivedictionary.h"
#include "platform/exceptions.h"
#include "platform/guardedapplication.h"
#include "platform/numbers.h"
#include "platform/recordinginteraction.h"

#include <QtTest>
#include <limits>

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void dictionaryKeepsOrderAndFoldsCase();
    void dictionaryMissingKeyThrows();
    void dictionaryRemoveReindexes();
    void recordingAnswersAndRecords();
    void scopedInteractionRestores();
    void escapedExceptionIsLoggedAndShown();
};

void TestPlatform::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("negative fraction") << "-2.5" << -2.5;
    QTest::newRow("exponent") << "1e3x" << 1000.0;
    QTest::newRow("exponent without digits") << "4e" << 4.0;
    QTest::newRow("negative exponent") << "25E-1" << 2.5;
    QTest::newRow("leading blanks") << "  7 px" << 7.0;
    QTest::newRow("on a line of its own") << "\n\t8\r\n" << 8.0;
    QTest::newRow("after a CR") << "\r-3" << -3.0;
    QTest::newRow("leading dot") << ".5" << 0.5;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("plus sign") << "+3" << 3.0;
}

void TestPlatform::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(Platform::leadingNumber(text), expected);
}

void TestPlatform::dictionaryKeepsOrderAndFoldsCase()
{
    CaseInsensitiveDictionary<int> d;
    d.insert(QStringLiteral("UpdateUI"), 1);
    d.insert(QStringLiteral("optionName"), 2);
    d.insert(QStringLiteral("Straße"), 3);
    d.insert(QStringLiteral("updateui"), 10); // replaces in place, keeps the stored key text
    QCOMPARE(d.count(), 3);
    QCOMPARE(d.keys(), (QList<QString>{"UpdateUI", "optionName", "Straße"}));
    QCOMPARE(d.value(QStringLiteral("UPDATEUI")), 10);
    QCOMPARE(d.value(QStringLiteral("STRASSE")), 3); // full case folding
    QCOMPARE(d.storedKey(QStringLiteral("OPTIONNAME")), QStringLiteral("optionName"));
    QCOMPARE(d.lookup(QStringLiteral("missing"), -1), -1);
}

void TestPlatform::dictionaryMissingKeyThrows()
{
    CaseInsensitiveDictionary<int> d;
    QVERIFY_THROWS_EXCEPTION(KeyNotFoundException, d.value(QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, d.valueAt(0));
}

void TestPlatform::dictionaryRemoveReindexes()
{
    CaseInsensitiveDictionary<QString> d;
    d.insert(QStringLiteral("a"), QStringLiteral("1"));
    d.insert(QStringLiteral("b"), QStringLiteral("2"));
    d.insert(QStringLiteral("c"), QStringLiteral("3"));
    QVERIFY(d.remove(QStringLiteral("A")));
    QVERIFY(!d.remove(QStringLiteral("a")));
    QCOMPARE(d.value(QStringLiteral("c")), QStringLiteral("3"));
    QCOMPARE(d.keyAt(0), QStringLiteral("b"));
    d.insert(QStringLiteral("a"), QStringLiteral("4"));
    QCOMPARE(d.keys(), (QList<QString>{"b", "c", "a"}));
}

void TestPlatform::recordingAnswersAndRecords()
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    user.messageAnswers << 1;
    user.colourAnswers << QColor(Qt::red);
    QCOMPARE(userInteraction().message(QStringLiteral("Save?"), QStringLiteral("Changes are lost."),
                                       {QStringLiteral("Save"), QStringLiteral("Cancel")}),
             1);
    QCOMPARE(userInteraction().message(QStringLiteral("Second")), 0); // empty queue: default button
    userInteraction().beep();
    QCOMPARE(userInteraction().pickColor(Qt::blue, QString(), nullptr), std::optional<QColor>(QColor(Qt::red)));
    QCOMPARE(userInteraction().pickColor(Qt::green, QString(), nullptr), std::nullopt); // cancelled
    QCOMPARE(user.openFile({}), QString());
    QCOMPARE(user.messageTexts(), (QStringList{"Save?", "Second"}));
    QCOMPARE(user.messages.first().explanation, QStringLiteral("Changes are lost."));
    QCOMPARE(user.beeps, 1);
    QCOMPARE(user.colourRequests, (QList<QColor>{QColor(Qt::blue), QColor(Qt::green)}));
    QCOMPARE(user.calls, (QStringList{"message", "message", "beep", "pickColor", "pickColor", "openFile"}));
}

void TestPlatform::scopedInteractionRestores()
{
    UserInteraction *before = &userInteraction();
    {
        RecordingInteraction user;
        ScopedInteraction scope(&user);
        QCOMPARE(&userInteraction(), static_cast<UserInteraction *>(&user));
    }
    QCOMPARE(&userInteraction(), before);
}

// A handler that throws must not end the program: the boundary logs the failure with its trail
// and tells the user.
class ThrowingObject : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            IOException error(QStringLiteral("disk gone"), 5);
            error.setTrail(QStringLiteral("\nPreferences.Load"));
            throw error;
        }
        return QObject::event(e);
    }
};

void TestPlatform::escapedExceptionIsLoggedAndShown()
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    QStringList logged;
    GuardedApplication::setLogSink([&logged](const QString &line) { logged << line; });
    ThrowingObject target;
    QEvent event(QEvent::User);
    QCOMPARE(QCoreApplication::sendEvent(&target, &event), false);
    QCOMPARE(logged.size(), 1);
    QVERIFY(logged.first().contains(QLatin1String("IOException: disk gone (error 5)\nPreferences.Load")));
    QCOMPARE(user.messages.size(), 1);
    QVERIFY(user.messages.first().explanation.contains(QLatin1String("disk gone")));
}

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
