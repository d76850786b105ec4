/*
 * Drives the list through its own calls and through simulated mouse and key input, and checks that
 * row numbers, tree items and the values kept per row or cell stay together. Rows are numbered
 * from 0 down the list with the children of open folders included, so opening or closing a folder
 * renumbers what lies below it. Children are added while ExpandRow is being handled and leave the
 * list when their folder closes. LoggingList writes its events to log as text in the order they
 * come, and several tests clear it just before the step they judge. No list is shared between
 * tests.
 */
#include "megalistboxfixture.h"

#include "platform/exceptions.h"

#include <QHeaderView>
#include <QRandomGenerator>
#include <QTreeWidgetItemIterator>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

// Rows, cells, hierarchy, lookups, removal and geometry of the list.
class TstMegaListbox : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreTheRowsOnScreen_data();
    void rowsAreTheRowsOnScreen();
    void valuesFollowTheirRowsThroughExpansion();
    void checkBoxCellsToggleByMouse();
    void outOfBoundsRowsAndColumnsThrow();
    void flatRowsStayInStepWithTheTree();
    void addFoldersIsAddFolderInOneStep();
    void expandAndCollapse_data();
    void expandAndCollapse();
    void onlyFolderRowsExpand();
    void emptyFolderReportsEachExpandAndCollapse();
    void indexOf_data();
    void indexOf();
    void tagLookups();
    void addArrayAndAddRow();
    void getSelectedRowsBottomFirst();
    void getParentRow();
    void getLastChildOfRow_data();
    void getLastChildOfRow();
    void removeSelectedRows_data();
    void removeSelectedRows();
    void removeSingleRow_data();
    void removeSingleRow();
    void rowFromYFollowsTheRealHeading_data();
    void rowFromYFollowsTheRealHeading();
    void columnGeometry();
    void headingClickSortsUnlessRefused();
};

void TstMegaListbox::rowsAreTheRowsOnScreen_data()
{
    QTest::addColumn<bool>("hierarchical");
    QTest::newRow("flat") << false;
    QTest::newRow("hierarchical") << true;
}

void TstMegaListbox::rowsAreTheRowsOnScreen()
{
    QFETCH(bool, hierarchical);
    LoggingList list;
    list.setColumnCount(2);
    if (hierarchical) {
        // Four closed folders are rows 0 to 3. Opening row 1 adds three rows and moves F2 from 2
        // to 5; opening row 5 adds three more, which makes ten, as many as the flat case has.
        fillFolders(list, 4, 3);
        list.setExpanded(1, true); // rows 2..4 are its children
        list.setExpanded(5, true); // folder F2, children 6..8
    } else {
        for (int i = 0; i < 10; ++i)
            list.AddRow(QStringLiteral("R%1").arg(i));
    }
    showList(list);
    QCOMPARE(list.ListCount(), 10);
    // Values are written to all rows first and read back in a second pass, so a write that lands
    // on another row's item shows up as a wrong value there.
    for (int row = 0; row < list.ListCount(); ++row) {
        list.setCell(row, 1, QStringLiteral("c%1").arg(row));
        list.setRowTag(row, QStringLiteral("tag%1").arg(row));
        list.setCellTag(row, 1, row * 10);
    }
    for (int row = 0; row < list.ListCount(); ++row) {
        // The item drawn at the row's place on screen is the one the row number addresses.
        QTreeWidgetItem *onScreen = list.itemAt(list.cellPoint(row, 1));
        QVERIFY(onScreen);
        QCOMPARE(onScreen->text(1), QStringLiteral("c%1").arg(row));
        // Two coordinate systems meet here: cellRect and RowFromXY work in list coordinates, while
        // cellPoint gives the viewport coordinates that itemAt expects.
        QCOMPARE(list.RowFromXY(list.cellRect(row, 0).center().x(), list.cellRect(row, 0).center().y()), row);
        QCOMPARE(list.RowTag(row).toString(), QStringLiteral("tag%1").arg(row));
        QCOMPARE(list.CellTag(row, 1).toInt(), row * 10);
    }
    if (hierarchical) {
        QCOMPARE(list.Cell(2, 0), QStringLiteral("F1.0"));
        QCOMPARE(list.Cell(5, 0), QStringLiteral("F2"));
        QCOMPARE(list.RowDepth(3), 1);
        QCOMPARE(list.RowDepth(5), 0);
        QVERIFY(list.RowIsFolder(5));
        QVERIFY(!list.RowIsFolder(6));
    }
    // A column of -1 means the whole row with tabs between cells, and a row of -1 as well means
    // the whole list with line feeds between rows. Ten parts for ten rows also shows that no line
    // feed follows the last one.
    QCOMPARE(list.Cell(-1, -1).split(QLatin1Char('\n')).size(), 10);
    QCOMPARE(list.Cell(3, -1), list.Cell(3, 0) + QLatin1Char('\t') + QStringLiteral("c3"));
}

// Check state, cell type and tag belong to the row's item and not to its number. They are set on
// F2 at row 2 and must be found at row 4 once folder 0 has put its two children above it, and by
// tag at row 2 again after it closes.
void TstMegaListbox::valuesFollowTheirRowsThroughExpansion()
{
    LoggingList list;
    list.setColumnCount(2);
    fillFolders(list, 3, 2);
    list.setCellType(2, 1, MegaListbox::TypeCheckbox);
    list.setCellCheck(2, 1, true);
    list.setCellTag(2, 0, QStringLiteral("third"));
    list.setExpanded(0, true); // folder F2 moves from row 2 to row 4
    QCOMPARE(list.Cell(4, 0), QStringLiteral("F2"));
    QVERIFY(list.CellCheck(4, 1));
    QCOMPARE(list.CellType(4, 1), int(MegaListbox::TypeCheckbox));
    QCOMPARE(list.CellTag(4, 0).toString(), QStringLiteral("third"));
    QCOMPARE(list.getRowByTag(QStringLiteral("third"), 0), 4);
    // Row 1 is now a child of the opened folder, so it must not have picked up a check from
    // elsewhere.
    QVERIFY(!list.CellCheck(1, 1));
    list.setExpanded(0, false);
    QCOMPARE(list.getRowByTag(QStringLiteral("third"), 0), 2);
    QCOMPARE(list.ListCount(), 3);
}

void TstMegaListbox::checkBoxCellsToggleByMouse()
{
    LoggingList list;
    list.setColumnCount(2);
    for (int i = 0; i < 3; ++i)
        list.AddRow(QStringLiteral("R%1").arg(i));
    list.setColumnType(1, MegaListbox::TypeCheckbox);
    list.setCellCheck(0, 0, true); // kept, but column 0 shows no box
    showList(list);

    // Asks the style where it draws the check box, since the place differs between styles. The
    // cell's rectangle is in list coordinates and has to be moved by the viewport's position
    // before it can serve as a click target.
    auto checkPoint = [&list](int row, int column) {
        QStyleOptionViewItem option;
        option.initFrom(list.viewport());
        option.rect = list.cellRect(row, column).translated(-list.viewport()->pos());
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        return list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();
    };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, checkPoint(1, 1));
    QVERIFY(list.CellCheck(1, 1));
    QVERIFY(!list.CellCheck(2, 1));
    // Column 1 holds check boxes in all rows, so a single entry shows that just the clicked cell
    // changed and that it reported once.
    QCOMPARE(list.log.filter(QStringLiteral("CellAction")), QStringList{QStringLiteral("CellAction(1,1)")});
    // A click on a cell that is no check-box cell changes no check.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, checkPoint(0, 0));
    QVERIFY(list.CellCheck(0, 0));
    QCOMPARE(list.log.filter(QStringLiteral("CellAction")).size(), 1);
    // This switch holds back the event but not the change: the box at (1,1) is cleared again while
    // the log stays at one entry.
    list.preventCellAction = true;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, checkPoint(1, 1));
    QVERIFY(!list.CellCheck(1, 1));
    QCOMPARE(list.log.filter(QStringLiteral("CellAction")).size(), 1);
}

// With one row and one column, 0 is the single valid index in both directions. Reading, writing
// and selecting all throw beyond it instead of being cut back to the range.
void TstMegaListbox::outOfBoundsRowsAndColumnsThrow()
{
    MegaListbox list;
    list.AddRow(QStringLiteral("a"));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, list.Cell(1, 0));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, list.setCell(0, 1, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, list.RowTag(-1));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, list.setListIndex(1));
    // The column is judged when a row is read. A search from row 0 therefore throws for column 3,
    // while one that starts at row 1, behind the last row, ends with -1.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, list.IndexOf(QStringLiteral("a"), 3, 0));
    QCOMPARE(list.IndexOf(QStringLiteral("a"), 3, 1), -1); // nothing to visit, nothing read
}

// Applies 400 random steps to a nested list and after each one compares the list's own row
// numbering with the order found by walking the tree.
void TstMegaListbox::flatRowsStayInStepWithTheTree()
{
    // Every kind of change, in a fixed pseudo-random order, checked against a plain pre-order walk.
    MegaListbox list;
    list.setHierarchical(true);
    QObject::connect(&list, &MegaListbox::ExpandRow, &list, [&list](int row) {
        for (int j = 0; j < 3; ++j) {
            // The depth test ends the nesting: a folder at depth 0 gets a folder at depth 1, that
            // one gets another at depth 2, and the children of depth 2 are all plain rows at depth
            // 3.
            if (j == 1 && list.RowDepth(row) < 2)
                list.AddFolder(QStringLiteral("sub"));
            else
                list.AddRow(QStringLiteral("leaf"));
        }
    });
    for (int i = 0; i < 20; ++i)
        i % 2 ? list.AddRow(QStringLiteral("top")) : list.AddFolder(QStringLiteral("folder"));
    // The fixed seed repeats the same steps on each run, so a failure can be reproduced.
    QRandomGenerator random(42);
    for (int step = 0; step < 400; ++step) {
        const int count = list.ListCount();
        // The list can run empty. Row 0 is then good for inserting but not for the steps that need
        // an existing row, which is why those test count first.
        const int row = count > 0 ? int(random.bounded(count)) : 0;
        // Cases 0 and 1 share a branch, so two steps in six open or close a row. Landing on a
        // plain row is harmless, as such rows do not expand.
        switch (random.bounded(6)) {
        case 0:
        case 1:
            if (count > 0)
                list.setExpanded(row, !list.Expanded(row));
            break;
        case 2:
            if (count > 0)
                list.RemoveRow(row);
            break;
        case 3:
            list.InsertRow(row, QStringLiteral("inserted"));
            break;
        case 4:
            list.AddFolder(QStringLiteral("folder"));
            break;
        default:
            if (count > 0)
                list.setListIndex(row);
            break;
        }
        QList<QTreeWidgetItem *> walk;
        // The iterator also visits items below closed parents. Equal counts thus demand that
        // closing a folder takes its children out of the tree and does not merely hide them.
        for (QTreeWidgetItemIterator it(&list); *it; ++it)
            walk << *it;
        QCOMPARE(list.ListCount(), walk.size());
        // Lookups in both directions, in an order that finds stale numbers.
        for (int r = walk.size() - 1; r >= 0; --r) {
            QCOMPARE(list.rowOfItem(walk.at(r)), r);
            QCOMPARE(list.itemAtRow(r), walk.at(r));
        }
    }
}

// Folders added together are the folders AddFolder adds one by one, top-level and inside an
// expanding row, told to the view as one insertion.
void TstMegaListbox::addFoldersIsAddFolderInOneStep()
{
    // The middle folder has an invalid tag, so the comparison also covers a folder added without
    // one.
    const QList<std::pair<QString, QVariant>> folders{
        {QStringLiteral("one"), QVariant(1)}, {QStringLiteral("two"), QVariant()}, {QStringLiteral("three"), QVariant(3)}};
    // Runs the same steps on either list, with the way of adding folders as the one difference. A
    // failed check inside leaves just this lambda, and the test function goes on after it.
    const auto fill = [&folders](MegaListbox &list, bool together) {
        list.setHierarchical(true);
        QObject::connect(&list, &MegaListbox::ExpandRow, &list, [&list, &folders, together](int) {
            if (together) {
                list.AddFolders(folders);
            } else {
                for (const auto &[text, tag] : folders)
                    list.AddFolder(text, tag);
            }
        });
        list.AddRow(QStringLiteral("before"));
        list.AddFolder(QStringLiteral("parent"));
        list.AddRow(QStringLiteral("after"));
        if (together) {
            // Created after the first three rows are in, so it counts what AddFolders causes.
            // Those rows hold 0 to 2, hence the one insertion covers 3 to 5.
            QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
            list.AddFolders(folders);
            QCOMPARE(inserted.size(), 1);
            QCOMPARE(inserted.at(0).at(1).toInt(), 3);
            QCOMPARE(inserted.at(0).at(2).toInt(), 5);
            // Adding nothing must not tell the view about an insertion.
            list.AddFolders({});
            QCOMPARE(inserted.size(), 1);
        } else {
            for (const auto &[text, tag] : folders)
                list.AddFolder(text, tag);
        }
        QCOMPARE(list.LastIndex(), 5);
        list.setExpanded(1, true);
        // LastIndex names the row added last, not the last row of the list: the three children of
        // row 1 take rows 2 to 4, although the list now ends at row 8.
        QCOMPARE(list.LastIndex(), 4);
    };
    MegaListbox oneByOne;
    fill(oneByOne, false);
    MegaListbox together;
    fill(together, true);
    // Six top-level rows and three children.
    QCOMPARE(together.ListCount(), 9);
    QCOMPARE(together.ListCount(), oneByOne.ListCount());
    for (int row = 0; row < together.ListCount(); ++row) {
        QCOMPARE(together.Cell(row, 0), oneByOne.Cell(row, 0));
        QCOMPARE(together.RowTag(row), oneByOne.RowTag(row));
        QCOMPARE(together.RowIsFolder(row), oneByOne.RowIsFolder(row));
        QCOMPARE(together.RowDepth(row), oneByOne.RowDepth(row));
        QCOMPARE(together.rowOfItem(together.itemAtRow(row)), row);
    }
    QCOMPARE(together.RowDepth(2), 1);
}

void TstMegaListbox::expandAndCollapse_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("disclosure click") << "click";
    QTest::newRow("double-click on the selected row") << "double";
    QTest::newRow("arrow keys") << "keys";
}

// Opens and closes row 1 in one of three ways and expects the same rows and the same events from
// each. Opening adds four children, so F2 moves from row 2 to row 6; closing brings it back.
void TstMegaListbox::expandAndCollapse()
{
    QFETCH(QString, how);
    LoggingList list;
    fillFolders(list, 3, 4);
    showList(list);
    // The double-click and the keys act on the selected row, so it is selected beforehand, and the
    // log is cleared to keep that selection out of the result.
    list.setListIndex(1);
    list.log.clear();

    auto toggle = [&](bool open) {
        if (how == QLatin1String("click")) {
            // The disclosure arrow lies to the left of the cell, inside the indentation, so the
            // click goes half an indentation before the cell's left edge.
            const QRect cell = list.cellRect(1, 0).translated(-list.viewport()->pos());
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                              QPoint(cell.left() - list.indentation() / 2, cell.center().y()));
        } else if (how == QLatin1String("double")) {
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(1));
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(1));
        } else {
            QTest::keyClick(&list, open ? Qt::Key_Right : Qt::Key_Left);
        }
    };
    toggle(true);
    QVERIFY(list.Expanded(1));
    QCOMPARE(list.ListCount(), 7);
    QCOMPARE(list.Cell(2, 0), QStringLiteral("F1.0"));
    QCOMPARE(list.Cell(5, 0), QStringLiteral("F1.3"));
    QCOMPARE(list.Cell(6, 0), QStringLiteral("F2"));
    // The filter keeps both ExpandRow and CollapseRow, so this also shows that opening raised no
    // collapse and no second expand.
    QCOMPARE(list.log.filter(QStringLiteral("Row(")), QStringList{QStringLiteral("ExpandRow(1)")});
    // The new rows are on screen where their numbers say.
    QCOMPARE(list.itemAt(list.cellPoint(4))->text(0), QStringLiteral("F1.2"));

    toggle(false);
    QVERIFY(!list.Expanded(1));
    QCOMPARE(list.ListCount(), 3);
    QCOMPARE(list.Cell(2, 0), QStringLiteral("F2"));
    QCOMPARE(list.log.filter(QStringLiteral("Row(")), (QStringList{QStringLiteral("ExpandRow(1)"), QStringLiteral("CollapseRow(1)")}));
    // Neither way of toggling moves the selection off the folder.
    QCOMPARE(list.ListIndex(), 1);
}

// Row 2 is a plain row behind two folders. Key, click, double-click and direct call are all tried
// on it, and none may open it or raise ExpandRow.
void TstMegaListbox::onlyFolderRowsExpand()
{
    LoggingList list;
    fillFolders(list, 2, 2);
    list.AddRow(QStringLiteral("plain"));
    showList(list);
    list.setListIndex(2);
    QTest::keyClick(&list, Qt::Key_Right);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(2));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(2));
    list.setExpanded(2, true);
    QVERIFY(!list.Expanded(2));
    QCOMPARE(list.ListCount(), 3);
    QVERIFY(list.log.filter(QStringLiteral("ExpandRow")).isEmpty());

    // A child selected when its folder closes leaves the selection: that is a selection change.
    list.setExpanded(0, true);
    list.setListIndex(1);
    list.log.clear();
    list.setExpanded(0, false);
    QCOMPARE(list.ListIndex(), -1);
    // The order is part of the check: the collapse is reported first, then the lost selection with
    // -1, then Change. The selection does not move up to the folder.
    QCOMPARE(list.log, (QStringList{QStringLiteral("CollapseRow(0)"), QStringLiteral("SelectionChanged(-1)"), QStringLiteral("Change")}));
}

void TstMegaListbox::emptyFolderReportsEachExpandAndCollapse()
{
    // The owner gets every opening and closing of a folder, also of one it gave no children.
    LoggingList list;
    fillFolders(list, 2, 0);
    showList(list);
    // The second round shows that a folder without children can be opened again after it has been
    // closed.
    for (int round = 0; round < 2; ++round) {
        list.setExpanded(0, true);
        QVERIFY(list.Expanded(0));
        list.setExpanded(0, false);
        QVERIFY(!list.Expanded(0));
    }
    // Selects row 1, which the two keys after it then open and close.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(1));
    QTest::keyClick(&list, Qt::Key_Right);
    QTest::keyClick(&list, Qt::Key_Left);
    QCOMPARE(list.ListCount(), 2);
    QCOMPARE(list.log.filter(QStringLiteral("Row(")),
             (QStringList{"ExpandRow(0)", "CollapseRow(0)", "ExpandRow(0)", "CollapseRow(0)", "ExpandRow(1)",
                          "CollapseRow(1)"}));
}

// The column named whole is what IndexOf must return and contained what IndexOfInstr must return.
// Searching for "abc" from 0, the first finds row 2, "ABC", as case does not count, while the
// second stops at row 0, because "abcd" contains the text.
void TstMegaListbox::indexOf_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("whole");
    QTest::addColumn<int>("contained");
    const QStringList rows{"abcd", "x", "ABC", "abc"};
    QTest::newRow("case ignored, longer text passed over") << rows << "abc" << 0 << 2 << 0;
    QTest::newRow("start row itself matches") << rows << "abc" << 2 << 2 << 2;
    QTest::newRow("negative start searches from 0") << rows << "ABCD" << -5 << 0 << 0;
    // A start equal to the row count is no error; it finds nothing.
    QTest::newRow("start past the end") << rows << "abc" << 4 << -1 << -1;
    QTest::newRow("no match") << rows << "zz" << 0 << -1 << -1;
    QTest::newRow("empty list") << QStringList() << "abc" << 0 << -1 << -1;
}

void TstMegaListbox::indexOf()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, whole);
    QFETCH(int, contained);
    MegaListbox list;
    list.AddArray(rows, false);
    QCOMPARE(list.IndexOf(text, 0, start), whole);
    QCOMPARE(list.IndexOfInstr(text, 0, start), contained);
    // getRowByText takes no start row, so it can be compared with IndexOf just where the search
    // begins at 0.
    if (start == 0)
        QCOMPARE(list.getRowByText(text, 0), whole);
}

// Both lookups answer -1 on an empty list and for a tag that no row has, so callers must test the
// result before they use it as a row.
void TstMegaListbox::tagLookups()
{
    MegaListbox list;
    QCOMPARE(list.getRowByRowTag(QStringLiteral("7")), -1);
    QCOMPARE(list.getRowByTag(QStringLiteral("7"), 0), -1);
    list.setColumnCount(2);
    fillFolders(list, 3, 2);
    list.setExpanded(0, true);
    // Row 3 is folder F1: F0 and its two children take rows 0 to 2.
    list.setCellTag(3, 1, QStringLiteral("Edit Value"));
    QCOMPARE(list.getRowByRowTag(QStringLiteral("2")), 4); // folder F2, behind F0's two children
    QCOMPARE(list.getRowByRowTag(QStringLiteral("9")), -1);
    QCOMPARE(list.getRowByTag(QStringLiteral("Edit Value"), 1), 3);
    QCOMPARE(list.getRowByTag(QStringLiteral("edit value"), 1), -1); // a tag's text is compared exactly
}

void TstMegaListbox::addArrayAndAddRow()
{
    MegaListbox list;
    // With true, a text that repeats an earlier one is left out, and case does not count, so "A"
    // is dropped after "a". With false all three are added.
    list.AddArray({"a", "A", "b"}, true);
    QCOMPARE(list.Cell(-1, -1), QStringLiteral("a\nb"));
    list.DeleteAllRows();
    list.AddArray({"a", "A", "b"}, false);
    QCOMPARE(list.ListCount(), 3);
    // An empty array adds nothing and leaves the existing rows alone.
    list.AddArray({}, true);
    QCOMPARE(list.ListCount(), 3);

    MegaListbox four;
    four.setColumnCount(4);
    // The first two arguments fill columns 0 and 1 and the list fills the columns after them. With
    // an empty list those cells stay empty, but the row still has four cells and so three tabs.
    four.AddRow(QStringLiteral("x"), QStringLiteral("y"), {"p", "q"});
    QCOMPARE(four.Cell(0, -1), QStringLiteral("x\ty\tp\tq"));
    four.AddRow(QStringLiteral("x"), QStringLiteral("y"), {});
    QCOMPARE(four.Cell(1, -1), QStringLiteral("x\ty\t\t"));
    QCOMPARE(four.LastIndex(), 1);
}

void TstMegaListbox::getSelectedRowsBottomFirst()
{
    LoggingList list;
    // Type 1 allows several selected rows, which the click with Ctrl below needs.
    list.setSelectionType(1);
    list.AddArray({"r0", "r1", "r2", "r3", "r4"}, false);
    showList(list);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, list.cellPoint(4));
    QStringList texts{"old"};
    list.GetSelectedRows(0, texts);
    // The selected texts are added behind what the caller's list already holds, and row 4 comes
    // before row 1.
    QCOMPARE(texts, (QStringList{"old", "r4", "r1"}));
}

// A folder is its own parent row, and a child answers with its folder. A top-level row that is no
// folder gives -1, so -1 means "no folder" and not "no such row", which throws.
void TstMegaListbox::getParentRow()
{
    MegaListbox list;
    fillFolders(list, 3, 4);
    list.AddRow(QStringLiteral("loose"));
    list.setExpanded(1, true); // the second control: row 1, its properties 2..5
    QCOMPARE(list.GetParentRow(1), 1);
    QCOMPARE(list.GetParentRow(4), 1);
    QCOMPARE(list.GetParentRow(list.ListCount() - 1), -1); // a top-level row that is no folder
    // Three folders, four children and the loose row make eight rows, so 8 is the first number out
    // of range.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, list.GetParentRow(list.ListCount()));
}

void TstMegaListbox::getLastChildOfRow_data()
{
    QTest::addColumn<bool>("deepEnd");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("results");
    // An open folder gives its last child: 0 gives 3 and 5 gives 7. A closed folder gives itself,
    // 4, and so does the child at row 7. Rows outside the list, 8 and -1, answer -1 here and do
    // not throw.
    QTest::newRow("children of depth one") << false << QList<int>{0, 4, 5, 7, 8, -1} << QList<int>{3, 4, 7, 7, -1, -1};
    // When the list ends with a grandchild of row 5, the expected answer is -1 and not the row of
    // a child.
    QTest::newRow("list ends two levels down") << true << QList<int>{5} << QList<int>{-1};
}

void TstMegaListbox::getLastChildOfRow()
{
    QFETCH(bool, deepEnd);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, results);
    // Row 0 folder with children 1..3, row 4 a collapsed folder, row 5 a folder with children 6 and 7.
    MegaListbox list;
    list.setHierarchical(true);
    QObject::connect(&list, &MegaListbox::ExpandRow, &list, [&list, deepEnd](int row) {
        // The handler goes by text, because the row number of a folder depends on which folders
        // above it are open.
        const QString name = list.Cell(row, 0);
        if (name == QLatin1String("A")) {
            list.AddRow(QStringLiteral("a1"));
            list.AddRow(QStringLiteral("a2"));
            list.AddRow(QStringLiteral("a3"));
        } else if (name == QLatin1String("C")) {
            if (deepEnd) {
                list.AddFolder(QStringLiteral("c1"));
            } else {
                list.AddRow(QStringLiteral("c1"));
                list.AddRow(QStringLiteral("c2"));
            }
        } else if (name == QLatin1String("c1")) {
            list.AddRow(QStringLiteral("c1x"));
        }
    });
    list.AddFolder(QStringLiteral("A"));
    list.AddFolder(QStringLiteral("B"));
    list.AddFolder(QStringLiteral("C"));
    // The order matters: C starts at row 2 and reaches row 5 only after A has added its three
    // children.
    list.setExpanded(0, true);
    list.setExpanded(5, true);
    if (deepEnd)
        list.setExpanded(6, true);
    // Both shapes have eight rows: C adds either two children, or one child that adds one of its
    // own.
    QCOMPARE(list.ListCount(), 8);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(list.GetLastChildOfRow(rows.at(i)), results.at(i));
}

void TstMegaListbox::removeSelectedRows_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("listIndex");
    QTest::addColumn<QString>("selectedText");
    // The selection moves to the place of the topmost removed row. Without rows 2 and 5 the list
    // reads r0, r1, r3, r4, r6, r7, so row 2 is now r3.
    QTest::newRow("rows 2 and 5") << QList<int>{2, 5} << 6 << 2 << "r3";
    // Place 6 no longer exists after the removal, so the new last row, 5, is selected instead.
    QTest::newRow("rows 6 and 7") << QList<int>{6, 7} << 6 << 5 << "r5";
    QTest::newRow("every row") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << 0 << -1 << "";
    QTest::newRow("none") << QList<int>{} << 8 << -1 << "";
}

// Selects rows by Ctrl-clicks, removes them in one call and checks which single row is selected
// afterwards.
void TstMegaListbox::removeSelectedRows()
{
    QFETCH(QList<int>, selected);
    QFETCH(int, remaining);
    QFETCH(int, listIndex);
    QFETCH(QString, selectedText);
    LoggingList list;
    list.setSelectionType(1);
    for (int i = 0; i < 8; ++i)
        list.AddRow(QStringLiteral("r%1").arg(i));
    showList(list);
    for (int row : selected)
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, list.cellPoint(row));
    // Drops the events of the clicks, so that what remains in the log comes from the removal.
    list.log.clear();
    list.RemoveSelectedRows();
    QCOMPARE(list.ListCount(), remaining);
    QCOMPARE(list.ListIndex(), listIndex);
    QCOMPARE(list.SelCount(), listIndex >= 0 ? 1 : 0);
    if (listIndex >= 0)
        QCOMPARE(list.Cell(listIndex, 0), selectedText);
    // One selection change, judged by the list's rules; nothing at all when nothing was selected.
    if (selected.isEmpty())
        QVERIFY(list.log.isEmpty());
    else
        QCOMPARE(list.log.last(), QStringLiteral("Change"));
}

void TstMegaListbox::removeSingleRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("listIndex");
    QTest::addColumn<QString>("selectedText");
    // Row 2 was selected and still exists, yet the selection follows the removal: place 7 is gone,
    // so the new last row, 6, becomes the selected one.
    QTest::newRow("last row") << 7 << 6 << "r6";
    QTest::newRow("the selected row") << 2 << 2 << "r3";
}

void TstMegaListbox::removeSingleRow()
{
    QFETCH(int, row);
    QFETCH(int, listIndex);
    QFETCH(QString, selectedText);
    LoggingList list;
    for (int i = 0; i < 8; ++i)
        list.AddRow(QStringLiteral("r%1").arg(i));
    list.setListIndex(2);
    list.RemoveSingleRow(row);
    QCOMPARE(list.ListCount(), 7);
    QCOMPARE(list.ListIndex(), listIndex);
    QCOMPARE(list.Cell(list.ListIndex(), 0), selectedText);
}

void TstMegaListbox::rowFromYFollowsTheRealHeading_data()
{
    QTest::addColumn<bool>("heading");
    QTest::newRow("with heading") << true;
    QTest::newRow("without heading") << false;
}

// Compares the row computed from a height with the row a click really hits, with the list scrolled
// so that row 5 is at the top. All heights are list coordinates, so the heading and the frame
// count.
void TstMegaListbox::rowFromYFollowsTheRealHeading()
{
    QFETCH(bool, heading);
    LoggingList list;
    list.setHasHeading(heading);
    list.setDefaultRowHeight(20);
    for (int i = 0; i < 40; ++i)
        list.AddRow(QStringLiteral("r%1").arg(i));
    showList(list);
    list.setScrollPosition(5);
    QCOMPARE(list.ScrollPosition(), 5);
    QCOMPARE(list.GetRowHeight(), 20);
    QCOMPARE(list.HeaderHeight() > 0, heading);
    const int top = list.viewport()->y(); // frame and real heading
    // With rows of 20 pixels, row 5 covers top to top + 19. One pixel above the viewport gives row
    // 4, a row that is scrolled out of view, and not a cut-off at row 5.
    QCOMPARE(list.GetRowFromY(top), 5);
    QCOMPARE(list.GetRowFromY(top + 19), 5);
    QCOMPARE(list.GetRowFromY(top + 20), 6);
    QCOMPARE(list.GetRowFromY(top - 1), 4);
    // A click acts on the row that GetRowFromY names for the click's position.
    for (int y : {top + 3, top + 47, top + 99}) {
        // The three clicks hit rows 5, 7 and 9, because 47 / 20 is 2 and 99 / 20 is 4 in whole
        // numbers. Subtracting top turns the height into viewport coordinates.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(30, y - top));
        QCOMPARE(list.ListIndex(), list.GetRowFromY(y));
    }
    int below = 0;
    QVERIFY(list.isRowVisible(5, below));
    QVERIFY(!list.isRowVisible(4, below));
    QVERIFY(!list.isRowVisible(39, below));
    // All three calls above write to the same variable, so this is the value for row 39. The
    // division counts whole rows on screen: a viewport of 200 pixels would give 40 - 10 - 1 = 29.
    QCOMPARE(below, 40 - list.viewport()->height() / 20 - 1);
}

void TstMegaListbox::columnGeometry()
{
    MegaListbox list;
    list.setColumnCount(3);
    list.setColumnWidths(QStringLiteral("150,200,50"));
    QCOMPARE(list.ColumnLeft(0), 0);
    // The left edge is the sum of the widths before it, 150 + 200. A column that does not exist
    // gives 0 and does not throw.
    QCOMPARE(list.ColumnLeft(2), 350);
    QCOMPARE(list.ColumnLeft(3), 0);
    QCOMPARE(list.ColumnLeft(-1), 0);
    // With true as the last argument just the left half of a column counts: column 0 is 150 wide,
    // so 74 is inside and 75 is not. With false the full width counts, so 76 is still column 0 and
    // 260 falls into column 1, which runs from 150 to 349.
    QCOMPARE(list.isWithinColumn(74, 0, true), 0);
    QCOMPARE(list.isWithinColumn(75, 0, true), -1);
    QCOMPARE(list.isWithinColumn(76, 0, false), 0);
    QCOMPARE(list.isWithinColumn(260, 0, false), 1);
    QCOMPARE(list.isWithinColumn(500, 0, true), -1);
}

void TstMegaListbox::headingClickSortsUnlessRefused()
{
    LoggingList list;
    list.setHasHeading(true);
    list.AddArray({"b", "C", "a"}, false);
    showList(list);
    QList<int> asked;
    // Returning true tells the list that the owner has dealt with the click, so the rows stay
    // unsorted.
    list.onSortColumn = [&asked](int column) {
        asked << column;
        return true;
    };
    auto clickHeading = [&list] {
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(10, list.header()->height() / 2));
    };
    clickHeading();
    QCOMPARE(asked, QList<int>{0});
    QCOMPARE(list.Cell(-1, -1), QStringLiteral("b\nC\na"));
    list.onSortColumn = nullptr;
    clickHeading();
    // The refused click left no sort direction behind: the first accepted one sorts upward,
    // ignoring case, and the next one downward.
    QCOMPARE(list.Cell(-1, -1), QStringLiteral("a\nb\nC"));
    clickHeading();
    QCOMPARE(list.Cell(-1, -1), QStringLiteral("C\nb\na"));
    // Sorts upward again, which puts "a" in row 0, the cell that is overwritten next.
    clickHeading();
    // Changing a cell afterwards leaves the rows where they are.
    list.setCell(0, 0, QStringLiteral("z"));
    QCOMPARE(list.Cell(0, 0), QStringLiteral("z"));
    list.disableHeaders = true;
    // This callback would allow the sort, so unmoved rows can only be due to the disabled
    // headings.
    list.onSortColumn = [&asked](int column) {
        asked << column;
        return false;
    };
    clickHeading();
    QCOMPARE(list.Cell(-1, -1), QStringLiteral("z\nb\nC"));
    // Still the single entry from the first click: with disabled headings the owner is not even
    // asked.
    QCOMPARE(asked, QList<int>{0});
}

QTEST_MAIN(TstMegaListbox)
#include "tst_megalistbox.moc"
