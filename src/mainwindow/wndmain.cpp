/*
 * Builds the main window, sizes it to the screen and gives access to its controls and menu items
 * by name. Controls are registered in a hash of guarded pointers plus a list of names that keeps
 * their order; the accessors, the opening and closing steps and the destructor all work from
 * these. Every size change goes through resizeContent, which turns a content size into a window
 * size and then has placeControls position the controls and size the tab pages. The closing steps
 * wait for an accepted close event, and the destructor cuts the event routes before Qt deletes the
 * controls.
 */
#include "wndmain.h"

#include "bevelbutton.h"
#include "pathlabel.h"
#include "tabpanel.h"
#include "textarea.h"

#include "colour/selectcolorbevel.h"
#include "icon/ccvicon.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "listbox/megalistbox.h"
#include "lists/popcontrollist.h"
#include "platform/designscale.h"
#include "platform/edgelocks.h"
#include "platform/menubar1.h"
#include "platform/screenfit.h"
#include "platform/scrolledcanvas.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// One observer serves all windows; an empty one turns the reports off.
WNDMain::RouteObserver g_routeObserver;

// How far a new window opens from the frontmost one, in points.
constexpr int kStagger = 22;

// Depth first: an action is tested before the items of its own menu, so of two equal names the
// first in menu order is found. Gives nullptr when no action bears the name.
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
    // Has to come before Layout, where placeStaggered asks the registry for the open windows.
    WindowRegistry::ensureInstalled();
    Layout();
    CreateControls();
    startHelpAndFiles();
    startIconSettings();
    startEditorVariables();
    chainFocus();
    // While the constructor runs, a virtual handler reached from these steps resolves to this
    // class's version, not to a subclass's override.
    runOpeningSteps();
    AddMenuHandlers();
    show();
}

WNDMain::~WNDMain()
{
    // The controls outlive this part of the window while Qt deletes them: no event of theirs may
    // reach a handler any more.
    for (const QPointer<QWidget> &widget : std::as_const(m_controls)) {
        // The pointers are guarded, so a control deleted earlier reads as null here.
        if (!widget)
            continue;
        // Cuts all signal connections from the control to this window. The list's model is a
        // sender of its own, and the std::function callbacks are no connections at all, so each
        // needs its own step below.
        QObject::disconnect(widget, nullptr, this, nullptr);
        if (auto *list = qobject_cast<MegaListbox *>(widget)) {
            QObject::disconnect(list->model(), nullptr, this, nullptr);
            list->onCellTextPaint = nullptr;
            list->onDeleteKey = nullptr;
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
    // The bar has to be there before resizeContent measures how much the window has beyond its
    // content area.
    MenuBar1::shared()->createMenuBar(this);
    m_scale = DesignScale::factor(font());
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentArea"));
    m_content->setMinimumSize(minimumContentSize());
    m_content->setMaximumSize(maximumContentSize());
    setCentralWidget(m_content);
    setWindowTitle(QStringLiteral("Editor[*]"));
    // Needs m_content and m_scale, and must exist before the resizeContent below, since
    // placeControls uses m_locks without a check.
    m_locks = new EdgeLocks(m_content, designContentSize(), m_scale);
    resizeContent(DesignScale::scaled(designContentSize(), m_scale));
    fitToScreen();
    placeStaggered();
    ScreenFit::keepOnScreen(this);
    ScreenFit::whenFramed(this, [this] { fitToScreen(); });
}

QWidget *WNDMain::contentArea() const
{
    return m_content;
}

void WNDMain::resizeContent(const QSize &size)
{
    // Brings the layout up to date even while the window is hidden; otherwise the difference taken
    // below could come from stale sizes.
    QLayout *frame = layout();
    frame->invalidate();
    frame->activate();
    // The menu bar's band: what the window has beyond its content area.
    const QSize extra = this->size() - m_content->size();
    // The limit is set before the resize, which it would clamp. With a band 22 high, a request for
    // 300 x 400 is raised to the minimum 400 x 500 and the window becomes 400 x 522.
    setMaximumSize(maximumContentSize() + extra);
    resize(size.expandedTo(m_content->minimumSize()).boundedTo(maximumContentSize()) + extra);
    // Hands the content area its new size now, because placeControls reads it in the next step.
    frame->invalidate();
    frame->activate();
    placeControls(m_content->size());
}

void WNDMain::placeControls(const QSize &contentSize)
{
    m_locks->layout(contentSize);
    // Layout resizes the window before any control exists, so the panel may be missing here. The
    // plain lookup gives nullptr then, where TabPanel1() would throw.
    auto *panel = qobject_cast<TabPanel *>(_ControlByName(QStringLiteral("TabPanel1")));
    if (!panel)
        return;
    // The panel's rectangle comes from the locks and the page's from the style, so neither depends
    // on Qt having laid out the panel.
    const QSize pageSize = panel->pageRectAt(m_locks->rectAt(panel, contentSize).size()).size();
    // Each tab's widget has to be a ScrolledCanvas, as page() gives nullptr for anything else.
    for (int page = 0; page < panel->count(); ++page)
        panel->page(page)->fitTo(pageSize);
}

QSize WNDMain::pageLayoutSize(int page) const
{
    // Adds the page canvas's growth over its own design size to the window's design size. With a
    // window design of 812 x 854, a page designed at 780 x 700 whose canvas is now 880 x 750 gives
    // 912 x 904.
    const EdgeLocks *locks = TabPanel1()->page(page)->locks();
    return m_locks->designSize() + (TabPanel1()->page(page)->canvas()->size() - locks->designSize());
}

void WNDMain::fitToScreen()
{
    QLayout *frame = layout();
    frame->activate();
    // The room for the content area alone: an available height of 800 less a band of 22 leaves
    // 778.
    const QSize room = ScreenFit::availableSize(this) - (size() - m_content->size());
    // The minimum gives way as well, since resizeContent never goes below it: a room 450 high
    // lowers the minimum from 500 to 450.
    m_content->setMinimumSize(minimumContentSize().boundedTo(room));
    QSize wanted = m_content->size();
    // A page cut by the screen's height scrolls down: its scroll bar gets its own room beside the
    // design's width, where the page would otherwise scroll sideways by the bar's width.
    if (wanted.height() > room.height()) {
        // At scale 1 with a bar of 16, an 812 wide content becomes 828. The sum starts from the
        // design's width, not the present one, so fitting again adds no second bar.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        wanted.setWidth(std::max(wanted.width(), DesignScale::scaled(designContentSize(), m_scale).width() + bar));
    }
    resizeContent(wanted.boundedTo(room));
    ScreenFit::keepOnScreen(this);
}

void WNDMain::placeStaggered()
{
    const QList<WNDMain *> open = WindowRegistry::windowsOf<WNDMain>();
    if (open.isEmpty())
        return;
    // From a window at (100, 80) the new one goes to (122, 102). The point 200 further right and
    // down, (322, 302), must still lie in the available area, so that a good part of the window
    // stays visible.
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

// A name may be registered only once: a second control under it would replace the first in
// m_controls, while m_order would list the name twice and the steps that walk it would run twice
// for the new control. The hash has no order of its own, hence the separate list.
void WNDMain::_AddControl(const QString &name, QWidget *control)
{
    control->setObjectName(name);
    m_controls.insert(name, control);
    m_order.append(name);
}

QWidget *WNDMain::_ControlByName(const QString &name) const
{
    // Also nullptr for a control that was registered but has since been deleted.
    return m_controls.value(name).data();
}

// Qt has no per-control Open event: the window runs the controls' opening steps once, after both
// passes, in the order of creation.
void WNDMain::runOpeningSteps()
{
    // The casts give nullptr for a null widget, so a deleted control is passed over, as is one of
    // a class without an opening step.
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
    // Set before the steps run, so that a Close handler that closes the window again does not
    // start them a second time.
    m_closed = true;
    for (const QString &name : std::as_const(m_order))
        if (auto *button = qobject_cast<BevelButton *>(_ControlByName(name)))
            button->closeControl();
}

bool WNDMain::event(QEvent *event)
{
    // The base class runs closeEvent, where the close may be refused, so whether the event was
    // accepted can only be read afterwards.
    const bool result = QMainWindow::event(event);
    // A close that goes ahead closes the controls with the window.
    if (event->type() == QEvent::Close && event->isAccepted())
        runClosingSteps();
    return result;
}

void WNDMain::markChangedByUser()
{
    // Shows through the [*] mark in the window title, which Qt replaces with its sign for unsaved
    // changes.
    setWindowModified(true);
}

// ---- Control accessors

TabPanel *WNDMain::TabPanel1() const { return control<TabPanel>(QStringLiteral("TabPanel1")); }
// These accessors look the name up on every call and never return nullptr: control() throws
// NilObjectException when the control is not yet made or already deleted, and
// TypeMismatchException when it is of another class. Code that may run before the controls exist
// has to use _ControlByName instead.
QLineEdit *WNDMain::txtAppMinVersion() const { return control<QLineEdit>(QStringLiteral("txtAppMinVersion")); }
QLineEdit *WNDMain::txtPluginVersion() const { return control<QLineEdit>(QStringLiteral("txtPluginVersion")); }
QLineEdit *WNDMain::txtPluginName() const { return control<QLineEdit>(QStringLiteral("txtPluginName")); }
BevelButton *WNDMain::BBAddPluginOption() const { return control<BevelButton>(QStringLiteral("BBAddPluginOption")); }
cLSTMainProperties *WNDMain::LSTPluginProps() const { return control<cLSTMainProperties>(QStringLiteral("LSTPluginProps")); }
cLSTControlEditor *WNDMain::LSTControls() const { return control<cLSTControlEditor>(QStringLiteral("LSTControls")); }
BevelButton *WNDMain::BBAddProperty() const { return control<BevelButton>(QStringLiteral("BBAddProperty")); }
popControlList *WNDMain::popControls() const { return control<popControlList>(QStringLiteral("popControls")); }
QPushButton *WNDMain::PBAddControl() const { return control<QPushButton>(QStringLiteral("PBAddControl")); }
QLabel *WNDMain::Label1() const { return control<QLabel>(QStringLiteral("Label1")); }
QLabel *WNDMain::Label2() const { return control<QLabel>(QStringLiteral("Label2")); }
QLabel *WNDMain::Label3() const { return control<QLabel>(QStringLiteral("Label3")); }
QLabel *WNDMain::Label4() const { return control<QLabel>(QStringLiteral("Label4")); }
QLabel *WNDMain::Label5() const { return control<QLabel>(QStringLiteral("Label5")); }
QLabel *WNDMain::Label6() const { return control<QLabel>(QStringLiteral("Label6")); }
QLabel *WNDMain::Label7() const { return control<QLabel>(QStringLiteral("Label7")); }
TextArea *WNDMain::txtExtraHelp() const { return control<TextArea>(QStringLiteral("txtExtraHelp")); }
QComboBox *WNDMain::popExtraHelp() const { return control<QComboBox>(QStringLiteral("popExtraHelp")); }
MegaListbox *WNDMain::LSTExtraFiles() const { return control<MegaListbox>(QStringLiteral("LSTExtraFiles")); }
QLabel *WNDMain::Label8() const { return control<QLabel>(QStringLiteral("Label8")); }
QLabel *WNDMain::LBLMainDescription() const { return control<QLabel>(QStringLiteral("LBLMainDescription")); }
QLabel *WNDMain::LBLPropDescription() const { return control<QLabel>(QStringLiteral("LBLPropDescription")); }
cCVIcon *WNDMain::CVIconRetina() const { return control<cCVIcon>(QStringLiteral("CVIconRetina")); }
QCheckBox *WNDMain::chkUseGradient() const { return control<QCheckBox>(QStringLiteral("chkUseGradient")); }
SelectColorBevel *WNDMain::selColorBackground() const { return control<SelectColorBevel>(QStringLiteral("selColorBackground")); }
SelectColorBevel *WNDMain::selColorBackground2() const { return control<SelectColorBevel>(QStringLiteral("selColorBackground2")); }
QCheckBox *WNDMain::chkUseBackground() const { return control<QCheckBox>(QStringLiteral("chkUseBackground")); }
QPushButton *WNDMain::PushButton2() const { return control<QPushButton>(QStringLiteral("PushButton2")); }
QSlider *WNDMain::sldIconScale() const { return control<QSlider>(QStringLiteral("sldIconScale")); }
QLabel *WNDMain::Label9() const { return control<QLabel>(QStringLiteral("Label9")); }
QLabel *WNDMain::Label10() const { return control<QLabel>(QStringLiteral("Label10")); }
QLabel *WNDMain::Label11() const { return control<QLabel>(QStringLiteral("Label11")); }
QPushButton *WNDMain::PBDuplicateControl() const { return control<QPushButton>(QStringLiteral("PBDuplicateControl")); }
QCheckBox *WNDMain::chkIncludeApplyButton() const { return control<QCheckBox>(QStringLiteral("chkIncludeApplyButton")); }
QSlider *WNDMain::SldBorder() const { return control<QSlider>(QStringLiteral("SldBorder")); }
SelectColorBevel *WNDMain::selColorBorder() const { return control<SelectColorBevel>(QStringLiteral("selColorBorder")); }
QSlider *WNDMain::sldGradientAngle() const { return control<QSlider>(QStringLiteral("sldGradientAngle")); }
QLabel *WNDMain::Label12() const { return control<QLabel>(QStringLiteral("Label12")); }
QLabel *WNDMain::Label13() const { return control<QLabel>(QStringLiteral("Label13")); }
QComboBox *WNDMain::popBorderStyle() const { return control<QComboBox>(QStringLiteral("popBorderStyle")); }
TextArea *WNDMain::TextArea1() const { return control<TextArea>(QStringLiteral("TextArea1")); }
QPushButton *WNDMain::PushButton3() const { return control<QPushButton>(QStringLiteral("PushButton3")); }
QPushButton *WNDMain::PushButton1() const { return control<QPushButton>(QStringLiteral("PushButton1")); }
PathLabel *WNDMain::lBlSavedPath() const { return control<PathLabel>(QStringLiteral("lBlSavedPath")); }
BevelButton *WNDMain::BBSaveOptions() const { return control<BevelButton>(QStringLiteral("BBSaveOptions")); }
cCVIcon *WNDMain::CVIcon() const { return control<cCVIcon>(QStringLiteral("CVIcon")); }

// ---- Menu-item accessors

QAction *WNDMain::menuItem(const QString &name) const
{
    // Only a menu bar that is a direct child counts, not one inside a nested widget.
    QMenuBar *bar = findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        throw NilObjectException(QStringLiteral("The window has no menu bar."));
    // The menus are walked anew on each call, so no pointer to an item is kept that could outlive
    // it.
    QAction *item = findItem(bar->actions(), name);
    if (!item)
        throw NilObjectException(QStringLiteral("The menu bar has no item named %1.").arg(name));
    return item;
}

// A menu is found through its action in the bar, so the name has to be set on that action;
// findItem does not look at the QMenu's own name. A missing item throws, as in menuItem.
QAction *WNDMain::HelpMenu() const { return menuItem(QStringLiteral("HelpMenu")); }
QAction *WNDMain::HelpAbout() const { return menuItem(QStringLiteral("HelpAbout")); }
QAction *WNDMain::EditMenu() const { return menuItem(QStringLiteral("EditMenu")); }
QAction *WNDMain::EditSelectAll() const { return menuItem(QStringLiteral("EditSelectAll")); }
// Separators are actions too and are found by name like the other items.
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
