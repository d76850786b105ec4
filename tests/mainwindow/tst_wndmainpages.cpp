/*
 * Builds real main windows and checks them against tables written out by hand: the names, classes,
 * pages and starting values of the controls, their rectangles at several window sizes, the Tab
 * order, the lists, and the handlers that run on events. The tests create their own windows with
 * new and leave deleting them to cleanup(), so no test relies on what an earlier one did to a
 * window. kCreationOrder is the common key: several tests walk it, and the accessor table at the
 * end runs parallel to it. Tests that need focus, visibility or geometry wait for the window to be
 * exposed first; those on starting state read it straight after construction. RouteRecorder and
 * ArgumentWindow are the two ways of watching handlers, the first by name and count, the second by
 * the arguments received.
 */
#include "wndmainfixture.h"

#include "colour/selectcolorbevel.h"
#include "icon/ccvicon.h"
#include "listbox/megalistbox.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "lists/popcontrollist.h"
#include "mainwindow/bevelbutton.h"
#include "mainwindow/pathlabel.h"
#include "mainwindow/tabpanel.h"
#include "mainwindow/textarea.h"
#include "platform/designscale.h"
#include "platform/menurouter.h"
#include "platform/scrolledcanvas.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDomElement>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// The order is part of the contract: controlsInCreationOrder() compares the list as a whole, and
// accessorsReturnTheRegisteredControls() pairs entry k here with entry k of its own table. A new
// control has to be put in at its place in both, and the counts of 47 in this file have to follow.
const QStringList kCreationOrder = {
    "TabPanel1", "txtAppMinVersion", "txtPluginVersion", "txtPluginName", "BBAddPluginOption", "LSTPluginProps",
    "LSTControls", "BBAddProperty", "popControls", "PBAddControl", "Label1", "Label2", "Label3", "Label4", "Label5",
    "Label6", "Label7", "txtExtraHelp", "popExtraHelp", "LSTExtraFiles", "Label8", "LBLMainDescription",
    "LBLPropDescription", "CVIconRetina", "chkUseGradient", "selColorBackground", "selColorBackground2",
    "chkUseBackground", "PushButton2", "sldIconScale",
    "Label9", "Label10", "Label11", "PBDuplicateControl", "chkIncludeApplyButton", "SldBorder", "selColorBorder",
    "sldGradientAngle", "Label12", "Label13", "popBorderStyle", "TextArea1", "PushButton3", "PushButton1",
    "lBlSavedPath", "BBSaveOptions", "CVIcon"};

// The page that holds a control: 0 for the window itself.
int pageOf(WNDMain &window, QWidget *c)
{
    // The direct parent decides, so TabPanel1 itself and the controls beside it give 0.
    if (c->parentWidget() == window.contentArea())
        return 0;
    // Pages are counted from 1 here because 0 is taken by the window, while TabPanel counts from
    // 0. A caller that wants the tab index takes 1 off again, as rectangles() does.
    return window.TabPanel1()->pageHolding(c) + 1;
}

// The locked-edge rule, written out for the test: L T R B letters.
QRect locked(const QRect &d, const QString &locks, const QSize &size)
{
    // The differences from the design size of 812 by 854 drive the whole rule, and they are
    // negative for a smaller window. At 1600 by 1200 they are 788 and 346; at 400 by 500 they are
    // -412 and -354.
    const int dw = size.width() - 812, dh = size.height() - 854;
    QRect r = d;
    // The two axes are worked out apart from each other. With neither letter of an axis, or with
    // just L or T, the design position and size on that axis stay as they are.
    const bool l = locks.contains(QLatin1Char('L')), t = locks.contains(QLatin1Char('T'));
    const bool rr = locks.contains(QLatin1Char('R')), b = locks.contains(QLatin1Char('B'));
    // Locked on both sides, a control keeps its margins and takes up the difference in its width:
    // txtPluginName, 514 wide, becomes 1302 wide when dw is 788. The floor of 0 stops a narrow
    // window from giving a negative width.
    if (l && rr)
        r.setWidth(qMax(0, d.width() + dw));
    else if (rr)
        r.moveLeft(d.left() + dw);
    // The same for height: LSTPluginProps goes from 542 to 888 when dh is 346. With B alone the
    // control keeps its height and moves, so popControls goes from top 689 to 1035.
    if (t && b)
        r.setHeight(qMax(0, d.height() + dh));
    else if (b)
        r.moveTop(d.top() + dh);
    return r;
}

// Handlers that record what they were given.
class ArgumentWindow : public WNDMain
{
public:
    // What the press handler below returns. True means the press is used up, and the button's
    // Action must then not follow; handlersReceiveTheControlAndArguments() tries both values.
    bool takePress = false;
    // The list and row of each ListButtonAction, in order of arrival. The pointers belong to the
    // window, so they are good for as long as it lives.
    QList<QPair<QWidget *, int>> buttonRows;
    QList<WindowOptions> windowOptions;
    QList<QPoint> presses;
    QList<QWidget *> changedLists;

protected:
    // These overrides stand in for the handlers of WNDMain and do not call them, so in this window
    // the normal work of the four events does not take place.
    bool BBAddPluginOption_MouseDown(BevelButton *, int x, int y) override
    {
        // The point is stored before the answer is given, so a press is on record whether or not
        // it is taken.
        presses.append(QPoint(x, y));
        return takePress;
    }
    void LSTPluginProps_ListButtonAction(cLSTMainProperties *list, const cListButtonRef &, int row) override
    {
        buttonRows.append({list, row});
    }
    void LSTControls_ParseWindowOption(cLSTControlEditor *, const WindowOptions &options) override
    {
        windowOptions.append(options);
    }
    // A selection may report more than one change, so the test asks whether the list is in here
    // and not how often.
    void LSTControls_Change(cLSTControlEditor *list) override { changedLists.append(list); }
};

} // namespace

// The 40 controls of the main window's pages: their table, geometry, focus, lists, wiring and the
// edits that change the document.
class TestWNDMainPages : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase() once before the tests and cleanup() after each test function,
    // for a data-driven one after each row. A slot whose name ends in _data fills the table for
    // the slot of the same name, so the two must be renamed together.
    void initTestCase();
    void cleanup();

    void controlsInCreationOrder();
    void controlAttributes_data();
    void controlAttributes();
    void valuesRangesAndSteps();
    void fieldsAcceptAnyText();
    void rectangles_data();
    void rectangles();
    void controlsShowWithTheirPage();
    void focusWalksEachPage_data();
    void focusWalksEachPage();
    void listsStartAsSet();
    void headingClickSortsOnlyExtraFiles();
    void chooserFillsWhenTheWindowOpens();
    void editItemsReachTheFocusedControlList();
    void userEditsMarkTheWindowChanged();
    void helpTextSwitchesToOneLineInPlace();
    void helpKindPopupHasItsSizeFromTheFirstShow();
    void controlsRowKeepsItsOrderAtTheMinimumSize();
    void routedEventsReachTheirHandlers();
    void handlersReceiveTheControlAndArguments();
    void openingAndClosingStepsRunOnce();
    void accessorsReturnTheRegisteredControls();

private:
    // Answers for the windows in place of a person and notes what was asked. One object serves all
    // tests, so a test that counts requests has to clear them first, as focusWalksEachPage() does
    // with colourRequests.
    RecordingInteraction m_user;
};

void TestWNDMainPages::initTestCase()
{
    // The address of the member is handed over, so this object has to outlive the windows that ask
    // it. The control types are loaded before the first window is made, and before tests call
    // CreateControl() with a type number.
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
}

void TestWNDMainPages::cleanup()
{
    // The observer is taken off before the windows go, so nothing that happens while they are
    // deleted is reported to it. This also runs when a failed check has made a test return early.
    WNDMain::setRouteObserver(nullptr);
    deleteMainWindows();
}

void TestWNDMainPages::controlsInCreationOrder()
{
    auto *window = new WNDMain;
    // Comparing the lists as a whole catches a missing name, an extra one and two that changed
    // places.
    QCOMPARE(window->controlNames(), kCreationOrder);
    // Class name and page for each control, with pages numbered as pageOf() gives them: 0 for the
    // window, then 1 to 3.
    const QHash<QString, QPair<QString, int>> classAndPage = {
        {"TabPanel1", {"TabPanel", 0}}, {"txtAppMinVersion", {"QLineEdit", 1}}, {"txtPluginVersion", {"QLineEdit", 1}},
        {"txtPluginName", {"QLineEdit", 1}}, {"BBAddPluginOption", {"BevelButton", 2}},
        {"LSTPluginProps", {"cLSTMainProperties", 2}}, {"LSTControls", {"cLSTControlEditor", 3}},
        {"BBAddProperty", {"BevelButton", 3}}, {"popControls", {"popControlList", 3}}, {"PBAddControl", {"QPushButton", 3}},
        {"Label1", {"QLabel", 1}}, {"Label2", {"QLabel", 1}}, {"Label3", {"QLabel", 1}}, {"Label4", {"QLabel", 1}},
        {"Label5", {"QLabel", 2}}, {"Label6", {"QLabel", 3}}, {"Label7", {"QLabel", 1}}, {"txtExtraHelp", {"TextArea", 1}},
        {"popExtraHelp", {"QComboBox", 1}}, {"LSTExtraFiles", {"MegaListbox", 1}}, {"Label8", {"QLabel", 1}},
        {"LBLMainDescription", {"QLabel", 2}}, {"LBLPropDescription", {"QLabel", 3}}, {"CVIconRetina", {"cCVIcon", 1}},
        {"chkUseGradient", {"QCheckBox", 1}}, {"selColorBackground", {"SelectColorBevel", 1}},
        {"selColorBackground2", {"SelectColorBevel", 1}}, {"chkUseBackground", {"QCheckBox", 1}},
        {"PushButton2", {"QPushButton", 1}}, {"sldIconScale", {"QSlider", 1}}, {"Label9", {"QLabel", 1}},
        {"Label10", {"QLabel", 1}}, {"Label11", {"QLabel", 1}}, {"PBDuplicateControl", {"QPushButton", 3}},
        {"chkIncludeApplyButton", {"QCheckBox", 1}}, {"SldBorder", {"QSlider", 1}}, {"selColorBorder", {"SelectColorBevel", 1}},
        {"sldGradientAngle", {"QSlider", 1}}, {"Label12", {"QLabel", 1}}, {"Label13", {"QLabel", 1}},
        {"popBorderStyle", {"QComboBox", 1}}, {"TextArea1", {"TextArea", 0}}, {"PushButton3", {"QPushButton", 0}},
        {"PushButton1", {"QPushButton", 0}}, {"lBlSavedPath", {"PathLabel", 0}}, {"BBSaveOptions", {"BevelButton", 0}},
        {"CVIcon", {"cCVIcon", 0}}};
    // A hash folds repeated keys into one, so a size of 47 also proves that no name was entered
    // twice.
    QCOMPARE(classAndPage.size(), 47);
    for (const QString &name : kCreationOrder) {
        QWidget *c = window->_ControlByName(name);
        QVERIFY2(c, qPrintable(name));
        // className() gives the exact class, where qobject_cast would accept a subclass as well. A
        // name absent from the table would yield an empty class name and fail here.
        QCOMPARE(QString::fromLatin1(c->metaObject()->className()), classAndPage.value(name).first);
        QCOMPARE(pageOf(*window, c), classAndPage.value(name).second);
    }
}

// One row for each control whose starting look is checked. The texts are compared character by
// character, so a change of wording in the window has to be made here as well.
void TestWNDMainPages::controlAttributes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");   // caption, label text or items joined by "|"
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<int>("labelKind"); // labels: 0 one line, 1 multi-line, 2 multi-line and selectable; -1 no label
    // Held in a variable because Label6 shows the same sentence as its caption and as its tooltip.
    const QString label6 = QStringLiteral("Add your widget controls below and then add edit their properties by clicking "
                                          "the triangle next  to each control name. Bold properties are required.");
    QTest::newRow("txtAppMinVersion") << "txtAppMinVersion" << "" << true << "" << -1;
    QTest::newRow("txtPluginVersion") << "txtPluginVersion" << "" << true << "" << -1;
    QTest::newRow("txtPluginName") << "txtPluginName" << "" << true << "" << -1;
    QTest::newRow("BBAddPluginOption") << "BBAddPluginOption" << "+" << true << "" << -1;
    // Starts disabled; tests that need "+" to take a click or the focus enable it by hand.
    QTest::newRow("BBAddProperty") << "BBAddProperty" << "+" << false << "" << -1;
    // Enabled when created, then off while the chooser shows "Select Control".
    QTest::newRow("PBAddControl") << "PBAddControl" << "Add Control" << false << "" << -1;
    QTest::newRow("Label1") << "Label1" << "Set general Widget settings below." << true << "" << 1;
    QTest::newRow("Label2") << "Label2" << "Widget Name" << true << "" << 0;
    QTest::newRow("Label3") << "Label3" << "Version Number" << true << "" << 0;
    QTest::newRow("Label4") << "Label4" << "Minimum Quorvel Version" << true << "" << 0;
    QTest::newRow("Label5") << "Label5"
        << "Set general Widget Settings below. Required settings include Plugin Name, Width and Height settings."
        << true << "" << 1;
    QTest::newRow("Label6") << "Label6" << label6 << true << label6 << 1;
    QTest::newRow("Label7") << "Label7" << "Extra Help" << true << "" << 2;
    QTest::newRow("txtExtraHelp") << "txtExtraHelp" << "" << true << "" << -1;
    QTest::newRow("popExtraHelp") << "popExtraHelp" << "URL|YouTube Video|Help Text" << true << "" << -1;
    QTest::newRow("Label8") << "Label8"
        << "External JS, CSS, PHP etc... files are added automatically here when added under Widget Settings."
        << true << "" << 1;
    QTest::newRow("LBLMainDescription") << "LBLMainDescription" << "No Selection" << true << "" << 1;
    QTest::newRow("LBLPropDescription") << "LBLPropDescription" << "No Selection" << true << "" << 1;
    // The gradient box and the colour swatches start disabled, while "Generate Background" starts
    // enabled. focusWalksEachPage() shows them joining the Tab order after the background and
    // gradient boxes are clicked.
    QTest::newRow("chkUseGradient") << "chkUseGradient" << "Gradient" << false << "" << -1;
    QTest::newRow("selColorBackground") << "selColorBackground" << "" << false << "" << -1;
    QTest::newRow("selColorBackground2") << "selColorBackground2" << "" << false << "" << -1;
    QTest::newRow("chkUseBackground") << "chkUseBackground" << "Generate Background" << true << "" << -1;
    QTest::newRow("PushButton2") << "PushButton2" << "Select Icon..." << true << "" << -1;
    QTest::newRow("sldIconScale") << "sldIconScale" << "" << false << "" << -1;
    QTest::newRow("Label9") << "Label9" << "Color" << true << "" << 0;
    QTest::newRow("Label10") << "Label10" << "Select an Icon and use the Generate Background option customize the look."
                             << true << "" << 1;
    QTest::newRow("Label11") << "Label11" << "Icon Size" << true << "" << 0;
    QTest::newRow("PBDuplicateControl") << "PBDuplicateControl" << "Duplicate Control" << false << "" << -1;
    QTest::newRow("chkIncludeApplyButton") << "chkIncludeApplyButton" << "Include Apply Button" << true
        << "Including an Apply button will not update the Widget until the use presses Apply in the Inspector." << -1;
    QTest::newRow("SldBorder") << "SldBorder" << "" << false << "" << -1;
    QTest::newRow("selColorBorder") << "selColorBorder" << "" << false << "" << -1;
    QTest::newRow("sldGradientAngle") << "sldGradientAngle" << "" << false << "" << -1;
    QTest::newRow("Label12") << "Label12" << "Angle" << true << "" << 0;
    QTest::newRow("Label13") << "Label13" << "Border" << true << "" << 0;
    QTest::newRow("popBorderStyle") << "popBorderStyle" << "Solid|Boxed|Circled" << true << "" << -1;
}

void TestWNDMainPages::controlAttributes()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(QString, tooltip);
    QFETCH(int, labelKind);
    // The window is never shown here: texts, enabled states and tooltips are already set once it
    // is constructed.
    auto *window = new WNDMain;
    QWidget *c = window->_ControlByName(name);
    QVERIFY(c);
    // Stays empty for a class the chain below does not know, such as a slider or a colour swatch;
    // the rows for those controls expect an empty text.
    QString shown;
    if (auto *button = qobject_cast<QAbstractButton *>(c))
        shown = button->text();
    else if (auto *label = qobject_cast<QLabel *>(c))
        shown = label->text();
    else if (auto *field = qobject_cast<QLineEdit *>(c))
        shown = field->text();
    else if (auto *area = qobject_cast<TextArea *>(c))
        shown = area->toPlainText();
    else if (auto *popup = qobject_cast<QComboBox *>(c)) {
        // The items are joined in order, so one string checks their number, wording and sequence
        // at once: "Solid|Boxed|Circled" stands for three items.
        QStringList items;
        for (int k = 0; k < popup->count(); ++k)
            items.append(popup->itemText(k));
        shown = items.join(QLatin1Char('|'));
    }
    QCOMPARE(shown, text);
    QCOMPARE(c->isEnabled(), enabled);
    QCOMPARE(c->toolTip(), tooltip);
    if (auto *label = qobject_cast<QLabel *>(c)) {
        // As plain text a caption is shown letter for letter, where Qt's automatic format could
        // take part of it for markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Kinds 1 and 2 both wrap, and just kind 2 lets the mouse select text, so a label of kind
        // 0 must fail both conditions.
        QCOMPARE(label->wordWrap(), labelKind >= 1);
        QCOMPARE(bool(label->textInteractionFlags() & Qt::TextSelectableByMouse), labelKind == 2);
        // This holds for the selectable label too: selecting with the mouse must not make it a
        // stop for Tab.
        QVERIFY(!(label->focusPolicy() & Qt::TabFocus));
    }
    // In a Qt dialog, a default or auto-default button can answer Return pressed in another field.
    // Neither property may be set on these buttons.
    if (auto *button = qobject_cast<QPushButton *>(c)) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

// Checks the starting numbers that belong together: the sliders, and the icon settings they match.
void TestWNDMainPages::valuesRangesAndSteps()
{
    auto *window = new WNDMain;
    struct SliderCase { QSlider *slider; int min, max, value; QSlider::TickPosition ticks; };
    // The icon scale starts at 50 and cannot go below 1, while border and angle start at their
    // minimum of 0. The two cCVIcon controls checked further down must start with the same 50, 0
    // and 0.
    for (const SliderCase &s : {SliderCase{window->sldIconScale(), 1, 100, 50, QSlider::TicksBelow},
                                SliderCase{window->SldBorder(), 0, 20, 0, QSlider::NoTicks},
                                SliderCase{window->sldGradientAngle(), 0, 360, 0, QSlider::NoTicks}}) {
        QCOMPARE(s.slider->minimum(), s.min);
        QCOMPARE(s.slider->maximum(), s.max);
        QCOMPARE(s.slider->value(), s.value);
        // Steps, tracking and orientation are the same for the three sliders, so they are written
        // out here and not in the table.
        QCOMPARE(s.slider->singleStep(), 1);
        QCOMPARE(s.slider->pageStep(), 20);
        // With tracking on, a slider reports its value while it is being dragged and not just on
        // release.
        QVERIFY(s.slider->hasTracking());
        QCOMPARE(s.slider->tickPosition(), s.ticks);
        QCOMPARE(s.slider->orientation(), Qt::Horizontal);
    }
    QCOMPARE(window->popExtraHelp()->currentIndex(), 0);
    QCOMPARE(window->popBorderStyle()->currentIndex(), 0);
    for (QCheckBox *box : {window->chkUseGradient(), window->chkUseBackground(), window->chkIncludeApplyButton()})
        QVERIFY(!box->isChecked());
    // "URL" is selected, and a URL takes one line.
    QVERIFY(!window->txtExtraHelp()->Multiline());
    QVERIFY(window->txtExtraHelp()->tabChangesFocus());
    for (SelectColorBevel *swatch : {window->selColorBackground(), window->selColorBackground2(), window->selColorBorder()}) {
        // Each swatch starts at black, which is a colour in its own right and not a "none chosen"
        // state.
        QCOMPARE(swatch->GetColor(), ColorValue::fromRgb(0, 0, 0));
        QVERIFY(!swatch->getAsRGB);
        // Tab reaches a swatch; a click leaves the focus where it was.
        QCOMPARE(swatch->focusPolicy(), Qt::TabFocus);
    }
    for (cCVIcon *icon : {window->CVIconRetina(), window->CVIcon()}) {
        // Both icons start without background, gradient, border or picture, in line with the
        // unchecked boxes above. Neither takes the focus, so they never appear in the walks of
        // focusWalksEachPage().
        QVERIFY(!icon->UseBackground);
        QVERIFY(!icon->UseGradientBackground);
        QCOMPARE(icon->IconScale, 50);
        QCOMPARE(icon->borderSize, 0);
        QCOMPARE(icon->intGradientAngle, 0);
        QCOMPARE(icon->borderStyle, 0);
        QVERIFY(icon->myIcon().isNull());
        QCOMPARE(icon->focusPolicy(), Qt::NoFocus);
    }
    // The button's opening step has switched its menu on, with no row chosen.
    QCOMPARE(window->BBAddPluginOption()->HasMenu(), 1);
    QCOMPARE(window->BBAddPluginOption()->MenuValue(), -1);
    QCOMPARE(window->BBAddProperty()->HasMenu(), 0);
    QCOMPARE(window->BBSaveOptions()->HasMenu(), 1);
    QCOMPARE(window->TabPanel1()->currentIndex(), 0);
}

void TestWNDMainPages::fieldsAcceptAnyText()
{
    auto *window = new WNDMain;
    // A leading minus, a tag, an entity, quotes and 40000 letters in one text: 40015 characters,
    // past the 32767 that a QLineEdit takes by default. It goes to the help area alone; the
    // single-line fields get the short "-5".
    const QString any = QStringLiteral("-5 <b>&amp; \"x\"") + QString(40000, QLatin1Char('z'));
    for (QLineEdit *field : {window->txtPluginName(), window->txtPluginVersion(), window->txtAppMinVersion()}) {
        // A validator or an input mask would turn some texts away, so the absence of both is
        // checked along with a text that a number field for versions might refuse.
        QVERIFY(!field->validator());
        QVERIFY(field->placeholderText().isEmpty());
        QVERIFY(field->inputMask().isEmpty());
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        QVERIFY(!field->isReadOnly());
        field->setText(QStringLiteral("-5"));
        QCOMPARE(field->text(), QStringLiteral("-5"));
    }
    window->txtExtraHelp()->setPlainText(any);
    // The tag and the entity must come back as typed, which shows that the area stores them as
    // plain characters.
    QCOMPARE(window->txtExtraHelp()->toPlainText(), any);
}

// Rectangles are left, top, width and height in a content area of 812 by 854, and locks names the
// edges a control keeps its distance to. A word after a space marks a control whose width also
// follows its caption.
void TestWNDMainPages::rectangles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QString>("locks");
    // Controls of the window itself have no row, because the test turns to the page of the control
    // and they have none. Two controls may share a rectangle when they sit on different pages, as
    // LSTPluginProps and LSTControls do.
    const QList<std::tuple<const char *, QRect, const char *>> rows = {
        {"txtAppMinVersion", {258, 189, 514, 22}, "LTR"}, {"txtPluginVersion", {258, 155, 514, 22}, "LTR"},
        {"txtPluginName", {258, 123, 514, 22}, "LTR"}, {"BBAddPluginOption", {712, 689, 60, 22}, "RB"},
        {"LSTPluginProps", {40, 135, 732, 542}, "LTRB"}, {"LSTControls", {40, 135, 732, 542}, "LTRB"},
        {"BBAddProperty", {712, 689, 60, 22}, "RB"}, {"popControls", {40, 689, 271, 20}, "LB"},
        {"PBAddControl", {323, 690, 126, 20}, "LB"}, {"Label1", {40, 76, 501, 36}, "LT"},
        {"Label2", {40, 124, 206, 20}, "LT"}, {"Label3", {40, 156, 206, 20}, "LT"}, {"Label4", {40, 191, 206, 20}, "LT"},
        {"Label5", {40, 84, 732, 39}, "LTR"}, {"Label6", {40, 84, 732, 47}, "LTR"}, {"Label7", {40, 223, 89, 20}, "LT"},
        {"txtExtraHelp", {258, 222, 514, 68}, "LTR"}, {"LSTExtraFiles", {40, 361, 732, 145}, "LTR"},
        {"Label8", {40, 324, 732, 25}, "LTR"}, {"LBLMainDescription", {50, 723, 722, 91}, "LRB"},
        {"LBLPropDescription", {50, 723, 722, 91}, "LRB"}, {"CVIconRetina", {400, 564, 200, 200}, "LT"},
        {"selColorBackground", {149, 596, 80, 22}, "LT"}, {"selColorBackground2", {149, 630, 80, 22}, "LT"},
        {"chkUseBackground", {40, 564, 189, 20}, "LT"}, {"PushButton2", {241, 714, 130, 20}, "LT"},
        {"sldIconScale", {40, 738, 189, 23}, "LT"}, {"Label9", {40, 598, 100, 20}, "LT"},
        {"Label10", {40, 518, 732, 44}, "LTR"}, {"Label11", {40, 714, 189, 20}, "LT"},
        {"PBDuplicateControl", {461, 690, 151, 20}, "LB"}, {"chkIncludeApplyButton", {258, 297, 405, 20}, "LT"},
        {"SldBorder", {40, 791, 189, 23}, "LT"}, {"selColorBorder", {241, 785, 80, 22}, "LT"},
        {"sldGradientAngle", {40, 683, 189, 23}, "LT"}, {"Label12", {40, 657, 189, 20}, "LT"},
        {"Label13", {40, 760, 97, 20}, "LT"},
        // Sized by their captions: checked below by the edges they keep.
        {"chkUseGradient", {40, 630, 189, 20}, "LT shrink"}, {"popExtraHelp", {166, 222, 80, 20}, "LT grow left"},
        {"popBorderStyle", {241, 759, 80, 20}, "LT grow"},
    };
    for (const auto &[name, rect, locks] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << rect << QString::fromLatin1(locks);
}

// Works out the expected rectangle with locked() and compares it with the real one at four sizes
// in turn on one window.
void TestWNDMainPages::rectangles()
{
    QFETCH(QString, name);
    QFETCH(QRect, design);
    QFETCH(QString, locks);
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWidget *c = window->_ControlByName(name);
    // Back to the tab index, counted from 0. The page is then made current, so that the control is
    // measured on a page that is showing.
    const int page = pageOf(*window, c) - 1;
    window->TabPanel1()->setCurrentIndex(page);
    ScrolledCanvas *area = window->TabPanel1()->page(page);
    // The design size comes first and again at the end, after one smaller and one larger size. The
    // last pass fails if the earlier resizes left anything behind, such as rounding that adds up.
    for (const QSize &size : {QSize(812, 854), QSize(400, 500), QSize(1600, 1200), QSize(812, 854)}) {
        QVERIFY(resizeShown(*window, size));
        // The canvas is measured in the coordinates of the content area, so a page left scrolled
        // would shift it by the scroll distance.
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
        // A page places its controls for the content size, or for more where it scrolls: at the
        // minimum size every page but the Widget Settings one does.
        const QSize laidOut = window->pageLayoutSize(page);
        // Just 400 by 500 falls below the design size. There a page may be laid out larger than
        // the window, and for the page at index 1 either outcome is accepted.
        if (size.width() >= 812 && size.height() >= 854)
            QCOMPARE(laidOut, size);
        else if (page != 1)
            QVERIFY(laidOut != size);
        // Takes the letters before the first space, so "LT grow left" is worked out as "LT". The
        // size that counts is the one the page was laid out for, not the window's.
        const QRect expected = locked(design, locks.section(QLatin1Char(' '), 0, 0), laidOut);
        const QRect actual = contentRect(*window, c);
        const QRect canvas(area->canvas()->mapTo(window->contentArea(), QPoint(0, 0)), area->canvas()->size());
        // The designed width of chkUseGradient would run from 40 to 229, while the swatch on the
        // same row starts at 149. That is why the caption has to set the width here.
        if (locks.endsWith(QLatin1String("shrink"))) {
            // Narrowed to its caption, never wider than designed, never under the swatch beside it.
            QCOMPARE(actual.topLeft(), expected.topLeft());
            QCOMPARE(actual.height(), expected.height());
            QVERIFY(actual.width() <= expected.width());
            // The smaller of the two widths wins: with 189 designed, a hint of 120 gives 120 and a
            // hint of 220 gives 189.
            QCOMPARE(actual.width(), qMin(expected.width(), c->sizeHint().width()));
            QVERIFY(!actual.intersects(contentRect(*window, window->selColorBackground2())));
        } else if (locks.endsWith(QLatin1String("grow left"))) {
            // The right edge is the fixed one. The pop-up ends at 246 and the help text starts at
            // 258, so extra width has to go to the left, towards Label7, which ends at 129.
            QCOMPARE(actual.right(), expected.right());
            QCOMPARE(actual.top(), expected.top());
            QVERIFY(actual.width() >= qMax(expected.width(), c->sizeHint().width()));
            QVERIFY(!actual.intersects(contentRect(*window, window->txtExtraHelp())));
        } else if (locks.endsWith(QLatin1String("grow"))) {
            // Here the top left corner stays and extra width goes to the right. The check sets a
            // lower bound, since a style may ask for more than the hint.
            QCOMPARE(actual.topLeft(), expected.topLeft());
            QVERIFY(actual.width() >= qMax(expected.width(), c->sizeHint().width()));
        } else if (expected.right() > canvas.right() - 8) {
            // Where its page is narrower than designed, a control that would run past the page is
            // cut back to the page's edge, never below what it shows.
            QCOMPARE(actual.topLeft(), expected.topLeft());
            QCOMPARE(actual.height(), expected.height());
            QVERIFY(actual.width() <= expected.width());
            QVERIFY(actual.right() <= canvas.right());
            // The lower bound is the smaller of the designed width and the minimum hint, so a
            // control designed narrower than its own hint still passes.
            QVERIFY(actual.width() >= qMin(expected.width(), c->minimumSizeHint().width()));
        } else {
            // The remaining controls must match the rule exactly, in position and in size.
            QCOMPARE(actual, expected);
        }
    }
}

void TestWNDMainPages::controlsShowWithTheirPage()
{
    auto *window = new WNDMain;
    // isVisible() is true for a widget only if its parents are shown too, so before this point
    // every control would count as hidden.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (int page = 0; page < 3; ++page) {
        window->TabPanel1()->setCurrentIndex(page);
        for (const QString &name : kCreationOrder) {
            QWidget *c = window->_ControlByName(name);
            const int home = pageOf(*window, c);
            // Controls of the window stay in view whichever page is current, so they are left out
            // of the page rule; two of them are checked after the loop.
            if (home == 0)
                continue;
            // Both directions are tested: controls of the current page must be visible, and those
            // of the other pages must not.
            QCOMPARE(c->isVisible(), home == page + 1);
        }
        QVERIFY(window->lBlSavedPath()->isVisible());
        QVERIFY(window->BBSaveOptions()->isVisible());
    }
}

// The walks for an untouched window. Each ends at BBSaveOptions, which belongs to the window and
// not to the page.
void TestWNDMainPages::focusWalksEachPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("walk");
    // As the page is read, row by row from the top and each row from the left. Disabled controls
    // are passed by; labels and canvases never take the focus.
    QTest::newRow("Main Settings") << 0
        << QStringList{"txtPluginName", "txtPluginVersion", "txtAppMinVersion", "popExtraHelp", "txtExtraHelp",
                       "chkIncludeApplyButton", "LSTExtraFiles", "chkUseBackground", "PushButton2", "popBorderStyle",
                       "BBSaveOptions"};
    QTest::newRow("Widget Settings") << 1 << QStringList{"LSTPluginProps", "BBAddPluginOption", "BBSaveOptions"};
    // "Add Control", "Duplicate Control" and "+" are missing because they start disabled; the
    // second half of the test brings them in.
    QTest::newRow("Controls") << 2 << QStringList{"LSTControls", "popControls", "BBSaveOptions"};
}

void TestWNDMainPages::focusWalksEachPage()
{
    QFETCH(int, page);
    QFETCH(QStringList, walk);
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Qt gives the keyboard focus to a widget only in the active window, so without this wait
    // focusWidget() could stay null.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->TabPanel1()->setCurrentIndex(page);
    QWidget *first = window->_ControlByName(walk.first());
    // The first control gets the focus directly, and Tab is pressed for the others. The walk thus
    // does not depend on where the focus was when the window opened.
    first->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QStringList seen = {first->objectName()};
    for (int k = 1; k < walk.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Lost focus is noted as an empty name, which matches no entry of the walk.
        seen.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(seen, walk);
    // Once the icon controls are enabled, the walk takes them in their rows too, the colour
    // swatches and the sliders among them.
    if (page == 0) {
        // The background box is clicked first because the gradient box starts disabled and would
        // ignore a click. The clicks land 8 pixels from the left edge, on the box mark, since the
        // middle of a wide check box can lie beyond its caption, where a click does nothing.
        QTest::mouseClick(window->chkUseBackground(), Qt::LeftButton, {}, QPoint(8, window->chkUseBackground()->height() / 2));
        QTest::mouseClick(window->chkUseGradient(), Qt::LeftButton, {}, QPoint(8, window->chkUseGradient()->height() / 2));
        window->chkUseBackground()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), window->chkUseBackground());
        QStringList after;
        // Ten presses for the ten names compared below, starting from the background box, which is
        // therefore not in the list itself.
        for (int k = 0; k < 10; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            after.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(after, (QStringList{"selColorBackground", "chkUseGradient", "selColorBackground2", "sldGradientAngle",
                                     "PushButton2", "sldIconScale", "popBorderStyle", "SldBorder", "selColorBorder",
                                     "BBSaveOptions"}));
        // A swatch reached by Tab opens the colour picker on Space.
        m_user.colourRequests.clear();
        // The answer prepared for the picker is "no colour". The requests were cleared just
        // before, so the count of 1 belongs to the Space key alone.
        m_user.colourAnswers = {std::nullopt};
        window->selColorBorder()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window->selColorBorder(), Qt::Key_Space);
        QCOMPARE(m_user.colourRequests.size(), 1);
        // Shift+Tab from the first field just has to leave it; where it lands is not laid down.
        window->txtPluginName()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window->txtPluginName(), Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != window->txtPluginName());
        // The pop-up and the help text share a row, at left 166 and 258. The pop-up is created
        // after the help text, so this step shows that position and not creation order decides the
        // walk.
        window->txtAppMinVersion()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window->txtAppMinVersion(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->popExtraHelp());
        QTest::keyClick(window->popExtraHelp(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->txtExtraHelp());
        // Tab leaves the help text for the next control and types no tab character.
        QTest::keyClick(window->txtExtraHelp(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->chkIncludeApplyButton());
        QCOMPARE(window->txtExtraHelp()->toPlainText(), QString());
    }
    // Once a control type is chosen and a control row selected, "Add Control", "Duplicate Control"
    // and "+" take their places in the row.
    if (page == 2) {
        // Row 2 is the first real control type, after the "Select Control" row and the separator.
        // "Add Control" is not enabled by hand, unlike the two buttons below: choosing a type has
        // to do it.
        window->popControls()->setCurrentIndex(2);
        window->PBDuplicateControl()->setEnabled(true);
        window->BBAddProperty()->setEnabled(true);
        // The walk starts at the list again, and five presses then go through the row to the
        // window's own button.
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QStringList after;
        for (int k = 0; k < 5; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            after.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(after, (QStringList{"popControls", "PBAddControl", "PBDuplicateControl", "BBAddProperty",
                                     "BBSaveOptions"}));
    }
}

// Reads the lists in two stages, before and after the window is shown. The order matters, because
// LSTControls replaces its second heading, "Control Type", with "Value" once its page is shown.
void TestWNDMainPages::listsStartAsSet()
{
    auto *window = new WNDMain;
    cLSTMainProperties *settings = window->LSTPluginProps();
    cLSTControlEditor *controls = window->LSTControls();
    MegaListbox *files = window->LSTExtraFiles();
    // Before the control list is first shown, the layout's heading stands.
    QCOMPARE(controls->ColumnCount(), 2);
    QCOMPARE(controls->Heading(0), QStringLiteral("Control Name"));
    QCOMPARE(controls->Heading(1), QStringLiteral("Control Type"));

    QCOMPARE(settings->ColumnCount(), 2);
    QVERIFY(settings->HasHeading());
    QCOMPARE(settings->Heading(0), QStringLiteral("Property Name"));
    QCOMPARE(settings->Heading(1), QStringLiteral("Value"));
    QCOMPARE(settings->GetRowHeight(), 24);
    QCOMPARE(settings->frameShape(), QFrame::NoFrame);
    // Set for LSTPluginProps and LSTControls but not for LSTExtraFiles.
    // headingClickSortsOnlyExtraFiles() shows the effect: a click on a heading sorts the files and
    // leaves the other two lists alone.
    QVERIFY(settings->disableHeaders);
    // The first column of this list takes up spare width by itself, while the one in LSTControls
    // is left to the user to resize.
    QCOMPARE(settings->header()->sectionResizeMode(0), QHeaderView::Stretch);
    QVERIFY(!settings->Hierarchical());
    QCOMPARE(settings->SelectionType(), 0);
    QCOMPARE(settings->ListCount(), 0);
    QCOMPARE(settings->EvenColor, QColor(0xED, 0xF3, 0xFE));
    QCOMPARE(settings->SelectionGradientEnd, QColor(0x02, 0x76, 0xD7));
    QVERIFY(!settings->UseGradient);
    QVERIFY(!settings->ScrollBarHorizontal());
    QCOMPARE(settings->LastRow, -1); // the list has opened
    QCOMPARE(settings->DraggingColumn(), -1);

    QCOMPARE(files->ColumnCount(), 1);
    QCOMPARE(files->Heading(0), QStringLiteral("Extra Files"));
    // The file rows are 40 high, against 24 in the other two lists.
    QCOMPARE(files->GetRowHeight(), 40);
    QCOMPARE(files->frameShape(), QFrame::StyledPanel);
    QVERIFY(!files->disableHeaders);
    QVERIFY(!files->Hierarchical());
    QCOMPARE(files->SelectionType(), 0);

    QCOMPARE(controls->frameShape(), QFrame::StyledPanel);
    QVERIFY(controls->disableHeaders);
    QVERIFY(controls->Hierarchical());
    QVERIFY(controls->EnableDragReorder());
    QCOMPARE(controls->header()->sectionResizeMode(0), QHeaderView::Interactive);
    QCOMPARE(controls->GetRowHeight(), 24);
    QCOMPARE(controls->DraggingColumn(), -1); // the open list keeps what its opening set
    QCOMPARE(controls->LastRow, -1);
    // Once shown, the list applies its own headings again.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->TabPanel1()->setCurrentIndex(2);
    // The heading is polled for, because it need not be in place at the moment the page is turned.
    QTRY_COMPARE(controls->Heading(1), QStringLiteral("Value"));
    QCOMPARE(controls->frameShape(), QFrame::StyledPanel);
    // The resizable columns share the list's width as it is designed, each column half of it, not
    // a share of a page no one had sized yet.
    const int half = DesignScale::scaled(QSize(732, 1), window->designScale()).width() / 2;
    QVERIFY2(std::abs(controls->columnWidth(0) - half) <= 1, qPrintable(QString::number(controls->columnWidth(0))));
}

void TestWNDMainPages::headingClickSortsOnlyExtraFiles()
{
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Clicks a heading as a user would. A header view takes its mouse events through its viewport,
    // so the click goes there, 5 pixels into the section and at half its height.
    const auto clickHeading = [](MegaListbox *list, int column) {
        QHeaderView *header = list->header();
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    MegaListbox *files = window->LSTExtraFiles();
    // Added out of order, so an ascending sort has to move a.css from the second row to the first.
    // With rows 0 and 2 checked, b.js can only be in between.
    files->AddRow(QStringLiteral("b.js"));
    files->AddRow(QStringLiteral("a.css"));
    files->AddRow(QStringLiteral("c.php"));
    clickHeading(files, 0);
    QCOMPARE(files->Cell(0, 0), QStringLiteral("a.css"));
    QCOMPARE(files->Cell(2, 0), QStringLiteral("c.php"));

    window->TabPanel1()->setCurrentIndex(1);
    cLSTMainProperties *settings = window->LSTPluginProps();
    // Added in falling order, so a sort would bring "Alpha" to the top and be noticed.
    settings->AddRow(QStringList{"Zeta", "1"});
    settings->AddRow(QStringList{"Alpha", "2"});
    // The page was turned just before, so the header has to be showing before it is clicked.
    QTRY_VERIFY(settings->header()->isVisible());
    clickHeading(settings, 0);
    QCOMPARE(settings->Cell(0, 0), QStringLiteral("Zeta"));

    window->TabPanel1()->setCurrentIndex(2);
    cLSTControlEditor *controls = window->LSTControls();
    controls->AddControl(mWidgetControlHelper::CreateControl(2), -1);
    controls->AddControl(mWidgetControlHelper::CreateControl(1), -1);
    // The name is read and not written out, since the list gives it; what counts is that the click
    // leaves it in place.
    const QString firstBefore = controls->Cell(0, 0);
    QTRY_VERIFY(controls->header()->isVisible());
    clickHeading(controls, 0);
    QCOMPARE(controls->Cell(0, 0), firstBefore);
}

// The window is never shown here, so the chooser has to be full by the end of the constructor.
void TestWNDMainPages::chooserFillsWhenTheWindowOpens()
{
    auto *window = new WNDMain;
    popControlList *chooser = window->popControls();
    // One prompt row, one separator and 19 types make 21.
    QCOMPARE(chooser->count(), 21);
    QCOMPARE(chooser->itemText(0), QStringLiteral("Select Control"));
    QVERIFY(chooser->itemText(1).isEmpty());
    // The tag is what tells the rows apart: the separator carries none, and each row with a type
    // must have one.
    QVERIFY(!chooser->RowTag(1));
    const QStringList types = {"Text Field", "Slider", "Drop Down Menu", "Checkbox", "Select Color", "Text Area",
                               "Control Label", "Assets List", "Single Asset Selection", "ListBox", "Push Button",
                               "Separator", "Page Selection Drop Down Menu", "Blog Selection Drop Down Menu",
                               "Select Font", "Styled Text Editor", "Link Window", "Select Date", "Select Time"};
    for (int k = 0; k < types.size(); ++k) {
        // Types start after the prompt and the separator, so type k is in row k + 2: "Text Field"
        // in row 2 and "Select Time" in row 20.
        QCOMPARE(chooser->itemText(k + 2), types.at(k));
        QVERIFY(chooser->RowTag(k + 2));
    }
    // Filling must leave the prompt selected, the state in which "Add Control" is off.
    QCOMPARE(chooser->currentIndex(), 0);
}

// Runs the Edit commands from the menu and from the keyboard on one list and follows its row
// count: 1, then 2, back to 1, then 2 and 3. The steps build on each other, so moving one changes
// the counts that follow.
void TestWNDMainPages::editItemsReachTheFocusedControlList()
{
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->TabPanel1()->setCurrentIndex(2);
    cLSTControlEditor *list = window->LSTControls();
    list->AddControl(mWidgetControlHelper::CreateControl(1), -1);
    QCOMPARE(list->ListCount(), 1);
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    list->setListIndex(0);

    // Cleared before each copy, so text left from an earlier one cannot make the check pass.
    QApplication::clipboard()->clear();
    window->EditCopy()->trigger();
    QVERIFY(QApplication::clipboard()->text().trimmed().startsWith(QStringLiteral("<option>")));
    // The keyboard shortcut takes the same road.
    QApplication::clipboard()->clear();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text().trimmed().startsWith(QStringLiteral("<option>")));
    QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(list->ListCount(), 2);
    // Takes away the copy made with the shortcut, so the menu command starts from one row as the
    // shortcut did. Selection and focus are set again because the copy had moved on from the first
    // row.
    list->RemoveRow(1);
    list->setListIndex(0);
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    window->EditDuplicate()->trigger();
    QCOMPARE(list->ListCount(), 2);
    // The copy's name cell opens for typing; entered as the designer does, the list has the focus
    // again (Paste in an open cell pastes into the cell).
    QVERIFY(list->ActiveCell());
    QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    // Pastes what Ctrl+C put on the clipboard; duplicating a row must not have spoiled that.
    window->EditPaste()->trigger();
    QCOMPARE(list->ListCount(), 3);
    // Single selection: Select All is left unhandled and selects nothing more.
    list->setListIndex(0);
    // The two checks belong together: a handler is registered for the list, yet dispatch() reports
    // the command as not handled. The result of false thus comes from the handler declining and
    // not from a missing one.
    QVERIFY(MenuRouter::hasHandler(list, QStringLiteral("EditSelectAll")));
    QVERIFY(!MenuRouter::dispatch(QStringLiteral("EditSelectAll"), list));
    window->EditSelectAll()->trigger();
    QCOMPARE(list->SelCount(), 1);
    // With the focus elsewhere the list is not asked.
    window->TabPanel1()->setCurrentIndex(0);
    window->txtPluginName()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window->txtPluginName());
    // The same menu item that added a row before must now leave the count at 3, since a text field
    // has the focus.
    window->EditDuplicate()->trigger();
    QCOMPARE(list->ListCount(), 3);
}

// Tells changes made by code from changes made by the user, as just the latter may set the
// modified flag.
void TestWNDMainPages::userEditsMarkTheWindowChanged()
{
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(!window->isWindowModified());
    // Fills by code change nothing.
    window->txtPluginName()->setText(QStringLiteral("My Widget"));
    window->txtPluginVersion()->setText(QStringLiteral("1.0"));
    window->txtAppMinVersion()->setText(QStringLiteral("3.0"));
    window->txtExtraHelp()->setPlainText(QStringLiteral("Some help"));
    // Switched on and off again, so that the box is unchecked when it is clicked further down and
    // that click checks it.
    window->chkIncludeApplyButton()->setChecked(true);
    window->chkIncludeApplyButton()->setChecked(false);
    QVERIFY(!window->isWindowModified());
    // Each edit by the user does.
    for (QLineEdit *field : {window->txtPluginName(), window->txtPluginVersion(), window->txtAppMinVersion()}) {
        // Reset for each field, or the flag set by the first would hide a field that does not
        // report its edits.
        window->setWindowModified(false);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("x"));
        QVERIFY2(window->isWindowModified(), qPrintable(field->objectName()));
    }
    window->setWindowModified(false);
    window->txtExtraHelp()->setFocus();
    QTest::keyClicks(window->txtExtraHelp(), QStringLiteral("y"));
    QVERIFY(window->isWindowModified());
    window->setWindowModified(false);
    QTest::keyClick(window->txtExtraHelp(), Qt::Key_Z, Qt::ControlModifier); // undo is an edit too
    QVERIFY(window->isWindowModified());
    window->setWindowModified(false);
    QCheckBox *apply = window->chkIncludeApplyButton();
    // A real click is needed, because setChecked() above has been shown not to count as an edit.
    QTest::mouseClick(apply, Qt::LeftButton, {}, QPoint(8, apply->height() / 2));
    QVERIFY(apply->isChecked());
    QVERIFY(window->isWindowModified());
    // Qt adds the asterisk when it passes the title on to the platform window, so the text is read
    // from windowHandle(), which exists once the window has been shown.
    QCOMPARE(window->windowHandle()->title(), QStringLiteral("Editor*"));
}

// Switches one text area between the two modes and checks that the widget, its text and its undo
// history come through.
void TestWNDMainPages::helpTextSwitchesToOneLineInPlace()
{
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    TextArea *help = window->txtExtraHelp();
    help->setMultiline(true); // a new window's area starts single-line
    help->setFocus();
    QTest::keyClicks(help, QStringLiteral("ab"));
    QTest::keyClick(help, Qt::Key_Return);
    QTest::keyClicks(help, QStringLiteral("c"));
    QCOMPARE(help->toPlainText(), QStringLiteral("ab\nc"));
    help->setMultiline(false);
    // The same pointer must come back: the mode changes in place, so a reference held elsewhere
    // stays good.
    QCOMPARE(window->txtExtraHelp(), help);
    QCOMPARE(help->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Return and the Enter of the number pad are separate keys in Qt, so both are tried. Neither
    // may add a line now, while the line break typed before stays in the text.
    QTest::keyClick(help, Qt::Key_Return);
    QTest::keyClick(help, Qt::Key_Enter);
    QCOMPARE(help->toPlainText(), QStringLiteral("ab\nc"));
    // The undo history stays with the one widget.
    QVERIFY(help->document()->isUndoAvailable());
    help->undo();
    // How much one undo takes back depends on how Qt groups typing, so the test asks just for a
    // difference.
    QVERIFY(help->toPlainText() != QStringLiteral("ab\nc"));
    help->setMultiline(true);
    QCOMPARE(help->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

void TestWNDMainPages::helpKindPopupHasItsSizeFromTheFirstShow()
{
    auto *window = new WNDMain;
    QComboBox *popup = window->popExtraHelp();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Lets layout work that is still queued finish, so the rectangle taken next is the settled
    // one.
    QCoreApplication::processEvents();
    const QRect shown = contentRect(*window, popup);
    // Its longest item reads whole in the pop-up's field.
    QStyleOptionComboBox option;
    option.initFrom(popup);
    // The style is asked for the part of the pop-up that holds text, which is narrower than the
    // widget because of the arrow and the frame.
    const QRect field = popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);
    QVERIFY2(popup->fontMetrics().horizontalAdvance(QStringLiteral("YouTube Video")) <= field.width(),
             qPrintable(QString::number(field.width())));
    // Resizing moves and widens it no more.
    QVERIFY(resizeShown(*window, QSize(1000, 900)));
    QVERIFY(resizeShown(*window, QSize(812, 854)));
    QCOMPARE(contentRect(*window, popup), shown);
    QVERIFY(!shown.intersects(contentRect(*window, window->txtExtraHelp())));
    QVERIFY(!shown.intersects(contentRect(*window, window->Label7())));
}

void TestWNDMainPages::controlsRowKeepsItsOrderAtTheMinimumSize()
{
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->TabPanel1()->setCurrentIndex(2);
    // By the lock rule alone, "+" would move from 712 to 712 - 412 = 300, onto the chooser, which
    // spans 40 to 311. The page must therefore be laid out wider than the window and scroll.
    QVERIFY(resizeShown(*window, QSize(400, 500)));
    // The row reads chooser, "Add Control", "Duplicate Control", "+", each clear of the next by
    // a gap of 8 points at least, and the page scrolls to show its end.
    const QList<QWidget *> row = {window->popControls(), window->PBAddControl(), window->PBDuplicateControl(),
                                  window->BBAddProperty()};
    ScrolledCanvas *area = window->TabPanel1()->page(2);
    for (int k = 0; k < row.size(); ++k) {
        // Measured on the canvas and not in the window, so the result does not change with the
        // scroll position.
        const QRect r(row.at(k)->mapTo(area->canvas(), QPoint(0, 0)), row.at(k)->size());
        QVERIFY(area->canvas()->rect().contains(r));
        if (k > 0)
            QVERIFY2(r.left() >= row.at(k - 1)->mapTo(area->canvas(), QPoint(0, 0)).x() + row.at(k - 1)->width()
                         + int(8 * window->designScale()),
                     qPrintable(row.at(k)->objectName()));
    }
    QVERIFY(area->horizontalScrollBar()->isVisible());
    area->ensureWidgetVisible(window->BBAddProperty(), 0, 0);
    // The position is mapped after scrolling, now to the viewport, so the check is that "+" lies
    // wholly in the part that can be seen.
    QVERIFY(area->viewport()->rect().contains(
        QRect(window->BBAddProperty()->mapTo(area->viewport(), QPoint(0, 0)), window->BBAddProperty()->size())));
}

// Sets off each event and checks that the handler named after it ran. The steps share one window,
// and some prepare the next, so their order matters.
void TestWNDMainPages::routedEventsReachTheirHandlers()
{
    RouteRecorder recorder;
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Clears the record before the trigger, so an earlier event cannot count. One call or more is
    // enough, since a single action, painting above all, may run a handler several times.
    const auto expect = [&](const QString &handler, const std::function<void()> &trigger) {
        recorder.clear();
        trigger();
        return recorder.count(window, handler) >= 1;
    };
    cLSTMainProperties *settings = window->LSTPluginProps();
    cLSTControlEditor *controls = window->LSTControls();
    MegaListbox *files = window->LSTExtraFiles();

    window->TabPanel1()->setCurrentIndex(1);
    // Without its menu, which would open modally, the button shows the wiring alone.
    window->BBAddPluginOption()->setHasMenu(0);
    QVERIFY(expect("BBAddPluginOption_MouseDown", [&] { QTest::mouseClick(window->BBAddPluginOption(), Qt::LeftButton); }));
    QVERIFY(expect("BBAddPluginOption_Action", [&] { QTest::mouseClick(window->BBAddPluginOption(), Qt::LeftButton); }));
    // The list needs a row before one can be selected or painted.
    settings->AddRow(QStringList{"Plugin Name", "x"});
    QVERIFY(expect("LSTPluginProps_Change", [&] { settings->setListIndex(0); }));
    // Sent directly as a signal, so no button has to be set up in a cell.
    QVERIFY(expect("LSTPluginProps_ListButtonAction", [&] { emit settings->ListButtonAction(std::make_shared<cListButton>(), 0); }));
    // grab() draws the widget at once into a pixmap, so the paint handler runs without waiting for
    // a paint event.
    QVERIFY(expect("LSTPluginProps_CellTextPaint", [&] { settings->grab(); }));

    window->TabPanel1()->setCurrentIndex(2);
    controls->AddControl(mWidgetControlHelper::CreateControl(1), -1);
    QVERIFY(expect("LSTControls_Change", [&] { controls->setListIndex(0); }));
    QVERIFY(expect("LSTControls_ParseWindowOption", [&] {
        controls->FromCode(QStringLiteral("<options><windowOption><ApplyButton>TRUE</ApplyButton></windowOption></options>"));
    }));
    QVERIFY(expect("LSTControls_SaveContent", [&] { controls->SendMessage(QStringLiteral("doSave"), QVariant()); }));
    // A disabled widget ignores a mouse click, so buttons that start disabled are enabled by hand
    // before they are tried.
    window->BBAddProperty()->setEnabled(true);
    QVERIFY(expect("BBAddProperty_Action", [&] { QTest::mouseClick(window->BBAddProperty(), Qt::LeftButton); }));
    // Has to come before the click on "Add Control", which is enabled by choosing a type. Row 3 is
    // "Slider".
    QVERIFY(expect("popControls_Change", [&] { window->popControls()->setCurrentIndex(3); }));
    QVERIFY(expect("PBAddControl_Action", [&] { QTest::mouseClick(window->PBAddControl(), Qt::LeftButton); }));
    window->PBDuplicateControl()->setEnabled(true);
    QVERIFY(expect("PBDuplicateControl_Action", [&] { QTest::mouseClick(window->PBDuplicateControl(), Qt::LeftButton); }));

    window->TabPanel1()->setCurrentIndex(0);
    // An index other than the current one is needed here, as a QComboBox reports no change when
    // the same index is set again.
    QVERIFY(expect("popExtraHelp_Change", [&] { window->popExtraHelp()->setCurrentIndex(2); }));
    files->AddRow(QStringLiteral("a.js"));
    files->setListIndex(0);
    QVERIFY(expect("LSTExtraFiles_DeleteKey", [&] { QTest::keyClick(files, Qt::Key_Delete); }));
    // Gives the paint check a row to draw, whatever the Delete key did to the first one.
    files->AddRow(QStringLiteral("b.js"));
    QVERIFY(expect("LSTExtraFiles_CellTextPaint", [&] { files->grab(); }));
    QVERIFY(expect("CVIconRetina_GetImageSettings", [&] { window->CVIconRetina()->MakeIcon(20, 20); }));
    QVERIFY(expect("chkUseBackground_Action", [&] { QTest::mouseClick(window->chkUseBackground(), Qt::LeftButton, {}, QPoint(8, 10)); }));
    window->chkUseGradient()->setEnabled(true);
    QVERIFY(expect("chkUseGradient_Action", [&] { QTest::mouseClick(window->chkUseGradient(), Qt::LeftButton, {}, QPoint(8, 10)); }));
    for (SelectColorBevel *swatch : {window->selColorBackground(), window->selColorBackground2(), window->selColorBorder()}) {
        swatch->setEnabled(true);
        const QString name = swatch->objectName();
        // The handler name is put together from the object name, as in selColorBorder_Action, so
        // one loop covers the three swatches.
        QVERIFY(expect(name + "_Action", [&] { QTest::mouseClick(swatch, Qt::LeftButton); }));
        QVERIFY(expect(name + "_ColorChanged", [&] { swatch->SendMessage(QStringLiteral("ColorChanged"), QColor(Qt::red)); }));
    }
    QVERIFY(expect("PushButton2_Action", [&] { QTest::mouseClick(window->PushButton2(), Qt::LeftButton); }));
    // The three values differ from the starting values of 50, 0 and 0, since QSlider sends no
    // valueChanged when the value stays the same.
    QVERIFY(expect("sldIconScale_ValueChanged", [&] { window->sldIconScale()->setValue(60); }));
    QVERIFY(expect("SldBorder_ValueChanged", [&] { window->SldBorder()->setValue(3); }));
    QVERIFY(expect("sldGradientAngle_ValueChanged", [&] { window->sldGradientAngle()->setValue(45); }));
    QVERIFY(expect("popBorderStyle_Change", [&] { window->popBorderStyle()->setCurrentIndex(2); }));
    // Controls that route no event run no handler.
    QVERIFY(!expect("Label1_Action", [&] { QTest::mouseClick(window->Label1(), Qt::LeftButton); }));
    // expect() cleared the record before the click, so a total of 0 means that no handler of any
    // name ran.
    QCOMPARE(recorder.calls.size(), 0);
}

// Uses ArgumentWindow to look at what handlers are given, where the test before looks just at
// whether they run.
void TestWNDMainPages::handlersReceiveTheControlAndArguments()
{
    auto *window = new ArgumentWindow;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->TabPanel1()->setCurrentIndex(1);
    // The row number 7 is arbitrary, and the list has no rows added by this test: the number must
    // simply arrive unchanged.
    emit window->LSTPluginProps()->ListButtonAction(std::make_shared<cListButton>(), 7);
    QCOMPARE(window->buttonRows.size(), 1);
    QCOMPARE(window->buttonRows.first().first, window->LSTPluginProps());
    QCOMPARE(window->buttonRows.first().second, 7);
    window->LSTControls()->FromCode(QStringLiteral("<options><windowOption><ApplyButton>1</ApplyButton></windowOption></options>"));
    QCOMPARE(window->windowOptions.size(), 1);
    // The text "1" in the XML must arrive as true in the parsed options.
    QCOMPARE(window->windowOptions.constFirst().includeApplyButton, true);
    window->LSTControls()->AddControl(mWidgetControlHelper::CreateControl(1), -1);
    window->LSTControls()->setListIndex(0);
    QVERIFY(window->changedLists.contains(window->LSTControls()));
    // A press the handler takes goes no further: no Action. (Without its menu, which would open
    // modally.)
    window->BBAddPluginOption()->setHasMenu(0);
    // Made at this late point, so it records the two clicks below and nothing from the opening of
    // the window.
    RouteRecorder recorder;
    window->takePress = true;
    QTest::mouseClick(window->BBAddPluginOption(), Qt::LeftButton, {}, QPoint(11, 6));
    // The point must reach the handler as it was clicked, counted from the button's own corner.
    QCOMPARE(window->presses.last(), QPoint(11, 6));
    QCOMPARE(recorder.count(window, QStringLiteral("BBAddPluginOption_Action")), 0);
    window->takePress = false;
    QTest::mouseClick(window->BBAddPluginOption(), Qt::LeftButton, {}, QPoint(11, 6));
    // The record is not cleared between the clicks, so a total of 1 means that the taken press
    // added nothing and the free one added a single Action.
    QCOMPARE(recorder.count(window, QStringLiteral("BBAddPluginOption_Action")), 1);
}

void TestWNDMainPages::openingAndClosingStepsRunOnce()
{
    // Made before the window, because the opening steps run inside the constructor and would
    // otherwise be missed.
    RouteRecorder recorder;
    auto *window = new WNDMain;
    const QStringList opening = {"BBAddPluginOption_Open", "LSTPluginProps_Open", "popControls_Change",
                                 "BBSaveOptions_Open"};
    QStringList seen;
    for (const QString &h : recorder.handlersOf(window))
        if (h != QLatin1String("CVIconRetina_GetImageSettings") && !h.endsWith(QLatin1String("CellTextPaint")))
            seen.append(h);
    QCOMPARE(seen, opening);
    // At each recorded call all 47 controls must already exist. An opening step may therefore use
    // any control, even one created after its own.
    for (int made : recorder.controlsAtCall)
        QCOMPARE(made, 47);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Showing the window and turning to pages seen for the first time must not run the opening
    // steps again.
    window->TabPanel1()->setCurrentIndex(1);
    window->TabPanel1()->setCurrentIndex(2);
    for (const QString &h : opening)
        QCOMPARE(recorder.count(window, h), 1);
    recorder.clear();
    QVERIFY(window->close());
    // Both closing steps must have run, in this order, and nothing else may have been recorded
    // during the close.
    QCOMPARE(recorder.handlersOf(window), (QStringList{"BBAddPluginOption_Close", "BBAddProperty_Close"}));
    window->show();
    QVERIFY(window->close());
    // The record was not cleared after the first close, so a size still at 2 shows that showing
    // and closing the window again adds nothing.
    QCOMPARE(recorder.handlersOf(window).size(), 2);
}

// Two windows are made so that an accessor that shares a control between windows would be found
// out.
void TestWNDMainPages::accessorsReturnTheRegisteredControls()
{
    auto *first = new WNDMain;
    auto *second = new WNDMain;
    // In the order of kCreationOrder, since the loop matches the two by index. The lambdas name
    // QWidget * as their result because the accessors return different classes, which have to fit
    // one function type.
    const QList<std::function<QWidget *(WNDMain *)>> accessors = {
        [](WNDMain *w) -> QWidget * { return w->TabPanel1(); }, [](WNDMain *w) -> QWidget * { return w->txtAppMinVersion(); },
        [](WNDMain *w) -> QWidget * { return w->txtPluginVersion(); }, [](WNDMain *w) -> QWidget * { return w->txtPluginName(); },
        [](WNDMain *w) -> QWidget * { return w->BBAddPluginOption(); }, [](WNDMain *w) -> QWidget * { return w->LSTPluginProps(); },
        [](WNDMain *w) -> QWidget * { return w->LSTControls(); }, [](WNDMain *w) -> QWidget * { return w->BBAddProperty(); },
        [](WNDMain *w) -> QWidget * { return w->popControls(); }, [](WNDMain *w) -> QWidget * { return w->PBAddControl(); },
        [](WNDMain *w) -> QWidget * { return w->Label1(); }, [](WNDMain *w) -> QWidget * { return w->Label2(); },
        [](WNDMain *w) -> QWidget * { return w->Label3(); }, [](WNDMain *w) -> QWidget * { return w->Label4(); },
        [](WNDMain *w) -> QWidget * { return w->Label5(); }, [](WNDMain *w) -> QWidget * { return w->Label6(); },
        [](WNDMain *w) -> QWidget * { return w->Label7(); }, [](WNDMain *w) -> QWidget * { return w->txtExtraHelp(); },
        [](WNDMain *w) -> QWidget * { return w->popExtraHelp(); }, [](WNDMain *w) -> QWidget * { return w->LSTExtraFiles(); },
        [](WNDMain *w) -> QWidget * { return w->Label8(); }, [](WNDMain *w) -> QWidget * { return w->LBLMainDescription(); },
        [](WNDMain *w) -> QWidget * { return w->LBLPropDescription(); }, [](WNDMain *w) -> QWidget * { return w->CVIconRetina(); },
        [](WNDMain *w) -> QWidget * { return w->chkUseGradient(); }, [](WNDMain *w) -> QWidget * { return w->selColorBackground(); },
        [](WNDMain *w) -> QWidget * { return w->selColorBackground2(); }, [](WNDMain *w) -> QWidget * { return w->chkUseBackground(); },
        [](WNDMain *w) -> QWidget * { return w->PushButton2(); }, [](WNDMain *w) -> QWidget * { return w->sldIconScale(); },
        [](WNDMain *w) -> QWidget * { return w->Label9(); }, [](WNDMain *w) -> QWidget * { return w->Label10(); },
        [](WNDMain *w) -> QWidget * { return w->Label11(); }, [](WNDMain *w) -> QWidget * { return w->PBDuplicateControl(); },
        [](WNDMain *w) -> QWidget * { return w->chkIncludeApplyButton(); }, [](WNDMain *w) -> QWidget * { return w->SldBorder(); },
        [](WNDMain *w) -> QWidget * { return w->selColorBorder(); }, [](WNDMain *w) -> QWidget * { return w->sldGradientAngle(); },
        [](WNDMain *w) -> QWidget * { return w->Label12(); }, [](WNDMain *w) -> QWidget * { return w->Label13(); },
        [](WNDMain *w) -> QWidget * { return w->popBorderStyle(); }, [](WNDMain *w) -> QWidget * { return w->TextArea1(); },
        [](WNDMain *w) -> QWidget * { return w->PushButton3(); }, [](WNDMain *w) -> QWidget * { return w->PushButton1(); },
        [](WNDMain *w) -> QWidget * { return w->lBlSavedPath(); }, [](WNDMain *w) -> QWidget * { return w->BBSaveOptions(); },
        [](WNDMain *w) -> QWidget * { return w->CVIcon(); }};
    QCOMPARE(accessors.size(), 47);
    for (int k = 0; k < accessors.size(); ++k) {
        QWidget *c = accessors.at(k)(first);
        QCOMPARE(c, first->_ControlByName(kCreationOrder.at(k)));
        // A second call must give the same control again, so an accessor cannot be one that
        // creates on demand.
        QCOMPARE(accessors.at(k)(first), c);
        QVERIFY(accessors.at(k)(second) != c);
    }
}

// Supplies main() with a QApplication and runs the slots of the class. The .moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestWNDMainPages)
#include "tst_wndmainpages.moc"
