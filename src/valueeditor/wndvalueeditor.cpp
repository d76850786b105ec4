/*
 * Builds the value editor's window: its frame, a canvas that scrolls, the controls on that canvas
 * or on one of ten stacked pages, and the wiring from their signals to the virtual handlers. The
 * constructor runs Layout() first, because it makes the canvas, the design scale and the EdgeLocks
 * object that CreateControls() relies on. Controls are registered with EdgeLocks by their design
 * rectangle, and every later size change passes through placeContent(), which sets the menu bar
 * and the canvas by hand. The first showing, caught in setVisible(), centres the window and runs
 * the controls' opening steps once. The destructor cuts the wiring again before Qt deletes the
 * controls.
 */
#include "wndvalueeditor.h"

#include "colour/selectcolorbevel.h"
#include "platform/digitfieldvalidator.h"
#include "listbox/megalistbox.h"
#include "lists/clstcontroleditor.h"
#include "lists/popcontrollist.h"
#include "platform/designscale.h"
#include "platform/edgelocks.h"
#include "platform/longlineedit.h"
#include "codeeditor/graffitisyntaxeditor.h"
#include "platform/menubar1.h"
#include "platform/readingorder.h"
#include "platform/screenfit.h"
#include "platform/scrolledcanvas.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <limits>

namespace {

// Short forms for the last argument of place(). They are flags joined with |, so R | B names the
// right and bottom edges together.
constexpr int L = EdgeLocks::LockLeft;
constexpr int T = EdgeLocks::LockTop;
constexpr int R = EdgeLocks::LockRight;
constexpr int B = EdgeLocks::LockBottom;
constexpr int All = EdgeLocks::LockAll;

// QLineEdit cuts text longer than its maximum length, 32767 by default, also text set by code.
constexpr int kNoLengthLimit = std::numeric_limits<int>::max();

// Rows of one fixed height, as a plain list box has them.
class FixedRowHeightDelegate : public QStyledItemDelegate
{
public:
    // Parent is passed on to QObject, which ties the delegate's lifetime to it; a view does not
    // take ownership of the delegate it is given.
    FixedRowHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width still comes from the base class, so it follows the text and font; only the
        // height is replaced.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    int m_height;
};

QPushButton *pushButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    // Return presses the window's default button only, whichever button has the focus.
    button->setAutoDefault(false);
    return button;
}

// Callers give the horizontal alignment only, as vertical centring is added here. The text stays
// on one line, and it can't be selected with the mouse or the keyboard.
QLabel *label(const QString &text, Qt::Alignment alignment, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(alignment | Qt::AlignVCenter);
    l->setWordWrap(false);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

// Sets behaviour as well as colours: typing selection, drag feedback, cell actions, selection type
// and scroll bars are all written here. A list that needs another value for one of these must set
// it after this call, or it is overwritten.
void setDesignListColours(MegaListbox *list)
{
    // Shown only with alternating rows or the gradient selection, both of which stay off here.
    list->EvenColor = QColor(0xED, 0xF3, 0xFE);
    list->OddColor = QColor(0xFF, 0xFF, 0xFF);
    list->SelectionGradientTop = QColor(0x0F, 0x91, 0xE0);
    list->SelectionGradientStart = QColor(0x50, 0xAB, 0xE9);
    list->SelectionGradientEnd = QColor(0x02, 0x76, 0xD7);
    list->selectionGradientTopDisabled = QColor(0x91, 0xA0, 0xC0);
    list->selectionGradientStartDisabled = QColor(0xA1, 0xB0, 0xCF);
    list->selectionGradientEndDisabled = QColor(0x71, 0x85, 0xAB);
    list->UseAlternateRows = false;
    list->UseGradient = false;
    list->drawRowBorders = true;
    list->AutoHideScrollBarLion = false;
    list->EnableTypeSelection = false;
    list->TypeSelectColumn = 0;
    list->PreventExpandingOnDBClick = false;
    list->NoChange = false;
    list->DontFireChange = false;
    list->ShowHelpTag = false;
    list->OnlyAllowMenuFromArrows = false;
    list->preventCellAction = false;
    list->UseDoubleClick = false;
    list->disableHeaders = false;
    list->EnableDragFeedback = false;
    list->setSelectionType(0);
    list->setScrollBarVertical(true);
    list->setScrollBarHorizontal(false);
}

} // namespace

// The order matters. Layout() creates m_content, m_locks and m_scale, and CreateControls() uses
// them without checking. Handlers reached while the constructor runs are those of this class,
// since overrides in a derived class are not active yet.
WNDValueEditor::WNDValueEditor(QWidget *parent) : QDialog(parent)
{
    WindowRegistry::ensureInstalled();
    Layout();
    CreateControls();
    AddMenuHandlers();
}

// The search for children is recursive, so controls on the stacked pages are reached too. The
// lambdas were connected with this window as their context object, which makes it the receiver
// that disconnect() matches on; links between two controls are left alone.
WNDValueEditor::~WNDValueEditor()
{
    // QWidget deletes the controls after this part of the window is gone, and some still report as
    // they go (a code editor losing the focus): no handler may run on a window being destroyed.
    for (QObject *control : findChildren<QObject *>())
        QObject::disconnect(control, nullptr, this, nullptr);
    // These two are plain callbacks and not signal connections, so the loop above does not reach
    // them. They hold the window's pointer and have to be cleared by hand.
    m_LSTArrayValues->onDeleteKey = nullptr;
    m_LSTArrayValues->onKeyDown = nullptr;
}

// ---- The window ----

void WNDValueEditor::Layout()
{
    // Qt replaces "[*]" with its modified mark while the window's modified flag is set, and with
    // nothing otherwise. Without the marker in the title, setWindowModified() would have no place
    // to show the state.
    setWindowTitle(QStringLiteral("Edit Value[*]"));
    setModal(false);
    // Closing the window frees it, so anyone who keeps a pointer to it across a close needs a
    // guarded one such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // A close button only: no minimize, maximize or full-screen button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    // Linux has no global menu bar: the window shows the shared menus in a bar of its own.
    m_menuBar = MenuBar1::shared()->createMenuBar(this);
    // Below it, the controls lie on a canvas that scrolls where the window is too small for them.
    m_scale = DesignScale::factor(font());
    // The menu bar, the canvas and the locks must all exist before setContentSize() below: it
    // reads the bar's height and then goes through placeContent(), which uses m_scroll without a
    // null check.
    m_scroll = new ScrolledCanvas(this);
    m_content = m_scroll->canvas();
    m_content->setObjectName(QStringLiteral("contentArea"));
    m_locks = new EdgeLocks(m_content, kDesignSize, m_scale);
    m_scroll->setLocks(m_locks);

    // The size limits are meant for the area under the menu bar, so the bar's height is added to
    // both. With a bar 24 pixels high, the minimum of 250 x 160 becomes a window of 250 x 184.
    const QSize bar(0, menuBarHeight());
    setMinimumSize(kMinimumSize + bar);
    setMaximumSize(kMaximumSize + bar);
    setContentSize(DesignScale::scaled(kDesignSize, m_scale));
    // The frame estimated for the first size can be short of the real one.
    ScreenFit::whenFramed(this, [this] { setContentSize(m_scroll->size()); });
}

// Gives 0 when there is no bar or when the system shows it outside the window, so callers can add
// and subtract the result without a special case.
int WNDValueEditor::menuBarHeight() const
{
    if (!m_menuBar || m_menuBar->isNativeMenuBar())
        return 0;
    // The size hint is used because the bar's actual height depends on placeContent(), which
    // itself asks for this value.
    return m_menuBar->sizeHint().height();
}

// Takes the size of the whole window, menu bar included. For a window of 600 x 418 and a bar of
// 24, the canvas area starts at y 24 and measures 600 x 394.
void WNDValueEditor::placeContent(const QSize &windowSize)
{
    const int bar = menuBarHeight();
    if (m_menuBar && !m_menuBar->isNativeMenuBar())
        m_menuBar->setGeometry(0, 0, windowSize.width(), bar);
    // A window lower than its menu bar would give a negative height; it becomes 0 instead.
    const QSize content(windowSize.width(), qMax(0, windowSize.height() - bar));
    m_scroll->setGeometry(QRect(QPoint(0, bar), content));
    // A hidden window hears of its new size only when shown; place the controls now.
    m_scroll->fitTo(content);
}

// This is the canvas, not the part of it in view: while the canvas scrolls, the result is larger
// than the visible area.
QSize WNDValueEditor::contentSize() const { return m_content->size(); }

void WNDValueEditor::setContentSize(const QSize &size)
{
    // Never larger than the screen leaves room for; the canvas scrolls over the rest.
    const QSize bar(0, menuBarHeight());
    const QSize room = ScreenFit::availableSize(this) - bar;
    // The bounds apply from left to right, so the room on the screen has the last word. A request
    // of 100 x 9999 with room for 1280 x 700 becomes 250 x 9999, stays so under the maximum, and
    // ends as 250 x 700 before the bar is added. QWidget::resize() then still holds the window to
    // its own minimum and maximum.
    resize(size.expandedTo(kMinimumSize).boundedTo(kMaximumSize).boundedTo(room) + bar);
    // Uses the size the window really took, which can differ from the one asked for. The direct
    // call is also needed when the size stays the same, as no resize event follows then.
    placeContent(this->size());
}

void WNDValueEditor::setContentHeight(int designHeight)
{
    // Only the height is scaled. The width comes from the canvas and is already in pixels, so
    // scaling it again would widen the window with each call. At a scale of 1.5, a height of 200
    // becomes about 300.
    setContentSize(QSize(contentSize().width(), DesignScale::scaled(QSize(0, designHeight), m_scale).height()));
}

// No QLayout manages this window, so the menu bar and the canvas follow a new size only through
// this call.
void WNDValueEditor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeContent(event->size());
}

// Returns nullptr outside 0 to 9. The pages are made as the third step of _CreateControls0(), and
// before that m_PagePanel1 is null, so this must not be called earlier.
QWidget *WNDValueEditor::page(int n) const
{
    return (n >= 0 && n < m_PagePanel1->count()) ? m_PagePanel1->widget(n) : nullptr;
}

// show(), hide() and open() all come through here, which makes it the one place to catch the first
// showing. Hiding the window and showing it again does not repeat the opening steps.
void WNDValueEditor::setVisible(bool visible)
{
    if (visible && !m_controlsOpened) {
        // Set before the work starts, so that a nested call made by an opening step can't run the
        // steps a second time.
        m_controlsOpened = true;
        // Qt sets WA_Moved once a position has been given explicitly; a window that was already
        // moved to a chosen place is not centred over it.
        if (!testAttribute(Qt::WA_Moved))
            centreOnParentScreen();
        openControls();
    }
    QDialog::setVisible(visible);
}

// Chooses a screen in three steps: that of the parent's window, else that of the frontmost other
// registered window, else the primary screen. With no screen at all the window stays where it is.
void WNDValueEditor::centreOnParentScreen()
{
    QWidget *reference = parentWidget() ? parentWidget()->window() : nullptr;
    if (!reference) {
        for (QWidget *w : WindowRegistry::frontToBack())
            if (w != this) {
                reference = w;
                break;
            }
    }
    QScreen *screen = reference ? reference->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Centres by the size without the frame, then lets ScreenFit correct the result. On an area of
    // 1920 x 1080 at the origin, the centre is (959, 539), so a window of 600 x 418 goes to (659,
    // 330).
    move(area.center() - QPoint(width() / 2, height() / 2));
    ScreenFit::keepOnScreen(this);
}


// ---- The controls ----

void WNDValueEditor::CreateControls() { _CreateControls0(); }

// The rectangle is in content coordinates even when the control sits on a page. The page panel
// starts at y 52, so a field given y 72 lies 20 below the top of its page. The object name is
// stored as well, so the control can be found by it.
void WNDValueEditor::place(QWidget *control, const char *name, const QRect &designRect, int locks)
{
    control->setObjectName(QString::fromLatin1(name));
    m_locks->add(control, designRect, locks);
}

// Keep the order: the pages must exist before page(n) serves as a parent, and a control must exist
// before another is laid out against it. Each control gets its initial settings before its signals
// are connected, so these settings don't reach the handlers as if they were edits. The lambdas
// call virtual methods, so an override in a derived class is used once construction is over.
void WNDValueEditor::_CreateControls0()
{
    // 1
    m_PBOk = new QPushButton(QStringLiteral("OK"), m_content);
    m_PBOk->setAutoDefault(true);
    m_PBOk->setDefault(true);
    place(m_PBOk, "PBOk", QRect(500, 354, 80, 20), R | B);
    connect(m_PBOk, &QPushButton::clicked, this, [this] { PBOk_Action(m_PBOk); });

    // 2
    m_LBLLabel = label(QStringLiteral("Untitled"), Qt::AlignLeft, m_content);
    place(m_LBLLabel, "LBLLabel", QRect(20, 20, 560, 20), L | T);

    // 3
    m_PagePanel1 = new QStackedWidget(m_content);
    for (int n = 0; n < kPageCount; ++n) {
        // Made without a parent; addWidget() hands the page over to the stack, which then owns it.
        auto *p = new QWidget;
        p->setObjectName(QStringLiteral("PagePanel1_%1").arg(n));
        m_PagePanel1->addWidget(p);
    }
    m_PagePanel1->setCurrentIndex(0);
    // The panel covers y 52 to 342 of the 394 high design, which leaves the row at y 354 free for
    // OK and the two controls of the code pages.
    place(m_PagePanel1, "PagePanel1", QRect(0, 52, 600, 290), All);

    // 4
    // Any length, shown from its start; a value of megabytes costs no more than a short one.
    m_TXTStringValue = new LongLineEdit(page(0));
    m_TXTStringValue->setAttribute(Qt::WA_MacShowFocusRect, false);
    place(m_TXTStringValue, "TXTStringValue", QRect(20, 72, 560, 22), L | T | R);
    connect(m_TXTStringValue, &LongLineEdit::textChanged, this, [this] { TXTStringValue_TextChange(m_TXTStringValue); });

    // 5
    m_txtIntValue = new QLineEdit(page(1));
    m_txtIntValue->setMaxLength(kNoLengthLimit);
    m_txtIntValue->setAttribute(Qt::WA_MacShowFocusRect, false);
    new DigitFieldValidator(m_txtIntValue, DigitFieldValidator::kNumberDigits);
    place(m_txtIntValue, "txtIntValue", QRect(20, 72, 560, 22), L | T);
    // textChanged is also sent for text set by code, unlike textEdited, so loading a value into
    // the field reaches the handler too.
    connect(m_txtIntValue, &QLineEdit::textChanged, this, [this] { txtIntValue_TextChange(m_txtIntValue); });

    // 6
    m_chkBooleanValue = new QCheckBox(page(2));
    place(m_chkBooleanValue, "chkBooleanValue", QRect(20, 72, 560, 20), L | T);
    // toggled is sent whenever the state changes, also by setChecked(), but not when the same
    // state is set again. The other check boxes here are wired the same way.
    connect(m_chkBooleanValue, &QCheckBox::toggled, this, [this] { chkBooleanValue_Action(m_chkBooleanValue); });

    // 7: the list has opened as it was made, with its own columns, row height, dragging, Tab
    // editing, "Edit..." button and menu handlers; only the settings that set-up keeps are given.
    m_LSTControls = new cLSTControlEditor(page(3));
    setDesignListColours(m_LSTControls);
    m_LSTControls->setHierarchical(true);
    // The list ends at y 300, 12 above the row with the type popup and its button.
    place(m_LSTControls, "LSTControls", QRect(0, 52, 600, 248), All);

    // 8
    m_popControls = new popControlList(page(3));
    // Sized by the types it fills itself with, from the start.
    m_popControls->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Wide enough for the longest type name, "Add Control" moving right with it.
    place(m_popControls, "popControls", QRect(20, 312, 211, 20), L | B | EdgeLocks::GrowToHint);
    connect(m_popControls, &QComboBox::currentIndexChanged, this, [this] { popControls_Change(m_popControls); });
    connect(m_popControls, &popControlList::Open, this, [this] { popControls_Open(m_popControls); });

    // 9
    m_PBAddControl = pushButton(QStringLiteral("Add Control"), page(3));
    place(m_PBAddControl, "PBAddControl", QRect(243, 313, 134, 20), L | B);
    // The popup is drawn from x 20 to 231 and the button starts at 243, a gap of 12. A fixed
    // position alone would let a popup that grows past 231 run into the button.
    m_locks->keepRightOf(m_PBAddControl, m_popControls);
    connect(m_PBAddControl, &QPushButton::clicked, this, [this] { PBAddControl_Action(m_PBAddControl); });

    // 10 to 12
    m_gseScriptCode = new GraffitiSyntaxEditor(page(4));
    setUpCodeEditor(m_gseScriptCode, GraffitiSyntaxEditor::kModeScript);
    place(m_gseScriptCode, "gseScriptCode", QRect(0, 52, 600, 282), All);
    // Each of the three code editors is wired with the same nine signals. Six end in the empty
    // handlers at the end of the code; Change, Open and ControlLoaded are the ones not handled
    // there.
    connect(m_gseScriptCode, &GraffitiSyntaxEditor::GotFocus, this, [this] { gseScriptCode_GotFocus(m_gseScriptCode); });
    connect(m_gseScriptCode, &GraffitiSyntaxEditor::LostFocus, this, [this] { gseScriptCode_LostFocus(m_gseScriptCode); });
    connect(m_gseScriptCode, &GraffitiSyntaxEditor::Change, this, [this] { gseScriptCode_Change(m_gseScriptCode); });
    connect(m_gseScriptCode, &GraffitiSyntaxEditor::BreakpointAdded, this,
            [this](int line) { gseScriptCode_BreakpointAdded(m_gseScriptCode, line); });
    connect(m_gseScriptCode, &GraffitiSyntaxEditor::BreakpointRemoved, this,
            [this](int line) { gseScriptCode_BreakpointRemoved(m_gseScriptCode, line); });
    connect(m_gseScriptCode, &GraffitiSyntaxEditor::SelChange, this, [this] { gseScriptCode_SelChange(m_gseScriptCode); });
    connect(m_gseScriptCode, &GraffitiSyntaxEditor::FileDropped, this,
            [this](const QString &path) { gseScriptCode_FileDropped(m_gseScriptCode, path); });
    connect(m_gseScriptCode, &GraffitiSyntaxEditor::Open, this, [this] { gseScriptCode_Open(m_gseScriptCode); });
    connect(m_gseScriptCode, &GraffitiSyntaxEditor::ControlLoaded, this,
            [this] { gseScriptCode_ControlLoaded(m_gseScriptCode); });

    m_gseHTMLCode = new GraffitiSyntaxEditor(page(5));
    setUpCodeEditor(m_gseHTMLCode, GraffitiSyntaxEditor::kModeHTML);
    place(m_gseHTMLCode, "gseHTMLCode", QRect(0, 52, 600, 282), All);
    connect(m_gseHTMLCode, &GraffitiSyntaxEditor::GotFocus, this, [this] { gseHTMLCode_GotFocus(m_gseHTMLCode); });
    connect(m_gseHTMLCode, &GraffitiSyntaxEditor::LostFocus, this, [this] { gseHTMLCode_LostFocus(m_gseHTMLCode); });
    connect(m_gseHTMLCode, &GraffitiSyntaxEditor::Change, this, [this] { gseHTMLCode_Change(m_gseHTMLCode); });
    connect(m_gseHTMLCode, &GraffitiSyntaxEditor::BreakpointAdded, this,
            [this](int line) { gseHTMLCode_BreakpointAdded(m_gseHTMLCode, line); });
    connect(m_gseHTMLCode, &GraffitiSyntaxEditor::BreakpointRemoved, this,
            [this](int line) { gseHTMLCode_BreakpointRemoved(m_gseHTMLCode, line); });
    connect(m_gseHTMLCode, &GraffitiSyntaxEditor::SelChange, this, [this] { gseHTMLCode_SelChange(m_gseHTMLCode); });
    connect(m_gseHTMLCode, &GraffitiSyntaxEditor::FileDropped, this,
            [this](const QString &path) { gseHTMLCode_FileDropped(m_gseHTMLCode, path); });
    connect(m_gseHTMLCode, &GraffitiSyntaxEditor::Open, this, [this] { gseHTMLCode_Open(m_gseHTMLCode); });
    connect(m_gseHTMLCode, &GraffitiSyntaxEditor::ControlLoaded, this,
            [this] { gseHTMLCode_ControlLoaded(m_gseHTMLCode); });

    m_gseCSSCode = new GraffitiSyntaxEditor(page(6));
    setUpCodeEditor(m_gseCSSCode, GraffitiSyntaxEditor::kModeCSS);
    place(m_gseCSSCode, "gseCSSCode", QRect(0, 52, 600, 281), All);
    connect(m_gseCSSCode, &GraffitiSyntaxEditor::GotFocus, this, [this] { gseCSSCode_GotFocus(m_gseCSSCode); });
    connect(m_gseCSSCode, &GraffitiSyntaxEditor::LostFocus, this, [this] { gseCSSCode_LostFocus(m_gseCSSCode); });
    connect(m_gseCSSCode, &GraffitiSyntaxEditor::Change, this, [this] { gseCSSCode_Change(m_gseCSSCode); });
    connect(m_gseCSSCode, &GraffitiSyntaxEditor::BreakpointAdded, this,
            [this](int line) { gseCSSCode_BreakpointAdded(m_gseCSSCode, line); });
    connect(m_gseCSSCode, &GraffitiSyntaxEditor::BreakpointRemoved, this,
            [this](int line) { gseCSSCode_BreakpointRemoved(m_gseCSSCode, line); });
    connect(m_gseCSSCode, &GraffitiSyntaxEditor::SelChange, this, [this] { gseCSSCode_SelChange(m_gseCSSCode); });
    connect(m_gseCSSCode, &GraffitiSyntaxEditor::FileDropped, this,
            [this](const QString &path) { gseCSSCode_FileDropped(m_gseCSSCode, path); });
    connect(m_gseCSSCode, &GraffitiSyntaxEditor::Open, this, [this] { gseCSSCode_Open(m_gseCSSCode); });
    connect(m_gseCSSCode, &GraffitiSyntaxEditor::ControlLoaded, this,
            [this] { gseCSSCode_ControlLoaded(m_gseCSSCode); });

    // 13: the list answers "EditSelectAll" itself (declining, as it allows one selected row only).
    m_LSTArrayValues = new MegaListbox(page(7));
    m_LSTArrayValues->setColumnCount(1);
    m_LSTArrayValues->setHasHeading(false);
    m_LSTArrayValues->setHierarchical(false);
    m_LSTArrayValues->setDefaultRowHeight(24);
    m_LSTArrayValues->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_LSTArrayValues->setEnableDragReorder(false);
    m_LSTArrayValues->setDropIndicatorShown(false);
    m_LSTArrayValues->EnableTabColumns = false;
    m_LSTArrayValues->ButtonColumn = 0;
    setDesignListColours(m_LSTArrayValues);
    place(m_LSTArrayValues, "LSTArrayValues", QRect(0, 52, 600, 238), All);
    connect(m_LSTArrayValues, &MegaListbox::Open, this, [this] { LSTArrayValues_Open(m_LSTArrayValues); });
    connect(m_LSTArrayValues, &MegaListbox::DoubleClick, this,
            [this](int row) { LSTArrayValues_DoubleClick(m_LSTArrayValues, row); });
    // The list needs an answer from these two, which is why they are callbacks that return bool
    // and not signals. They capture the window without any guard, so the destructor has to reset
    // them.
    m_LSTArrayValues->onDeleteKey = [this] { return LSTArrayValues_DeleteKey(m_LSTArrayValues); };
    m_LSTArrayValues->onKeyDown = [this](const QString &key) { return LSTArrayValues_KeyDown(m_LSTArrayValues, key); };
    connect(m_LSTArrayValues, &MegaListbox::CellAction, this,
            [this](int row, int column) { LSTArrayValues_CellAction(m_LSTArrayValues, row, column); });
    connect(m_LSTArrayValues, &MegaListbox::DropObject, this,
            [this](const QMimeData *item, int row) { LSTArrayValues_DropObject(m_LSTArrayValues, item, row); });

    // 14, 15
    m_PBAddURL = pushButton(QStringLiteral("Add URL"), page(7));
    place(m_PBAddURL, "PBAddURL", QRect(466, 302, 121, 20), R | B);
    connect(m_PBAddURL, &QPushButton::clicked, this, [this] { PBAddURL_Action(m_PBAddURL); });
    m_PBAddFile = pushButton(QStringLiteral("Add File..."), page(7));
    // Made after "Add URL" but placed to its left, at x 333 against 466. The Tab order goes by
    // position, so this button comes first there.
    place(m_PBAddFile, "PBAddFile", QRect(333, 302, 121, 20), R | B);
    connect(m_PBAddFile, &QPushButton::clicked, this, [this] { PBAddFile_Action(m_PBAddFile); });

    // 16: filled with the installed fonts when the editor opens on a font value.
    m_popFontName = new QComboBox(page(8));
    place(m_popFontName, "popFontName", QRect(117, 72, 236, 20), L | T);
    // A combo box that was empty selects its first entry as soon as one is added, so this handler
    // can also run while the font names are being filled in, not only when the user picks one.
    connect(m_popFontName, &QComboBox::currentIndexChanged, this, [this] { popFontName_Change(m_popFontName); });

    // 17: no handler of its own.
    m_txtFontSize = new QLineEdit(QStringLiteral("12"), page(8));
    m_txtFontSize->setMaxLength(kNoLengthLimit);
    new DigitFieldValidator(m_txtFontSize, 3, false);
    place(m_txtFontSize, "txtFontSize", QRect(117, 104, 67, 22), L | T);

    // 18 to 20
    m_chkFontBold = new QCheckBox(QStringLiteral("Bold"), page(8));
    place(m_chkFontBold, "chkFontBold", QRect(117, 138, 236, 20), L | T);
    connect(m_chkFontBold, &QCheckBox::toggled, this, [this] { chkFontBold_Action(m_chkFontBold); });
    m_chkFontItalic = new QCheckBox(QStringLiteral("Italic"), page(8));
    place(m_chkFontItalic, "chkFontItalic", QRect(117, 162, 236, 20), L | T);
    connect(m_chkFontItalic, &QCheckBox::toggled, this, [this] { chkFontItalic_Action(m_chkFontItalic); });
    m_chkFontunderline = new QCheckBox(QStringLiteral("Underline"), page(8));
    place(m_chkFontunderline, "chkFontunderline", QRect(117, 186, 236, 20), L | T);
    connect(m_chkFontunderline, &QCheckBox::toggled, this, [this] { chkFontunderline_Action(m_chkFontunderline); });

    // 21, 22
    m_Label1 = label(QStringLiteral("Font:"), Qt::AlignHCenter, page(8));
    place(m_Label1, "Label1", QRect(5, 73, 100, 20), L | T);
    m_Label2 = label(QStringLiteral("Size"), Qt::AlignHCenter, page(8));
    place(m_Label2, "Label2", QRect(5, 105, 100, 20), L | T);

    // 23, 24
    m_BBColor = new SelectColorBevel(page(9));
    m_BBColor->setAutoDefault(false);
    m_BBColor->getAsRGB = false;
    place(m_BBColor, "BBColor", QRect(125, 72, 80, 22), L | T);
    connect(m_BBColor, &SelectColorBevel::ColorChanged, this, [this] { BBColor_ColorChanged(m_BBColor); });
    m_Label3 = label(QStringLiteral("Color:"), Qt::AlignHCenter, page(9));
    place(m_Label3, "Label3", QRect(13, 72, 100, 20), L | T);

    // 25: made after the colour page's controls, but it belongs to the font page.
    m_BBFontColor = new SelectColorBevel(page(8));
    m_BBFontColor->setAutoDefault(false);
    m_BBFontColor->getAsRGB = false;
    // Shares the row of the size field, which ends at x 184, with a gap of 12. As pageInputs()
    // sorts by position, Tab goes from the size to this swatch although the check boxes were made
    // earlier.
    place(m_BBFontColor, "BBFontColor", QRect(196, 104, 93, 22), L | T);
    connect(m_BBFontColor, &SelectColorBevel::ColorChanged, this, [this] { BBFontColor_ColorChanged(m_BBFontColor); });

    // 26: a plain list, built hidden above the content area; the HTML and CSS pages move it beside
    // their editor.
    m_LSTVariables = new QTreeWidget(m_content);
    m_LSTVariables->setColumnCount(1);
    m_LSTVariables->setHeaderLabels({QStringLiteral("Variables")});
    m_LSTVariables->setHeaderHidden(false);
    m_LSTVariables->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_LSTVariables->header()->setSectionsClickable(false);
    m_LSTVariables->header()->setSectionsMovable(false);
    m_LSTVariables->setSortingEnabled(false);
    m_LSTVariables->setRootIsDecorated(false);
    m_LSTVariables->setItemsExpandable(false);
    m_LSTVariables->setExpandsOnDoubleClick(false);
    // Lets the view measure one row and use that height for all. This holds only because the
    // delegate below gives each row the same height.
    m_LSTVariables->setUniformRowHeights(true);
    m_LSTVariables->setItemDelegate(new FixedRowHeightDelegate(24, m_LSTVariables));
    m_LSTVariables->setSelectionMode(QAbstractItemView::SingleSelection);
    m_LSTVariables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_LSTVariables->setDragEnabled(false);
    m_LSTVariables->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_LSTVariables->setDropIndicatorShown(false);
    m_LSTVariables->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_LSTVariables->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_LSTVariables->setAttribute(Qt::WA_MacShowFocusRect, false);
    // A child hidden explicitly stays hidden when its window is shown, so it needs its own show()
    // call. The same goes for the two controls made after it.
    m_LSTVariables->hide();
    // From y -192 with a height of 123 the list ends at -69, wholly above the canvas.
    place(m_LSTVariables, "LSTVariables", QRect(210, -192, 200, 123), T | R | B);
    // The clicked index is dropped and the handler gets the list alone, so it has to take the row
    // from the list's current or selected item.
    connect(m_LSTVariables, &QAbstractItemView::doubleClicked, this, [this] { LSTVariables_DoubleClick(m_LSTVariables); });

    // 27
    m_PBCreateQuickControl = pushButton(QStringLiteral("Create Quick Control"), m_content);
    m_PBCreateQuickControl->hide();
    place(m_PBCreateQuickControl, "PBCreateQuickControl", QRect(13, 354, 213, 20), L | B);
    connect(m_PBCreateQuickControl, &QPushButton::clicked, this,
            [this] { PBCreateQuickControl_Action(m_PBCreateQuickControl); });

    // 28
    m_chkSoftWrap = new QCheckBox(QStringLiteral("Soft wrap"), m_content);
    m_chkSoftWrap->hide();
    place(m_chkSoftWrap, "chkSoftWrap", QRect(238, 354, 191, 20), L | B);
    connect(m_chkSoftWrap, &QCheckBox::toggled, this, [this] { chkSoftWrap_Action(m_chkSoftWrap); });

    // Has to wait until all controls are placed, because pageInputs() finds them through m_locks.
    setUpTabOrder();
    // The controls' captions and size hints are known only now.
    m_locks->invalidate();
    // The placing done in Layout() came before there were any controls, so it is repeated now that
    // they are registered.
    placeContent(size());
}

// The settings the three code editors share; only the language mode differs. It runs before their
// signals are connected.
void WNDValueEditor::setUpCodeEditor(GraffitiSyntaxEditor *editor, int mode)
{
    editor->setMode(mode);
    // The dark theme; the editor's Open handler picks the light one outside dark mode.
    editor->setTheme(GraffitiSyntaxEditor::kThemeDark);
    editor->setFontSize(12);
    editor->setTabSize(4);
    editor->setUseSoftTabs(true);
    editor->setPrintMarginColumn(80);
    editor->setShowPrintMargin(false);
    editor->setShowFoldWidgets(true);
    editor->setDisplayIndentGuides(true);
    editor->setAutoMatching(true);
    editor->setShowInvisibles(false);
    editor->setWordWrap(false);
}

// One chain serves all pages, because Qt passes over widgets that are not visible when Tab moves
// the focus. Only the controls of the current page and the visible ones outside the pages are
// reached.
void WNDValueEditor::setUpTabOrder()
{
    // Page by page, each as it is read, row by row from the top and each row from the left; then
    // the window's own controls as the code pages show them: the variables beside the editor, then
    // the bottom row from the left, OK last. Labels take no focus and stay out.
    QList<QWidget *> chain;
    for (int n = 0; n < kPageCount; ++n)
        chain.append(pageInputs(n));
    // These four are children of the canvas and not of a page, so pageInputs() doesn't return them
    // and they are listed by hand. A new control placed directly on the canvas must be added here
    // as well.
    chain << m_LSTVariables << m_PBCreateQuickControl << m_chkSoftWrap << m_PBOk;
    ReadingOrder::chain(chain);
}

// Only direct children of the page count; a control nested in a container on the page would be
// left out of the Tab chain.
QList<QWidget *> WNDValueEditor::pageInputs(int n) const
{
    QList<QWidget *> members;
    for (QWidget *w : m_locks->controls())
        if (w->parentWidget() == page(n) && ReadingOrder::takesTab(w))
            members.append(w);
    // Sorts by the rectangles at the design size, not by the current geometry, so the order does
    // not depend on how large the window is at the moment.
    return ReadingOrder::sorted(members,
                                [this](const QWidget *w) { return m_locks->rectAt(w, m_locks->designSize()); });
}

// Called from setVisible() just before the window first appears, so the lists are ready by then.
// Handlers started from here run with all controls in place.
void WNDValueEditor::openControls()
{
    // In creation order; the control list opened as it was made, the swatches and the code
    // editors open themselves.
    m_popControls->handleOpen();
    m_LSTArrayValues->openList();
    // QComboBox and QCheckBox have no opening signal, so these two handlers are called directly
    // instead of through a connection.
    popFontName_Open(m_popFontName);
    chkSoftWrap_Open(m_chkSoftWrap);
}

// ---- Handlers: their work is the value editor's behaviour ----

// A code editor's focus, selection, dropped files and breakpoints touch neither the value nor the
// unsaved-changes state: saving reads the text alone.
void WNDValueEditor::gseScriptCode_GotFocus(GraffitiSyntaxEditor *) {}
// The empty bodies must stay: the lambdas in _CreateControls0() call these methods, and as virtual
// members they need a definition even if they do nothing.
void WNDValueEditor::gseScriptCode_LostFocus(GraffitiSyntaxEditor *) {}
void WNDValueEditor::gseScriptCode_BreakpointAdded(GraffitiSyntaxEditor *, int) {}
void WNDValueEditor::gseScriptCode_BreakpointRemoved(GraffitiSyntaxEditor *, int) {}
void WNDValueEditor::gseScriptCode_SelChange(GraffitiSyntaxEditor *) {}
void WNDValueEditor::gseScriptCode_FileDropped(GraffitiSyntaxEditor *, const QString &) {}

void WNDValueEditor::gseHTMLCode_GotFocus(GraffitiSyntaxEditor *) {}
void WNDValueEditor::gseHTMLCode_LostFocus(GraffitiSyntaxEditor *) {}
void WNDValueEditor::gseHTMLCode_BreakpointAdded(GraffitiSyntaxEditor *, int) {}
void WNDValueEditor::gseHTMLCode_BreakpointRemoved(GraffitiSyntaxEditor *, int) {}
void WNDValueEditor::gseHTMLCode_SelChange(GraffitiSyntaxEditor *) {}
// The path is ignored, so dropping a file does not load it through this handler.
void WNDValueEditor::gseHTMLCode_FileDropped(GraffitiSyntaxEditor *, const QString &) {}

void WNDValueEditor::gseCSSCode_GotFocus(GraffitiSyntaxEditor *) {}
void WNDValueEditor::gseCSSCode_LostFocus(GraffitiSyntaxEditor *) {}
void WNDValueEditor::gseCSSCode_BreakpointAdded(GraffitiSyntaxEditor *, int) {}
void WNDValueEditor::gseCSSCode_BreakpointRemoved(GraffitiSyntaxEditor *, int) {}
void WNDValueEditor::gseCSSCode_SelChange(GraffitiSyntaxEditor *) {}
void WNDValueEditor::gseCSSCode_FileDropped(GraffitiSyntaxEditor *, const QString &) {}
