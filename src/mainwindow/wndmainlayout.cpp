// The creation table of the main window and the two passes that build the window from it.

#include "wndmain.h"

#include "bevelbutton.h"
#include "pathlabel.h"
#include "tabpanel.h"
#include "textarea.h"

#include "colour/selectcolorbevel.h"
#include "icon/ccvicon.h"
#include "listbox/megalistbox.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "lists/popcontrollist.h"
#include "platform/edgelocks.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

namespace {

std::function<void(const QString &)> g_buildHook;

constexpr int L = EdgeLocks::LockLeft;
constexpr int T = EdgeLocks::LockTop;
constexpr int R = EdgeLocks::LockRight;
constexpr int B = EdgeLocks::LockBottom;

enum class Kind {
    TabPanel,
    TextField,
    TextArea,
    Label,
    PathLabel,
    PushButton,
    BevelButton,
    PopupMenu,
    CheckBox,
    Slider,
    List,         // MegaListbox
    SettingsList, // cLSTMainProperties
    ControlList,  // cLSTControlEditor
    Chooser,      // popControlList
    IconCanvas,   // cCVIcon
    Swatch,       // SelectColorBevel
};

struct Setting
{
    const char *name;
    QVariant value;
};

} // namespace

// The wiring of events to the window's handlers; a friend of the window, so that the table can
// name the protected handlers.
struct WNDMainWiring
{
    // Attaches one event of the control to the handler of the given name.
    struct Binding
    {
        const char *event;
        std::function<void(WNDMain &window, QWidget *control, const QString &handler)> attach;
    };

    struct ControlSpec
    {
        const char *name;
        Kind kind;
        int container; // 0 the window itself, 1 to 3 that page of TabPanel1
        QRect rect;    // in content coordinates at 812 x 854
        int locks;     // EdgeLocks flags
        int focusOrder;
        QList<Setting> settings; // applied in this order, by name
        QList<Binding> events;   // attached in this order
        bool userEditsChangeDocument = false;
    };

    // An event raised as a Qt signal. The handler receives the control and the signal's arguments.
    template <typename C, typename Signal, typename... A>
    static Binding on(const char *event, Signal signal, void (WNDMain::*handler)(C *, A...))
    {
        return {event, [signal, handler](WNDMain &w, QWidget *widget, const QString &name) {
                    C *c = w.control<C>(widget->objectName());
                    QObject::connect(c, signal, &w, [&w, c, handler, name](A... args) {
                        w.routed(name);
                        (w.*handler)(c, args...);
                    });
                }};
    }

    // An event with a result, answered through one of the control's hooks.
    template <typename C, typename Owner, typename Result, typename... A>
    static Binding hook(const char *event, std::function<Result(A...)> Owner::*member,
                        Result (WNDMain::*handler)(C *, A...))
    {
        return {event, [member, handler](WNDMain &w, QWidget *widget, const QString &name) {
                    C *c = w.control<C>(widget->objectName());
                    c->*member = [&w, c, handler, name](A... args) -> Result {
                        w.routed(name);
                        return (w.*handler)(c, args...);
                    };
                }};
    }

    static const QList<ControlSpec> &pass(int number);
    static QWidget *create(Kind kind, QWidget *parent);
    static void apply(WNDMain &w, QWidget *c, Kind kind, const Setting &s);
};

// ---- The table ------------------------------------------------------------------------------

const QList<WNDMainWiring::ControlSpec> &WNDMainWiring::pass(int number)
{
    using W = WNDMain;
    static const QList<ControlSpec> first = {
        {"TabPanel1", Kind::TabPanel, 0, {20, 38, 772, 796}, L | T | R | B, 0,
         {{"Pages", QStringLiteral("Main Settings\rWidget Settings\rControls")}, {"Value", 0}}, {}},
    };
    static const QList<ControlSpec> second = {
        {"TextArea1", Kind::TextArea, 0, {-296, -132, 732, 56}, L | T | R, 3,
         {{"AcceptFocus", false}, {"Border", true}, {"HideSelection", true}, {"Multiline", true},
          {"ScrollbarHorizontal", false}, {"ScrollbarVertical", true}, {"Text", QString()},
          {"AcceptTabs", false}, {"ReadOnly", false}},
         {}},
        {"PushButton3", Kind::PushButton, 0, {149, -64, 139, 20}, T | R, 4,
         {{"AcceptFocus", false}, {"Cancel", false}, {"Caption", QStringLiteral("Code")}, {"Default", false}},
         {on("Action", &QPushButton::clicked, &W::PushButton3_Action)}},
        {"PushButton1", Kind::PushButton, 0, {324, -64, 80, 20}, T | R, 5,
         {{"AcceptFocus", false}, {"Cancel", false}, {"Caption", QStringLiteral("Code")}, {"Default", false}},
         {on("Action", &QPushButton::clicked, &W::PushButton1_Action)}},
        {"lBlSavedPath", Kind::PathLabel, 0, {20, 14, 658, 20}, L | T | R, 8,
         {{"Multiline", false}, {"Selectable", false}, {"Text", QStringLiteral("Not Saved")}}, {}},
        {"BBSaveOptions", Kind::BevelButton, 0, {690, 14, 102, 22}, T | R, 9,
         {{"Caption", QStringLiteral("Save")}, {"HasMenu", 1}, {"MenuValue", 0}},
         {on("Action", &BevelButton::Action, &W::BBSaveOptions_Action),
          on("Open", &BevelButton::Open, &W::BBSaveOptions_Open)}},
        {"CVIcon", Kind::IconCanvas, 0, {-113, 209, 100, 100}, L | T, 10,
         {{"Visible", false}, {"Transparent", true}, {"AcceptFocus", false}, {"UseBackground", false},
          {"UseGradientBackground", false}, {"BackColor1", QColor(0, 0, 0)}, {"BackColor2", QColor(0, 0, 0)},
          {"IconScale", 50}, {"BorderColor", QColor(0, 0, 0)}, {"borderSize", 0}, {"intGradientAngle", 0},
          {"borderStyle", 0}},
         {}},
    };
    return number == 0 ? first : second;
}

// ---- Creating and setting controls ------------------------------------------------------------

QWidget *WNDMainWiring::create(Kind kind, QWidget *p)
{
    // Made inside their container, so that a control that opens at once knows its window.
    switch (kind) {
    case Kind::TabPanel: return new TabPanel(p);
    case Kind::TextField: return new QLineEdit(p);
    case Kind::TextArea: return new TextArea(p);
    case Kind::Label: {
        auto *label = new QLabel(p);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    case Kind::PathLabel: {
        auto *label = new PathLabel(p);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    case Kind::PushButton: {
        auto *button = new QPushButton(p);
        // Neither Return nor Escape presses a button of this window.
        button->setAutoDefault(false);
        return button;
    }
    case Kind::BevelButton: return new BevelButton(p);
    case Kind::PopupMenu: return new QComboBox(p);
    case Kind::CheckBox: return new QCheckBox(p);
    case Kind::Slider: return new QSlider(Qt::Horizontal, p);
    case Kind::List: return new MegaListbox(p);
    case Kind::SettingsList: return new cLSTMainProperties(p);
    case Kind::ControlList: return new cLSTControlEditor(p);
    case Kind::Chooser: return new popControlList(p);
    case Kind::IconCanvas: return new cCVIcon(p);
    case Kind::Swatch: return new SelectColorBevel(p);
    }
    throw InvalidArgumentException(QStringLiteral("Unknown kind of control."));
}

namespace {

[[noreturn]] void refuse(const QWidget *c, const Setting &s)
{
    throw InvalidArgumentException(
        QStringLiteral("The control %1 has no setting %2.").arg(c->objectName(), QLatin1String(s.name)));
}

QStringList carriageReturnList(const QVariant &value)
{
    return value.toString().split(QLatin1Char('\r'));
}

bool applyCommon(QWidget *c, const Setting &s)
{
    const QLatin1String name(s.name);
    if (name == QLatin1String("Enabled"))
        c->setEnabled(s.value.toBool());
    else if (name == QLatin1String("Visible")) {
        if (!s.value.toBool())
            c->hide();
    } else if (name == QLatin1String("HelpTag"))
        c->setToolTip(s.value.toString());
    else if (name == QLatin1String("AcceptFocus")) {
        if (!s.value.toBool())
            c->setFocusPolicy(Qt::NoFocus);
    } else if (name == QLatin1String("Transparent"))
        c->setAutoFillBackground(!s.value.toBool());
    else
        return false;
    return true;
}

bool applyLabel(QLabel *label, const Setting &s)
{
    const QLatin1String name(s.name);
    if (name == QLatin1String("Text"))
        label->setText(s.value.toString());
    else if (name == QLatin1String("Multiline")) {
        // A wrapping text starts at the top of its box; one line stands centred in it.
        label->setWordWrap(s.value.toBool());
        label->setAlignment(Qt::AlignLeft | (s.value.toBool() ? Qt::AlignTop : Qt::AlignVCenter));
    }
    else if (name == QLatin1String("Selectable")) {
        // Selectable by mouse only: the label can be copied from, but Tab passes it by.
        label->setTextInteractionFlags(s.value.toBool() ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
        if (!s.value.toBool())
            label->setFocusPolicy(Qt::NoFocus);
    } else
        return false;
    return true;
}

bool applyList(MegaListbox *list, const Setting &s)
{
    const QLatin1String name(s.name);
    const QVariant &v = s.value;
    // Settings that only restate a list's resting state: a list that has already opened keeps
    // what its opening set, or it would draw a column as dragged and miss its first selection.
    static const QStringList restating = {
        QStringLiteral("DraggingColumn"), QStringLiteral("dragOverRow"), QStringLiteral("droppedOnRow"),
        QStringLiteral("HasFocus"), QStringLiteral("LastClickX"), QStringLiteral("LastClickY"),
        QStringLiteral("LastRow"), QStringLiteral("retinaScaleFactor")};
    if (restating.contains(name) && list->isOpen())
        return true;

    // The platform list's own settings.
    if (name == QLatin1String("ColumnCount"))
        list->setColumnCount(v.toInt());
    else if (name == QLatin1String("HasHeading"))
        list->setHasHeading(v.toBool());
    else if (name == QLatin1String("InitialValue")) {
        // The headings, tab-separated; a field beyond the last column has no column to head.
        const QStringList headings = v.toString().split(QLatin1Char('\t'));
        for (int c = 0; c < headings.size() && c < list->ColumnCount(); ++c)
            list->setHeading(c, headings.at(c));
    } else if (name == QLatin1String("ColumnsResizable")) {
        QHeaderView *header = list->header();
        if (v.toBool()) {
            header->setSectionResizeMode(QHeaderView::Interactive);
            header->setStretchLastSection(true);
            // Without widths given the columns share the list's width.
            const int share = list->width() / qMax(1, list->ColumnCount());
            for (int c = 0; c + 1 < list->ColumnCount(); ++c)
                list->setColumnWidth(c, share);
        } else {
            header->setSectionResizeMode(QHeaderView::Stretch);
        }
    } else if (name == QLatin1String("Hierarchical"))
        list->setHierarchical(v.toBool());
    else if (name == QLatin1String("DefaultRowHeight"))
        list->setDefaultRowHeight(v.toInt());
    else if (name == QLatin1String("SelectionType"))
        list->setSelectionType(v.toInt());
    else if (name == QLatin1String("EnableDragReorder"))
        list->setEnableDragReorder(v.toBool());
    else if (name == QLatin1String("DropIndicatorVisible"))
        list->setDropIndicatorShown(v.toBool());
    else if (name == QLatin1String("Border"))
        list->setFrameShape(v.toBool() ? QFrame::StyledPanel : QFrame::NoFrame);
    else if (name == QLatin1String("UseFocusRing"))
        list->setAttribute(Qt::WA_MacShowFocusRect, v.toBool());
    else if (name == QLatin1String("ScrollBarVertical"))
        list->setScrollBarVertical(v.toBool());
    else if (name == QLatin1String("ScrollBarHorizontal"))
        list->setScrollBarHorizontal(v.toBool());
    else if (name == QLatin1String("GridLinesHorizontal") || name == QLatin1String("GridLinesVertical")) {
        // 0: the platform's default lines.
    } else if (name == QLatin1String("ScrollPosition"))
        list->setScrollPosition(v.toInt());
    else if (name == QLatin1String("ScrollPositionX"))
        list->setScrollPositionX(v.toInt());
    // The extended list's settings.
    else if (name == QLatin1String("AutoHideScrollBarLion"))
        list->AutoHideScrollBarLion = v.toBool();
    else if (name == QLatin1String("ButtonColumn"))
        list->ButtonColumn = v.toInt();
    else if (name == QLatin1String("disableHeaders"))
        list->disableHeaders = v.toBool();
    else if (name == QLatin1String("DontFireChange"))
        list->DontFireChange = v.toBool();
    else if (name == QLatin1String("DraggingColumn"))
        list->setDraggingColumn(v.toInt());
    else if (name == QLatin1String("dragOverRow"))
        list->dragOverRow = v.toInt();
    else if (name == QLatin1String("drawRowBorders"))
        list->drawRowBorders = v.toBool();
    else if (name == QLatin1String("droppedOnRow"))
        list->droppedOnRow = v.toInt();
    else if (name == QLatin1String("EnableDragFeedback"))
        list->EnableDragFeedback = v.toBool();
    else if (name == QLatin1String("EnableTabColumns"))
        list->EnableTabColumns = v.toBool();
    else if (name == QLatin1String("EnableTypeSelection"))
        list->EnableTypeSelection = v.toBool();
    else if (name == QLatin1String("EvenColor"))
        list->EvenColor = v.value<QColor>();
    else if (name == QLatin1String("HasFocus"))
        list->HasFocus = v.toBool();
    else if (name == QLatin1String("LastClickX"))
        list->LastClickX = v.toInt();
    else if (name == QLatin1String("LastClickY"))
        list->LastClickY = v.toInt();
    else if (name == QLatin1String("LastRow"))
        list->LastRow = v.toInt();
    else if (name == QLatin1String("NoChange"))
        list->NoChange = v.toBool();
    else if (name == QLatin1String("OddColor"))
        list->OddColor = v.value<QColor>();
    else if (name == QLatin1String("OnlyAllowMenuFromArrows"))
        list->OnlyAllowMenuFromArrows = v.toBool();
    else if (name == QLatin1String("preventCellAction"))
        list->preventCellAction = v.toBool();
    else if (name == QLatin1String("PreventExpandingOnDBClick"))
        list->PreventExpandingOnDBClick = v.toBool();
    else if (name == QLatin1String("retinaScaleFactor"))
        list->retinaScaleFactor = v.toFloat();
    else if (name == QLatin1String("SelectionGradientEnd"))
        list->SelectionGradientEnd = v.value<QColor>();
    else if (name == QLatin1String("selectionGradientEndDisabled"))
        list->selectionGradientEndDisabled = v.value<QColor>();
    else if (name == QLatin1String("SelectionGradientStart"))
        list->SelectionGradientStart = v.value<QColor>();
    else if (name == QLatin1String("selectionGradientStartDisabled"))
        list->selectionGradientStartDisabled = v.value<QColor>();
    else if (name == QLatin1String("SelectionGradientTop"))
        list->SelectionGradientTop = v.value<QColor>();
    else if (name == QLatin1String("selectionGradientTopDisabled"))
        list->selectionGradientTopDisabled = v.value<QColor>();
    else if (name == QLatin1String("ShowHelpTag"))
        list->ShowHelpTag = v.toBool();
    else if (name == QLatin1String("TypeSelectColumn"))
        list->TypeSelectColumn = v.toInt();
    else if (name == QLatin1String("UseAlternateRows"))
        list->UseAlternateRows = v.toBool();
    else if (name == QLatin1String("UseDoubleClick"))
        list->UseDoubleClick = v.toBool();
    else if (name == QLatin1String("UseGradient"))
        list->UseGradient = v.toBool();
    else
        return false;
    return true;
}

} // namespace

void WNDMainWiring::apply(WNDMain &w, QWidget *c, Kind kind, const Setting &s)
{
    Q_UNUSED(w);
    if (applyCommon(c, s))
        return;
    const QLatin1String name(s.name);
    const QVariant &v = s.value;
    bool done = false;
    switch (kind) {
    case Kind::TabPanel: {
        auto *panel = static_cast<TabPanel *>(c);
        if (name == QLatin1String("Pages")) {
            const QStringList titles = carriageReturnList(v);
            for (int page = 0; page < titles.size(); ++page) {
                auto *content = new QWidget;
                content->setObjectName(QStringLiteral("%1Page%2").arg(c->objectName()).arg(page + 1));
                panel->addTab(content, titles.at(page));
            }
            done = true;
        } else if (name == QLatin1String("Value")) {
            panel->setCurrentIndex(v.toInt());
            done = true;
        }
        break;
    }
    case Kind::TextField: {
        auto *field = static_cast<QLineEdit *>(c);
        if (name == QLatin1String("Text")) {
            field->setText(v.toString());
            done = true;
        } else if (name == QLatin1String("Border")) {
            field->setFrame(v.toBool());
            done = true;
        }
        break;
    }
    case Kind::TextArea: {
        auto *area = static_cast<TextArea *>(c);
        done = true;
        if (name == QLatin1String("Text"))
            area->setPlainText(v.toString());
        else if (name == QLatin1String("Multiline"))
            area->setMultiline(v.toBool());
        else if (name == QLatin1String("AcceptTabs"))
            area->setTabChangesFocus(!v.toBool());
        else if (name == QLatin1String("HideSelection"))
            area->setHideSelection(v.toBool());
        else if (name == QLatin1String("ScrollbarVertical"))
            area->setVerticalScrollBarPolicy(v.toBool() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        else if (name == QLatin1String("ScrollbarHorizontal"))
            area->setHorizontalScrollBarPolicy(v.toBool() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        else if (name == QLatin1String("Border"))
            area->setFrameShape(v.toBool() ? QFrame::StyledPanel : QFrame::NoFrame);
        else if (name == QLatin1String("ReadOnly"))
            area->setReadOnly(v.toBool());
        else
            done = false;
        break;
    }
    case Kind::Label:
    case Kind::PathLabel:
        done = applyLabel(static_cast<QLabel *>(c), s);
        break;
    case Kind::PushButton: {
        auto *button = static_cast<QPushButton *>(c);
        done = true;
        if (name == QLatin1String("Caption"))
            button->setText(v.toString());
        else if (name == QLatin1String("Default"))
            button->setDefault(v.toBool());
        else if (name == QLatin1String("Cancel")) {
            // A main window has no cancel button: Escape presses none.
        } else
            done = false;
        break;
    }
    case Kind::BevelButton: {
        auto *button = static_cast<BevelButton *>(c);
        done = true;
        if (name == QLatin1String("Caption"))
            button->setText(v.toString());
        else if (name == QLatin1String("HasMenu"))
            button->setHasMenu(v.toInt());
        else if (name == QLatin1String("MenuValue"))
            button->setMenuValue(v.toInt());
        else
            done = false;
        break;
    }
    case Kind::PopupMenu: {
        auto *popup = static_cast<QComboBox *>(c);
        done = true;
        if (name == QLatin1String("InitialValue"))
            popup->addItems(carriageReturnList(v)); // the order is data: the index is stored
        else if (name == QLatin1String("ListIndex"))
            popup->setCurrentIndex(v.toInt());
        else
            done = false;
        break;
    }
    case Kind::CheckBox: {
        auto *box = static_cast<QCheckBox *>(c);
        done = true;
        if (name == QLatin1String("Caption"))
            box->setText(v.toString());
        else if (name == QLatin1String("Value"))
            box->setChecked(v.toBool());
        else
            done = false;
        break;
    }
    case Kind::Slider: {
        auto *slider = static_cast<QSlider *>(c);
        done = true;
        if (name == QLatin1String("Minimum"))
            slider->setMinimum(v.toInt());
        else if (name == QLatin1String("Maximum"))
            slider->setMaximum(v.toInt());
        else if (name == QLatin1String("Value"))
            slider->setValue(v.toInt());
        else if (name == QLatin1String("LineStep"))
            slider->setSingleStep(v.toInt());
        else if (name == QLatin1String("PageStep"))
            slider->setPageStep(v.toInt());
        else if (name == QLatin1String("LiveScroll"))
            slider->setTracking(v.toBool());
        else if (name == QLatin1String("TickStyle")) {
            const int style = v.toInt();
            slider->setTickPosition(style == 2 ? QSlider::TicksBelow
                                    : style == 1 ? QSlider::TicksAbove
                                                 : QSlider::NoTicks);
        } else
            done = false;
        break;
    }
    case Kind::List:
    case Kind::SettingsList:
    case Kind::ControlList:
        done = applyList(static_cast<MegaListbox *>(c), s);
        break;
    case Kind::Chooser:
        break;
    case Kind::IconCanvas: {
        auto *icon = static_cast<cCVIcon *>(c);
        done = true;
        if (name == QLatin1String("UseBackground"))
            icon->UseBackground = v.toBool();
        else if (name == QLatin1String("UseGradientBackground"))
            icon->UseGradientBackground = v.toBool();
        else if (name == QLatin1String("BackColor1"))
            icon->BackColor1 = ColorValue::fromQColor(v.value<QColor>());
        else if (name == QLatin1String("BackColor2"))
            icon->BackColor2 = ColorValue::fromQColor(v.value<QColor>());
        else if (name == QLatin1String("BorderColor"))
            icon->BorderColor = ColorValue::fromQColor(v.value<QColor>());
        else if (name == QLatin1String("IconScale"))
            icon->IconScale = v.toInt();
        else if (name == QLatin1String("borderSize"))
            icon->borderSize = v.toInt();
        else if (name == QLatin1String("intGradientAngle"))
            icon->intGradientAngle = v.toInt();
        else if (name == QLatin1String("borderStyle"))
            icon->borderStyle = v.toInt();
        else
            done = false;
        break;
    }
    case Kind::Swatch: {
        auto *swatch = static_cast<SelectColorBevel *>(c);
        if (name == QLatin1String("getAsRGB")) {
            swatch->getAsRGB = v.toBool();
            done = true;
        }
        break;
    }
    }
    if (!done)
        refuse(c, s);
}

// One pass: each control is created, registered, set and wired before the next one is made.
void WNDMain::createPass(int number)
{
    const QList<WNDMainWiring::ControlSpec> &table = WNDMainWiring::pass(number);
    for (const WNDMainWiring::ControlSpec &spec : table) {
        const QString name = QLatin1String(spec.name);
        if (g_buildHook)
            g_buildHook(name);
        QWidget *parent = m_content;
        if (spec.container > 0)
            parent = TabPanel1()->widget(spec.container - 1);
        if (!parent)
            throw NilObjectException(QStringLiteral("%1 has no page %2 to lie on.").arg(name).arg(spec.container));
        QWidget *widget = WNDMainWiring::create(spec.kind, parent);
        _AddControl(name, widget);

        QWidget *c = _ControlByName(name);
        for (const Setting &setting : spec.settings)
            WNDMainWiring::apply(*this, c, spec.kind, setting);
        if (!m_locks) {
            m_locks = new EdgeLocks(m_content, designContentSize());
        }
        m_locks->add(c, spec.rect, spec.locks);
        if (auto *panel = qobject_cast<TabPanel *>(c)) {
            // A page starts where the panel lays its pages out, below the tab bar.
            for (int page = 0; page < panel->count(); ++page)
                m_locks->setOrigin(panel->widget(page), [this, panel] {
                    const QRect r = m_locks->rectAt(panel, m_content->size());
                    return r.topLeft() + panel->pageRectAt(r.size()).topLeft();
                });
        }
        c->setProperty("gzFocusOrder", spec.focusOrder);

        if (spec.userEditsChangeDocument) {
            if (auto *field = qobject_cast<QLineEdit *>(c))
                connect(field, &QLineEdit::textEdited, this, &WNDMain::markChangedByUser);
            else if (auto *area = qobject_cast<TextArea *>(c))
                connect(area, &TextArea::textEdited, this, &WNDMain::markChangedByUser);
            else if (auto *box = qobject_cast<QCheckBox *>(c))
                connect(box, &QCheckBox::clicked, this, &WNDMain::markChangedByUser);
        }
        for (const WNDMainWiring::Binding &binding : spec.events)
            binding.attach(*this, _ControlByName(name), name + QLatin1Char('_') + QLatin1String(binding.event));
    }
}

void WNDMain::setBuildHook(std::function<void(const QString &)> hook)
{
    g_buildHook = std::move(hook);
}

// Tab walks each container's controls by their focus order; the window's own controls follow the
// pages.
void WNDMain::chainFocus()
{
    QList<QWidget *> sequence;
    const auto containerOf = [this](QWidget *w) {
        QWidget *parent = w->parentWidget();
        return parent == m_content ? 0 : TabPanel1()->indexOf(parent) + 1;
    };
    const auto byOrder = [this, &containerOf](int container) {
        QList<QWidget *> members;
        for (const QString &name : std::as_const(m_order)) {
            QWidget *w = _ControlByName(name);
            if (w && containerOf(w) == container && (w->focusPolicy() & Qt::TabFocus))
                members.append(w);
        }
        std::stable_sort(members.begin(), members.end(), [](QWidget *a, QWidget *b) {
            return a->property("gzFocusOrder").toInt() < b->property("gzFocusOrder").toInt();
        });
        return members;
    };
    QList<QWidget *> window = byOrder(0);
    // The tab panel leads, then its pages, then the rest of the window.
    if (!window.isEmpty() && window.first() == TabPanel1())
        sequence.append(window.takeFirst());
    for (int page = 1; page <= TabPanel1()->count(); ++page)
        sequence.append(byOrder(page));
    sequence.append(window);
    for (int k = 1; k < sequence.size(); ++k)
        setTabOrder(sequence.at(k - 1), sequence.at(k));
}
