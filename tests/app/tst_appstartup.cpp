/*
 * Runs the start-up with no path, with preferences that cannot be read or parsed, and with paths
 * that open nothing, then checks the messages, catalogues and windows. The interaction notes how
 * far loading had come whenever a message appeared, which makes the order of the steps testable.
 * The control types stay loaded once a start has built them, so the test that expects them empty
 * has to run first.
 */
#include "appfixture.h"

#include "lists/clstmainproperties.h"
#include "lists/valueeditors.h"
#include "model/droptypes.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/menubar1.h"
#include "platform/recordinginteraction.h"
#include "valueeditor/wndvalueeditor.h"

#include <QLineEdit>
#include <QSignalSpy>

using namespace AppFixture;

namespace {

// What the program had done by the time a message was shown.
struct StateAtMessage
{
    // A size is never negative, so -1 cannot be mistaken for a count.
    qsizetype fileTypes = -1;
    qsizetype controlTypes = -1;
    qsizetype mainWindows = -1;
};

class WatchingInteraction : public RecordingInteraction
{
public:
    int showMessage(const MessageBoxRequest &request) override
    {
        // Counted before the base class records and answers the message. The values follow the
        // order of the fields in StateAtMessage.
        states.append({DropTypes::pAllFileTypes().size(), mWidgetControlHelper::pControlTypes.size(),
                       App::mainWindows().size()});
        return RecordingInteraction::showMessage(request);
    }
    QList<StateAtMessage> states;
};

} // namespace

class TestAppStartup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // First: it sees the catalogues before they are built.
    void startWithoutPathLoadsInOrder();
    void malformedPreferencesSayNothing();
    void requestsThatComeToNothingQuit();
    void valueEditorsComeFromTheStartUp();

private:
    WatchingInteraction m_user;
    std::unique_ptr<ScopedInteraction> m_scope;
};

void TestAppStartup::init()
{
    // Empties the noted states along with the recorded calls.
    m_user = WatchingInteraction();
    m_scope = std::make_unique<ScopedInteraction>(&m_user);
    App::setQuitWithLastMainWindow(false);
    removePreferences();
}

void TestAppStartup::cleanup()
{
    closeAllWindows();
    removePreferences();
    App::instance()->resetQuitForTests();
    App::setQuitWithLastMainWindow(false);
    m_scope.reset();
}

void TestAppStartup::startWithoutPathLoadsInOrder()
{
    QCOMPARE(mWidgetControlHelper::pControlTypes.size(), 0);
    QVERIFY(MenuBar1::existing());
    // A folder in the preferences file's place: it is there but cannot be read.
    QVERIFY(QDir().mkpath(preferencesFile()));

    App::instance()->launch({});

    QCOMPARE(m_user.messageTexts(), QStringList{QStringLiteral("Error: Could not read preferences file.")});
    QVERIFY(!m_user.messages.constFirst().explanation.isEmpty());
    QCOMPARE(m_user.states.size(), 1);
    // Places the message within the start: the four file types are there, but no control type and
    // no window yet.
    QCOMPARE(m_user.states.at(0).fileTypes, 4);
    QCOMPARE(m_user.states.at(0).controlTypes, 0);
    QCOMPARE(m_user.states.at(0).mainWindows, 0);

    // Start-up went on: the catalogues, then one new widget in front.
    QCOMPARE(mWidgetControlHelper::pControlTypes.size(), 19);
    const QList<WNDMain *> windows = App::mainWindows();
    QCOMPARE(windows.size(), 1);
    WNDMain *window = windows.constFirst();
    QCOMPARE(WindowRegistry::frontmost(), window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Editor[*]"));
    QVERIFY(!window->isWindowModified());
    // ...holding the new-widget defaults.
    QCOMPARE(window->txtPluginName()->text(), QStringLiteral("My New Widget"));
    QCOMPARE(window->LSTPluginProps()->ListCount(), 4);
}

void TestAppStartup::malformedPreferencesSayNothing()
{
    // QFile does not create missing folders, so the parent is made first.
    QVERIFY(QDir().mkpath(QFileInfo(preferencesFile()).absolutePath()));
    QFile file(preferencesFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<TransportableItem><dictionary>");
    file.close();

    App::instance()->launch({});

    QVERIFY(m_user.calls.isEmpty());
    QCOMPARE(App::mainWindows().size(), 1);
    // Still 19 after another start in the same run, not 38: loading again does not add the types
    // twice.
    QCOMPARE(mWidgetControlHelper::pControlTypes.size(), 19);
}

void TestAppStartup::requestsThatComeToNothingQuit()
{
    // Nothing on the command line opens: no window would be left to reach the program through.
    App::setQuitWithLastMainWindow(true);
    QSignalSpy ended(App::instance(), &App::quitCompleted);
    QTemporaryDir folder;
    // The folder exists but is empty, and the file is missing, so both requests fail, each for its
    // own reason.
    App::instance()->launch({folder.path(), folder.filePath(QStringLiteral("missing.txt"))});
    // No main window was opened that could close, so the quit has to follow from the start itself.
    QVERIFY(QTest::qWaitFor([&] { return ended.count() == 1; }, 2000));
    QVERIFY(App::mainWindows().isEmpty());
    // Each path is named once.
    QCOMPARE(m_user.calls, (QStringList{QStringLiteral("message"), QStringLiteral("message")}));
}

void TestAppStartup::valueEditorsComeFromTheStartUp()
{
    // No launch is called here, so the factory has to be in place already. The cast checks that it
    // makes the real editor window, and the unique_ptr then owns it.
    ifValueEditor *editor = ValueEditors::create();
    QVERIFY(editor);
    std::unique_ptr<WNDValueEditor> window(dynamic_cast<WNDValueEditor *>(editor));
    QVERIFY(window);
}

GIZMORA_APP_TEST_MAIN(TestAppStartup)
#include "tst_appstartup.moc"
