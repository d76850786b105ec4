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
#include "platform/readingorder.h"
#include "platform/scrolledcanvas.h"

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

// Called by createPass with the name of each control just before that control is made. It stands
// at file level, so a hook set once applies to each window built afterwards until another is set.
// An empty function is skipped.
std::function<void(const QString &)> g_buildHook;

// Short names keep the table rows readable. They are bit flags joined with |, and a row may add
// further EdgeLocks flags, spelled out, such as GrowToHint or ShrinkToHint.
constexpr int L = EdgeLocks::LockLeft;
constexpr int T = EdgeLocks::LockTop;
constexpr int R = EdgeLocks::LockRight;
constexpr int B = EdgeLocks::LockBottom;

// Ties a table row to two switches: create picks the class from it, and apply picks the settings
// branch and casts the widget to that class without a check. The two must therefore agree on the
// class of each kind. A new kind needs a case in both: without one create throws, and apply
// refuses each setting that applyCommon does not take.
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

// One named start value of a control. The name is matched as text by applyCommon and then by the
// branch for the control's kind, so spelling and case count, and a name that nobody knows stops
// the build through refuse.
struct Setting
{
    // Points at a string literal in the table, which lives as long as the program, so copying or
    // joining setting lists never leaves it dangling.
    const char *name;
    // Converted by the branch that uses it, with toBool, toInt or value<QColor>. QVariant reports
    // no error there: a value of an unsuitable type silently becomes false, 0 or an invalid
    // colour, so its type must suit the setting.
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
        // Only the second half of the handler's name, as reported to routed: "PushButton2" and
        // "Action" give "PushButton2_Action". It does not choose the signal or the function; those
        // are the pointers given to on or hook, so all three have to be kept in step by hand.
        const char *event;
        // Holds no window or control, because the table is shared by all windows. createPass
        // supplies both, and the joined name, when it attaches the event.
        std::function<void(WNDMain &window, QWidget *control, const QString &handler)> attach;
    };

    struct ControlSpec
    {
        // The name under which createPass registers the control and looks it up again. Handlers
        // reach controls by such names too, so renaming a row affects more than the table.
        const char *name;
        Kind kind;
        int container; // 0 the window itself, 1 to 3 that page of TabPanel1
        QRect rect;    // in content coordinates at 812 x 854
        int locks;     // EdgeLocks flags
        QList<Setting> settings; // applied in this order, by name
        QList<Binding> events;   // attached in this order
        // When set, createPass connects the control's user-edit signal to markChangedByUser. This
        // is done for text fields, text areas and check boxes; on a row of another kind the flag
        // has no effect.
        bool userEditsChangeDocument = false;
    };

    // An event raised as a Qt signal. The handler receives the control and the signal's arguments.
    template <typename C, typename Signal, typename... A>
    static Binding on(const char *event, Signal signal, void (WNDMain::*handler)(C *, A...))
    {
        // C is deduced from the handler's first parameter, and the control is fetched by its
        // object name as that type, so it must already be registered. A holds the remaining
        // parameters. PushButton2_Action takes the button alone, so A is empty and the bool that
        // clicked sends is dropped. The window is the context object of the connection, so Qt cuts
        // the connection when the window is destroyed.
        return {event, [signal, handler](WNDMain &w, QWidget *widget, const QString &name) {
                    C *c = w.control<C>(widget->objectName());
                    QObject::connect(c, signal, &w, [&w, c, handler, name](A... args) {
                        // The window learns the handler's name before the handler runs, so the
                        // call is reported even if the handler returns early or throws.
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
        // Unlike a signal, a hook is a single std::function in the control: assigning it replaces
        // what it held, so two bindings to the same hook would leave only the later one. Owner is
        // deduced apart from C, so a hook declared in MegaListbox can serve a handler that takes a
        // list derived from it.
        return {event, [member, handler](WNDMain &w, QWidget *widget, const QString &name) {
                    C *c = w.control<C>(widget->objectName());
                    c->*member = [&w, c, handler, name](A... args) -> Result {
                        w.routed(name);
                        // The result goes straight back to the control that called the hook, which
                        // is why such events cannot be plain signal connections.
                        return (w.*handler)(c, args...);
                    };
                }};
    }

    // Pass 0 is the first table, and each other number gives the second. Both are function
    // statics, built together on the first call and shared by later windows, so the returned
    // reference stays valid and rows must hold nothing that belongs to one window.
    static const QList<ControlSpec> &pass(int number);
    static QList<Setting> extendedListSettings(bool disableHeaders);
    // Makes the bare widget as a child of the given container, without a name, a place or its
    // table settings. createPass adds those in that order.
    static QWidget *create(Kind kind, QWidget *parent);
    static void apply(QWidget *c, Kind kind, const Setting &s);
};

// ---- The table ------------------------------------------------------------------------------

const QList<WNDMainWiring::ControlSpec> &WNDMainWiring::pass(int number)
{
    using W = WNDMain;
    using S = QList<Setting>;
    // Turns the literals into QString here, so that each text is read as UTF-8 and is stored in
    // the QVariant as a string.
    const auto text = [](const char *t) { return QString::fromUtf8(t); };

    // The lists from here to the slider one are shared beginnings. A row joins its own settings on
    // with +, and settings are applied from left to right, so a row's later entry overrides a
    // shared one of the same name. For example, plus + Enabled false first sets the caption and
    // menu and then disables the button.
    static const S field = {{"Border", true}, {"Text", QString()}};
    static const S label = {{"Multiline", false}, {"Selectable", false}};
    static const S wrapping = {{"Multiline", true}, {"Selectable", false}};
    // These agree with the start values of the controls that feed the preview: IconScale 50 is the
    // start of sldIconScale, and borderSize 0 that of SldBorder. CVIconRetina has them replaced
    // from the controls through its GetImageSettings handler, while the row for CVIcon binds no
    // such event. Change a start value in both places.
    static const S noFocusIcon = {{"Transparent", true}, {"AcceptFocus", false}, {"UseBackground", false},
                           {"UseGradientBackground", false}, {"BackColor1", QColor(0, 0, 0)},
                           {"BackColor2", QColor(0, 0, 0)}, {"IconScale", 50}, {"BorderColor", QColor(0, 0, 0)},
                           {"borderSize", 0}, {"intGradientAngle", 0}, {"borderStyle", 0}};
    // Starts disabled because chkUseBackground starts unticked. Setting that box to false changes
    // nothing and so emits no toggled signal, and its handler is not attached yet anyway. The
    // dependent controls must therefore state their disabled state in their own rows.
    static const S swatch = {{"Enabled", false}, {"getAsRGB", false}};
    static const S plus = {{"Caption", text("+")}, {"HasMenu", 0}, {"MenuValue", 0}};
    static const S pushButton = {{"Default", false}, {"Cancel", false}};
    static const S listBase = {{"HasHeading", true}, {"SelectionType", 0}, {"DropIndicatorVisible", false},
                        {"UseFocusRing", false}, {"ScrollBarVertical", true}, {"ScrollBarHorizontal", false},
                        {"GridLinesHorizontal", 0}, {"GridLinesVertical", 0}, {"ScrollPosition", 0},
                        {"ScrollPositionX", 0}};
    // The order matters here. ColumnCount comes before InitialValue, since headings are set only
    // for columns that exist, and before ColumnsResizable, which divides the width by the number
    // of columns.
    static const S settingsList = listBase
        + S{{"ColumnCount", 2}, {"InitialValue", text("Property Name\tValue")}, {"ColumnsResizable", false},
            {"Hierarchical", false}, {"DefaultRowHeight", 24}, {"EnableDragReorder", false}, {"Border", false}}
        + extendedListSettings(true);
    static const S controlList = listBase
        + S{{"ColumnCount", 2}, {"InitialValue", text("Control Name\tControl Type\t ")}, {"ColumnsResizable", true},
            {"Hierarchical", true}, {"DefaultRowHeight", 24}, {"EnableDragReorder", true}, {"Border", true}}
        + extendedListSettings(true);
    // Differs from the other two lists in its taller rows, 40 instead of 24, and in passing false
    // for disableHeaders.
    static const S filesList = listBase
        + S{{"ColumnCount", 1}, {"InitialValue", text("Extra Files")}, {"ColumnsResizable", false},
            {"Hierarchical", false}, {"DefaultRowHeight", 40}, {"EnableDragReorder", false}, {"Border", true}}
        + extendedListSettings(false);
    // Joined on after a row's own Minimum, Maximum and Value. Those three must stay in that order:
    // QSlider clamps a value to the range in force, and a new QSlider ends at 99, so a start value
    // of 200 given before Maximum 360 would end up as 99.
    static const S slider = {{"LineStep", 1}, {"PageStep", 20}, {"LiveScroll", true}};

    // TabPanel1 has to be the first row, because rows with container 1 to 3 are placed on pages
    // that its Pages setting creates. Row order is also stacking order, as Qt puts a later sibling
    // on top: chkUseGradient spans x 40 to 229 and selColorBackground2 x 149 to 229 on the same
    // line, so the swatch must follow the box to receive clicks there. Page rows use the window's
    // coordinates too, not the page's.
    static const QList<ControlSpec> first = {
        {"TabPanel1", Kind::TabPanel, 0, {20, 38, 772, 796}, L | T | R | B,
         {{"Pages", text("Main Settings\rWidget Settings\rControls")}, {"Value", 0}}, {}},
        {"txtAppMinVersion", Kind::TextField, 1, {258, 189, 514, 22}, L | T | R, field, {}, true},
        {"txtPluginVersion", Kind::TextField, 1, {258, 155, 514, 22}, L | T | R, field, {}, true},
        {"txtPluginName", Kind::TextField, 1, {258, 123, 514, 22}, L | T | R, field, {}, true},
        {"BBAddPluginOption", Kind::BevelButton, 2, {712, 689, 60, 22}, R | B, plus,
         {on("Close", &BevelButton::Close, &W::BBAddPluginOption_Close),
          on("Action", &BevelButton::Action, &W::BBAddPluginOption_Action),
          on("Open", &BevelButton::Open, &W::BBAddPluginOption_Open),
          hook("MouseDown", &BevelButton::onMouseDown, &W::BBAddPluginOption_MouseDown)}},
        {"LSTPluginProps", Kind::SettingsList, 2, {40, 135, 732, 542}, L | T | R | B, settingsList,
         {on("Open", &MegaListbox::Open, &W::LSTPluginProps_Open),
          on("Change", &MegaListbox::Change, &W::LSTPluginProps_Change),
          on("ListButtonAction", &MegaListbox::ListButtonAction, &W::LSTPluginProps_ListButtonAction),
          hook("CellTextPaint", &MegaListbox::onCellTextPaint, &W::LSTPluginProps_CellTextPaint)}},
        {"LSTControls", Kind::ControlList, 3, {40, 135, 732, 542}, L | T | R | B, controlList,
         {on("Change", &MegaListbox::Change, &W::LSTControls_Change),
          on("ParseWindowOption", &cLSTControlEditor::ParseWindowOption, &W::LSTControls_ParseWindowOption),
          on("SaveContent", &cLSTControlEditor::SaveContent, &W::LSTControls_SaveContent)}},
        {"BBAddProperty", Kind::BevelButton, 3, {712, 689, 60, 22}, R | B, plus + S{{"Enabled", false}},
         {on("Close", &BevelButton::Close, &W::BBAddProperty_Close),
          on("Action", &BevelButton::Action, &W::BBAddProperty_Action)}},
        {"popControls", Kind::Chooser, 3, {40, 689, 271, 20}, L | B, {},
         {on("Change", &QComboBox::currentIndexChanged, &W::popControls_Change)}},
        {"PBAddControl", Kind::PushButton, 3, {323, 690, 126, 20}, L | B,
         pushButton + S{{"Caption", text("Add Control")}},
         {on("Action", &QPushButton::clicked, &W::PBAddControl_Action)}},
        {"Label1", Kind::Label, 1, {40, 76, 501, 36}, L | T,
         wrapping + S{{"Text", text("Set general Widget settings below.")}}, {}},
        {"Label2", Kind::Label, 1, {40, 124, 206, 20}, L | T, label + S{{"Text", text("Widget Name")}}, {}},
        {"Label3", Kind::Label, 1, {40, 156, 206, 20}, L | T, label + S{{"Text", text("Version Number")}}, {}},
        {"Label4", Kind::Label, 1, {40, 191, 206, 20}, L | T,
         label + S{{"Text", text("Minimum Quorvel Version")}}, {}},
        {"Label5", Kind::Label, 2, {40, 84, 732, 39}, L | T | R,
         wrapping + S{{"Text", text("Set general Widget Settings below. Required settings include Plugin Name, "
                                    "Width and Height settings.")}},
         {}},
        {"Label6", Kind::Label, 3, {40, 84, 732, 47}, L | T | R,
         wrapping + S{{"Text", text("Add your widget controls below and then add edit their properties by clicking "
                                    "the triangle next  to each control name. Bold properties are required.")},
                      {"HelpTag", text("Add your widget controls below and then add edit their properties by "
                                       "clicking the triangle next  to each control name. Bold properties are "
                                       "required.")}},
         {}},
        {"Label7", Kind::Label, 1, {40, 223, 89, 20}, L | T,
         S{{"Multiline", true}, {"Selectable", true}, {"Text", text("Extra Help")}}, {}},
        {"txtExtraHelp", Kind::TextArea, 1, {258, 222, 514, 68}, L | T | R,
         {{"Border", true}, {"HideSelection", true}, {"Multiline", true}, {"ScrollbarHorizontal", false},
          {"ScrollbarVertical", true}, {"Text", QString()}, {"AcceptTabs", false}, {"ReadOnly", false}},
         {}, true},
        // Wide enough for "YouTube Video"; it grows leftward into the label's empty part and keeps its
        // gap to the text area.
        {"popExtraHelp", Kind::PopupMenu, 1, {166, 222, 80, 20},
         L | T | EdgeLocks::GrowToHint | EdgeLocks::GrowLeftward,
         {{"InitialValue", text("URL\rYouTube Video\rHelp Text")}, {"ListIndex", 0}},
         {on("Change", &QComboBox::currentIndexChanged, &W::popExtraHelp_Change)}},
        {"LSTExtraFiles", Kind::List, 1, {40, 361, 732, 145}, L | T | R, filesList,
         {hook("DeleteKey", &MegaListbox::onDeleteKey, &W::LSTExtraFiles_DeleteKey),
          hook("CellTextPaint", &MegaListbox::onCellTextPaint, &W::LSTExtraFiles_CellTextPaint)}},
        {"Label8", Kind::Label, 1, {40, 324, 732, 25}, L | T | R,
         wrapping + S{{"Text", text("External JS, CSS, PHP etc... files are added automatically here when added "
                                    "under Widget Settings.")}},
         {}},
        {"LBLMainDescription", Kind::Label, 2, {50, 723, 722, 91}, L | R | B,
         wrapping + S{{"Text", text("No Selection")}}, {}},
        {"LBLPropDescription", Kind::Label, 3, {50, 723, 722, 91}, L | R | B,
         wrapping + S{{"Text", text("No Selection")}}, {}},
        {"CVIconRetina", Kind::IconCanvas, 1, {400, 564, 200, 200}, L | T, noFocusIcon,
         {on("GetImageSettings", &cCVIcon::GetImageSettings, &W::CVIconRetina_GetImageSettings)}},
        // Narrowed to its caption: the second swatch lies over the box's empty right part.
        {"chkUseGradient", Kind::CheckBox, 1, {40, 630, 189, 20}, L | T | EdgeLocks::ShrinkToHint,
         {{"Caption", text("Gradient")}, {"Value", false}, {"Enabled", false}},
         {on("Action", &QCheckBox::toggled, &W::chkUseGradient_Action)}},
        {"selColorBackground", Kind::Swatch, 1, {149, 596, 80, 22}, L | T, swatch,
         {on("Action", &SelectColorBevel::Action, &W::selColorBackground_Action),
          on("ColorChanged", &SelectColorBevel::ColorChanged, &W::selColorBackground_ColorChanged)}},
        {"selColorBackground2", Kind::Swatch, 1, {149, 630, 80, 22}, L | T, swatch,
         {on("Action", &SelectColorBevel::Action, &W::selColorBackground2_Action),
          on("ColorChanged", &SelectColorBevel::ColorChanged, &W::selColorBackground2_ColorChanged)}},
        {"chkUseBackground", Kind::CheckBox, 1, {40, 564, 189, 20}, L | T,
         {{"Caption", text("Generate Background")}, {"Value", false}},
         {on("Action", &QCheckBox::toggled, &W::chkUseBackground_Action)}},
        {"PushButton2", Kind::PushButton, 1, {241, 714, 130, 20}, L | T,
         pushButton + S{{"Caption", text("Select Icon...")}},
         {on("Action", &QPushButton::clicked, &W::PushButton2_Action)}},
        {"sldIconScale", Kind::Slider, 1, {40, 738, 189, 23}, L | T,
         S{{"Minimum", 1}, {"Maximum", 100}, {"Value", 50}} + slider + S{{"TickStyle", 2}, {"Enabled", false}},
         {on("ValueChanged", &QSlider::valueChanged, &W::sldIconScale_ValueChanged)}},
    };
    // Needs the pages made by the first table. Handlers wired there already reach controls made
    // here: chkUseBackground_Action uses SldBorder, selColorBorder, sldGradientAngle and CVIcon,
    // so it must not run before both passes are done. Rows with negative places lie outside the
    // content area at the design size: TextArea1 ends at y -132 + 56 = -76, above the top edge,
    // and CVIcon at x -113 + 100 = -13, left of it.
    static const QList<ControlSpec> second = {
        {"Label9", Kind::Label, 1, {40, 598, 100, 20}, L | T, label + S{{"Text", text("Color")}}, {}},
        {"Label10", Kind::Label, 1, {40, 518, 732, 44}, L | T | R,
         wrapping + S{{"Text", text("Select an Icon and use the Generate Background option customize the look.")}},
         {}},
        {"Label11", Kind::Label, 1, {40, 714, 189, 20}, L | T, label + S{{"Text", text("Icon Size")}}, {}},
        {"PBDuplicateControl", Kind::PushButton, 3, {461, 690, 151, 20}, L | B,
         pushButton + S{{"Caption", text("Duplicate Control")}, {"Enabled", false}},
         {on("Action", &QPushButton::clicked, &W::PBDuplicateControl_Action)}},
        {"chkIncludeApplyButton", Kind::CheckBox, 1, {258, 297, 405, 20}, L | T,
         {{"Caption", text("Include Apply Button")},
          {"HelpTag", text("Including an Apply button will not update the Widget until the use presses Apply "
                           "in the Inspector.")},
          {"Value", false}},
         {}, true},
        {"SldBorder", Kind::Slider, 1, {40, 791, 189, 23}, L | T,
         S{{"Minimum", 0}, {"Maximum", 20}, {"Value", 0}} + slider + S{{"TickStyle", 0}, {"Enabled", false}},
         {on("ValueChanged", &QSlider::valueChanged, &W::SldBorder_ValueChanged)}},
        {"selColorBorder", Kind::Swatch, 1, {241, 785, 80, 22}, L | T, swatch,
         {on("Action", &SelectColorBevel::Action, &W::selColorBorder_Action),
          on("ColorChanged", &SelectColorBevel::ColorChanged, &W::selColorBorder_ColorChanged)}},
        {"sldGradientAngle", Kind::Slider, 1, {40, 683, 189, 23}, L | T,
         S{{"Minimum", 0}, {"Maximum", 360}, {"Value", 0}} + slider + S{{"TickStyle", 0}, {"Enabled", false}},
         {on("ValueChanged", &QSlider::valueChanged, &W::sldGradientAngle_ValueChanged)}},
        {"Label12", Kind::Label, 1, {40, 657, 189, 20}, L | T, label + S{{"Text", text("Angle")}}, {}},
        {"Label13", Kind::Label, 1, {40, 760, 97, 20}, L | T, label + S{{"Text", text("Border")}}, {}},
        {"popBorderStyle", Kind::PopupMenu, 1, {241, 759, 80, 20}, L | T | EdgeLocks::GrowToHint,
         {{"InitialValue", text("Solid\rBoxed\rCircled")}, {"ListIndex", 0}},
         {on("Change", &QComboBox::currentIndexChanged, &W::popBorderStyle_Change)}},
        {"TextArea1", Kind::TextArea, 0, {-296, -132, 732, 56}, L | T | R,
         {{"AcceptFocus", false}, {"Border", true}, {"HideSelection", true}, {"Multiline", true},
          {"ScrollbarHorizontal", false}, {"ScrollbarVertical", true}, {"Text", QString()},
          {"AcceptTabs", false}, {"ReadOnly", false}},
         {}},
        {"PushButton3", Kind::PushButton, 0, {149, -64, 139, 20}, T | R,
         pushButton + S{{"AcceptFocus", false}, {"Caption", text("Code")}},
         {on("Action", &QPushButton::clicked, &W::PushButton3_Action)}},
        {"PushButton1", Kind::PushButton, 0, {324, -64, 80, 20}, T | R,
         pushButton + S{{"AcceptFocus", false}, {"Caption", text("Code")}},
         {on("Action", &QPushButton::clicked, &W::PushButton1_Action)}},
        {"lBlSavedPath", Kind::PathLabel, 0, {20, 14, 658, 20}, L | T | R,
         label + S{{"Text", text("Not Saved")}}, {}},
        {"BBSaveOptions", Kind::BevelButton, 0, {690, 14, 102, 22}, T | R,
         {{"Caption", text("Save")}, {"HasMenu", 1}, {"MenuValue", 0}},
         {on("Action", &BevelButton::Action, &W::BBSaveOptions_Action),
          on("Open", &BevelButton::Open, &W::BBSaveOptions_Open)}},
        {"CVIcon", Kind::IconCanvas, 0, {-113, 209, 100, 100}, L | T, S{{"Visible", false}} + noFocusIcon, {}},
    };
    return number == 0 ? first : second;
}

// The start state of the extended list's own fields, the same for the three lists except for
// disableHeaders. Each name must have a branch in applyList, or the build stops. Entries that
// applyList counts as restating are passed over when the list has already opened.
QList<Setting> WNDMainWiring::extendedListSettings(bool disableHeaders)
{
    return {
        {"AutoHideScrollBarLion", false},
        {"ButtonColumn", 0},
        {"disableHeaders", disableHeaders},
        {"DontFireChange", false},
        {"DraggingColumn", 0},
        {"dragOverRow", -1},
        {"drawRowBorders", true},
        {"droppedOnRow", -1},
        {"EnableDragFeedback", false},
        {"EnableTabColumns", false},
        {"EnableTypeSelection", false},
        {"EvenColor", QColor(0xED, 0xF3, 0xFE)},
        {"HasFocus", false},
        {"LastClickX", 0},
        {"LastClickY", 0},
        {"LastRow", 0},
        {"NoChange", false},
        {"OddColor", QColor(0xFF, 0xFF, 0xFF)},
        {"OnlyAllowMenuFromArrows", false},
        {"preventCellAction", false},
        {"PreventExpandingOnDBClick", false},
        {"retinaScaleFactor", 0.0},
        {"SelectionGradientEnd", QColor(0x02, 0x76, 0xD7)},
        {"selectionGradientEndDisabled", QColor(0x71, 0x85, 0xAB)},
        {"SelectionGradientStart", QColor(0x50, 0xAB, 0xE9)},
        {"selectionGradientStartDisabled", QColor(0xA1, 0xB0, 0xCF)},
        {"SelectionGradientTop", QColor(0x0F, 0x91, 0xE0)},
        {"selectionGradientTopDisabled", QColor(0x91, 0xA0, 0xC0)},
        {"ShowHelpTag", false},
        {"TypeSelectColumn", 0},
        {"UseAlternateRows", false},
        {"UseDoubleClick", false},
        {"UseGradient", false},
    };
}

// ---- Creating and setting controls ------------------------------------------------------------

QWidget *WNDMainWiring::create(Kind kind, QWidget *p)
{
    // Made inside their container, so that a control that opens at once knows its window.
    switch (kind) {
    case Kind::TabPanel: return new TabPanel(p);
    case Kind::TextField: return new QLineEdit(p);
    case Kind::TextArea: return new TextArea(p);
    // Plain text is set so that a caption containing < or & is shown as written and not read as
    // rich text. The alignment is only a start: the Multiline setting chooses it again.
    case Kind::Label: {
        auto *label = new QLabel(p);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    // Its settings go through applyLabel, which casts it to QLabel, so PathLabel has to remain a
    // kind of QLabel.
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
    case Kind::PopupMenu: {
        auto *popup = new QComboBox(p);
        // Sized by its items from the start: a pop-up sized only once shown would change its
        // width, and its place, after the window opens.
        popup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return popup;
    }
    case Kind::CheckBox: return new QCheckBox(p);
    // Keeps Qt's own range and steps until the row's settings replace them.
    case Kind::Slider: return new QSlider(Qt::Horizontal, p);
    case Kind::List: return new MegaListbox(p);
    case Kind::SettingsList: return new cLSTMainProperties(p);
    case Kind::ControlList: return new cLSTControlEditor(p);
    case Kind::Chooser: return new popControlList(p);
    case Kind::IconCanvas: return new cCVIcon(p);
    case Kind::Swatch: return new SelectColorBevel(p);
    }
    // Reached only by a value without a case above. Throwing keeps a null widget from being
    // registered and used by createPass.
    throw InvalidArgumentException(QStringLiteral("Unknown kind of control."));
}

namespace {

// Stops the build at a setting that nobody took, so a misspelt name in the table shows up on the
// first run instead of leaving a control quietly wrong. The message uses the object name, which is
// why controls are registered before they are set.
[[noreturn]] void refuse(const QWidget *c, const Setting &s)
{
    throw InvalidArgumentException(
        QStringLiteral("The control %1 has no setting %2.").arg(c->objectName(), QLatin1String(s.name)));
}

// "Solid\rBoxed\rCircled" gives three entries with the indices 0 to 2. Empty parts are kept, so a
// closing carriage return adds a blank entry, and an empty string gives one blank entry rather
// than none.
QStringList carriageReturnList(const QVariant &value)
{
    return value.toString().split(QLatin1Char('\r'));
}

// Runs before the branch for the kind, so the names handled here mean the same for each control
// and never reach that branch. False means the name is not one of them, not that setting it
// failed.
bool applyCommon(QWidget *c, const Setting &s)
{
    const QLatin1String name(s.name);
    if (name == QLatin1String("Enabled"))
        c->setEnabled(s.value.toBool());
    else if (name == QLatin1String("Visible")) {
        // Only false acts. A child that was not hidden appears together with its window, whereas
        // showing it here could bring it up ahead of the layout.
        if (!s.value.toBool())
            c->hide();
    } else if (name == QLatin1String("HelpTag"))
        c->setToolTip(s.value.toString());
    else if (name == QLatin1String("AcceptFocus")) {
        // Only false acts, since true leaves the focus policy that the control's class chose for
        // itself.
        if (!s.value.toBool())
            c->setFocusPolicy(Qt::NoFocus);
    } else if (name == QLatin1String("Transparent"))
        c->setAutoFillBackground(!s.value.toBool());
    else
        return false;
    return true;
}

// Serves Label and PathLabel. Text and Multiline do not depend on each other's order, but
// Multiline overwrites the alignment given by create. False tells apply that the name is unknown.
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
        // Comes after the interaction flags, because QLabel picks a focus policy of its own when
        // they are set.
        if (!s.value.toBool())
            label->setFocusPolicy(Qt::NoFocus);
    } else
        return false;
    return true;
}

// One long match by name for the three kinds of list. The first part calls setters of the list,
// and the second part writes the extended list's fields directly, except for DraggingColumn, which
// goes through a setter.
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
    // Returns true although nothing was set: the setting is known and left out on purpose, and
    // false would make apply refuse it.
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
        // Stops at the shorter of the two counts. The control list has 2 columns, but its text
        // splits into 3 fields, so the last, blank one is left out. With fewer fields than
        // columns, the remaining headings stay as they are.
        for (int c = 0; c < headings.size() && c < list->ColumnCount(); ++c)
            list->setHeading(c, headings.at(c));
    } else if (name == QLatin1String("ColumnsResizable")) {
        // Resizing is a property of the header as a whole, so both branches set the mode for all
        // columns at once.
        QHeaderView *header = list->header();
        if (v.toBool()) {
            header->setSectionResizeMode(QHeaderView::Interactive);
            header->setStretchLastSection(true);
            // Without widths given the columns share the list's width.
            const int share = list->width() / qMax(1, list->ColumnCount());
            // The last column gets no width, because the header stretches it over what is left,
            // including the remainder of the division. With 2 columns and a width of 732 the share
            // is 366: column 0 is set to it and column 1 fills the rest. The qMax above keeps a
            // list without columns from dividing by zero.
            for (int c = 0; c + 1 < list->ColumnCount(); ++c)
                list->setColumnWidth(c, share);
        } else {
            // Qt shares the width among the columns and follows each change of the list's size,
            // and the user cannot drag the borders.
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
    // Reached by each branch that matched, including the one for grid lines, which accepts its
    // value without passing it on.
    return true;
}

} // namespace

// Sets one value on a control that create made for the same kind; the static casts below rest on
// that. Common settings are tried first, then those of the kind, and a name that neither takes
// ends in refuse.
void WNDMainWiring::apply(QWidget *c, Kind kind, const Setting &s)
{
    if (applyCommon(c, s))
        return;
    const QLatin1String name(s.name);
    const QVariant &v = s.value;
    // Short branches set this when a name matches. The longer ones set it at once and take it back
    // in their last else, so a new name added to those has to go before that else.
    bool done = false;
    switch (kind) {
    case Kind::TabPanel: {
        auto *panel = static_cast<TabPanel *>(c);
        if (name == QLatin1String("Pages")) {
            // The number of titles decides how many pages exist, and with them the highest
            // container number a row may use: three titles allow 1 to 3. Pages has to precede
            // Value in the row, because no page can be chosen before it is there.
            const QStringList titles = carriageReturnList(v);
            // Each page scrolls over its controls where the window is too small for them.
            for (int page = 0; page < titles.size(); ++page) {
                // Made without a parent and handed to the panel by addTab. It has no locks from
                // here yet; createPass gives it those once all settings of the panel are applied,
                // because they depend on the panel's size.
                auto *content = new ScrolledCanvas;
                // Names count from 1, like the container numbers in the table: the first page is
                // TabPanel1Page1 and its canvas TabPanel1Page1Canvas.
                content->setObjectName(QStringLiteral("%1Page%2").arg(c->objectName()).arg(page + 1));
                content->canvas()->setObjectName(content->objectName() + QStringLiteral("Canvas"));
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
        // Two settings here are not passed on literally. AcceptTabs is inverted, as Qt asks
        // whether Tab moves the focus on, and a scroll bar set to true appears only when the text
        // needs it.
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
    // Both kinds know the same names, so a setting added to applyLabel is available to each of
    // them.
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
        // The items have to come before ListIndex, since an index is valid only once its item
        // exists. They are added to those already present, so a second InitialValue would lengthen
        // the list rather than replace it.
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
            // 2 puts the ticks below, 1 above, and other values show none. Of the sliders in the
            // table, sldIconScale uses 2, and SldBorder and sldGradientAngle use 0.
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
        // The two special lists are set through their MegaListbox base, so they accept the same
        // names as the plain one and none of their own.
        done = applyList(static_cast<MegaListbox *>(c), s);
        break;
    // Has no settings of its own, so anything beyond the common ones is refused. Its row in the
    // table is empty.
    case Kind::Chooser:
        break;
    // Writes the fields directly and asks for no repaint. Colours are converted on the way, as the
    // table holds QColor and the canvas ColorValue.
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
        // The only setting of its own; the Enabled entry in the swatch rows has already been taken
        // by applyCommon.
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
    // Pass 0 has to run before pass 1, whose page rows need the tab panel. An exception from any
    // step leaves the controls made so far in place and ends the pass before the closing layout.
    const QList<WNDMainWiring::ControlSpec> &table = WNDMainWiring::pass(number);
    for (const WNDMainWiring::ControlSpec &spec : table) {
        const QString name = QLatin1String(spec.name);
        // Runs before the control exists, so the hook cannot look it up by this name yet.
        if (g_buildHook)
            g_buildHook(name);
        // Container 0 keeps these two: the window's content area and the locks that lay it out. A
        // page row replaces both together, since a control has to be placed by the locks of the
        // widget it lies on.
        QWidget *parent = m_content;
        EdgeLocks *locks = m_locks;
        if (spec.container > 0) {
            // The table counts pages from 1 and the panel from 0, so container 3 asks for page(2).
            ScrolledCanvas *page = TabPanel1()->page(spec.container - 1);
            parent = page ? page->canvas() : nullptr;
            locks = page ? page->locks() : nullptr;
        }
        // Also catches a page that exists but has not been given its locks yet.
        if (!parent || !locks)
            throw NilObjectException(QStringLiteral("%1 has no page %2 to lie on.").arg(name).arg(spec.container));
        QWidget *widget = WNDMainWiring::create(spec.kind, parent);
        _AddControl(name, widget);

        // From here on the control is taken from the register by its name, so what is placed, set
        // and wired is the same widget that handlers will find under that name.
        QWidget *c = _ControlByName(name);
        // Placed first, so that settings that depend on the size (column shares) see it.
        locks->add(c, spec.rect, spec.locks);
        // Runs before any event is attached below, so start values such as a slider's Value or a
        // pop-up's ListIndex do not call the window's handlers or mark the document as changed.
        for (const Setting &setting : spec.settings)
            WNDMainWiring::apply(c, spec.kind, setting);
        // Has to follow the settings, which create the pages, and be finished before the next row,
        // which may already ask a page for its locks.
        if (auto *panel = qobject_cast<TabPanel *>(c)) {
            // Each page lays out its own controls, in the part of the window's design that lies
            // inside the page, below the tab bar.
            const QRect r = m_locks->rectAt(panel, m_locks->designSize());
            // The page's rectangle is reckoned within the panel and then moved by the panel's
            // corner, 20, 38 in the design. This puts it in the same coordinates as the rows of
            // the table, so the page's locks can place a control given as 40, 76 in the window.
            const QRect inside = panel->pageRectAt(r.size()).translated(r.topLeft());
            for (int page = 0; page < panel->count(); ++page)
                panel->page(page)->setLocks(new EdgeLocks(panel->page(page)->canvas(), inside, m_scale));
        }

        // These signals report what the user does: QLineEdit does not emit textEdited for setText,
        // and QCheckBox does not emit clicked for setChecked. Filling the fields and boxes from
        // code therefore does not mark the document as changed.
        if (spec.userEditsChangeDocument) {
            if (auto *field = qobject_cast<QLineEdit *>(c))
                connect(field, &QLineEdit::textEdited, this, &WNDMain::markChangedByUser);
            else if (auto *area = qobject_cast<TextArea *>(c))
                connect(area, &TextArea::textEdited, this, &WNDMain::markChangedByUser);
            else if (auto *box = qobject_cast<QCheckBox *>(c))
                connect(box, &QCheckBox::clicked, this, &WNDMain::markChangedByUser);
        }
        // Last step for the control, so handlers never see it half set up. The name joined here is
        // the one that routed receives.
        for (const WNDMainWiring::Binding &binding : spec.events)
            binding.attach(*this, _ControlByName(name), name + QLatin1Char('_') + QLatin1String(binding.event));
    }
    // Controls sized by their captions know their size hints only now.
    m_locks->invalidate();
    // The pages have locks of their own, which m_locks does not cover, so their sizes have to be
    // dropped separately. Both passes do this, as each adds controls to the pages.
    if (auto *panel = qobject_cast<TabPanel *>(_ControlByName(QStringLiteral("TabPanel1"))))
        for (int page = 0; page < panel->count(); ++page)
            panel->page(page)->locks()->invalidate();
    // Runs at the end of each pass with the content's present size, so the controls are already in
    // place when the second pass begins.
    placeControls(m_content->size());
}

// Has to be called before the window is built to see its controls. Passing an empty function turns
// the reports off again.
void WNDMain::setBuildHook(std::function<void(const QString &)> hook)
{
    g_buildHook = std::move(hook);
}

// Tab walks the tab bar, then each page's controls as they are read, row by row from the top and
// each row from the left, then the window's own controls.
void WNDMain::chainFocus()
{
    // Expects both passes to be done: a control made later would be missing from the chain. The
    // whole sequence is collected first and linked in one call at the end.
    QList<QWidget *> sequence{TabPanel1()};
    for (int page = 0; page < TabPanel1()->count(); ++page) {
        // Asking the page's locks for its controls gives just those the table placed on it,
        // without the scroll area's own inner widgets.
        EdgeLocks *locks = TabPanel1()->page(page)->locks();
        QList<QWidget *> members;
        // Controls that do not take Tab are dropped before sorting, so they cannot influence how
        // the others fall into rows.
        for (QWidget *w : locks->controls())
            if (ReadingOrder::takesTab(w))
                members.append(w);
        // Sorted by the places at the design size and not by the present ones, so the order does
        // not depend on how large the window is when this runs.
        sequence.append(ReadingOrder::sorted(
            members, [locks](const QWidget *w) { return locks->rectAt(w, locks->designSize()); }));
    }
    // Goes through the names in m_order and not by position, unlike the pages, so the order of
    // that list decides here.
    for (const QString &name : std::as_const(m_order)) {
        QWidget *w = _ControlByName(name);
        // The parent test leaves out controls on pages, which lie on a page's canvas and are
        // already in the sequence. The panel itself lies on m_content too and has to be excluded
        // by name, or it would appear twice.
        if (w != TabPanel1() && w->parentWidget() == m_content && ReadingOrder::takesTab(w))
            sequence.append(w);
    }
    ReadingOrder::chain(sequence);
}
