/*
 * Exercises MegaListbox through its columns: checkbox queries, reading a column as an array or
 * dictionary, keeping widths by heading, clipboard copy and paste, and swapping two columns. The
 * tests build their own lists, mostly with fillList, whose cells read r0c0, r0c1 and so on and
 * whose headings read H0, H1, so an expected string tells which cell it came from. Nothing is
 * shared between the tests except the application's clipboard, which the copy and paste test
 * overwrites on each pass.
 */
#include "filledlistfixture.h"

#include <QClipboard>
#include <QHeaderView>
#include <QtTest>

class TstListboxColumns : public QObject
{
    Q_OBJECT

private slots:
    void checkBoxQueries();
    void checkedRowsAsTextReadColumnZero();
    void columnData();
    void widthsKeptByHeading();
    // Qt Test pairs this slot with copyAndPasteColumn by the _data ending and runs the test once
    // per row of its table, so the two names must change together.
    void copyAndPasteColumn_data();
    void copyAndPasteColumn();
    void swapColumnMovesEverythingOfTheCells();
};

void TstListboxColumns::checkBoxQueries()
{
    MegaListbox list;
    fillList(list, 5, {80, 80, 80});
    list.setColumnType(2, MegaListbox::TypeCheckbox);
    QCOMPARE(list.GetNumberOfCheckedRows(2), 0);
    QVERIFY(!list.HasACheckedRow(2));
    for (int row : {1, 3, 4})
        list.setCellCheck(row, 2, true);
    QCOMPARE(list.GetNumberOfCheckedRows(2), 3);
    QVERIFY(list.HasACheckedRow(2));

    // Row 3 unchecked: nothing changes.
    list.setCellCheck(3, 2, false);
    // Rows 1 and 4 are still checked here. The call clears other rows only when the given row is
    // itself checked, so the count stays at 2; once row 3 is checked again, the same call leaves
    // it alone.
    list.DeselectAllCheckedItemsExceptRowOnCheck(3, 2);
    QCOMPARE(list.GetNumberOfCheckedRows(2), 2);
    list.setCellCheck(3, 2, true);
    list.DeselectAllCheckedItemsExceptRowOnCheck(3, 2);
    QCOMPARE(list.GetNumberOfCheckedRows(2), 1);
    QVERIFY(list.CellCheck(3, 2));

    list.DeselectAllCheckedItems(2);
    QVERIFY(!list.HasACheckedRow(2));
    // Row 9 is past the five rows, and the call must throw even though no box is checked at this
    // point.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, list.DeselectAllCheckedItemsExceptRowOnCheck(9, 2));

    // Columns without rows: the queries must answer zero, false and an empty list instead of
    // throwing.
    MegaListbox empty;
    empty.setColumnCount(2);
    QCOMPARE(empty.GetNumberOfCheckedRows(1), 0);
    QVERIFY(!empty.HasACheckedRow(1));
    QVERIFY(empty.GetCheckedRowsAsText(1).isEmpty());
}

void TstListboxColumns::checkedRowsAsTextReadColumnZero()
{
    MegaListbox list;
    fillList(list, 4, {80, 80});
    list.setColumnType(0, MegaListbox::TypeCheckbox);
    list.setColumnType(1, MegaListbox::TypeCheckbox);
    list.setCellState(0, 0, Qt::Checked);
    list.setCellState(1, 0, Qt::PartiallyChecked);
    list.setCellState(2, 0, Qt::Checked);
    list.setCellState(3, 1, Qt::Checked); // column 1's boxes do not count
    // The argument names the column whose text is returned, while the checks are read from column
    // 0. Row 1 is only partially checked and drops out, which leaves rows 0 and 2.
    QCOMPARE(list.GetCheckedRowsAsText(1), (QStringList{"r0c1", "r2c1"}));
}

void TstListboxColumns::columnData()
{
    MegaListbox list;
    fillList(list, 3, {80, 80});
    list.setHeading(1, QStringLiteral("Name"));
    list.setCell(2, 0, QStringLiteral("R0C0")); // same key as row 0, other case
    list.setCellTag(1, 1, 42);
    QCOMPARE(list.GetColumnAsArray(1), (QStringList{"r0c1", "r1c1", "r2c1"}));
    const QVariantList tags = list.GetColumnTagsAsArray(1);
    QCOMPARE(tags.size(), 3);
    // A cell without a tag still takes its place in the list as an invalid QVariant, so the index
    // in the list equals the row.
    QVERIFY(!tags.at(0).isValid());
    QCOMPARE(tags.at(1).toInt(), 42);
    QCOMPARE(list.GetColumnFromHeader(QStringLiteral("name")), 1);
    QCOMPARE(list.GetColumnFromHeader(QStringLiteral("nope")), -1);
    list.setHeading(0, QStringLiteral("NAME"));
    // Both headings now match when case is ignored, and the leftmost column wins.
    QCOMPARE(list.GetColumnFromHeader(QStringLiteral("name")), 0);

    const CaseInsensitiveDictionary<QString> dict = list.GetColumnsAsDictionary(0, 1);
    // Column 0 gives the keys and column 1 the values. The keys of rows 0 and 2 differ only in
    // case, so three rows make two entries, and the later row's value r2c1 replaces r0c1.
    QCOMPARE(dict.count(), 2);
    QCOMPARE(dict.value(QStringLiteral("r0c0")), QStringLiteral("r2c1"));
    QCOMPARE(list.GetActualColumnWidths(), list.WidthActual(0) + list.WidthActual(1));
    QVERIFY(list.GetColumnAsPicture(1, 2).isNull());
}

void TstListboxColumns::widthsKeptByHeading()
{
    MegaListbox list;
    fillList(list, 1, {80, 90, 100});
    // A stretched last section takes up the spare width of the view, and column 2 would then not
    // report the width it was given.
    list.header()->setStretchLastSection(false);
    list.ColumnWidthsApply(50); // nothing kept yet
    QCOMPARE(list.WidthActual(0), 80);

    list.setWidthActual(2, 0); // hidden: not kept
    list.ColumnWidthsSave();
    QVERIFY(list.savedColumnWidths);
    QCOMPARE(list.savedColumnWidths->count(), 2);
    // Saved widths are found by heading text, so under its new name column 1 no longer finds its
    // 90.
    list.setHeading(1, QStringLiteral("renamed"));
    list.setWidthActual(0, 10);
    // The argument is the width for columns with nothing saved. Column 0 goes from 10 back to its
    // saved 80, while the renamed column 1 and the unsaved column 2 get 55.
    list.ColumnWidthsApply(55);
    QCOMPARE(list.WidthActual(0), 80);
    QCOMPARE(list.WidthActual(1), 55);
    QCOMPARE(list.WidthActual(2), 55);
}

void TstListboxColumns::copyAndPasteColumn_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("added");
    QTest::newRow("LF") << QStringLiteral("x\ny\nz") << 1 << QStringList{"x", "y", "z"};
    QTest::newRow("CRLF") << QStringLiteral("x\r\ny") << 1 << QStringList{"x", "y"};
    QTest::newRow("CR") << QStringLiteral("x\ry") << 0 << QStringList{"x", "y"};
    // The line end separates cells and does not close the last one, so this text adds two rows,
    // the second of them empty.
    QTest::newRow("trailing line end") << QStringLiteral("x\n") << 1 << QStringList{"x", ""};
    QTest::newRow("empty") << QString() << 1 << QStringList{};
    // The list has columns 0 and 1 only. Nothing is added, so the loop over the added cells does
    // not run and 1 - column is not used as an index.
    QTest::newRow("no such column") << QStringLiteral("x") << 2 << QStringList{};
}

void TstListboxColumns::copyAndPasteColumn()
{
    QFETCH(QString, clipboard);
    QFETCH(int, column);
    QFETCH(QStringList, added);

    MegaListbox list;
    fillList(list, 3, {80, 80});
    list.CopyColumnToClipboard(1);
    // Cells are joined by a line feed with none after the last, so pasting this text back would
    // not add an empty row.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("r0c1\nr1c1\nr2c1"));

    QApplication::clipboard()->setText(clipboard);
    list.PastClipboardtoColumn(column);
    QCOMPARE(list.ListCount(), 3 + added.size());
    // Pasting appends rows and leaves the existing ones as they were, even when it targets this
    // column.
    QCOMPARE(list.GetColumnAsArray(1).mid(0, 3), (QStringList{"r0c1", "r1c1", "r2c1"}));
    for (int i = 0; i < added.size(); ++i) {
        QCOMPARE(list.Cell(3 + i, column), added.at(i));
        // With two columns, 1 - column is the other one, which stays empty in the pasted rows.
        QCOMPARE(list.Cell(3 + i, 1 - column), QString());
    }
}

void TstListboxColumns::swapColumnMovesEverythingOfTheCells()
{
    MegaListbox list;
    fillList(list, 2, {60, 70, 80});
    list.header()->setStretchLastSection(false);
    list.setColumnType(0, MegaListbox::TypeCheckbox);
    list.setCellCheck(1, 0, true);
    list.setCellTag(0, 0, QStringLiteral("tag0"));
    list.setCellType(0, 2, MegaListbox::TypeEditable);
    list.setCellAlignment(1, 2, Qt::AlignRight);
    list.setSortedColumn(0);
    list.setColumnSortDirection(0, Qt::DescendingOrder);
    // Set directly to stand for a drag of column 0 in progress; the swap has to carry this index
    // along to 2.
    list.mDraggingcolumn = 0;

    // Properties are set on both sides beforehand, some for the column and some for single cells,
    // so the checks show that they travel in both directions and that nothing stays behind.
    list.SwapColumn(0, 2);
    QCOMPARE(list.Heading(0), QStringLiteral("H2"));
    QCOMPARE(list.Heading(2), QStringLiteral("H0"));
    QCOMPARE(list.WidthActual(0), 80);
    QCOMPARE(list.WidthActual(2), 60);
    QCOMPARE(list.Cell(1, 2), QStringLiteral("r1c0"));
    QCOMPARE(list.Cell(1, 0), QStringLiteral("r1c2"));
    QCOMPARE(list.CellTag(0, 2).toString(), QStringLiteral("tag0"));
    QVERIFY(!list.CellTag(0, 0).isValid());
    QCOMPARE(list.ColumnType(2), int(MegaListbox::TypeCheckbox));
    QCOMPARE(list.ColumnType(0), int(MegaListbox::TypeDefault));
    QVERIFY(list.CellCheck(1, 2));
    QVERIFY(!list.CellCheck(1, 0));
    QCOMPARE(list.CellType(0, 0), int(MegaListbox::TypeEditable));
    QCOMPARE(list.CellAlignment(1, 0), Qt::Alignment(Qt::AlignRight));
    QCOMPARE(list.SortedColumn(), 2);
    QCOMPARE(list.ColumnSortDirection(2), Qt::DescendingOrder);
    QCOMPARE(list.DraggingColumn(), 2);

    // Swapping a column with itself must not lose its cells.
    list.SwapColumn(1, 1);
    QCOMPARE(list.Cell(0, 1), QStringLiteral("r0c1"));
}

// Supplies main() with the application object that widgets and the clipboard need. The moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstListboxColumns)
#include "tst_listboxcolumns.moc"
