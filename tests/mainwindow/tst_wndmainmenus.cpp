/*
 * Checks how a main window answers its Find, Find Again and Close items, both through
 * MenuRouter::dispatch and through the Ctrl shortcuts. Each test makes its windows on the heap,
 * brings them into a known front-to-back order, sends one command and then reads the result from
 * the window registry, the selected settings row and the counters of the recording user. init()
 * gives every test a fresh recording, and cleanup() removes the main and Find windows, because the
 * tests start from the assumption that no Find window exists.
 */
#include "wndmainfixture.h"

#include "dialogs/wndfind.h"
#include "lists/clstmainproperties.h"
#include "mainwindow/tabpanel.h"
#include "platform/menurouter.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace {

int openFindWindows()
{
    // Counts in the registry instead of asking WNDFind::existing(), which returns one pointer and
    // so could not reveal a second Find window.
    return int(WindowRegistry::windowsOf<WNDFind>().size());
}

// A main window on its "Widget Settings" tab with three settings.
WNDMain *settingsWindow()
{
    // The row order matters: "needle" stands in the values of rows 0 and 2 but not in row 1, so a
    // repeated search has to step over a row. The window is returned without being shown and is
    // left to cleanup() to delete.
    auto *window = new WNDMain;
    window->LSTPluginProps()->AddStoredSetting(QStringLiteral("HTML Code"), QStringLiteral("<b>needle</b>"), std::nullopt, nullptr);
    window->LSTPluginProps()->AddStoredSetting(QStringLiteral("Default Width"), QStringLiteral("320"), std::nullopt, nullptr);
    window->LSTPluginProps()->AddStoredSetting(QStringLiteral("CSS Code"), QStringLiteral(".needle {}"), std::nullopt, nullptr);
    window->TabPanel1()->setCurrentIndex(1);
    return window;
}

} // namespace

// The menu items a main window answers itself, from the menu and by their shortcuts.
class TestWNDMainMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handlersAreRegisteredUnderTheirItemNames_data();
    void handlersAreRegisteredUnderTheirItemNames();
    void findShowsTheOneFindWindowInFront();
    void findAgainWithoutAFindWindowDoesNothing();
    void findAgainSearchesTheWindowInFrontOfTheFindWindow();
    void closeRunsTheGuardAndIsAlwaysHandled_data();
    void closeRunsTheGuardAndIsAlwaysHandled();

private:
    RecordingInteraction m_user;
};

void TestWNDMainMenus::initTestCase()
{
    mWidgetControlHelper::LoadControlTypes();
}

void TestWNDMainMenus::init()
{
    // Starts again at zero beeps, no messages and no prepared answers, so the counts in a test
    // come from that test alone.
    m_user = RecordingInteraction();
    setUserInteraction(&m_user);
}

void TestWNDMainMenus::cleanup()
{
    // The list is a copy, and deletion is only scheduled here, so the loop isn't disturbed by
    // windows going away. Hidden windows are listed too, which covers those a test has closed.
    // Scheduling a window a second time has no further effect.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<WNDMain *>(w) || qobject_cast<WNDFind *>(w))
            w->deleteLater();
    flushDeletes();
}

void TestWNDMainMenus::handlersAreRegisteredUnderTheirItemNames_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("Find") << "EditFind";
    QTest::newRow("Find Again") << "EditFindAgain";
    // The letter case of the registered name differs from the one asked for here, so this row
    // passes only because item names are matched in any case.
    QTest::newRow("Close, registered as FIleClose") << "FileClose";
    QTest::newRow("Save") << "FileSave";
    QTest::newRow("Save As") << "FileSaveAs";
}

void TestWNDMainMenus::handlersAreRegisteredUnderTheirItemNames()
{
    QFETCH(QString, item);
    auto *window = new WNDMain;
    QVERIFY(MenuRouter::hasHandler(window, item));
    QVERIFY(MenuRouter::hasHandler(window, item.toUpper()));
}

void TestWNDMainMenus::findShowsTheOneFindWindowInFront()
{
    auto *window = new WNDMain;
    QVERIFY(bringForward(window));
    QVERIFY(!WNDFind::existing());

    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    WNDFind *find = WNDFind::existing();
    QVERIFY(find);
    QCOMPARE(WindowRegistry::frontmost(), find);
    QVERIFY(find->txtSearch()->text().isEmpty());
    find->txtSearch()->setText(QStringLiteral("kept"));

    // Open behind the main window: the same window comes forward with its text.
    QVERIFY(bringForward(window));
    // The Find window is open but behind, which is the state the second half needs: the item must
    // stay enabled and reuse that window rather than make another.
    QCOMPARE(WindowRegistry::frontmost(), window);
    QVERIFY(window->EditFind()->isEnabled());
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditFind"), window));
    QCOMPARE(WNDFind::existing(), find);
    QCOMPARE(WindowRegistry::frontmost(), find);
    QCOMPARE(find->txtSearch()->text(), QStringLiteral("kept"));
    QCOMPARE(openFindWindows(), 1);
}

void TestWNDMainMenus::findAgainWithoutAFindWindowDoesNothing()
{
    WNDMain *window = settingsWindow();
    QVERIFY(bringForward(window));
    // False means that nothing handled the item. The shortcut below must be just as quiet: no
    // beep, no selection and no new Find window.
    QVERIFY(!MenuRouter::dispatch(QStringLiteral("EditFindAgain"), window));
    QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(!WNDFind::existing());
    QCOMPARE(openFindWindows(), 0);
    QCOMPARE(m_user.beeps, 0);
    QCOMPARE(window->LSTPluginProps()->ListIndex(), -1);
    QCOMPARE(WindowRegistry::frontmost(), window);
}

void TestWNDMainMenus::findAgainSearchesTheWindowInFrontOfTheFindWindow()
{
    // This window holds the same three rows as the one searched later, so a search that went to
    // the wrong window would show as a selected row here.
    WNDMain *behind = settingsWindow();
    WNDFind *find = WNDFind::instance();
    find->txtSearch()->setText(QStringLiteral("NEEDLE"));
    WNDMain *window = settingsWindow();
    QVERIFY(bringForward(behind));
    QVERIFY(bringForward(find));
    QVERIFY(bringForward(window));
    const QList<QWidget *> order = WindowRegistry::frontToBack();

    QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
    // Nothing is selected at first, so the search begins at the top and "NEEDLE" matches
    // "<b>needle</b>" in row 0 despite the capitals. The next search goes on after row 0, passes
    // "320" in row 1 and stops at ".needle {}" in row 2.
    QCOMPARE(window->LSTPluginProps()->ListIndex(), 0);
    QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(window->LSTPluginProps()->ListIndex(), 2);
    QCOMPARE(m_user.beeps, 0);
    QCOMPARE(behind->LSTPluginProps()->ListIndex(), -1); // only the frontmost main window
    QCOMPARE(WindowRegistry::frontToBack(), order);      // the Find window stays where it was
    QCOMPARE(find->txtSearch()->text(), QStringLiteral("NEEDLE"));

    // A miss beeps once and is still handled.
    find->txtSearch()->setText(QStringLiteral("haystack"));
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditFindAgain"), window));
    QCOMPARE(m_user.beeps, 1);
    // The miss also takes away the selection that the last hit left on row 2.
    QCOMPARE(window->LSTPluginProps()->ListIndex(), -1);
    QCOMPARE(WindowRegistry::frontToBack(), order);
    QCOMPARE(openFindWindows(), 1);
}

void TestWNDMainMenus::closeRunsTheGuardAndIsAlwaysHandled_data()
{
    QTest::addColumn<bool>("changed");
    // The buttons the recording user will press, in order; an empty list means that no message box
    // is expected.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("unchanged") << false << QList<int>{} << true;
    QTest::newRow("changed, Cancel") << true << QList<int>{1} << false;
    QTest::newRow("changed, Don't Save") << true << QList<int>{2} << true;
}

void TestWNDMainMenus::closeRunsTheGuardAndIsAlwaysHandled()
{
    QFETCH(bool, changed);
    QFETCH(QList<int>, answers);
    QFETCH(bool, closes);
    auto *window = new WNDMain;
    QVERIFY(bringForward(window));
    window->setWindowModified(changed);
    m_user.messageAnswers = answers;
    // Handled is true even when Cancel keeps the window open: the result says that the item found
    // its handler, not that the window closed.
    QVERIFY(MenuRouter::dispatch(QStringLiteral("FileClose"), window));
    QCOMPARE(window->isVisible(), !closes);
    QCOMPARE(m_user.messages.size(), answers.size());

    // The shortcut reaches the same handler.
    if (!closes) {
        // Cancel left the window marked as changed, so the shortcut asks again. This second box is
        // answered with Don't Save, which makes two messages in all.
        m_user.messageAnswers = {2};
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!window->isVisible());
        QCOMPARE(m_user.messages.size(), 2);
    }
}

QTEST_MAIN(TestWNDMainMenus)
#include "tst_wndmainmenus.moc"
