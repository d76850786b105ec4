#include "wndmain.h"

#include "bevelbutton.h"
#include "pathlabel.h"
#include "tabpanel.h"
#include "textarea.h"

#include "icon/ccvicon.h"
#include "listbox/megalistbox.h"
#include "lists/popcontrollist.h"
#include "platform/edgelocks.h"
#include "platform/menubar1.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace {

WNDMain::RouteObserver g_routeObserver;

// How far a new window opens from the frontmost one, in points.
constexpr int kStagger = 22;

QAction *findItem(const QList<QAction *> &actions, const QString &name)
{
    for (QAction *action : actions) {
        if (action->objectName() == name)
            return action;
        if (QMenu *menu = action->menu())
            if (QAction *found = findItem(menu->actions(), name))
                return found;
    }
    return nullptr;
}

} // namespace

WNDMain::WNDMain(QWidget *parent) : QMainWindow(parent)
{
    WindowRegistry::ensureInstalled();
    Layout();
    CreateControls();
    chainFocus();
    runOpeningSteps();
    show();
}

WNDMain::~WNDMain()
{
    // The controls outlive this part of the window while Qt deletes them: no event of theirs may
    // reach a handler any more.
    for (const QPointer<QWidget> &widget : std::as_const(m_controls)) {
        if (!widget)
            continue;
        QObject::disconnect(widget, nullptr, this, nullptr);
        if (auto *list = qobject_cast<MegaListbox *>(widget)) {
            list->onCellTextPaint = nullptr;
            list->onDeleteKey = nullptr;
            QObject::disconnect(list, nullptr, this, nullptr);
        }
        if (auto *button = qobject_cast<BevelButton *>(widget))
            button->onMouseDown = nullptr;
    }
}

void WNDMain::setRouteObserver(RouteObserver observer)
{
    g_routeObserver = std::move(observer);
}

void WNDMain::routed(const QString &handler) const
{
    if (g_routeObserver)
        g_routeObserver(this, handler);
}

// The shared menu bar first, then the window's own settings.
void WNDMain::Layout()
{
    MenuBar1::shared()->createMenuBar(this);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentArea"));
    m_content->setMinimumSize(minimumContentSize());
    m_content->setMaximumSize(maximumContentSize());
    setCentralWidget(m_content);
    setWindowTitle(QStringLiteral("Editor[*]"));
    resizeContent(designContentSize());
    placeStaggered();
}

QWidget *WNDMain::contentArea() const
{
    return m_content;
}

void WNDMain::resizeContent(const QSize &size)
{
    QLayout *frame = layout();
    frame->invalidate();
    frame->activate();
    // The menu bar's band: what the window has beyond its content area.
    const QSize extra = this->size() - m_content->size();
    setMaximumSize(maximumContentSize() + extra);
    resize(size.expandedTo(minimumContentSize()).boundedTo(maximumContentSize()) + extra);
    frame->invalidate();
    frame->activate();
    if (m_locks)
        m_locks->relayout();
}

void WNDMain::placeStaggered()
{
    const QList<WNDMain *> open = WindowRegistry::windowsOf<WNDMain>();
    if (open.isEmpty())
        return;
    QPoint place = open.first()->pos() + QPoint(kStagger, kStagger);
    if (QScreen *screen = open.first()->screen()) {
        const QRect available = screen->availableGeometry();
        // Past the screen's lower right the staggering starts again at its top left.
        if (!available.contains(place + QPoint(200, 200)))
            place = available.topLeft();
    }
    move(place);
}

void WNDMain::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
}

void WNDMain::_CreateControls0()
{
    createPass(0);
}

void WNDMain::_CreateControls1()
{
    createPass(1);
}

void WNDMain::_AddControl(const QString &name, QWidget *control)
{
    control->setObjectName(name);
    m_controls.insert(name, control);
    m_order.append(name);
}

QWidget *WNDMain::_ControlByName(const QString &name) const
{
    return m_controls.value(name).data();
}

// Qt has no per-control Open event: the window runs the controls' opening steps once, after both
// passes, in the order of creation.
void WNDMain::runOpeningSteps()
{
    for (const QString &name : std::as_const(m_order)) {
        QWidget *widget = _ControlByName(name);
        if (auto *button = qobject_cast<BevelButton *>(widget))
            button->openControl();
        else if (auto *list = qobject_cast<MegaListbox *>(widget))
            list->openList();
        else if (auto *chooser = qobject_cast<popControlList *>(widget))
            chooser->handleOpen();
    }
}

void WNDMain::runClosingSteps()
{
    if (m_closed)
        return;
    m_closed = true;
    for (const QString &name : std::as_const(m_order))
        if (auto *button = qobject_cast<BevelButton *>(_ControlByName(name)))
            button->closeControl();
}

bool WNDMain::event(QEvent *event)
{
    const bool result = QMainWindow::event(event);
    // A close that goes ahead closes the controls with the window.
    if (event->type() == QEvent::Close && event->isAccepted())
        runClosingSteps();
    return result;
}

void WNDMain::markChangedByUser()
{
    setWindowModified(true);
}

// ---- Control accessors

TabPanel *WNDMain::TabPanel1() const { return control<TabPanel>(QStringLiteral("TabPanel1")); }
TextArea *WNDMain::TextArea1() const { return control<TextArea>(QStringLiteral("TextArea1")); }
QPushButton *WNDMain::PushButton3() const { return control<QPushButton>(QStringLiteral("PushButton3")); }
QPushButton *WNDMain::PushButton1() const { return control<QPushButton>(QStringLiteral("PushButton1")); }
PathLabel *WNDMain::lBlSavedPath() const { return control<PathLabel>(QStringLiteral("lBlSavedPath")); }
BevelButton *WNDMain::BBSaveOptions() const { return control<BevelButton>(QStringLiteral("BBSaveOptions")); }
cCVIcon *WNDMain::CVIcon() const { return control<cCVIcon>(QStringLiteral("CVIcon")); }

// ---- Menu-item accessors

QAction *WNDMain::menuItem(const QString &name) const
{
    QMenuBar *bar = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        throw NilObjectException(QStringLiteral("The window has no menu bar."));
    QAction *item = findItem(bar->actions(), name);
    if (!item)
        throw NilObjectException(QStringLiteral("The menu bar has no item named %1.").arg(name));
    return item;
}

QAction *WNDMain::HelpMenu() const { return menuItem(QStringLiteral("HelpMenu")); }
QAction *WNDMain::HelpAbout() const { return menuItem(QStringLiteral("HelpAbout")); }
QAction *WNDMain::EditMenu() const { return menuItem(QStringLiteral("EditMenu")); }
QAction *WNDMain::EditSelectAll() const { return menuItem(QStringLiteral("EditSelectAll")); }
QAction *WNDMain::EditSeparator2() const { return menuItem(QStringLiteral("EditSeparator2")); }
QAction *WNDMain::EditFindAgain() const { return menuItem(QStringLiteral("EditFindAgain")); }
QAction *WNDMain::EditFind() const { return menuItem(QStringLiteral("EditFind")); }
QAction *WNDMain::UntitledSeparator3() const { return menuItem(QStringLiteral("UntitledSeparator3")); }
QAction *WNDMain::EditDuplicate() const { return menuItem(QStringLiteral("EditDuplicate")); }
QAction *WNDMain::UntitledSeparator2() const { return menuItem(QStringLiteral("UntitledSeparator2")); }
QAction *WNDMain::EditClear() const { return menuItem(QStringLiteral("EditClear")); }
QAction *WNDMain::EditPaste() const { return menuItem(QStringLiteral("EditPaste")); }
QAction *WNDMain::EditCopy() const { return menuItem(QStringLiteral("EditCopy")); }
QAction *WNDMain::EditCut() const { return menuItem(QStringLiteral("EditCut")); }
QAction *WNDMain::EditSeparator1() const { return menuItem(QStringLiteral("EditSeparator1")); }
QAction *WNDMain::EditUndo() const { return menuItem(QStringLiteral("EditUndo")); }
QAction *WNDMain::FileMenu() const { return menuItem(QStringLiteral("FileMenu")); }
QAction *WNDMain::FileQuit() const { return menuItem(QStringLiteral("FileQuit")); }
QAction *WNDMain::UntitledSeparator1() const { return menuItem(QStringLiteral("UntitledSeparator1")); }
QAction *WNDMain::FileClose() const { return menuItem(QStringLiteral("FileClose")); }
QAction *WNDMain::UntitledSeparator0() const { return menuItem(QStringLiteral("UntitledSeparator0")); }
QAction *WNDMain::FileSaveAs() const { return menuItem(QStringLiteral("FileSaveAs")); }
QAction *WNDMain::FileSave() const { return menuItem(QStringLiteral("FileSave")); }
QAction *WNDMain::UntitledSeparator() const { return menuItem(QStringLiteral("UntitledSeparator")); }
QAction *WNDMain::FileOpen() const { return menuItem(QStringLiteral("FileOpen")); }
QAction *WNDMain::FileNewWidget() const { return menuItem(QStringLiteral("FileNewWidget")); }
