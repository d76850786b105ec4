/*
 * Checks how the Widget Settings tab fills its menu, describes the selected setting, opens value
 * editors and paints the value column. No real editor opens: init() installs a factory that makes
 * ValueEditorDouble objects and records them in m_made, where a test counts them and reads what
 * they were given. The helpers send the signals a user's action would cause, so most tests need no
 * visible window. Painting is checked at three levels: the text chosen by SettingValueCell, the
 * window's paint handler reached through PaintingWindow, and the list as grabbed. cleanup()
 * removes the factory and deletes the windows and editors left over.
 */
#include "wndmainfixture.h"

#include "../lists/valueeditordouble.h"

#include "catalogue/pluginproperties.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "lists/valueeditors.h"
#include "mainwindow/bevelbutton.h"
#include "mainwindow/settingvaluecell.h"
#include "mainwindow/tabpanel.h"
#include "platform/windowregistry.h"
#include "model/econtroltype.h"
#include "model/epropertytype.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Lets a test paint a value cell through the window's own handler.
class PaintingWindow : public WNDMain
{
public:
    // Passes on the handler's answer: true when it has drawn the cell itself, false when the
    // drawing is left to the list.
    bool paintCell(QPainter &g, int row, int column)
    {
        return LSTPluginProps_CellTextPaint(LSTPluginProps(), g, row, column, 4, 12);
    }
};

// Takes the display name, such as "HTML Code", and not the internal name "HTMLCode".
std::shared_ptr<cPluginProperty> definition(const QString &name)
{
    return mWidgetControlHelper::GetPluginPropertyFromDisplayName(name);
}

// Meant for names the catalogue knows. Tests that need an unknown setting, or a name in another
// spelling, add a plain row with AddRow() instead.
void addSetting(WNDMain &window, const QString &name)
{
    window.LSTPluginProps()->AddNewPropery(definition(name));
}

// The settings a new widget starts with.
void addNewWidgetRows(WNDMain &window)
{
    for (const char *name : {"Plugin Name", "Default Width", "Default Height", "HTML Code"})
        addSetting(window, QString::fromLatin1(name));
}

// What the "+" menu offers when it is about to show: each row's data and caption.
QList<QAction *> menuRows(WNDMain &window)
{
    // The rows are built in answer to aboutToShow(), so emitting it fills the menu without opening
    // a pop-up that would wait for input. Each call builds the rows again, so do not go on using
    // actions from an earlier call.
    QMenu *menu = window.BBAddPluginOption()->rowMenu();
    emit menu->aboutToShow();
    return menu->actions();
}

QStringList offered(WNDMain &window)
{
    QStringList names;
    // Reads the data and not the caption, because the caption has its ampersands doubled.
    for (QAction *row : menuRows(window))
        names.append(row->data().toString());
    return names;
}

// Keeps the catalogue's order, which is also the order the menu is compared against.
QStringList catalogueNames()
{
    QStringList names;
    const auto &catalogue = mWidgetControlHelper::pPluginProperties;
    for (int i = 0; i < catalogue->count(); ++i)
        names.append(catalogue->keyAt(i));
    return names;
}

// Chooses the menu row of that setting as the user would.
bool choose(WNDMain &window, const QString &name)
{
    for (QAction *row : menuRows(window)) {
        if (row->data().toString() == name) {
            // Returns straight after triggering, since handling the choice may change the menu
            // whose rows are being walked.
            row->trigger();
            return true;
        }
    }
    // False means that the menu does not offer the setting, for instance because the list already
    // has it.
    return false;
}

} // namespace

// The Widget Settings tab: the add-setting menu, the description, "Edit..." and the value column.
class TestWNDMainSettingsTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuOffersWhatTheListLacks();
    void menuCountsRowsInAnyLetterCase_data();
    void menuCountsRowsInAnyLetterCase();
    void choosingAddsTheSetting_data();
    void choosingAddsTheSetting();
    void pressPickingNothingAddsNothing();
    void descriptionFollowsSelection();
    void everyRowCarriesEdit();
    void editOpensOneEditorOnATemporaryProperty();
    void editGivesCheckBoxesAsText_data();
    void editGivesCheckBoxesAsText();
    void secondEditFrontsTheOpenEditor();
    void editorsOfOtherWindowsAreNotFronted();
    void unknownSettingOpensNothing();
    void valueCellText_data();
    void valueCellText();
    void longFileListIsCountedAfreshWhenChanged();
    void valueCellLeftToTheList_data();
    void valueCellLeftToTheList();
    void longValueIsCutBeforeTheButton();
    void valueIsMeasuredInTheListFont_data();
    void valueIsMeasuredInTheListFont();
    void longValueShowsWhatItsFirstCharactersShow_data();
    void longValueShowsWhatItsFirstCharactersShow();

private:
    // Emits what a click on the row's button leads to, with the list's first button, so the window
    // need not be shown. everyRowCarriesEdit() covers the way from a real click.
    void press(WNDMain &window, int row)
    {
        cLSTMainProperties *list = window.LSTPluginProps();
        emit list->ListButtonAction(list->Buts.first(), row);
    }

    RecordingInteraction m_user;
    // The editors made since init(), in the order of their making. The list does not own them;
    // cleanup() deletes those that are left.
    QList<ValueEditorDouble *> m_made;
};

void TestWNDMainSettingsTab::initTestCase()
{
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
}

void TestWNDMainSettingsTab::init()
{
    // The recorder stays installed for the whole run, so it is emptied in place before each test.
    m_user.calls.clear();
    m_user.messages.clear();
    m_user.beeps = 0;
    m_made.clear();
    // Runs each time the window needs a new editor, so the size of m_made is the number of editors
    // opened so far.
    ValueEditors::setFactory([this] {
        auto *editor = new ValueEditorDouble;
        m_made << editor;
        return editor;
    });
}

void TestWNDMainSettingsTab::cleanup()
{
    // The factory holds a pointer to this test object, so it is taken away at the end of each test
    // and does not stay registered.
    ValueEditors::setFactory(nullptr);
    // Guarded pointers, because deleting one window can delete another in the list, such as an
    // editor that belongs to it. The entry is then null, and deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    // A test may keep its window on the stack or on the heap: the first kind is gone by now, the
    // second is found here.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<WNDMain *>(w) || dynamic_cast<ValueEditorDouble *>(w))
            windows.append(w);
    qDeleteAll(windows);
}

void TestWNDMainSettingsTab::menuOffersWhatTheListLacks()
{
    WNDMain window;
    addNewWidgetRows(window);
    const QList<QAction *> rows = menuRows(window);

    // The expectation is the catalogue less the four rows of a new widget, so the order of the
    // menu is checked along with its content.
    QStringList expected = catalogueNames();
    for (const char *name : {"Plugin Name", "Default Width", "Default Height", "HTML Code"})
        expected.removeOne(QString::fromLatin1(name));
    // The catalogue holds 27 settings and four are in the list, which leaves 23.
    QCOMPARE(expected.size(), 23);
    QStringList names;
    for (QAction *row : rows)
        names.append(row->data().toString());
    QCOMPARE(names, expected);
    QCOMPARE(expected.first(), QStringLiteral("Minumum Width"));
    QCOMPARE(expected.last(), QStringLiteral("Don't Export HTML Code If Blank"));

    // The menu shows each name as the catalogue spells it; "&" would otherwise be a mnemonic.
    for (QAction *row : rows) {
        const QString name = row->data().toString();
        // "Height & Width" must appear as "Height && Width" in the caption, while the data keeps
        // the single ampersand for looking the setting up.
        QCOMPARE(row->text(), QString(name).replace(QLatin1String("&"), QLatin1String("&&")));
        QVERIFY(!row->isSeparator());
    }
    QVERIFY(expected.contains(QStringLiteral("Auto Adjust to Height & Width")));
    // Building the menu changes nothing in the document.
    QVERIFY(!window.isWindowModified());
    QCOMPARE(window.LSTPluginProps()->ListCount(), 4);
    // A second build starts from scratch.
    QCOMPARE(menuRows(window).size(), 23);
}

void TestWNDMainSettingsTab::menuCountsRowsInAnyLetterCase_data()
{
    // "rows" holds the names as they stand in the list, "missing" the catalogue's spelling of the
    // entries that must therefore drop out of the menu.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("other letter case") << QStringList{"css code", "PLUGIN NAME"}
                                       << QStringList{"CSS Code", "Plugin Name"};
    QTest::newRow("ampersand name") << QStringList{"auto adjust to height & width"}
                                    << QStringList{"Auto Adjust to Height & Width"};
    // "HTMLCode" is an internal name and "Mystery" is no setting at all, so neither takes an entry
    // off the menu.
    QTest::newRow("no display name") << QStringList{"HTMLCode", "Mystery"} << QStringList{};
    // With every setting in the list, the menu has to come out empty.
    QTest::newRow("every setting") << catalogueNames() << catalogueNames();
}

void TestWNDMainSettingsTab::menuCountsRowsInAnyLetterCase()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, missing);
    WNDMain window;
    // Added as plain text, so that the spelling in the list can differ from the catalogue's.
    for (const QString &name : rows)
        window.LSTPluginProps()->AddRow(QStringList{name, QString()});
    QStringList expected = catalogueNames();
    for (const QString &name : missing)
        expected.removeOne(name);
    QCOMPARE(offered(window), expected);
}

void TestWNDMainSettingsTab::choosingAddsTheSetting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cellType");
    QTest::addColumn<QString>("text");
    // Read only for check box rows, as "text" is read only for the others.
    QTest::addColumn<bool>("checked");
    QTest::newRow("integer") << "Minumum Width" << int(MegaListbox::TypeEditable) << "50" << false;
    QTest::newRow("text") << "Plugin Name" << int(MegaListbox::TypeEditable) << "My New Widget" << false;
    // The two plain booleans start out differently, so a fixed starting state for check boxes
    // would fail one of the rows.
    QTest::newRow("boolean true") << "Can Be Full Width" << int(MegaListbox::TypeCheckbox) << "" << true;
    QTest::newRow("boolean false") << "Use jQuery" << int(MegaListbox::TypeCheckbox) << "" << false;
    QTest::newRow("ampersand") << "Auto Adjust to Height & Width" << int(MegaListbox::TypeCheckbox) << "" << false;
    // The code and file list settings get a cell of the default type, neither editable nor a check
    // box, and start empty.
    QTest::newRow("css") << "CSS Code" << int(MegaListbox::TypeDefault) << "" << false;
    QTest::newRow("file list") << "External StyleSheets Files/Links" << int(MegaListbox::TypeDefault) << "" << false;
}

void TestWNDMainSettingsTab::choosingAddsTheSetting()
{
    QFETCH(QString, name);
    QFETCH(int, cellType);
    QFETCH(QString, text);
    QFETCH(bool, checked);
    WNDMain window;
    cLSTMainProperties *list = window.LSTPluginProps();
    addSetting(window, QStringLiteral("Default Width"));
    addSetting(window, QStringLiteral("HTML Code"));
    // Selects a row other than the one to come, so that a selection or a description moved by the
    // new row would show.
    list->setListIndex(1);
    const QString description = window.LBLMainDescription()->text();
    window.setWindowModified(false);

    QVERIFY(choose(window, name));
    QCOMPARE(list->ListCount(), 3);
    QCOMPARE(list->Cell(2, 0), name);
    QCOMPARE(list->effectiveCellType(2, 1), cellType);
    // A check box cell keeps its value as a tick and not as text, so the two kinds are read
    // differently.
    if (cellType == MegaListbox::TypeCheckbox)
        QCOMPARE(list->CellCheck(2, 1), checked);
    else
        QCOMPARE(list->Cell(2, 1), text);
    QCOMPARE(list->ListIndex(), 1);
    QCOMPARE(window.LBLMainDescription()->text(), description);
    QVERIFY(window.isWindowModified());
    // The choice is reset after it has been handled, so a later press that picks nothing does not
    // add the same setting again.
    QCOMPARE(window.BBAddPluginOption()->MenuValue(), -1);
    QVERIFY(!offered(window).contains(name));
    // Two rows were there and one was added, so 27 - 3 = 24 settings are still on offer.
    QCOMPARE(offered(window).size(), 24);
}

void TestWNDMainSettingsTab::pressPickingNothingAddsNothing()
{
    WNDMain window;
    BevelButton *plus = window.BBAddPluginOption();
    menuRows(window);
    QCOMPARE(plus->MenuValue(), -1);
    // The signal comes without a chosen row, so MenuValue() is still -1 and the handler must not
    // take that for a row.
    emit plus->Action();
    QCOMPARE(window.LSTPluginProps()->ListCount(), 0);
    QVERIFY(!window.isWindowModified());
    QCOMPARE(plus->MenuValue(), -1);
}

void TestWNDMainSettingsTab::descriptionFollowsSelection()
{
    WNDMain window;
    cLSTMainProperties *list = window.LSTPluginProps();
    QLabel *label = window.LBLMainDescription();
    addSetting(window, QStringLiteral("CSS Code"));
    addSetting(window, QStringLiteral("Footer Code"));
    list->AddRow(QStringList{"Mystery", "x"});
    QCOMPARE(label->text(), QStringLiteral("No Selection"));

    // Descriptions holding markup are shown as they are written.
    list->setListIndex(0);
    QCOMPARE(label->text(), definition("CSS Code")->description);
    QVERIFY(label->text().contains(QStringLiteral("<style>")));
    // With automatic detection a label would take text holding "<style>" for rich text and not
    // show the tag.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    list->setListIndex(1);
    QCOMPARE(label->text(), definition("Footer Code")->description);
    QVERIFY(label->text().contains(QStringLiteral("</body>")));

    list->setListIndex(2);
    // A row without a definition gives an empty description. "No Selection" stands there only
    // until the first selection.
    QCOMPARE(label->text(), QString());
    // Selects a described row first, so the empty text that follows comes from clearing the
    // selection and is not left over from "Mystery".
    list->setListIndex(0);
    list->setListIndex(-1);
    QCOMPARE(label->text(), QString());
    QVERIFY(!window.isWindowModified());
}

void TestWNDMainSettingsTab::everyRowCarriesEdit()
{
    auto *window = new WNDMain;
    cLSTMainProperties *list = window->LSTPluginProps();
    QCOMPARE(list->ButtonColumn, 1);
    QCOMPARE(list->Buts.size(), 1);
    const cListButtonRef edit = list->Buts.first();
    QCOMPARE(edit->Caption, QStringLiteral("Edit..."));
    QCOMPARE(edit->Tag.toString(), QStringLiteral("Edit Value"));
    QVERIFY(!edit->Beveled);

    // A row added after the list opened: the button sits at the right end of its value cell and a
    // click on it opens an editor.
    window->TabPanel1()->setCurrentIndex(1);
    // Cell positions and real clicks need the list laid out and visible, hence its tab is made
    // current and the window exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    addSetting(*window, QStringLiteral("Plugin Name"));
    addSetting(*window, QStringLiteral("Head Code"));
    const QRect cell = list->cellRect(1, 1);
    // 20 pixels in from the right edge lies on the button, while the check further down takes a
    // point near the left edge that must not.
    const QPoint onButton(cell.right() - 20, cell.center().y());
    QCOMPARE(list->InButton(onButton.x(), onButton.y()), edit);
    QVERIFY(!list->InButton(cell.left() + 5, cell.center().y()));
    // In a scrolling view the viewport receives the mouse events, so the point is mapped from the
    // list's coordinates to the viewport's.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->viewport()->mapFrom(list, onButton));
    QCOMPARE(m_made.size(), 1);
    // "Head Code" is the second row, so this also shows that the editor belongs to the clicked row
    // and not to the first.
    QCOMPARE(m_made.first()->m_property->internalName, QStringLiteral("HeadCode"));
}

void TestWNDMainSettingsTab::editOpensOneEditorOnATemporaryProperty()
{
    auto *window = new WNDMain;
    cLSTMainProperties *list = window->LSTPluginProps();
    cLSTControlEditor *controls = window->LSTControls();
    addNewWidgetRows(*window);
    // Gives the cell a value that is not in the catalogue's definition, so it is clear where the
    // editor got it from.
    list->setCell(3, 1, QStringLiteral("<p>$title$</p>"));
    controls->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
    controls->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
    controls->AddControl(mWidgetControlHelper::CreateControl(eControlType::Checkbox), -1);
    controls->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
    // One control without an option name; an expanded control's property rows are no controls.
    controls->controlAt(2)->GetPropertyByInternalName(QStringLiteral("optionName"))->value.clear();
    // Expanding puts property rows between the controls, so a row number no longer equals a
    // control's number.
    controls->setExpanded(0, true);
    QStringList expected;
    // controlAt() gives null for the property rows, which are skipped. Of the four controls one
    // has an empty option name, which leaves three names in list order.
    for (int row = 0; row < controls->ListCount(); ++row)
        if (const auto control = controls->controlAt(row))
            if (const QString name = control->GetPropertyByInternalName(QStringLiteral("optionName"))->value;
                !name.isEmpty())
                expected.append(name);
    QCOMPARE(expected.size(), 3);
    window->setWindowModified(false);

    press(*window, 3);
    QCOMPARE(m_made.size(), 1);
    ValueEditorDouble *editor = m_made.first();
    QCOMPARE(editor->shown, 1);
    QCOMPARE(editor->m_variables, expected);
    QCOMPARE(editor->m_parent.data(), window);
    // The window is handed over as its mCallBack base, whose address need not equal the window's
    // own. The cast makes both sides the same kind of pointer.
    QCOMPARE(editor->m_caller.get(), static_cast<mCallBack *>(window));
    // A widget setting belongs to no control, so the editor must get none.
    QVERIFY(!editor->m_control);
    // Opening an editor also selects the pressed row, yet it does not count as an edit.
    QCOMPARE(list->ListIndex(), 3);
    QVERIFY(!window->isWindowModified());

    const std::shared_ptr<cPluginProperty> setting = definition("HTML Code");
    const std::shared_ptr<cControlProperty> property = editor->m_property;
    QVERIFY(property);
    // The property is put together for the editor: type and names come from the definition, the
    // value from the cell. The remaining fields checked below stay empty.
    QCOMPARE(property->Type, qint64(ePropertyType::Html));
    QCOMPARE(property->value, QStringLiteral("<p>$title$</p>"));
    QCOMPARE(property->internalName, QStringLiteral("HTMLCode"));
    QCOMPARE(property->displayName(), QStringLiteral("HTML Code"));
    QVERIFY(property->description.isEmpty());
    QVERIFY(property->defaultValue.isEmpty());
    QVERIFY(property->MinVersion.isEmpty());
    QVERIFY(!property->Required);
    QVERIFY(property->properties.isEmpty());
    // The catalogue's definition is never what the editor changes.
    QVERIFY(setting->value.isEmpty());
    // Saves through the double, which must change the temporary property only. If the catalogue's
    // object had been handed out, the text would show up in the definition.
    editor->save(QStringLiteral("changed"));
    QVERIFY(setting->value.isEmpty());

    // Closed without saving: the next press opens a new editor with the row's current value.
    list->setCell(3, 1, QStringLiteral("<b>now</b>"));
    editor->close();
    // Polls while events run, since a closed editor may leave the list of open editors only later.
    // Pressing before that could find the old one.
    QTRY_VERIFY(ValueEditors::openEditors().isEmpty());
    press(*window, 3);
    QCOMPARE(m_made.size(), 2);
    QCOMPARE(m_made.last()->m_property->value, QStringLiteral("<b>now</b>"));

    // Without controls the list of variables is empty.
    auto *bare = new WNDMain;
    addSetting(*bare, QStringLiteral("CSS Code"));
    press(*bare, 0);
    QCOMPARE(m_made.size(), 3);
    QVERIFY(m_made.last()->m_variables.isEmpty());
}

void TestWNDMainSettingsTab::editGivesCheckBoxesAsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("value");
    // Both rows set the opposite of the setting's starting state: "Use jQuery" starts unticked and
    // "Can Be Full Width" ticked. A value taken from the default would therefore fail.
    QTest::newRow("ticked") << "Use jQuery" << true << "TRUE";
    QTest::newRow("unticked") << "Can Be Full Width" << false << "FALSE";
}

void TestWNDMainSettingsTab::editGivesCheckBoxesAsText()
{
    QFETCH(QString, name);
    QFETCH(bool, checked);
    QFETCH(QString, value);
    WNDMain window;
    cLSTMainProperties *list = window.LSTPluginProps();
    addSetting(window, name);
    list->setCellCheck(0, 1, checked);
    press(window, 0);
    QCOMPARE(m_made.size(), 1);
    QCOMPARE(m_made.first()->m_property->value, value);
    QCOMPARE(m_made.first()->m_property->Type, qint64(ePropertyType::Boolean));

    // The cell's kind decides, not the setting's type: a text cell gives its text.
    auto *other = new WNDMain;
    other->LSTPluginProps()->AddRow(QStringList{name, QStringLiteral("yes")});
    // The row was added as plain text, so its value cell has no check box although the setting is
    // a boolean. "yes" must reach the editor and not turn into TRUE or FALSE.
    press(*other, 0);
    QCOMPARE(m_made.size(), 2);
    QCOMPARE(m_made.last()->m_property->value, QStringLiteral("yes"));
}

void TestWNDMainSettingsTab::secondEditFrontsTheOpenEditor()
{
    auto *window = new WNDMain;
    cLSTMainProperties *list = window->LSTPluginProps();
    addNewWidgetRows(*window);
    press(*window, 1);
    QCOMPARE(m_made.size(), 1);
    ValueEditorDouble *editor = m_made.first();
    // The first press opens the editor without going through the path that brings an open one to
    // the front.
    QCOMPARE(editor->raised, 0);
    QCOMPARE(list->ListIndex(), 1);

    // Another window comes in front; the row's name differs in letter case from the first press.
    auto *cover = new QWidget;
    // Puts another window in front, so that the check on frontmost() below can pass only if the
    // press brings the editor back.
    WindowRegistry::bringToFront(cover);
    // The open editor must be found although the row now reads "default WIDTH", so the match
    // ignores letter case.
    list->setCell(1, 0, QStringLiteral("default WIDTH"));
    list->setListIndex(2);
    window->setWindowModified(false);
    press(*window, 1);
    QCOMPARE(m_made.size(), 1);
    QCOMPARE(editor->raised, 1);
    QCOMPARE(WindowRegistry::frontmost(), static_cast<QWidget *>(editor));
    // Bringing an open editor to the front leaves the selection at row 2, whereas opening a new
    // one selects the pressed row.
    QCOMPARE(list->ListIndex(), 2);
    QVERIFY(!window->isWindowModified());
    // The cover is neither a main window nor an editor, so cleanup() would not delete it.
    delete cover;

    // Another setting opens its own editor.
    press(*window, 2);
    QCOMPARE(m_made.size(), 2);
    // The first editor's count stays at 1, so the press on row 2 did not touch it.
    QCOMPARE(editor->raised, 1);
}

void TestWNDMainSettingsTab::editorsOfOtherWindowsAreNotFronted()
{
    auto *first = new WNDMain;
    auto *second = new WNDMain;
    // Both windows hold the same setting, so the name alone cannot tell their editors apart and
    // the window has to be part of the match.
    addSetting(*first, QStringLiteral("Head Code"));
    addSetting(*second, QStringLiteral("Head Code"));
    press(*first, 0);
    QCOMPARE(m_made.size(), 1);
    press(*second, 0);
    QCOMPARE(m_made.size(), 2);
    QCOMPARE(m_made.at(0)->raised, 0);
    QCOMPARE(m_made.at(1)->m_parent.data(), second);

    // Repeated presses now reach the window's own editor: the second window raises entry 1 and
    // leaves entry 0 alone, and the first window then does the reverse.
    press(*second, 0);
    QCOMPARE(m_made.size(), 2);
    QCOMPARE(m_made.at(0)->raised, 0);
    QCOMPARE(m_made.at(1)->raised, 1);
    press(*first, 0);
    QCOMPARE(m_made.at(0)->raised, 1);
    QCOMPARE(m_made.at(1)->raised, 1);

    // An editor whose window has gone is no editor of a new window in its place.
    delete first;
    // The new window may be given the address the deleted one had, so a comparison of bare
    // addresses could match the old editor by chance.
    auto *third = new WNDMain;
    addSetting(*third, QStringLiteral("Head Code"));
    press(*third, 0);
    QCOMPARE(m_made.size(), 3);
    QCOMPARE(m_made.at(0)->raised, 1);
}

void TestWNDMainSettingsTab::unknownSettingOpensNothing()
{
    WNDMain window;
    cLSTMainProperties *list = window.LSTPluginProps();
    addSetting(window, QStringLiteral("Plugin Name"));
    list->AddRow(QStringList{"<b>Mystery</b>", "x"});
    // Selects the known row, so that a press on the unknown one would be noticed if it moved the
    // selection.
    list->setListIndex(0);
    press(window, 1);
    // The name has to arrive in the message with its markup as it was typed.
    QCOMPARE(m_user.messageTexts(), QStringList{"Property info could not be found for: <b>Mystery</b>"});
    QCOMPARE(m_made.size(), 0);
    QCOMPARE(list->ListIndex(), 0);
    QVERIFY(!window.isWindowModified());
}

void TestWNDMainSettingsTab::valueCellText_data()
{
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("room"); // the cell's width minus 60 minus the value's measured width
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("text");
    const qint64 files = ePropertyType::FileList;
    // An empty list counts as 0. Otherwise the count is the line feeds plus one, so "a.js" gives 1
    // and "a.js" with a line feed after it gives 2.
    QTest::newRow("files, empty") << files << "" << 500 << true << "0 Items";
    QTest::newRow("files, one") << files << "a.js" << 500 << true << "1 Items";
    QTest::newRow("files, two") << files << "a.js\nb.css" << 500 << true << "2 Items";
    QTest::newRow("files, trailing LF") << files << "a.js\n" << 500 << true << "2 Items";
    // The width comes out far too small here, yet the count is still given: a file list is summed
    // up whatever the room.
    QTest::newRow("files, too narrow") << files << "a.js\nb.js\nc.js" << -400 << true << "3 Items";
    // An exact fit is left to the list. With one pixel less, the cell is drawn by the window and
    // the whole text is handed over for cutting.
    QTest::newRow("text, exactly fits") << qint64(ePropertyType::Text) << "My New Widget" << 0 << false << "";
    QTest::newRow("text, one pixel over") << qint64(ePropertyType::Text) << "My New Widget" << -1 << true
                                          << "My New Widget";
    QTest::newRow("integer, wide") << qint64(ePropertyType::Integer) << "123456789012345" << -30 << true
                                   << "123456789012345";
    QTest::newRow("css, short") << qint64(ePropertyType::Css) << ".a { }" << 200 << false << "";
    // Has 300 pixels to spare and is drawn all the same, because of its line breaks. CR LF turns
    // into one blank and not two.
    QTest::newRow("html, line breaks") << qint64(ePropertyType::Html) << "<div>\r\n<p>\n</div>" << 300 << true
                                       << "<div> <p> </div>";
    QTest::newRow("empty") << qint64(ePropertyType::Text) << "" << 0 << false << "";
}

void TestWNDMainSettingsTab::valueCellText()
{
    QFETCH(qint64, type);
    QFETCH(QString, value);
    QFETCH(int, room);
    QFETCH(bool, drawn);
    QFETCH(QString, text);
    const QFontMetrics measure(QApplication::font());
    // The width is worked out from the measured text, so the table holds for whatever font the
    // application uses. A room of 0 gives a cell that the value and the reserve fill exactly.
    const int width = measure.horizontalAdvance(value) + SettingValueCell::kButtonReserve + room;
    const std::optional<QString> own = SettingValueCell::ownText(type, value, width, measure);
    // No value means that the list draws the cell. That differs from an empty text, which would be
    // drawn as nothing.
    QCOMPARE(own.has_value(), drawn);
    if (drawn)
        QCOMPARE(*own, text);
}

// A long file list is counted once, yet every change of it shows at its next paint.
void TestWNDMainSettingsTab::longFileListIsCountedAfreshWhenChanged()
{
    const QFontMetrics measure(QApplication::font());
    const auto text = [&measure](const QString &value) {
        return SettingValueCell::ownText(ePropertyType::FileList, value, 300, measure).value_or(QString());
    };
    // 20000 line feeds and a last name without one make 20001 items.
    QString value = QStringLiteral("a.js\n").repeated(20000) + QStringLiteral("b.js");
    QCOMPARE(text(value), QStringLiteral("20001 Items"));
    // Asks again with an unchanged value, so that a remembered count is checked as well as a new
    // one.
    QCOMPARE(text(value), QStringLiteral("20001 Items"));
    value.append(QStringLiteral("\nc.js"));
    QCOMPARE(text(value), QStringLiteral("20002 Items"));
    // Overwrites the first five characters, the line feed among them, so one item fewer remains:
    // 20002 becomes 20001. A count remembered by length alone would still say 20002.
    value.replace(0, 5, QStringLiteral("a.js ")); // same length, written in place
    QCOMPARE(text(value), QStringLiteral("20001 Items"));
}

void TestWNDMainSettingsTab::valueCellLeftToTheList_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("drawn");
    // Rows: 0 "Plugin Name" with a long value, 1 a name without definition and a long value,
    // 2 a file list.
    QTest::newRow("long value") << 0 << 1 << true;
    QTest::newRow("names column") << 0 << 0 << false;
    QTest::newRow("unknown setting") << 1 << 1 << false;
    QTest::newRow("file list") << 2 << 1 << true;
    QTest::newRow("file list, names column") << 2 << 0 << false;
    QTest::newRow("no row") << -1 << 1 << false;
    QTest::newRow("past the last row") << 3 << 1 << false;
}

void TestWNDMainSettingsTab::valueCellLeftToTheList()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, drawn);
    auto *shown = new PaintingWindow;
    PaintingWindow &window = *shown;
    window.TabPanel1()->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    cLSTMainProperties *list = window.LSTPluginProps();
    // Wide enough to overflow the cell, so that only the row, the column or the lack of a
    // definition can be the reason for not drawing.
    const QString longValue(400, QLatin1Char('W'));
    addSetting(window, QStringLiteral("Plugin Name"));
    list->setCell(0, 1, longValue);
    list->AddRow(QStringList{"Mystery", longValue});
    addSetting(window, QStringLiteral("External Javascript Files/Links"));
    list->setCell(2, 1, QStringLiteral("a.js"));

    QImage image(200, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setPen(Qt::black);
    QCOMPARE(window.paintCell(g, row, column), drawn);
    g.end();
    // Looks for any pixel that is no longer white. A handler that declines must not have drawn
    // anything, or the list's own text would land on top of it.
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != qRgb(255, 255, 255);
    QCOMPARE(inked, drawn);
    // Painting leaves the document as it was.
    list->grab();
    QVERIFY(!window.isWindowModified());
    QCOMPARE(list->Cell(0, 1), longValue);
}

void TestWNDMainSettingsTab::longValueIsCutBeforeTheButton()
{
    auto *window = new WNDMain;
    window->TabPanel1()->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    cLSTMainProperties *list = window->LSTPluginProps();
    addSetting(*window, QStringLiteral("Plugin Name"));
    addSetting(*window, QStringLiteral("Default Width"));
    list->setCell(1, 1, QString(300, QLatin1Char('W')));
    window->setWindowModified(false);

    const QImage image = list->grab().toImage();
    // The grabbed image is in device pixels and cellRect() in logical ones. At a ratio of 2,
    // dark(10, 5) looks at pixel (20, 10).
    const qreal ratio = image.devicePixelRatio();
    const QRect cell = list->cellRect(1, 1);
    // The text ends before the reserve and before the button, whichever comes first.
    const int limit = cell.left()
        + std::min(cell.width() - SettingValueCell::kButtonReserve, list->textRightEdge(1, 1, cell.width()) - 3);
    const auto dark = [&](int x, int y) { return qGray(image.pixel(int(x * ratio), int(y * ratio))) < 100; };
    // The text runs from the cell's left edge nearly to the limit, and nothing dark follows
    // until the button.
    int buttonLeft = cell.left();
    // Finds the button's left edge by asking the list point by point at half height, and so needs
    // no knowledge of the button's width.
    while (buttonLeft <= cell.right() && !list->InButton(buttonLeft, cell.center().y()))
        ++buttonLeft;
    QVERIFY(buttonLeft >= limit && buttonLeft < cell.right());
    int rightmost = -1;
    // The columns run from left to right, so the last hit is the rightmost. The search stops at
    // the button, whose caption would count as dark too.
    for (int x = cell.left(); x < buttonLeft; ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (dark(x, y))
                rightmost = x;
    QVERIFY(rightmost >= 0);
    QVERIFY2(rightmost < limit, qPrintable(QString::number(rightmost)));
    const QFontMetrics listFont(list->font());
    // The text must not be cut too early either: it may fall short by at most one more letter with
    // the ellipsis, and 2 pixels.
    QVERIFY2(rightmost >= limit - listFont.horizontalAdvance(QStringLiteral("W\u2026")) - 2,
             qPrintable(QString::number(rightmost)));
    bool inkNearLeft = false;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.left() + 4; ++x)
            inkNearLeft = inkNearLeft || dark(x, y);
    QVERIFY(inkNearLeft);
    QVERIFY(!window->isWindowModified());
}

void TestWNDMainSettingsTab::valueIsMeasuredInTheListFont_data()
{
    QTest::addColumn<int>("points");   // the font the list hands to the painting
    QTest::addColumn<bool>("tooWide"); // the value just too wide to end before the button reserve, or just narrow enough
    // Several sizes, because a width measured in a font other than the painter's would go wrong in
    // a different way at each.
    for (int points : {9, 14, 18}) {
        QTest::addRow("%d pt, just too wide", points) << points << true;
        QTest::addRow("%d pt, just fits", points) << points << false;
    }
}

void TestWNDMainSettingsTab::valueIsMeasuredInTheListFont()
{
    QFETCH(int, points);
    QFETCH(bool, tooWide);
    auto *shown = new PaintingWindow;
    PaintingWindow &window = *shown;
    window.TabPanel1()->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    cLSTMainProperties *list = window.LSTPluginProps();
    addSetting(window, QStringLiteral("Plugin Name"));
    const QSize cell = list->cellRect(0, 1).size();
    const int room = cell.width() - SettingValueCell::kButtonReserve;
    // The painter gets this font while the list keeps its own, so the handler has to measure with
    // what the painter carries.
    QFont font = list->font();
    font.setPointSize(points);
    const QFontMetrics metrics(font);
    QString value;
    // Ends with the longest run of letters that still fits. One more letter then makes it too wide
    // by less than that letter's width, which puts both cases close to the limit.
    while (metrics.horizontalAdvance(value + QLatin1Char('W')) <= room)
        value += QLatin1Char('W');
    if (tooWide)
        value += QLatin1Char('W');
    list->setCell(0, 1, value);

    // As large as the cell, so pixel columns can be compared directly with the room and the limit.
    QImage image(cell, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setFont(font);
    g.setPen(Qt::black);
    // Drawn here exactly when it is too wide in the font it is drawn in; otherwise the list draws it.
    QCOMPARE(window.paintCell(g, 0, 1), tooWide);
    g.end();
    int rightmost = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 100)
                rightmost = x;
    // When the value fits, the handler declines and must leave the image blank, so there is no
    // text edge left to check.
    if (!tooWide) {
        QCOMPARE(rightmost, -1);
        return;
    }
    // Cut short, its ellipsis ending before the reserve and the button.
    const int limit = std::min(room, list->textRightEdge(0, 1, cell.width()) - 3);
    // The two bounds hold the cut from both sides: the text ends before the limit, but no more
    // than about one letter and the ellipsis short of it.
    QVERIFY2(rightmost < limit, qPrintable(QString::number(rightmost)));
    QVERIFY2(rightmost >= limit - metrics.horizontalAdvance(QStringLiteral("W\u2026")) - 2,
             qPrintable(QString::number(rightmost)));
}

void TestWNDMainSettingsTab::longValueShowsWhatItsFirstCharactersShow_data()
{
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("lead");        // the value's start, before the repeated unit
    QTest::addColumn<QString>("unit");        // repeated until the value holds 2 MB
    QTest::addColumn<int>("characters");      // the value's length, in characters
    QTest::addColumn<int>("reference");       // the first characters whose line is shown the old way
    QTest::addColumn<int>("width");           // the cell's width, in pixels
    QTest::addColumn<int>("points");
    const qint64 html = ePropertyType::Html;
    const int twoMB = 2 * 1024 * 1024;
    // arg() replaces every %1 at once, so one pattern serves the three kinds of line break.
    const QString code = QStringLiteral("<div class=\"card\">%1  <p>Lorem ipsum</p>%1</div>%1");
    QTest::newRow("LF") << html << "" << code.arg("\n") << twoMB << 600 << 400 << 9;
    QTest::newRow("CRLF") << html << "" << code.arg("\r\n") << twoMB << 600 << 400 << 9;
    QTest::newRow("CR") << html << "" << code.arg("\r") << twoMB << 600 << 400 << 9;
    // Each unit of four characters holds three breaks, CR LF, LF and CR, so the first 600
    // characters turn into 450 blanks.
    QTest::newRow("breaks only") << html << "" << "\r\n\n\r" << twoMB << 600 << 400 << 9;
    QTest::newRow("no breaks") << qint64(ePropertyType::Text) << "" << "Lorem ipsum dolor sit amet, " << twoMB << 600
                               << 400 << 9;
    QTest::newRow("CRLF, 14 pt, wide cell") << html << "" << code.arg("\r\n") << twoMB << 600 << 1300 << 14;
    // The first character takes two UTF-16 units, so a cut by length can fall between them. That
    // must not show in the drawn text.
    QTest::newRow("surrogate pairs") << qint64(ePropertyType::Css) << "" << QStringLiteral("\U0001D4B3 漢字\n")
                                     << twoMB << 600 << 400 << 9;
    QTest::newRow("combining marks") << html << "" << QStringLiteral("e\u0301a\u0308\n") << twoMB << 600 << 400 << 9;
    // A fixed count of first characters would not fill these cells: all of the value is the reference.
    QTest::newRow("narrow glyphs, wide cell") << html << "" << "il.\n" << 40000 << 40000 << 3000 << 9;
    // The 3000 zero-width spaces take no room in the cell, so a cut after a fixed number of
    // characters could leave nothing to see.
    QTest::newRow("invisible start") << html << QString(3000, QChar(0x200B)) << code.arg("\n") << 40000 << 40000
                                     << 400 << 9;
}

// Drawn, a value of megabytes shows exactly what its first characters show, ellipsis included,
// while the window hands on no more of it than a cell can show.
void TestWNDMainSettingsTab::longValueShowsWhatItsFirstCharactersShow()
{
    QFETCH(qint64, type);
    QFETCH(QString, lead);
    QFETCH(QString, unit);
    QFETCH(int, characters);
    QFETCH(int, reference);
    QFETCH(int, width);
    QFETCH(int, points);
    // Repeats once more than the division asks for and then trims. With a unit of 4 and 40000
    // characters, 10001 repeats give 40004, cut back to 40000.
    const QString value = (lead + unit.repeated(characters / unit.size() + 1)).left(characters);
    QFont font = QApplication::font();
    font.setPointSize(points);
    const QFontMetrics measure(font);
    const QSize cell(width, 24);
    const int buttonsLeft = width - 40;

    const std::optional<QString> own = SettingValueCell::ownText(type, value, width, measure);
    QVERIFY(own.has_value());
    // A few thousand characters at the most, however long the value.
    QVERIFY2(own->size() <= 10000, qPrintable(QString::number(own->size())));

    // CR LF stands first among the choices, so the pair is replaced by one blank and not by two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QString line = QString(value.left(reference)).replace(lineBreak, QStringLiteral(" "));
    // The reference itself is cut: its ellipsis must show.
    QVERIFY(measure.horizontalAdvance(line) > width - SettingValueCell::kButtonReserve);
    const auto paint = [&](const QString &text) {
        QImage image(cell, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        g.setFont(font);
        g.setPen(Qt::black);
        // Both texts go through the same drawing with the same font, cell and button edge, so a
        // difference in the images can come only from the text.
        SettingValueCell::draw(g, text, cell, buttonsLeft);
        return image;
    };
    QCOMPARE(paint(*own), paint(line));
}

QTEST_MAIN(TestWNDMainSettingsTab)
#include "tst_wndmainsettingstab.moc"
