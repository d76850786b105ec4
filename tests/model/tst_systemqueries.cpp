#include "model/globalmethods.h"
#include "model/helptags.h"
#include "model/kvedudconstants.h"
#include "model/mappglobals.h"
#include "model/scrollextensions.h"

#include "platform/mbs.h"
#include "platform/recordinginteraction.h"

#include <QApplication>
#include <QStyle>
#include <QStyleHints>
#include <QtTest>

class TestSystemQueries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void systemVersion_data();
    void systemVersion();
    void versionIsCachedOnceNonZero();
    void scrollBarBehavior_data();
    void scrollBarBehavior();
    void realQueriesAnswerFromQt();
    void doubleClickTime_data();
    void doubleClickTime();
    void tagsGoThroughTheUserInteraction();
    void labels();

private:
    int m_versionQueries = 0;
    int m_scrollerQueries = 0;
};

void TestSystemQueries::init()
{
    mAppGlobals::version = 0;
    m_versionQueries = 0;
    m_scrollerQueries = 0;
}

void TestSystemQueries::cleanup()
{
    Mbs::setSystemVersionSource({});
    Mbs::setScrollerStyleSource({});
    Mbs::setDoubleClickIntervalSource({});
    mAppGlobals::version = 0;
}

void TestSystemQueries::systemVersion_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("patch");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("lion");

    QTest::newRow("10.6.8") << 10 << 6 << 8 << 100608 << false;
    QTest::newRow("10.6.99") << 10 << 6 << 99 << 100699 << false;
    QTest::newRow("10.7.0") << 10 << 7 << 0 << 100700 << true;
    QTest::newRow("11.0.0") << 11 << 0 << 0 << 110000 << true;
    QTest::newRow("14.2.1") << 14 << 2 << 1 << 140201 << true;
}

void TestSystemQueries::systemVersion()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, patch);
    QFETCH(int, integer);
    QFETCH(bool, lion);
    Mbs::setSystemVersionSource([=] { return Mbs::SystemVersion{major, minor, patch}; });
    QCOMPARE(mAppGlobals::SystemVersionAsInt(), integer);
    QCOMPARE(mAppGlobals::IsLion(), lion);
}

void TestSystemQueries::versionIsCachedOnceNonZero()
{
    Mbs::SystemVersion answer{0, 0, 0};
    Mbs::setSystemVersionSource([&] {
        ++m_versionQueries;
        return answer;
    });
    // A zero answer is not kept: the system is asked again.
    QCOMPARE(mAppGlobals::SystemVersionAsInt(), 0);
    answer = {10, 9, 5};
    QCOMPARE(mAppGlobals::SystemVersionAsInt(), 100905);
    QCOMPARE(m_versionQueries, 2);
    answer = {12, 0, 0};
    QCOMPARE(mAppGlobals::SystemVersionAsInt(), 100905);
    QVERIFY(mAppGlobals::IsLion());
    QCOMPARE(m_versionQueries, 2);
}

void TestSystemQueries::scrollBarBehavior_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("behavior");
    QTest::addColumn<int>("scrollerQueries");

    QTest::newRow("10.6.8 asks nothing") << 10 << 6 << 1 << 0 << 0;
    QTest::newRow("legacy style") << 10 << 7 << 0 << 0 << 1;
    QTest::newRow("overlay style") << 10 << 7 << 1 << 1 << 1;
    QTest::newRow("unknown style") << 11 << 0 << 2 << 0 << 1;
}

void TestSystemQueries::scrollBarBehavior()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, style);
    QFETCH(int, behavior);
    QFETCH(int, scrollerQueries);
    Mbs::setSystemVersionSource([=] { return Mbs::SystemVersion{major, minor, 8}; });
    Mbs::setScrollerStyleSource([&] {
        ++m_scrollerQueries;
        return style;
    });
    QCOMPARE(ScrollExtensions::ScrollBarBehavior(), behavior);
    QCOMPARE(m_scrollerQueries, scrollerQueries);
}

void TestSystemQueries::realQueriesAnswerFromQt()
{
    // Off macOS a modern system is reported, and the scroller style follows the Qt style's hint.
    QVERIFY(mAppGlobals::IsLion());
    const int transient = QApplication::style()->styleHint(QStyle::SH_ScrollBar_Transient) ? 1 : 0;
    QCOMPARE(ScrollExtensions::ScrollBarBehavior(), transient);
    QCOMPARE(GlobalMethods::GetDoubleClickTime(),
             QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0 * 60.0);
    QVERIFY(!Mbs::processName().isEmpty());
    QCOMPARE(Mbs::processName(), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

void TestSystemQueries::doubleClickTime_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("ticks");

    QTest::newRow("0.5 s") << 0.5 << 30.0;
    QTest::newRow("0.41 s is not rounded") << 0.41 << 24.599999999999998;
    QTest::newRow("0 s") << 0.0 << 0.0;
}

void TestSystemQueries::doubleClickTime()
{
    QFETCH(double, seconds);
    QFETCH(double, ticks);
    Mbs::setDoubleClickIntervalSource([=] { return seconds; });
    QCOMPARE(GlobalMethods::GetDoubleClickTime(), ticks);
    QVERIFY(GlobalMethods::GetDoubleClickTime() == ticks); // exactly, not within QCOMPARE's fuzz
}

void TestSystemQueries::tagsGoThroughTheUserInteraction()
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    HelpTags::ShowTag(120, 45, QStringLiteral("A cell text that was cut off"), true);
    HelpTags::HideTag();
    QCOMPARE(user.calls, (QStringList{QStringLiteral("showToolTip"), QStringLiteral("hideToolTip")}));
    QCOMPARE(user.toolTips.size(), 1);
    QCOMPARE(user.toolTips.at(0).pos, QPoint(120, 45));
    QCOMPARE(user.toolTips.at(0).text, QStringLiteral("A cell text that was cut off"));
}

void TestSystemQueries::labels()
{
    QCOMPARE(kVedudConstants::Build(QString()), QStringLiteral("Build:"));
    QCOMPARE(kVedudConstants::Build(QStringLiteral("xx")), QStringLiteral("Build:"));
    QCOMPARE(kVedudConstants::Version(QString()), QStringLiteral("Version"));
}

QTEST_MAIN(TestSystemQueries)
#include "tst_systemqueries.moc"
