/*
 * Sends synthetic key events to a real list widget and checks what comes out: which handlers ran,
 * which signals were logged, which row is selected and which cell is open. A typical test fills a
 * LoggingList, sets its flags, shows it and only then types. The on... handlers stand for the
 * owner, and their return value decides whether a key is taken or goes on to the next stage.
 * Type-ahead reads its time from list.ticks, which the tests set by hand, so no result there
 * depends on the speed of the machine. Each _data slot supplies the rows for the slot it is named
 * after.
 */
#include "megalistboxfixture.h"

#include "listbox/editselectall.h"
#include "platform/menurouter.h"

#include <QAction>
#include <QLineEdit>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>

// Keys reaching the owner, type-ahead, tab-key cell editing and Select All, through real key events.
class TstMegaListboxKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void deleteKeyThenKeyDown_data();
    void deleteKeyThenKeyDown();
    void arrowsOpenAndCloseTheSelectedFolder();
    void arrowsWithoutSelectionReachKeyDown();
    void typeAhead_data();
    void typeAhead();
    void typeAheadAmongEqualTexts_data();
    void typeAheadAmongEqualTexts();
    void typeAheadKeysThatEndTheBurst_data();
    void typeAheadKeysThatEndTheBurst();
    void qtTypeAheadIsOff();
    void tabWalksTheEditableCells();
    void shiftTabWalksBackwards();
    void tabReachesTheList();
    void cellActionComesAfterTheEditorClosed();
    void cellKeyDownComesFirst();
    void doEditCellSelectsTheText();
    void cellEditorKeepsEveryCharacter_data();
    void cellEditorKeepsEveryCharacter();
    void escapeGivesBackTheOpenedValueBeyondTheUndoHistory();
    void selectAll_data();
    void selectAll();
    void selectAllMenuItemEnabling();
    void selectAllCheckBoxes();
};

// Adds one row per text, so a text's position in the list is also its row number in the
// expectations.
static void fillTexts(MegaListbox &list, const QStringList &texts)
{
    for (const QString &text : texts)
        list.AddRow(text);
}

// The column "answer" is what the DeleteKey handler returns: true ends the key there, false lets
// KeyDown see it as well. Backspace and Delete both arrive as character 8, Return and Enter both
// as 13. The last two rows never call the DeleteKey handler, so their answer has no effect.
void TstMegaListboxKeyboard::deleteKeyThenKeyDown_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Backspace taken") << int(Qt::Key_Backspace) << true << QStringList{"DeleteKey"};
    QTest::newRow("Backspace passed on") << int(Qt::Key_Backspace) << false << QStringList{"DeleteKey", "KeyDown(8)"};
    QTest::newRow("Delete taken") << int(Qt::Key_Delete) << true << QStringList{"DeleteKey"};
    QTest::newRow("Delete passed on") << int(Qt::Key_Delete) << false << QStringList{"DeleteKey", "KeyDown(8)"};
    QTest::newRow("Return") << int(Qt::Key_Return) << false << QStringList{"KeyDown(13)"};
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false << QStringList{"KeyDown(13)"};
}

void TstMegaListboxKeyboard::deleteKeyThenKeyDown()
{
    QFETCH(int, key);
    QFETCH(bool, answer);
    QFETCH(QStringList, expected);
    LoggingList list;
    fillTexts(list, {"a", "b"});
    showList(list);
    list.setListIndex(1);
    QStringList seen;
    // Captures by reference: the handler reads "answer" and appends to "seen" while keyClick() is
    // still running, so both must outlive the key events.
    list.onDeleteKey = [&] {
        seen << "DeleteKey";
        return answer;
    };
    // Returns false so that the key is not taken; the recorded order shows that DeleteKey is asked
    // before KeyDown.
    list.onKeyDown = [&](const QString &k) {
        seen << QStringLiteral("KeyDown(%1)").arg(LoggingList::keyName(k));
        return false;
    };
    QTest::keyClick(&list, Qt::Key(key));
    QCOMPARE(seen, expected);
    // The value list's use: Delete removes the selected rows.
    list.onDeleteKey = [&] {
        // Returning false after the removal is allowed: KeyDown then runs with the row already
        // gone.
        list.RemoveSelectedRows();
        return false;
    };
    if (key == Qt::Key_Delete) {
        QTest::keyClick(&list, Qt::Key_Delete);
        // Row 1 of two was selected and removed. The one row left is row 0, and the selection has
        // moved to it instead of dropping to -1.
        QCOMPARE(list.ListCount(), 1);
        QCOMPARE(list.ListIndex(), 0);
    }
}

void TstMegaListboxKeyboard::arrowsOpenAndCloseTheSelectedFolder()
{
    // Two folders with three children each, plus a plain row, show 3 rows while closed. Opening
    // row 0 adds its three children, giving 6, and closing it returns to 3.
    LoggingList list;
    fillFolders(list, 2, 3);
    list.AddRow(QStringLiteral("plain"));
    showList(list);
    QStringList keys;
    list.onKeyDown = [&](const QString &k) {
        keys << LoggingList::keyName(k);
        return false;
    };
    list.setListIndex(0);
    QTest::keyClick(&list, Qt::Key_Right);
    QVERIFY(list.Expanded(0));
    QCOMPARE(list.ListCount(), 6);
    QTest::keyClick(&list, Qt::Key_Left);
    QVERIFY(!list.Expanded(0));
    QCOMPARE(list.ListCount(), 3);
    // Taken on a row that is no folder too, without opening it.
    list.setListIndex(2);
    QTest::keyClick(&list, Qt::Key_Right);
    QVERIFY(!list.Expanded(2));
    // None of the three arrow presses reached KeyDown: with a row selected the list uses the
    // arrows itself, even where there is nothing to open.
    QVERIFY(keys.isEmpty());
}

// With no row selected there is nothing to open or close, so the arrows go to the owner as
// characters 29 (right) and 28 (left), and both folders stay closed.
void TstMegaListboxKeyboard::arrowsWithoutSelectionReachKeyDown()
{
    LoggingList list;
    fillFolders(list, 2, 3);
    showList(list);
    QStringList keys;
    list.onKeyDown = [&](const QString &k) {
        keys << LoggingList::keyName(k);
        return false;
    };
    QTest::keyClick(&list, Qt::Key_Right);
    QTest::keyClick(&list, Qt::Key_Left);
    QCOMPARE(keys, (QStringList{"29", "28"}));
    QCOMPARE(list.ListCount(), 2);
}

void TstMegaListboxKeyboard::typeAhead_data()
{
    // Keys typed, with the tick at which each is typed; the row then selected (-1: none).
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<int>("selected");
    // The rows are cherry, Banana, apple, which sort as apple, Banana, cherry. A burst selects the
    // first entry that does not sort before the typed text, and the number expected is the row in
    // the list, not the place in the sorted order.
    QTest::newRow("b selects Banana") << "b" << QList<int>{100} << 1;
    // "bz" sorts after Banana, so the next entry, cherry in row 0, is taken although it does not
    // start with the typed letters.
    QTest::newRow("b then z in time: first entry sorting after bz") << "bz" << QList<int>{100, 110} << 0;
    QTest::newRow("z alone: selection unchanged") << "z" << QList<int>{100} << -1;
    QTest::newRow("pause starts a new burst") << "bc" << QList<int>{100, 130} << 0;
    // A gap of 29 ticks still extends the buffer to "ba", which finds Banana in row 1. A fresh
    // burst with "a" alone would have selected apple in row 2. A gap of 30 already counts as a
    // pause.
    QTest::newRow("just inside the burst") << "ba" << QList<int>{100, 129} << 1;
    QTest::newRow("capital letters match") << "AP" << QList<int>{100, 101} << 2;
}

void TstMegaListboxKeyboard::typeAhead()
{
    QFETCH(QString, keys);
    QFETCH(QList<int>, ticks);
    QFETCH(int, selected);
    LoggingList list;
    fillTexts(list, {"cherry", "Banana", "apple"});
    list.EnableTypeSelection = true;
    showList(list);
    for (int i = 0; i < keys.size(); ++i) {
        // The clock has to be set before the key is sent, because the gap to the previous key is
        // judged while this one is handled.
        list.ticks = ticks.at(i);
        QTest::keyClick(&list, keys.at(i).toLatin1());
    }
    QCOMPARE(list.ListIndex(), selected);
    if (selected >= 0)
        QCOMPARE(list.log.last(), QStringLiteral("Change"));
}

void TstMegaListboxKeyboard::typeAheadAmongEqualTexts_data()
{
    // The cache takes the rows in order, each placed by halving; an equal text goes in before the
    // equal entry the halving lands on, so the row found is not simply the first equal one.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("selected");
    // Row 0 goes into the cache first; row 1 compares equal without regard to case and goes in
    // before it, so "a" finds row 1.
    QTest::newRow("two equal, case ignored") << QStringList{"Apple", "apple"} << "a" << 1;
    QTest::newRow("halving meets the later one") << QStringList{"b", "a", "b"} << "b" << 2;
    QTest::newRow("three equal") << QStringList{"x", "x", "x"} << "x" << 2;
    // The first three rows leave the cache as 2, 1, 0. Row 3 then lands on the middle entry, row
    // 1, and goes in before it: 2, 3, 1, 0. The first equal entry is therefore row 2, not the row
    // added last.
    QTest::newRow("four equal") << QStringList{"x", "x", "x", "x"} << "x" << 2;
    QTest::newRow("unequal texts keep their order") << QStringList{"bb", "ba", "a"} << "b" << 1;
}

void TstMegaListboxKeyboard::typeAheadAmongEqualTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, keys);
    QFETCH(int, selected);
    LoggingList list;
    fillTexts(list, texts);
    list.EnableTypeSelection = true;
    showList(list);
    // One fixed tick for all keys keeps them in a single burst.
    list.ticks = 100;
    for (const QChar key : keys)
        QTest::keyClick(&list, key.toLatin1());
    QCOMPARE(list.ListIndex(), selected);
}

// Each row is a key that reaches the list but must not extend the typed text. Backspace belongs
// here only because the test installs no DeleteKey handler that could take it.
void TstMegaListboxKeyboard::typeAheadKeysThatEndTheBurst_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Control held") << int(Qt::Key_A) << int(Qt::ControlModifier);
    QTest::newRow("Escape (below 32)") << int(Qt::Key_Escape) << 0;
    QTest::newRow("Delete key without handler") << int(Qt::Key_Backspace) << 0;
}

void TstMegaListboxKeyboard::typeAheadKeysThatEndTheBurst()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    LoggingList list;
    fillTexts(list, {"apple", "Banana", "cherry"});
    list.EnableTypeSelection = true;
    showList(list);
    list.ticks = 100;
    QTest::keyClick(&list, 'c');
    QCOMPARE(list.ListIndex(), 2);
    // The sorted cache is built by the first letter of a burst and kept for the following ones;
    // the key sent next has to drop it.
    QVERIFY(!list.mCachedRows.isEmpty());
    list.ticks = 101;
    QTest::keyClick(&list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(list.mCachedRows.isEmpty());
    // The buffer is not emptied but replaced: it holds one character, and that is no longer the
    // "c" typed before.
    QCOMPARE(list.mTypeBuffer.size(), 1);
    QVERIFY(list.mTypeBuffer != QStringLiteral("c"));
    // The next letter starts afresh although it comes at once.
    list.ticks = 102;
    // If the "c" had survived, the buffer would read "ca" and find cherry again, leaving row 2
    // selected. Row 0 shows that the old text is gone.
    QTest::keyClick(&list, 'a');
    QCOMPARE(list.ListIndex(), 0);
}

// EnableTypeSelection is left unset here. Qt's item views search by typed letters on their own,
// and "ch" would then move the selection from row 0 to cherry in row 2.
void TstMegaListboxKeyboard::qtTypeAheadIsOff()
{
    LoggingList list;
    fillTexts(list, {"apple", "Banana", "cherry"});
    showList(list);
    list.setListIndex(0);
    QTest::keyClicks(&list, QStringLiteral("ch"));
    QCOMPARE(list.ListIndex(), 0);
}

// Two columns, column 1 editable, as the control list has them.
static void fillEditable(LoggingList &list, int rows)
{
    // Columns and their types are set before the rows, as each row brings a text for both columns.
    // The texts carry the row number, so a value that ends up in the wrong cell shows.
    list.setColumnCount(2);
    list.setColumnType(1, MegaListbox::TypeEditable);
    for (int i = 0; i < rows; ++i)
        list.AddRow(QStringList{QStringLiteral("name%1").arg(i), QStringLiteral("value%1").arg(i)});
    list.EnableTabColumns = true;
}

// The stops expected are (0,1), (1,1), (2,0), (2,1), and then out of the list. A cell is a stop if
// its column or the cell itself is marked editable.
void TstMegaListboxKeyboard::tabWalksTheEditableCells()
{
    LoggingList list;
    fillEditable(list, 3);
    list.setCellType(1, 1, MegaListbox::TypeNormal); // still editable: its column is
    // Makes a single cell of the otherwise fixed column 0 a stop, so row 2 is entered at column 0
    // and Tab moves within the row before it leaves it.
    list.setCellType(2, 0, MegaListbox::TypeEditable);
    showList(list);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Tab);
    QVERIFY(list.isEditing());
    QCOMPARE(list.editingRow(), 0);
    QCOMPARE(list.editingColumn(), 1);
    QCOMPARE(list.ActiveCell()->selectedText(), QStringLiteral("value0"));

    // The text is fully selected when the cell opens, so typing replaces "value0" instead of
    // adding to it.
    QTest::keyClicks(list.ActiveCell(), QStringLiteral("new0"));
    QTest::keyClick(list.ActiveCell(), Qt::Key_Tab);
    QCOMPARE(list.Cell(0, 1), QStringLiteral("new0"));
    QCOMPARE(list.log.filter("CellAction"), QStringList{"CellAction(0,1)"});
    QCOMPARE(list.editingRow(), 1);
    QCOMPARE(list.editingColumn(), 1);

    // Nothing is typed in this cell or the two after it, yet each raises CellAction when Tab
    // leaves it, as the log at the end shows.
    QTest::keyClick(list.ActiveCell(), Qt::Key_Tab);
    QCOMPARE(list.editingRow(), 2);
    QCOMPARE(list.editingColumn(), 0);
    QTest::keyClick(list.ActiveCell(), Qt::Key_Tab);
    QCOMPARE(list.editingRow(), 2);
    QCOMPARE(list.editingColumn(), 1);

    // After the last editable cell: the edit ends, the selection is cleared.
    list.setListIndex(2);
    QTest::keyClick(list.ActiveCell(), Qt::Key_Tab);
    QVERIFY(!list.isEditing());
    QCOMPARE(list.ListIndex(), -1);
    QCOMPARE(list.log.filter("CellAction"),
             (QStringList{"CellAction(0,1)", "CellAction(1,1)", "CellAction(2,0)", "CellAction(2,1)"}));
}

// Starting from the list itself, Shift+Tab opens the last editable cell, (2,1). Three more presses
// go to (1,1), to (0,1) and past the first cell, which ends the edit; each of the three commits
// one cell, hence three CellActions.
void TstMegaListboxKeyboard::shiftTabWalksBackwards()
{
    LoggingList list;
    fillEditable(list, 3);
    showList(list);
    list.setFocus();
    // Shift+Tab is sent here as Key_Tab with Shift and further down as Key_Backtab; the list has
    // to understand both forms.
    QTest::keyClick(&list, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(list.editingRow(), 2);
    QCOMPARE(list.editingColumn(), 1);
    QTest::keyClick(list.ActiveCell(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(list.editingRow(), 1);
    QCOMPARE(list.editingColumn(), 1);
    QTest::keyClick(list.ActiveCell(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(list.ActiveCell(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(!list.isEditing());
    QCOMPARE(list.log.filter("CellAction").size(), 3);
}

void TstMegaListboxKeyboard::tabReachesTheList()
{
    QWidget window;
    // The second widget gives Tab somewhere to go: without a neighbour that takes focus, the test
    // could not tell whether the list or Qt's focus chain got the key. The window becomes the
    // parent of both widgets and deletes them.
    auto *layout = new QVBoxLayout(&window);
    auto *list = new LoggingList;
    auto *after = new QLineEdit;
    layout->addWidget(list);
    layout->addWidget(after);
    fillEditable(*list, 2);
    showList(window);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY(list->isEditing());
    QVERIFY(!after->hasFocus());
    QTest::keyClick(list->ActiveCell(), Qt::Key_Escape);
    QVERIFY(!list->isEditing());
    QVERIFY(list->log.filter("CellAction").isEmpty()); // nothing committed

    // Without tab editing Tab moves the focus on, after reaching KeyDown.
    list->EnableTabColumns = false;
    // The recorded "9" shows that the owner is asked first. Only because it returns false does the
    // focus go on to the line edit.
    QStringList keys;
    list->onKeyDown = [&](const QString &k) {
        keys << LoggingList::keyName(k);
        return false;
    };
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(keys, QStringList{"9"});
    QVERIFY(after->hasFocus());
}

void TstMegaListboxKeyboard::cellActionComesAfterTheEditorClosed()
{
    LoggingList list;
    fillEditable(list, 2);
    showList(list);
    // Starts as true so that the check below also fails if CellAction is never raised.
    bool editingDuringAction = true;
    int refusals = 0;
    QObject::connect(&list, &MegaListbox::CellAction, &list, [&](int row, int column) {
        editingDuringAction = list.isEditing();
        // The control list's way of refusing an entry: old value back, cell open again.
        if (list.Cell(row, column) == QLatin1String("bad")) {
            ++refusals;
            // The old value must be back before the cell is opened again, since the editor takes
            // its text from the cell. Opening it from inside the signal works because the previous
            // editor is already closed by then.
            list.setCell(row, column, QStringLiteral("value0"));
            list.EditCell(row, column);
        }
    });
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Tab);
    QTest::keyClicks(list.ActiveCell(), QStringLiteral("bad"));
    QTest::keyClick(list.ActiveCell(), Qt::Key_Return);
    QVERIFY(!editingDuringAction);
    QCOMPARE(refusals, 1);
    QVERIFY(list.isEditing());
    QCOMPARE(list.editingRow(), 0);
    QCOMPARE(list.ActiveCell()->text(), QStringLiteral("value0"));

    // Refused on Tab too: the refused cell stays open instead of the next one.
    QTest::keyClicks(list.ActiveCell(), QStringLiteral("bad"));
    QTest::keyClick(list.ActiveCell(), Qt::Key_Tab);
    QCOMPARE(refusals, 2);
    // Had the value been accepted, Tab would have opened row 1. The cell reopened by the handler
    // takes precedence over that move.
    QCOMPARE(list.editingRow(), 0);

    QTest::keyClicks(list.ActiveCell(), QStringLiteral("good"));
    QTest::keyClick(list.ActiveCell(), Qt::Key_Return);
    QVERIFY(!list.isEditing());
    // The value is exactly "good", not "value0good", so the reopened cell had its text selected as
    // well.
    QCOMPARE(list.Cell(0, 1), QStringLiteral("good"));
}

void TstMegaListboxKeyboard::cellKeyDownComesFirst()
{
    LoggingList list;
    fillEditable(list, 2);
    showList(list);
    QStringList seen;
    // Takes "x" and Tab and lets everything else through to the editor. A taken key must have no
    // effect there: no letter for "x", no move for Tab.
    list.onCellKeyDown = [&](int row, int column, const QString &key) {
        seen << QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(LoggingList::keyName(key));
        return key == QLatin1String("x") || key == QString(QChar(9));
    };
    list.EditCell(1, 1);
    // End drops the selection made on opening, so the letters are added behind "value1". It
    // reaches the owner as character 4.
    QTest::keyClick(list.ActiveCell(), Qt::Key_End);
    QTest::keyClicks(list.ActiveCell(), QStringLiteral("xy"));
    QTest::keyClick(list.ActiveCell(), Qt::Key_Tab); // taken by the owner: the cell stays open
    QCOMPARE(seen, (QStringList{"1,1:4", "1,1:120", "1,1:121", "1,1:9"}));
    QCOMPARE(list.ActiveCell()->text(), QStringLiteral("value1y"));
    QCOMPARE(list.editingRow(), 1);
}

void TstMegaListboxKeyboard::doEditCellSelectsTheText()
{
    LoggingList list;
    fillEditable(list, 2);
    // With column 1 back to normal no cell is editable for the user, so the opening below rests on
    // the call alone.
    list.setColumnType(1, MegaListbox::TypeNormal);
    showList(list);
    list.doEditCell(0, 0); // any cell opens from code
    QVERIFY(list.ActiveCell());
    QCOMPARE(list.ActiveCell()->selectionStart(), 0);
    QCOMPARE(list.ActiveCell()->selectedText(), QStringLiteral("name0"));
}

void TstMegaListboxKeyboard::selectAll_data()
{
    QTest::addColumn<int>("selectionType");
    QTest::newRow("single selection") << 0;
    QTest::newRow("multiple selection") << 1;
}

// Four folders, one of them open with two children, make six visible rows, which is the count a
// full selection must reach.
void TstMegaListboxKeyboard::selectAll()
{
    QFETCH(int, selectionType);
    LoggingList list;
    list.setSelectionType(selectionType);
    fillFolders(list, 4, 2);
    list.setExpanded(1, true);
    showList(list);
    list.setListIndex(1);
    // setListIndex() has logged its own signals, which must not be mixed up with those of the
    // shortcut.
    list.log.clear();
    list.setFocus();
    QTest::keySequence(&list, QKeySequence::SelectAll);
    if (selectionType == 0) {
        QCOMPARE(list.SelCount(), 1);
        QVERIFY(list.log.isEmpty());
        // With single selection the command is refused rather than ignored: dispatch() returns
        // false and nothing is logged.
        QVERIFY(!MenuRouter::dispatch(QStringLiteral("EditSelectAll"), &list));
        return;
    }
    QCOMPARE(list.SelCount(), 6);
    // One Change for the whole selection, not one per row, and no SelectionChanged.
    QCOMPARE(list.log, QStringList{"Change"});
    QCOMPARE(list.LastRow, 1); // kept from before
    // Through the menu item too.
    list.setListIndex(0);
    list.log.clear();
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditSelectAll"), &list));
    QCOMPARE(list.SelCount(), 6);
    QCOMPARE(list.log, QStringList{"Change"});
}

void TstMegaListboxKeyboard::selectAllMenuItemEnabling()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *single = new LoggingList;
    auto *multiple = new LoggingList;
    layout->addWidget(single);
    layout->addWidget(multiple);
    fillEditable(*single, 2);
    multiple->setSelectionType(1);
    fillTexts(*multiple, {"a", "b"});
    int raised = 0;
    // Counts how often the list asks for its menu items to be updated; gaining focus must cause at
    // least one such request.
    QObject::connect(single, &MegaListbox::EnableMenuItems, single, [&] { ++raised; });
    showList(window);
    QAction *item = EditSelectAll();
    QVERIFY(item);
    QCOMPARE(item->objectName(), QStringLiteral("EditSelectAll"));

    single->setFocus();
    QVERIFY(!item->isEnabled());
    QVERIFY(raised > 0);
    // This list allows one row only, so the item depends on the open cell: it is enabled while the
    // editor is there and disabled again once Return has closed it.
    QTest::keyClick(single, Qt::Key_Tab); // editing a cell
    QVERIFY(single->isEditing());
    QVERIFY(item->isEnabled());
    QTest::keyClick(single->ActiveCell(), Qt::Key_Return);
    QVERIFY(!single->isEditing());
    QVERIFY(!item->isEnabled());
    multiple->setFocus();
    QVERIFY(item->isEnabled());
}

void TstMegaListboxKeyboard::selectAllCheckBoxes()
{
    // The list is never shown: ticking a whole column needs neither a window nor a selection.
    MegaListbox list;
    list.setColumnCount(2);
    list.setColumnType(1, MegaListbox::TypeCheckbox);
    fillTexts(list, {"a", "b", "c"});
    list.SelectAll(1, true);
    for (int row = 0; row < 3; ++row)
        QVERIFY(list.CellCheck(row, 1));
    list.SelectAll(1, false);
    QVERIFY(!list.CellCheck(2, 1));
}

// The macro only defines main(), which creates the application object and runs the private slots
// found through the meta-object. The slots defined below it are therefore run too.
QTEST_MAIN(TstMegaListboxKeyboard)
void TstMegaListboxKeyboard::cellEditorKeepsEveryCharacter_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("ending");
    // Gives 3 x 2 x 3 = 18 cases. The smallest size is one character above the 32767 that a
    // QLineEdit holds by default.
    for (const qsizetype size : {32768, 100000, 2000000})
        for (const char *typed : {"", "x"})
            for (const char *ending : {"Return", "Tab", "click on another row"})
                QTest::addRow("%lld, %s, %s", qlonglong(size), *typed ? "typed at the end" : "unchanged", ending)
                    << size << QString::fromLatin1(typed) << QString::fromLatin1(ending);
}

// A value of any length goes through its cell editor whole, line breaks included, however the
// edit ends.
void TstMegaListboxKeyboard::cellEditorKeepsEveryCharacter()
{
    QFETCH(qsizetype, size);
    QFETCH(QString, typed);
    QFETCH(QString, ending);
    // Each line carries its own number, so a piece that is lost, repeated or moved makes the value
    // differ. The final cut gives the exact size and may fall in the middle of a line.
    QString value;
    for (int n = 0; value.size() < size; ++n)
        value += QStringLiteral("if (a%1 > 0) { go(); }\n").arg(n);
    value.truncate(size);
    LoggingList list;
    fillEditable(list, 3);
    list.setCell(1, 1, value);
    showList(list);
    list.setListIndex(1);
    list.EditCell(1, 1);
    QVERIFY(list.ActiveCell());
    QVERIFY(list.ActiveCell()->text() == value);
    if (!typed.isEmpty()) {
        // Without End the whole value would still be selected, and the typed letter would replace
        // it.
        QTest::keyClick(list.ActiveCell(), Qt::Key_End);
        QTest::keyClicks(list.ActiveCell(), typed);
    }
    if (ending == QLatin1String("Return"))
        QTest::keyClick(list.ActiveCell(), Qt::Key_Return);
    else if (ending == QLatin1String("Tab"))
        QTest::keyClick(list.ActiveCell(), Qt::Key_Tab);
    else
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(0, 0));
    // Return and the click may end the edit for good, while Tab opens the cell in the next row.
    // Either way the editor of row 1 must be gone before its value is read.
    QTRY_VERIFY(!list.isEditing() || list.editingRow() != 1);
    // Comparing the sizes first reports two numbers on a failure, which tells a cut value from a
    // changed one.
    QCOMPARE(list.Cell(1, 1).size(), value.size() + typed.size());
    QVERIFY(list.Cell(1, 1) == value + typed);
}

// The cell editor's undo keeps a bounded history: after more pasted megabytes than it holds,
// undo no longer reaches the opened value, but Escape still gives it back.
void TstMegaListboxKeyboard::escapeGivesBackTheOpenedValueBeyondTheUndoHistory()
{
    const QString value = QStringLiteral("opened value");
    LoggingList list;
    fillEditable(list, 3);
    list.setCell(1, 1, value);
    showList(list);
    list.setListIndex(1);
    list.EditCell(1, 1);
    LongLineEdit *cell = list.ActiveCell();
    QVERIFY(cell);
    // Twelve pastes of 6,000,000 characters make 72 million in all. Each uses another letter and
    // replaces the whole text, because Ctrl+A comes first, so each is a real change for the undo
    // history.
    for (int n = 0; n < 12; ++n) {
        QApplication::clipboard()->setText(QString(6000000, QLatin1Char(char('a' + n))));
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    }
    // Goes back as far as the history reaches. The check after it proves that the opened value is
    // no longer in there, so Escape has to get it from elsewhere.
    while (cell->isUndoAvailable())
        cell->undo();
    QVERIFY(cell->text() != value);
    QTest::keyClick(cell, Qt::Key_Escape);
    QTRY_VERIFY(!list.isEditing());
    QCOMPARE(list.Cell(1, 1), value);
    QVERIFY(list.log.filter("CellAction").isEmpty());
    // The clipboard is shared beyond this test and would otherwise keep the last six million
    // characters.
    QApplication::clipboard()->clear();
}

#include "tst_megalistboxkeyboard.moc"
