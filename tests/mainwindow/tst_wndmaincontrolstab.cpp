/*
 * Drives the Controls tab of a WNDMain window and checks that the control list, the type chooser,
 * the description label and the buttons stay in step. A test fills the list with controls from
 * mWidgetControlHelper or by clicking "Add Control", then selects rows, clicks or sends keys and
 * compares what the other widgets show. One RecordingInteraction serves the whole run and is
 * emptied before each test, so a test can also check that the user was told nothing. Windows from
 * controlsWindow live on the heap until cleanup, which also runs when a check fails halfway.
 */
#include "wndmainfixture.h"

#include "dialogs/wndentertext.h"
#include "lists/clstcontroleditor.h"
#include "lists/popcontrollist.h"
#include "mainwindow/bevelbutton.h"
#include "mainwindow/tabpanel.h"
#include "model/econtroltype.h"

#include <QApplication>
#include <QClipboard>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The chooser's row of that control type.
int chooserRow(const popControlList *chooser, qint64 id)
{
    // A row with a null tag is passed over, so rows that offer no control type cannot match.
    for (int row = 0; row < chooser->count(); ++row)
        if (const auto prototype = chooser->RowTag(row); prototype && prototype->internalID == id)
            return row;
    // The tests hand the result on to setCurrentIndex, where -1 means no selection.
    return -1;
}

QString optionName(const std::shared_ptr<cWidgetControl> &control)
{
    // The lookup result is dereferenced at once, so the control passed in has to own an optionName
    // property.
    return control->GetPropertyByInternalName(QStringLiteral("optionName"))->value;
}

// A shown window on its Controls tab.
WNDMain *controlsWindow()
{
    // No test deletes this window itself; it stays until cleanup calls deleteMainWindows.
    auto *window = new WNDMain;
    window->TabPanel1()->setCurrentIndex(2);
    // QVERIFY returns without a value and so cannot stand in a function with a result; a window
    // that is not exposed is logged and the test goes on with it.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("window not exposed");
    return window;
}

} // namespace

// The Controls tab: the description label, and "+", "Add Control" and "Duplicate Control".
class TestWNDMainControlsTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstState();
    void selectionSetsLabelAndButtons_data();
    void selectionSetsLabelAndButtons();
    void chooserEnablesAddControl_data();
    void chooserEnablesAddControl();
    void addControlAppendsNumberedCopies();
    void secondAssetsListIsRefused();
    void duplicateInsertsTheCopyBelow();
    void plusAsksForThePropertyName();
    void plusWithoutSelectionDoesNothing();
    void copyKeyTakesOnlyWhatThereIsToCopy_data();
    void copyKeyTakesOnlyWhatThereIsToCopy();

private:
    RecordingInteraction m_user;
};

// QtTest runs this once before the first test function, so the recorder is installed and the types
// are loaded before a window is built.
void TestWNDMainControlsTab::initTestCase()
{
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
}

// Runs before each test function and again before each data row, so message checks count from
// zero.
void TestWNDMainControlsTab::init()
{
    m_user.calls.clear();
    m_user.messages.clear();
    m_user.beeps = 0;
}

// The dialog is a child of the window whose "+" was clicked last, so it is deleted first;
// otherwise it would go down together with that window.
void TestWNDMainControlsTab::cleanup()
{
    if (WNDEnterText *dialog = WNDEnterText::existing())
        delete dialog;
    deleteMainWindows();
}

// A window straight from its constructor: nothing is chosen or selected, so all three buttons are
// off, and the label holds its start text.
void TestWNDMainControlsTab::firstState()
{
    // On the stack, so it is gone before cleanup runs.
    WNDMain window;
    QCOMPARE(window.popControls()->currentIndex(), 0);
    QVERIFY(!window.PBAddControl()->isEnabled());
    QVERIFY(!window.BBAddProperty()->isEnabled());
    QVERIFY(!window.PBDuplicateControl()->isEnabled());
    QCOMPARE(window.LBLPropDescription()->text(), QStringLiteral("No Selection"));
    QCOMPARE(window.LSTControls()->ListCount(), 0);
}

void TestWNDMainControlsTab::selectionSetsLabelAndButtons_data()
{
    // Rows: 0 a Text Field, 1 an expanded Slider, 2 and on its properties.
    QTest::addColumn<int>("before"); // selected first, so that every part has to change
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("control row") << 3 << 0 << true << true;
    // Row 3 is the Slider's second property: the Slider is row 1 and its properties start at row
    // 2. Coming from row 1, "Duplicate Control" has to go from on to off while "+" stays on.
    QTest::newRow("property row") << 1 << 3 << true << false;
    QTest::newRow("no row") << 1 << -1 << false << false;
}

void TestWNDMainControlsTab::selectionSetsLabelAndButtons()
{
    QFETCH(int, before);
    QFETCH(int, row);
    QFETCH(bool, plus);
    QFETCH(bool, duplicate);
    WNDMain *window = controlsWindow();
    cLSTControlEditor *list = window->LSTControls();
    list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
    list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
    // Property rows exist only while their control is expanded, so this has to come before row 3
    // is used below.
    list->setExpanded(1, true);
    // Markup in a description is shown as written.
    list->propertyAt(3)->description = QStringLiteral("<b>bold</b> & <i>more</i>");
    list->setListIndex(before);
    // Proves that the first selection already replaced the start text, so the comparisons below
    // see the effect of a second change.
    QVERIFY(window->LBLPropDescription()->text() != QStringLiteral("No Selection"));

    list->setListIndex(row);
    // Without a selection the label becomes blank; it does not go back to "No Selection".
    const QString expected = row == 0 ? list->controlAt(0)->description
                             : row == 3 ? QStringLiteral("<b>bold</b> & <i>more</i>")
                                        : QString();
    // Guards the comparison: were the description empty, a label that was merely cleared would
    // pass too.
    QVERIFY(row < 0 || !expected.isEmpty());
    QCOMPARE(window->LBLPropDescription()->text(), expected);
    // text() gives back the same string in each format, so the format is checked as well. With
    // QLabel's default, automatic detection, "<b>bold</b>" would be drawn as bold text instead of
    // being shown with its tags.
    QCOMPARE(window->LBLPropDescription()->textFormat(), Qt::PlainText);
    QCOMPARE(window->BBAddProperty()->isEnabled(), plus);
    QCOMPARE(window->PBDuplicateControl()->isEnabled(), duplicate);
}

// Control types fill rows 2 to 20; row 0, the separator in row 1 and an empty selection offer
// nothing to add.
void TestWNDMainControlsTab::chooserEnablesAddControl_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Select Control") << 0 << false;
    QTest::newRow("separator") << 1 << false;
    QTest::newRow("first type") << 2 << true;
    QTest::newRow("last type") << 20 << true;
    QTest::newRow("no selection") << -1 << false;
}

void TestWNDMainControlsTab::chooserEnablesAddControl()
{
    QFETCH(int, row);
    QFETCH(bool, enabled);
    WNDMain window;
    popControlList *chooser = window.popControls();
    // From the opposite state.
    chooser->setCurrentIndex(enabled ? 0 : 5);
    // A case that expects the button off starts on row 5 with it on, and the other way round.
    // Without this check a button that never changes could pass.
    QCOMPARE(window.PBAddControl()->isEnabled(), !enabled);
    chooser->setCurrentIndex(row);
    // The separator and -1 have to be accepted as the current row, or the button would be judged
    // in another state than the one named.
    QCOMPARE(chooser->currentIndex(), row);
    QCOMPARE(window.PBAddControl()->isEnabled(), enabled);
}

void TestWNDMainControlsTab::addControlAppendsNumberedCopies()
{
    WNDMain *window = controlsWindow();
    cLSTControlEditor *list = window->LSTControls();
    popControlList *chooser = window->popControls();
    const int textField = chooserRow(chooser, eControlType::TextField);
    chooser->setCurrentIndex(textField);
    const std::shared_ptr<cWidgetControl> prototype = chooser->RowTag(textField);
    // Text taken before the clicks, to compare with after two copies were made and renamed.
    const QString prototypeCode = prototype->AsCode();
    // Cleared so that the flag checked after the first click can come from that click alone.
    window->setWindowModified(false);

    QTest::mouseClick(window->PBAddControl(), Qt::LeftButton);
    QVERIFY(window->isWindowModified());
    QTest::mouseClick(window->PBAddControl(), Qt::LeftButton);
    QCOMPARE(list->ListCount(), 2);
    QCOMPARE(list->Cell(0, 0), QStringLiteral("Text Field"));
    // Numbering starts with the second copy: "Text Field", then "Text Field 2".
    QCOMPARE(list->Cell(1, 0), QStringLiteral("Text Field 2"));
    QVERIFY(!optionName(list->controlAt(0)).isEmpty());
    // Two option names that differ only in letter case, such as "level" and "Level", would count
    // as the same here and fail.
    QVERIFY(optionName(list->controlAt(0)).compare(optionName(list->controlAt(1)), Qt::CaseInsensitive) != 0);
    // Copies enter the widget; the catalogue's prototype stays as it was.
    QVERIFY(list->controlAt(0) != prototype && list->controlAt(1) != prototype);
    QCOMPARE(prototype->AsCode(), prototypeCode);
    // The chooser keeps its choice, the list its (empty) selection and the buttons their states.
    QCOMPARE(chooser->currentIndex(), textField);
    QVERIFY(window->PBAddControl()->isEnabled());
    QCOMPARE(list->ListIndex(), -1);
    QVERIFY(!window->BBAddProperty()->isEnabled());
    QVERIFY(!window->PBDuplicateControl()->isEnabled());
    QCOMPARE(window->LBLPropDescription()->text(), QStringLiteral("No Selection"));
    QVERIFY(m_user.messages.isEmpty());
}

// The limit applies at the second click: the list stays at one row, a single message is recorded,
// and chooser and button remain as they were.
void TestWNDMainControlsTab::secondAssetsListIsRefused()
{
    WNDMain *window = controlsWindow();
    cLSTControlEditor *list = window->LSTControls();
    popControlList *chooser = window->popControls();
    const int assets = chooserRow(chooser, eControlType::AssetsList);
    chooser->setCurrentIndex(assets);
    QTest::mouseClick(window->PBAddControl(), Qt::LeftButton);
    QCOMPARE(list->ListCount(), 1);
    // Checked between the clicks, so that the message found later can only belong to the second
    // one.
    QVERIFY(m_user.messages.isEmpty());
    QTest::mouseClick(window->PBAddControl(), Qt::LeftButton);
    QCOMPARE(list->ListCount(), 1);
    QCOMPARE(m_user.messageTexts(), QStringList{"You can only have one Asset List per Widget"});
    QCOMPARE(chooser->currentIndex(), assets);
    QVERIFY(window->PBAddControl()->isEnabled());
}

void TestWNDMainControlsTab::duplicateInsertsTheCopyBelow()
{
    WNDMain *window = controlsWindow();
    cLSTControlEditor *list = window->LSTControls();
    list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
    list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Checkbox), -1);
    // The original is expanded on purpose, since duplicating has to place the copy below the whole
    // control and not among its property rows.
    list->setExpanded(0, true);
    list->setListIndex(0);
    QVERIFY(window->PBDuplicateControl()->isEnabled());
    // Kept as a shared pointer, so later checks can tell the original from its copy by identity
    // rather than by content.
    const std::shared_ptr<cWidgetControl> original = list->controlAt(0);
    window->setWindowModified(false);

    QTest::mouseClick(window->PBDuplicateControl(), Qt::LeftButton);
    // ListCount counts visible rows. Duplicating collapses the Slider, so the three rows are
    // original, copy and Checkbox.
    QCOMPARE(list->ListCount(), 3);
    QVERIFY(!list->Expanded(0));
    QCOMPARE(list->controlAt(0), original);
    QCOMPARE(list->Cell(1, 0), QStringLiteral("Slider 2"));
    QCOMPARE(list->controlAt(1)->internalID, qint64(eControlType::Slider));
    QVERIFY(list->controlAt(1) != original);
    QVERIFY(optionName(list->controlAt(1)).compare(optionName(original), Qt::CaseInsensitive) != 0);
    QCOMPARE(list->controlAt(2)->internalID, qint64(eControlType::Checkbox));
    // The selection stays on the original, which is why the button is still on in the next check.
    QCOMPARE(list->ListIndex(), 0);
    QVERIFY(window->PBDuplicateControl()->isEnabled());
    QVERIFY(window->isWindowModified());

    // On a property row the button is off, and its action does nothing.
    list->setExpanded(0, true);
    // With row 0 expanded again, row 1 is the Slider's first property and no longer the copy.
    list->setListIndex(1);
    QVERIFY(!window->PBDuplicateControl()->isEnabled());
    // A disabled button ignores mouse clicks, so the signal is emitted directly to reach the
    // action behind it.
    emit window->PBDuplicateControl()->clicked();
    // Still three controls plus the properties of the expanded one; a further copy would change
    // the number.
    QCOMPARE(list->ListCount(), 3 + int(original->properties.size()));
    QVERIFY(m_user.calls.isEmpty());
}

void TestWNDMainControlsTab::plusAsksForThePropertyName()
{
    WNDMain *first = controlsWindow();
    first->LSTControls()->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
    first->LSTControls()->setExpanded(0, true);
    first->LSTControls()->setListIndex(2); // a property row
    QVERIFY(first->BBAddProperty()->isEnabled());
    QVERIFY(!WNDEnterText::existing());
    first->setWindowModified(false);

    // Choosing a type switches "Add Control" on. With the button off, the click on the blocked
    // window below would add nothing anyway and prove nothing.
    first->popControls()->setCurrentIndex(chooserRow(first->popControls(), eControlType::Slider));
    // A click on "Add Control" as the window system delivers it.
    const auto clickAddControl = [](WNDMain *window) {
        // The click goes to the native window, not to the button, so that Qt can hold it back
        // while the window is blocked by a modal dialog. The button's centre is therefore mapped
        // to window coordinates.
        QPushButton *button = window->PBAddControl();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window, button->rect().center()));
    };
    QVERIFY(bringForward(first));

    QTest::mouseClick(first->BBAddProperty(), Qt::LeftButton);
    WNDEnterText *dialog = WNDEnterText::existing();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("New Property"));
    // The dialog remembers the window that asked. The cast gives both sides of QCOMPARE the same
    // pointer type.
    QCOMPARE(dialog->inCaller.get(), static_cast<mCallBack *>(first));
    // Asking for a name is no edit yet.
    QVERIFY(!first->isWindowModified());
    // A sheet of this window: in front of it and blocking it, the keys in its field, whose text
    // typing replaces.
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    // The parent, the modality and the native transient parent together tie the dialog to this one
    // window; the rest of the application is not blocked.
    QCOMPARE(dialog->parentWidget(), first);
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->windowHandle()->transientParent(), first->windowHandle());
    QCOMPARE(QApplication::focusWidget(), dialog->TXTValue());
    QCOMPARE(dialog->TXTValue()->selectedText(), QStringLiteral("New Property"));
    // The whole text is selected, so the keys replace it; without the selection the field would
    // hold both texts.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("typed"));
    // Number of visible rows, properties included. It has to stay the same while the dialog blocks
    // the window and grow by one once the dialog has moved on.
    const int controls = first->LSTControls()->ListCount();
    clickAddControl(first);
    QCOMPARE(first->LSTControls()->ListCount(), controls);

    // Another window's "+" takes the same dialog over, with the text put back; the first window
    // takes clicks again.
    WNDMain *second = controlsWindow();
    second->LSTControls()->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
    second->LSTControls()->setListIndex(0);
    QVERIFY(bringForward(second));
    QTest::mouseClick(second->BBAddProperty(), Qt::LeftButton);
    // The same object as before: the windows share one dialog, and it changes its caller, its
    // parent and its text.
    QCOMPARE(WNDEnterText::existing(), dialog);
    QCOMPARE(dialog->inCaller.get(), static_cast<mCallBack *>(second));
    QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("New Property"));
    QCOMPARE(dialog->parentWidget(), second);
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    QCOMPARE(QApplication::focusWidget(), dialog->TXTValue());
    QCOMPARE(dialog->TXTValue()->selectedText(), QStringLiteral("New Property"));
    clickAddControl(first);
    // The Slider chosen at the start is still current in the first window, so this click adds
    // exactly one collapsed row.
    QCOMPARE(first->LSTControls()->ListCount(), controls + 1);
    QVERIFY(m_user.calls.isEmpty());
}

void TestWNDMainControlsTab::copyKeyTakesOnlyWhatThereIsToCopy_data()
{
    QTest::addColumn<QString>("row");       // selected: "" none, "control", or a property's internal name
    QTest::addColumn<QString>("clipboard"); // after Ctrl+C from "kept"; "<option>" stands for the control's XML
    QTest::newRow("no row") << "" << "kept";
    QTest::newRow("control") << "control" << "<option>";
    QTest::newRow("property with a value") << "optionName" << "textfield";
    QTest::newRow("property without a value") << "helpText" << "kept";
}

// Each row selects something in the list, presses Ctrl+C and looks at the clipboard, which shows
// either the copied text or what lay there before.
void TestWNDMainControlsTab::copyKeyTakesOnlyWhatThereIsToCopy()
{
    QFETCH(QString, row);
    QFETCH(QString, clipboard);
    WNDMain *window = controlsWindow();
    QVERIFY(bringForward(window));
    cLSTControlEditor *list = window->LSTControls();
    list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
    QTest::keyClick(list->ActiveCell(), Qt::Key_Return);
    list->setExpanded(0, true);
    int selected = -1;
    // The isControlProperty check comes before propertyAt, so that a control's row is never asked
    // for a property.
    for (int r = 0; r < list->ListCount(); ++r)
        if ((row == QLatin1String("control") && list->isControl(r))
            || (list->isControlProperty(r) && list->propertyAt(r)->internalName == row))
            selected = r;
    // Catches a name that no row carries. The selection would then stay at -1, and a case
    // expecting "kept" would pass for the wrong reason.
    QCOMPARE(selected < 0, row.isEmpty());
    list->setListIndex(selected);
    list->setFocus();
    // Known content, so "kept" afterwards means that the key wrote nothing, not even an empty
    // text.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));

    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    const QString text = QGuiApplication::clipboard()->text();
    // The control's XML is not known when the data rows are set up, so the placeholder is resolved
    // from the control itself.
    if (clipboard == QLatin1String("<option>"))
        QCOMPARE(text, list->controlAt(0)->AsCode());
    else
        QCOMPARE(text, clipboard);
}

void TestWNDMainControlsTab::plusWithoutSelectionDoesNothing()
{
    WNDMain *window = controlsWindow();
    BevelButton *plus = window->BBAddProperty();
    // Its action, should it come while the button is off: nothing, for an empty list and for a
    // list without selection.
    emit plus->Action();
    QVERIFY(!WNDEnterText::existing());
    window->LSTControls()->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
    // Clears the selection explicitly, so the second emit meets a list that has a control but no
    // current row.
    window->LSTControls()->setListIndex(-1);
    emit plus->Action();
    QVERIFY(!WNDEnterText::existing());
    QVERIFY(m_user.calls.isEmpty());
}

// The test class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included
// after it.
QTEST_MAIN(TestWNDMainControlsTab)
#include "tst_wndmaincontrolstab.moc"
