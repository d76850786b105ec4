/*
 * Starts a quit by menu, key, direct call and closing the last main window, and checks who is
 * asked, what stays open and whether preferences are written. Guarded windows add their names to a
 * shared list when asked to close and can be told to refuse, which makes the order visible. A
 * signal spy counts completed quits. The application object outlives each test, so its quit state
 * and the preferences are reset in between.
 */
#include "appfixture.h"

#include "app/aboutwindow.h"
#include "platform/menubar1.h"
#include "platform/recordinginteraction.h"

#include <QAction>
#include <QSignalSpy>

using namespace AppFixture;

class TestAppQuit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void quitClosesFrontToBackThenSavesOnce();
    void cancelStopsTheQuit_data();
    void cancelStopsTheQuit();
    void theWidgetQuestionDecidesTheQuit();
    void ctrlQTakesTheSamePath();
    void closingTheLastMainWindowQuits();
    void lastWindowThatStaysOpenQuitsNothing();
    void quitWithoutWindowOrPreferencesWritesNothing();

private:
    // Three main windows, "front", "middle" and "back" from front to back.
    void openThree(const QString &staysOpen = QString());
    class App *app() const { return App::instance(); }

    RecordingInteraction m_user;
    std::unique_ptr<ScopedInteraction> m_scope;
    // The guarded windows get a pointer to this list and write to it, so it has to outlive them.
    QStringList m_asked;
    // In the order of creation: 0 is the back window, 1 the middle, 2 the front one. A pointer
    // turns null when its window is deleted.
    QList<QPointer<GuardedMainWindow>> m_windows;
};

void TestAppQuit::init()
{
    m_user = RecordingInteraction();
    QVERIFY(app());
    m_scope = std::make_unique<ScopedInteraction>(&m_user);
    App::setQuitWithLastMainWindow(false);
    // Also done before the test: a file left from elsewhere would defeat the checks that nothing
    // was written.
    removePreferences();
    m_asked.clear();
    m_windows.clear();
}

void TestAppQuit::cleanup()
{
    closeAllWindows();
    removePreferences();
    // A quit that went through stays noted in the application object, as hasQuit shows, and the
    // next test needs one that has not quit yet.
    app()->resetQuitForTests();
    App::setQuitWithLastMainWindow(false);
    m_scope.reset();
}

void TestAppQuit::openThree(const QString &staysOpen)
{
    // Made from back to front, since each new window is raised above those before it. An empty
    // staysOpen equals none of the names, so all three then agree to close.
    for (const char *name : {"back", "middle", "front"}) {
        const QString text = QString::fromLatin1(name);
        auto *window = new GuardedMainWindow(&m_asked, text, text == staysOpen);
        WindowRegistry::bringToFront(window);
        m_windows.append(window);
    }
    QList<WNDMain *> expected{m_windows.at(2), m_windows.at(1), m_windows.at(0)};
    QCOMPARE(App::mainWindows(), expected);
}

void TestAppQuit::quitClosesFrontToBackThenSavesOnce()
{
    openThree();
    AboutWindow::showAbout();
    QVERIFY(AboutWindow::instance()->isVisible());
    // Gives the quit something to save; without a preference in use no file is written, as the
    // last test shows.
    Preferences::setBooleanValue(QStringLiteral("softwrap_editor"), true);
    QSignalSpy ended(app(), &App::quitCompleted);

    MenuBar1::shared()->lookup(QStringLiteral("FileQuit"))->trigger();

    QCOMPARE(m_asked, (QStringList{"front", "middle", "back"}));
    QVERIFY(App::mainWindows().isEmpty());
    QCOMPARE(ended.count(), 1);
    QVERIFY(app()->hasQuit());
    QVERIFY(WindowRegistry::frontToBack().isEmpty()); // the About window went with them
    QFile written(preferencesFile());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("softwrap_editor"));
    QCOMPARE(Preferences::pLastError, 0);

    // The windows' closing runs the quit rule's check later; a quit that went through starts no other.
    App::setQuitWithLastMainWindow(true);
    // Runs the event loop long enough for the delayed check to happen; a second quit would raise
    // the count to 2.
    QTest::qWait(20);
    QCOMPARE(ended.count(), 1);
    QVERIFY(m_user.calls.isEmpty());
}

void TestAppQuit::cancelStopsTheQuit_data()
{
    QTest::addColumn<QString>("staysOpen");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("stillOpen");
    QTest::newRow("front") << "front" << QStringList{"front"} << QStringList{"front", "middle", "back"};
    // The front window has already closed when the middle one refuses, and the back one is never
    // asked. So two names are asked and two windows stay, with "middle" in both lists.
    QTest::newRow("middle") << "middle" << QStringList{"front", "middle"} << QStringList{"middle", "back"};
    QTest::newRow("back") << "back" << QStringList{"front", "middle", "back"} << QStringList{"back"};
}

void TestAppQuit::cancelStopsTheQuit()
{
    QFETCH(QString, staysOpen);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, stillOpen);
    openThree(staysOpen);
    Preferences::setBooleanValue(QStringLiteral("softwrap_editor"), true);
    QSignalSpy ended(app(), &App::quitCompleted);

    QVERIFY(!app()->Quit());

    QCOMPARE(m_asked, asked);
    QStringList open;
    for (WNDMain *window : App::mainWindows())
        open.append(window->objectName());
    QCOMPARE(open, stillOpen);
    QCOMPARE(ended.count(), 0);
    QVERIFY(!app()->hasQuit());
    // Saving comes after the windows have agreed, so a stopped quit leaves no file.
    QVERIFY(!QFileInfo::exists(preferencesFile()));

    // The quit can be asked again once the window lets go.
    for (const QPointer<GuardedMainWindow> &window : std::as_const(m_windows))
        if (window)
            window->setStaysOpen(false);
    QVERIFY(app()->Quit());
    QCOMPARE(ended.count(), 1);
    QVERIFY(QFileInfo::exists(preferencesFile()));
}

void TestAppQuit::theWidgetQuestionDecidesTheQuit()
{
    // Plain main windows here, so the program's own question about unsaved changes decides, and
    // not a guard.
    auto *back = new WNDMain;
    back->setAttribute(Qt::WA_DeleteOnClose);
    auto *front = new WNDMain;
    front->setAttribute(Qt::WA_DeleteOnClose);
    WindowRegistry::bringToFront(front);
    front->setWindowModified(true);
    Preferences::setBooleanValue(QStringLiteral("softwrap_editor"), true);
    QSignalSpy ended(app(), &App::quitCompleted);

    m_user.messageAnswers = {1}; // Cancel
    QVERIFY(!app()->Quit());
    QCOMPARE(m_user.messages.size(), 1);
    // The modified window is in front and asked first; its Cancel keeps the one behind it from
    // closing too.
    QCOMPARE(App::mainWindows(), (QList<WNDMain *>{front, back}));
    QVERIFY(!QFileInfo::exists(preferencesFile()));
    QCOMPARE(ended.count(), 0);

    m_user.messageAnswers = {2}; // Don't Save
    QVERIFY(app()->Quit());
    // Counted over both quits: one question from the cancelled quit and one from this.
    QCOMPARE(m_user.messages.size(), 2); // the untouched window asks nothing
    QVERIFY(App::mainWindows().isEmpty());
    QVERIFY(QFileInfo::exists(preferencesFile()));
    QCOMPARE(ended.count(), 1);
}

void TestAppQuit::ctrlQTakesTheSamePath()
{
    openThree(QStringLiteral("middle"));
    WNDMain *front = App::mainWindows().constFirst();
    // The shortcut belongs to the active window, so the key is sent only once the window system
    // has made this one active.
    QVERIFY(QTest::qWaitForWindowActive(front));
    QSignalSpy ended(app(), &App::quitCompleted);

    QTest::keyClick(front, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(m_asked, (QStringList{"front", "middle"}));
    QCOMPARE(ended.count(), 0);

    // Index 1 is the middle window. The front one closed during the first try, so the middle one
    // is now also first in the list.
    m_windows.at(1)->setStaysOpen(false);
    WNDMain *left = App::mainWindows().constFirst();
    WindowRegistry::bringToFront(left);
    QVERIFY(QTest::qWaitForWindowActive(left));
    QTest::keyClick(left, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(ended.count(), 1);
    QVERIFY(App::mainWindows().isEmpty());
}

void TestAppQuit::closingTheLastMainWindowQuits()
{
    App::setQuitWithLastMainWindow(true);
    auto *first = new GuardedMainWindow(&m_asked, QStringLiteral("first"));
    auto *second = new GuardedMainWindow(&m_asked, QStringLiteral("second"));
    AboutWindow::showAbout();
    Preferences::setBooleanValue(QStringLiteral("softwrap_editor"), false);
    QSignalSpy ended(app(), &App::quitCompleted);

    QVERIFY(first->close());
    // The check for a last window runs later from the event loop, so a wrong quit would only show
    // after a wait.
    QTest::qWait(20);
    QCOMPARE(ended.count(), 0);
    QVERIFY(second->isVisible());
    QVERIFY(AboutWindow::instance()->isVisible());

    // The user closes the last one; the quit that follows asks no window again.
    QVERIFY(second->close());
    // The quit arrives after close has returned. The About window is still open, but it is no main
    // window and does not hold the quit back.
    QVERIFY(QTest::qWaitFor([&] { return ended.count() == 1; }, 2000));
    QCOMPARE(m_asked, (QStringList{"first", "second"}));
    QVERIFY(WindowRegistry::frontToBack().isEmpty());
    QVERIFY(QFileInfo::exists(preferencesFile()));
    QTest::qWait(20);
    QCOMPARE(ended.count(), 1);
}

void TestAppQuit::lastWindowThatStaysOpenQuitsNothing()
{
    App::setQuitWithLastMainWindow(true);
    auto *only = new GuardedMainWindow(&m_asked, QStringLiteral("only"), true);
    QSignalSpy ended(app(), &App::quitCompleted);
    QVERIFY(!only->close());
    QTest::qWait(20);
    QCOMPARE(ended.count(), 0);
    QVERIFY(only->isVisible());
    // Lets the window go, so that cleanup can close it.
    only->setStaysOpen(false);
}

void TestAppQuit::quitWithoutWindowOrPreferencesWritesNothing()
{
    QSignalSpy ended(app(), &App::quitCompleted);
    // No preference was loaded, read or set in this run.
    QVERIFY(app()->Quit());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!QFileInfo::exists(preferencesFile()));
    // Stays at -1 because no save took place; after a save the first test finds 0. Saves in
    // earlier tests make this depend on the reset between tests.
    QCOMPARE(Preferences::pLastError, -1);
    QVERIFY(m_user.calls.isEmpty());
}

GIZMORA_APP_TEST_MAIN(TestAppQuit)
#include "tst_appquit.moc"
