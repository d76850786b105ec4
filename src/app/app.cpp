#include "app.h"

#include "aboutwindow.h"

#include "catalogue/controltypes.h"
#include "listbox/megalistbox.h"
#include "mainwindow/wndmain.h"
#include "model/droptypes.h"
#include "model/runtimeexceptionplus.h"
#include "platform/exceptions.h"
#include "platform/menubar1.h"
#include "platform/menurouter.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"
#include "typedvalues/preferences.h"
#include "valueeditor/wndvalueeditor.h"

#include <QAction>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

bool g_quitWithLastMainWindow = true;

} // namespace

App::App(int &argc, char **argv) : GuardedApplication(argc, argv)
{
    // The version data.
    setApplicationName(::App().AppName);
    setApplicationVersion(::App().VersionString());
    GuardedApplication::setLogSink([](const QString &line) { RuntimeExceptionPlus::DebugLog(line); });

    // The one menu bar; every main window shows its menus.
    MenuBar1 *bar = MenuBar1::shared();

    MenuRouter::addHandler(this, QStringLiteral("FileNewWidget"), [this] { return _FileNewWidget_Action(); });
    MenuRouter::addHandler(this, QStringLiteral("FileOpen"), [this] { return _FileOpen_Action(); });
    MenuRouter::addHandler(this, QStringLiteral("helpAbout"), [this] { return _helpAbout_Action(); });
    // The lists' "Edit..." buttons open value editors from here on.
    WNDValueEditor::install();

    // The quit item acts by itself, like the platform's quit item: no handler of a window answers it.
    if (QAction *quitItem = bar->lookup(QStringLiteral("FileQuit")))
        connect(quitItem, &QAction::triggered, this, [this] { Quit(); });

    // Qt would end the loop when the last window of any kind closes, without the preferences being
    // saved; the program's own rule takes its place.
    setQuitOnLastWindowClosed(false);
    installEventFilter(this);
    connect(this, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { refreshMenuEnabling(now); });
}

App::~App()
{
    removeEventFilter(this);
}

// Spelled with a trailing return type: at namespace scope the name App is the identity accessor.
auto App::instance() -> App *
{
    return qobject_cast<App *>(QCoreApplication::instance());
}

void App::registerFileTypes()
{
    DropTypes::_Initialize();
}

int App::run(int &argc, char **argv, const std::function<void(App &)> &beforeLoop)
{
    // A failure before the loop ends start-up: it is reported, and no window stays open.
    std::unique_ptr<App> app;
    try {
        registerFileTypes();
        app = std::make_unique<App>(argc, argv);
    } catch (const std::exception &error) {
        // Without the application object there is no window to tell the user in.
        std::fprintf(stderr, "Gizmora could not start: %s\n", error.what());
        return 1;
    }
    bool openedNothing = false;
    try {
        const QStringList paths = app->arguments().mid(1);
        app->launch(paths);
        // Each path that opened nothing has had its message; the program then quits (no window).
        openedNothing = !paths.isEmpty() && mainWindows().isEmpty();
        if (beforeLoop)
            beforeLoop(*app);
    } catch (...) {
        reportEscapedException(std::current_exception());
        return 1;
    }
    const int status = app->exec();
    return openedNothing ? 1 : status;
}

void App::launch(const QStringList &paths)
{
    Event_Open();
    if (paths.isEmpty()) {
        NewDocument();
    } else {
        for (const QString &path : paths)
            OpenDocument(QFileInfo(QFileInfo(path).absoluteFilePath()));
    }
    // Requests that all came to nothing leave no window to reach the program through.
    lastMainWindowCheckLater();
}

// ---- Events

void App::Event_Open()
{
    // The catalogues are built whatever the preferences file holds; loading it never raises.
    Preferences::Load();
    mWidgetControlHelper::LoadControlTypes();
}

void App::Event_Close()
{
    Preferences::Save();
}

void App::NewDocument()
{
    try {
        Event_NewDocument();
    } catch (...) {
        reportEscapedException(std::current_exception());
    }
}

void App::OpenDocument(const QFileInfo &item)
{
    try {
        Event_OpenDocument(item);
    } catch (...) {
        reportEscapedException(std::current_exception());
    }
}

// ---- Menu handlers

bool App::_FileNewWidget_Action()
{
    NewDocument();
    return true;
}

bool App::_FileOpen_Action()
{
    FileDialogRequest request;
    request.filter = DropTypes::filterText(DropTypes::All());
    // Beside the bundle of the front main window, which is the widget the designer works on.
    request.startFolder = dialogFolderFor(mainWindows().value(0));
    const QString chosen = userInteraction().openFile(request);
    if (!chosen.isEmpty())
        OpenDocument(QFileInfo(chosen));
    return true;
}

bool App::_helpAbout_Action()
{
    return AboutWindow::showAbout();
}

// ---- Quitting

QList<WNDMain *> App::mainWindows()
{
    return WindowRegistry::windowsOf<WNDMain>();
}

bool App::Quit()
{
    if (m_quitting)
        return false;
    m_quitting = true;
    // Front to back, each through its close guard; the first that stays open stops the quit.
    QList<QPointer<WNDMain>> windows;
    for (WNDMain *window : mainWindows())
        windows.append(window);
    for (const QPointer<WNDMain> &window : std::as_const(windows)) {
        if (!window || !window->isVisible())
            continue;
        if (!window->close()) {
            m_quitting = false;
            return false;
        }
    }
    // The windows that belong to no document (Find, About) go with the last main window.
    const QList<QWidget *> others = WindowRegistry::frontToBack();
    for (QWidget *window : others)
        window->close();
    m_quitDone = true;
    m_quitting = false;
    Event_Close();
    emit quitCompleted();
    QCoreApplication::exit(0);
    return true;
}

void App::setQuitWithLastMainWindow(bool on)
{
    g_quitWithLastMainWindow = on;
}

bool App::quitWithLastMainWindow()
{
    return g_quitWithLastMainWindow;
}

bool App::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Close || type == QEvent::Hide) && qobject_cast<WNDMain *>(watched))
        lastMainWindowCheckLater();
    return GuardedApplication::eventFilter(watched, event);
}

// After the close has run its course: a close guard may still keep the window open.
void App::lastMainWindowCheckLater()
{
    if (m_checkPending)
        return;
    m_checkPending = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPending = false;
        lastMainWindowCheck();
    });
}

void App::lastMainWindowCheck()
{
    if (!g_quitWithLastMainWindow || m_quitting || m_quitDone)
        return;
    if (mainWindows().isEmpty())
        Quit();
}

// Every item stays enabled so that no state left over from another control blocks a command; only
// Select All follows the list that has the focus.
void App::refreshMenuEnabling(QWidget *focus)
{
    MenuBar1 *bar = MenuBar1::existing();
    if (!bar)
        return;
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (auto *list = qobject_cast<MegaListbox *>(w)) {
            list->enableMenuItems();
            return;
        }
        if (w->isWindow())
            break;
    }
    if (QAction *selectAll = bar->lookup(QStringLiteral("EditSelectAll")))
        selectAll->setEnabled(true);
}
