#include "platform/appidentity.h"

#include <QTest>

class TestAppIdentity : public QObject
{
    Q_OBJECT
private slots:
    void programData();
    void versionString_data();
    void versionString();
};

void TestAppIdentity::programData()
{
    const AppIdentity &app = App();
    QCOMPARE(app.MajorVersion, qint64(1));
    QCOMPARE(app.MinorVersion, qint64(0));
    QCOMPARE(app.BugVersion, qint64(0));
    QCOMPARE(app.NonReleaseVersion, qint64(17));
    QCOMPARE(app.StageCode, qint64(2));
    QCOMPARE(app.ShortVersion, QStringLiteral("10"));
    QCOMPARE(app.PackageInfo, QStringLiteral("Gizmora for Quorvel"));
    QVERIFY(app.LongVersion.contains(QStringLiteral("Gizmora")));
    QVERIFY(!app.LongVersion.contains(u'\n'));
    QCOMPARE(app.VersionString(), QStringLiteral("1.0.0b"));
    // One object for the whole run.
    QCOMPARE(&App(), &app);
}

void TestAppIdentity::versionString_data()
{
    QTest::addColumn<qint64>("major");
    QTest::addColumn<qint64>("minor");
    QTest::addColumn<qint64>("bug");
    QTest::addColumn<qint64>("stage");
    QTest::addColumn<qint64>("build");
    QTest::addColumn<QString>("expected");

    QTest::newRow("program's data") << qint64(1) << qint64(0) << qint64(0) << qint64(2) << qint64(17) << "1.0.0b";
    QTest::newRow("alpha") << qint64(1) << qint64(0) << qint64(0) << qint64(1) << qint64(17) << "1.0.0a";
    QTest::newRow("stage 0") << qint64(1) << qint64(0) << qint64(0) << qint64(0) << qint64(17) << "1.0.0";
    QTest::newRow("stage 3") << qint64(1) << qint64(0) << qint64(0) << qint64(3) << qint64(17) << "1.0.0";
    QTest::newRow("negative stage") << qint64(1) << qint64(0) << qint64(0) << qint64(-2) << qint64(17) << "1.0.0";
    QTest::newRow("stage beyond 32 bits")
        << qint64(1) << qint64(0) << qint64(0) << (qint64(1) << 32 | 2) << qint64(17) << "1.0.0";
    QTest::newRow("all zero") << qint64(0) << qint64(0) << qint64(0) << qint64(2) << qint64(0) << "0.0.0b";
    QTest::newRow("two-digit major") << qint64(12) << qint64(0) << qint64(0) << qint64(2) << qint64(17) << "12.0.0b";
    QTest::newRow("wide numbers") << qint64(10) << qint64(205) << qint64(3000000000LL) << qint64(1) << qint64(17)
                                  << "10.205.3000000000a";
    QTest::newRow("other build number") << qint64(1) << qint64(0) << qint64(0) << qint64(2) << qint64(999) << "1.0.0b";
}

void TestAppIdentity::versionString()
{
    QFETCH(qint64, major);
    QFETCH(qint64, minor);
    QFETCH(qint64, bug);
    QFETCH(qint64, stage);
    QFETCH(qint64, build);
    QFETCH(QString, expected);

    AppIdentity identity;
    identity.MajorVersion = major;
    identity.MinorVersion = minor;
    identity.BugVersion = bug;
    identity.StageCode = stage;
    identity.NonReleaseVersion = build;
    QCOMPARE(identity.VersionString(), expected);
    // Composed afresh: a change after a first call shows in the next.
    identity.StageCode = 1;
    QVERIFY(identity.VersionString().endsWith(u'a'));
}

QTEST_GUILESS_MAIN(TestAppIdentity)
#include "tst_appidentity.moc"
