#pragma once

#include "platform/appidentity.h"
#include "platform/guardedapplication.h"

#include <QFileInfo>
#include <QStringList>

class WNDMain;

// The application object, one per process. Its identity and version data are the program's
// constants, read through the accessor App() (platform/appidentity.h); inside this class that name
// is the class itself, so its members reach the identity as ::App().
//
// Start-up: the file types, then the object (its constructor gives it its version data, the shared
// menu bar and its three menu handlers), then launch(): the open event (preferences, then
// catalogues) and the document requests of the command line. Everything runs before the event loop.
//
// Linux has no global menu bar, and a process without a window would be out of reach: the program
// quits when its last main window closes, by the same path as File > Quit.
class App : public GuardedApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // The running application object, or nullptr when the application is of another class.
    static App *instance();

    // The whole program: start-up, the event loop, and the exit code: 1 when the paths of the
    // command line opened no window. The hook runs just before the loop starts (a benchmark uses it
    // to watch the first window).
    static int run(int &argc, char **argv, const std::function<void(App &)> &beforeLoop = {});

    // Creates the program's file types, before the application object exists.
    static void registerFileTypes();

    // The open event, then a new document when no path is given, else an open request per path.
    void launch(const QStringList &paths);

    // ---- Events of the application.
    void Event_Open();
    void Event_Close();
    void Event_NewDocument();
    void Event_OpenDocument(const QFileInfo &item);

    // Raise the new-document and open-document events; a failure in them is reported like any
    // failure that reaches the event loop, and the program goes on.
    void NewDocument();
    void OpenDocument(const QFileInfo &item);

    // ---- Menu handlers registered on the application object.
    bool _FileNewWidget_Action();
    bool _FileOpen_Action();
    bool _helpAbout_Action();

    // The version text of the program's version data.
    QString VersionString() const { return ::App().VersionString(); }

    // Quitting: closes the main windows front to back through their close guards and stops at the
    // first that stays open (false). Once all have closed, the other windows close, the preferences
    // are saved and the event loop is told to end (true).
    bool Quit();
    // Whether a quit has gone through (the loop was told to end). Once it has, closing windows
    // starts no second quit.
    bool hasQuit() const { return m_quitDone; }
    // Test hook: the run goes on as if no quit had gone through.
    void resetQuitForTests() { m_quitDone = false; }

    // Closing the last main window quits; tests switch that off.
    static void setQuitWithLastMainWindow(bool on);
    static bool quitWithLastMainWindow();

    // The open main windows, frontmost first.
    static QList<WNDMain *> mainWindows();

signals:
    // Emitted once a quit has gone through, just before the event loop is told to end.
    void quitCompleted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lastMainWindowCheckLater();
    void lastMainWindowCheck();
    void refreshMenuEnabling(QWidget *focus);

    bool m_quitting = false;
    bool m_quitDone = false;
    bool m_checkPending = false;
};
