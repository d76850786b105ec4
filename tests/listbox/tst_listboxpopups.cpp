/*
 * Checks the menus that a list opens from its cells, from the click to the signal that reports the
 * choice. A MegaListOptions object is attached to a column, the list is shown and a mouse click
 * goes to its viewport. PopupMenus::ScopedRunner takes a callback that receives the built menu and
 * returns the chosen action or null, so it has to be in place before the click. CellOptionChange
 * and the fixture's cell-click callback then tell which way the click went.
 */
#include "filledlistfixture.h"
#include "listbox/megalistpopup.h"
#include "platform/exceptions.h"
#include "platform/popupmenus.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

class TstListboxPopups : public QObject
{
    Q_OBJECT

private slots:
    void columnOptionsStore();
    void clickOpensMenu_data();
    void clickOpensMenu();
    void dismissedMenuRaisesNothing();
    void ownerCanTakeTheClick();
    void popupShowsOnlyItsLatestOptions();
};

// The store grows to the highest column set: setting column 5 gives 5 + 1 = 6 slots, and the gaps
// at 3 and 4 read as null.
void TstListboxPopups::columnOptionsStore()
{
    MegaListbox list;
    fillList(list, 1, {100, 100, 100, 100, 100, 100});
    auto o = std::make_shared<MegaListOptions>();
    list.setColumnOptions(2, o);
    QVERIFY(!list.ColumnOptions(5));
    list.setColumnOptions(5, o);
    QCOMPARE(list.mPopupOptions.size(), 6);
    QVERIFY(!list.ColumnOptions(3));
    QVERIFY(!list.ColumnOptions(4));
    QCOMPARE(list.ColumnOptions(5), o);
    list.setColumnOptions(5, nullptr);
    // Clearing a column leaves an empty slot behind; the store does not shrink.
    QCOMPARE(list.mPopupOptions.size(), 6);
    QVERIFY(!list.ColumnOptions(5));
    QVERIFY(!list.ColumnOptions(-1));
}

void TstListboxPopups::clickOpensMenu_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("onlyArrows");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("opens");
    // The x values count from the left edge of a 100-pixel cell. Offset 80 misses the arrow zone
    // and 81 hits it, which pins down its left border.
    QTest::newRow("plain column, anywhere") << false << false << 10 << true;
    QTest::newRow("editable column, arrow zone") << true << false << 81 << true;
    QTest::newRow("editable column, left of the zone") << true << false << 80 << false;
    QTest::newRow("arrows only, arrow zone") << false << true << 81 << true;
    QTest::newRow("arrows only, left of the zone") << false << true << 80 << false;
}

void TstListboxPopups::clickOpensMenu()
{
    QFETCH(bool, editable);
    QFETCH(bool, onlyArrows);
    QFETCH(int, x);
    QFETCH(bool, opens);

    TestList list;
    fillList(list, 3, {100, 100, 100}); // not the last column, which Qt stretches
    if (editable)
        list.setColumnType(1, MegaListbox::TypeEditable);
    list.OnlyAllowMenuFromArrows = onlyArrows;
    // The texts are equal so that the reported index can't come from a search by text, which would
    // find 0 instead of 1.
    auto options = std::make_shared<MegaListOptions>(QStringList{QStringLiteral("same"), QStringLiteral("same")});
    list.setColumnOptions(1, options);
    showList(list);

    int shown = 0;
    PopupMenus::ScopedRunner runner([&](QMenu &menu, const QPoint &) -> QAction * {
        ++shown;
        // value() gives null for a missing entry, so a menu that is too short fails the checks
        // below instead of asserting here.
        return menu.actions().value(1); // the second of two equal texts
    });
    QSignalSpy changes(&list, &MegaListbox::CellOptionChange);
    int cellClicks = 0;
    list.onCellClick = [&](int, int, int, int) { ++cellClicks; return false; };

    const QRect cell = list.cellRect(2, 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, vp(list, QPoint(cell.left() + x, cell.center().y())));
    QCOMPARE(shown, opens ? 1 : 0);
    QCOMPARE(changes.count(), opens ? 1 : 0);
    // The click goes one way or the other: a menu that opens keeps the cell click from being
    // raised.
    QCOMPARE(cellClicks, opens ? 0 : 1);
    if (opens) {
        QCOMPARE(changes.at(0).at(0).toInt(), 2);
        QCOMPARE(changes.at(0).at(1).toInt(), 1);
        QCOMPARE(changes.at(0).at(2).toString(), QStringLiteral("same"));
        QCOMPARE(changes.at(0).at(3).toInt(), 1);
        QVERIFY(list.ActivePopupMenu);
        QCOMPARE(list.ActivePopupMenu->mOptions, options);
    }
    QCOMPARE(list.Cell(2, 1), QStringLiteral("r2c1")); // the owner decides what a choice does
}

// A column with an empty option list still runs its menu once, and a null answer from the runner
// raises no signal.
void TstListboxPopups::dismissedMenuRaisesNothing()
{
    MegaListbox list;
    fillList(list, 2, {100, 100});
    list.setColumnOptions(0, std::make_shared<MegaListOptions>());
    showList(list);
    QStringList seen;
    PopupMenus::ScopedRunner runner([&](QMenu &menu, const QPoint &) -> QAction * {
        seen.append(QString::number(menu.actions().size()));
        return nullptr;
    });
    QSignalSpy changes(&list, &MegaListbox::CellOptionChange);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, vp(list, list.cellRect(0, 0).center()));
    QCOMPARE(seen, QStringList{QStringLiteral("0")}); // an empty menu
    QCOMPARE(changes.count(), 0);
}

void TstListboxPopups::ownerCanTakeTheClick()
{
    TestList list;
    fillList(list, 2, {100, 100});
    list.setColumnOptions(0, std::make_shared<MegaListOptions>(QStringList{QStringLiteral("a")}));
    // Answering true for row 1 keeps the menu shut and lets the click through as a cell click; row
    // 0 answers false and gets its menu.
    list.onShowMenuHere = [](int row, int, int, int) { return row == 1; };
    showList(list);
    int shown = 0;
    PopupMenus::ScopedRunner runner([&](QMenu &, const QPoint &) -> QAction * {
        ++shown;
        return nullptr;
    });
    QList<int> clicks;
    list.onCellClick = [&](int row, int, int, int) { clicks.append(row); return false; };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, vp(list, list.cellRect(1, 0).center()));
    QCOMPARE(shown, 0);
    QCOMPARE(clicks, QList<int>{1});
    list.ticks += 1000;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, vp(list, list.cellRect(0, 0).center()));
    QCOMPARE(shown, 1);
    // The menu was dismissed, yet its click is still not passed on as a cell click.
    QCOMPARE(clicks, QList<int>{1});
}

void TstListboxPopups::popupShowsOnlyItsLatestOptions()
{
    MegaListPopup popup;
    QStringList texts;
    PopupMenus::ScopedRunner runner([&](QMenu &menu, const QPoint &) -> QAction * {
        texts.clear();
        for (QAction *a : menu.actions())
            texts.append(a->text());
        return menu.actions().value(0);
    });
    QCOMPARE(popup.Show(std::make_shared<MegaListOptions>(QStringList{"a", "b", "c"})), 0);
    auto second = std::make_shared<MegaListOptions>(QStringList{"x"});
    QCOMPARE(popup.Show(second), 0);
    // The popup object is reused, so the three texts of the first call must be gone from the
    // second menu.
    QCOMPARE(texts, QStringList{"x"});
    QCOMPARE(popup.mOptions, second);
    QVERIFY_THROWS_EXCEPTION(NilObjectException, popup.Show(nullptr));
}

QTEST_MAIN(TstListboxPopups)
#include "tst_listboxpopups.moc"
