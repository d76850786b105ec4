/*
 * Drives a MegaListbox with synthetic mouse events and checks what it reports back. Moves, enters
 * and leaves go straight to the widgets through sendEvent, which returns only after the list has
 * handled them, so results can be compared on the next line without an event loop or a real
 * cursor. A Recorder turns the list's hover signals into short texts whose order is part of the
 * expectation, while tooltip requests are read back from a RecordingInteraction. Hover state
 * carries over from one move to the next, so the order of moves within a test matters.
 */
#include "filledlistfixture.h"
#include "model/stringfunctions.h"
#include "platform/recordinginteraction.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>

namespace {
// Takes a point in the list's coordinates, as cellRect yields it, and passes it through vp because
// the event goes to the viewport.
void moveTo(MegaListbox &list, const QPoint &listPoint)
{
    const QPoint p = vp(list, listPoint);
    QMouseEvent event(QEvent::MouseMove, p, list.viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &event);
}

// A move delivered to a part of the list (heading, scroll bar) at a point of that part.
void moveOver(QWidget *part, const QPoint &p)
{
    // Here p is already in the part's own coordinates, so no conversion takes place. For the
    // heading the receiver has to be its viewport.
    QMouseEvent event(QEvent::MouseMove, p, part->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(part, &event);
}

// Records the hover events as short texts.
struct Recorder
{
    // Kept in the order the signals arrive, since the tests compare sequences and not just
    // contents.
    QStringList events;
    explicit Recorder(MegaListbox &list)
    {
        // The connections capture this, so the recorder must stay alive and at the same address
        // for as long as the list can emit.
        QObject::connect(&list, &MegaListbox::MouseMove, &list, [this](int, int) { events << "move"; });
        QObject::connect(&list, &MegaListbox::CellMouseOver, &list,
                         [this](int r, int c) { events << QStringLiteral("over %1 %2").arg(r).arg(c); });
        QObject::connect(&list, &MegaListbox::CellMouseEnter, &list,
                         [this](int r, int c) { events << QStringLiteral("enter %1 %2").arg(r).arg(c); });
        QObject::connect(&list, &MegaListbox::CellMouseExit, &list,
                         [this](int r, int c) { events << QStringLiteral("exit %1 %2").arg(r).arg(c); });
        QObject::connect(&list, &MegaListbox::CellMouseOut, &list, [this] { events << "out"; });
        QObject::connect(&list, &MegaListbox::mouseexit, &list, [this] { events << "mouseexit"; });
    }
    // Empties the record as it returns it, so each comparison covers just the events since the
    // previous call. Tests also call it with the result ignored, to drop the events of a
    // preparatory move.
    QStringList take()
    {
        QStringList out = events;
        events.clear();
        return out;
    }
};
} // namespace

class TstListboxHover : public QObject
{
    Q_OBJECT

private slots:
    void movesBetweenCells();
    void leavingTheCellsAndTheList();
    void movesOverAShownScrollBar();
    void tooltipsForTextsThatDoNotFit_data();
    void tooltipsForTextsThatDoNotFit();
    void cursorOverText();
};

void TstListboxHover::movesBetweenCells()
{
    MegaListbox list;
    fillList(list, 6, {120, 120});
    showList(list);
    Recorder r(list);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&list, &enter);
    // Entering the list alone selects no hover row; that takes a move over a cell.
    QCOMPARE(list.curRow, -1);

    moveTo(list, list.cellRect(2, 0).center());
    QCOMPARE(r.take(), (QStringList{"move", "enter 2 0"}));
    moveTo(list, list.cellRect(3, 0).center());
    // CellMouseOver carries the cell that was hovered before this move, not the new one: going
    // from row 2 to row 3 gives "over 2 0" and then "enter 3 0". The very first move has no
    // earlier cell and so gives no "over".
    QCOMPARE(r.take(), (QStringList{"move", "over 2 0", "enter 3 0"}));
    moveTo(list, list.cellRect(3, 0).center() + QPoint(3, 1));
    QCOMPARE(r.take(), (QStringList{"move", "over 3 0"}));
    QVERIFY(list.WasInCell());

    // Over no row the platform answers -1, and the next move there raises only the move.
    const QPoint below(list.cellRect(5, 0).center().x(), list.cellRect(5, 0).bottom() + 40);
    moveTo(list, below);
    QCOMPARE(r.take(), (QStringList{"move", "over 3 0", "enter -1 0"}));
    QVERIFY(!list.WasInCell());
    moveTo(list, below + QPoint(0, 5));
    QCOMPARE(r.take(), QStringList{"move"});
}

void TstListboxHover::leavingTheCellsAndTheList()
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    MegaListbox list;
    fillList(list, 6, {120, 120});
    showList(list, 300, 250);
    Recorder r(list);

    moveTo(list, list.cellRect(3, 0).center());
    r.take();
    // Qt delivers moves over the heading to the heading itself.
    moveOver(list.header()->viewport(), QPoint(50, list.header()->height() / 2));
    // Going to the heading raises "exit" where a move between cells raises "over". The exit also
    // ends the hover, so the second move on the heading reports nothing but itself.
    QCOMPARE(r.take(), (QStringList{"move", "exit 3 0"}));
    moveOver(list.header()->viewport(), QPoint(60, list.header()->height() / 2));
    QCOMPARE(r.take(), QStringList{"move"});

    // With 6 rows no scroll bar is shown: the right edge of the list is still the cells.
    QVERIFY(!list.verticalScrollBar()->isVisible());
    moveTo(list, list.cellRect(1, 1).center());
    r.take();
    // Near the right edge of a list shown 300 wide. No "enter" follows, so the hovered cell is
    // still 1 1.
    moveTo(list, QPoint(300 - 10, list.cellRect(1, 1).center().y()));
    QCOMPARE(r.take(), (QStringList{"move", "over 1 1"}));
    QVERIFY(!list.MouseInScrollBar);
    moveTo(list, list.cellRect(2, 1).center());
    QCOMPARE(r.take(), (QStringList{"move", "over 1 1", "enter 2 1"}));
    QVERIFY(!list.MouseInScrollBar);
    // Sent to the list itself, not its viewport. Both closing signals are expected in this order,
    // and the hover row and column go back to -1.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&list, &leave);
    QCOMPARE(r.take(), (QStringList{"out", "mouseexit"}));
    QCOMPARE(list.curRow, -1);
    QCOMPARE(list.curCol, -1);
    QVERIFY(user.calls.contains(QStringLiteral("hideToolTip"))); // also with ShowHelpTag off
    QVERIFY(!user.calls.contains(QStringLiteral("showToolTip")));
}

void TstListboxHover::movesOverAShownScrollBar()
{
    MegaListbox list;
    // Sixty rows overflow the height of 250, which is what makes the scroll bar appear.
    fillList(list, 60, {120, 120});
    showList(list, 300, 250);
    QScrollBar *bar = list.verticalScrollBar();
    QVERIFY(bar->isVisible());
    Recorder r(list);
    moveTo(list, list.cellRect(1, 0).center());
    r.take();
    // Qt delivers moves over a scroll bar to the bar itself.
    moveOver(bar, QPoint(bar->width() / 2, 40));
    QCOMPARE(r.take(), (QStringList{"move", "exit 1 0"}));
    QVERIFY(list.MouseInScrollBar);
    moveOver(bar, QPoint(bar->width() / 2, 60));
    QCOMPARE(r.take(), QStringList{"move"});
    moveTo(list, list.cellRect(2, 1).center());
    // No "over 1 0" comes first, because the exit onto the bar already ended that hover.
    QCOMPARE(r.take(), (QStringList{"move", "enter 2 1"}));
    QVERIFY(!list.MouseInScrollBar);
}

void TstListboxHover::tooltipsForTextsThatDoNotFit_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("tip"); // "": the text itself
    QTest::newRow("fits") << 0 << QStringLiteral("short") << false << "";
    QTest::newRow("too wide") << 0 << QStringLiteral("a rather long text that cannot fit into a narrow cell") << true
                              << "";
    QTest::newRow("beside the button") << 1 << QStringLiteral("WWWWWWWWWW") << true << "";
    // A value of megabytes: its first thousand characters or twenty lines, and an ellipsis.
    const QString words = QStringLiteral("Lorem ipsum dolor sit amet, ");
    // Integer division rounds the repeats down: 2097152 / 28 gives 74898 copies, or 2097144
    // characters.
    const QString twoMB = words.repeated(2 * 1024 * 1024 / words.size());
    QTest::newRow("2 MB on one line") << 0 << twoMB << true << twoMB.left(1000) + QChar(0x2026);
    // One line is 23 characters with its break, so twenty lines are 460 and the line limit applies
    // well before the thousand characters. The expected tip drops the last two characters, the
    // final line break, before the ellipsis.
    const QString code = QStringLiteral("<p>a line of code</p>\r\n");
    QTest::newRow("2 MB of lines") << 0 << code.repeated(2 * 1024 * 1024 / code.size()) << true
                                   << code.repeated(20).chopped(2) + QChar(0x2026);
    // This row and the next sit exactly on the limits, which are inclusive: the text comes back
    // whole, and the break ending the twentieth line does not count as a further line.
    QTest::newRow("1000 characters") << 0 << twoMB.left(1000) << true << "";
    QTest::newRow("20 lines") << 0 << code.repeated(20) << true << "";
}

void TstListboxHover::tooltipsForTextsThatDoNotFit()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, shown);
    QFETCH(QString, tip);

    RecordingInteraction user;
    ScopedInteraction scope(&user);
    MegaListbox list;
    fillList(list, 30, {100, 0, 100});
    list.ShowHelpTag = true;
    list.ButtonColumn = 1;
    // The button takes as much room as the text needs, so a text that fits alone no longer does
    // (the long texts are in the first column).
    const int textWidth = int(StringFunctions::GetStringWidth(text.left(100), QString(), 0, 0, false, false));
    // Replaces the width of 0 given to fillList. Measuring at most 100 characters keeps the
    // megabyte texts cheap here.
    list.setWidthActual(1, textWidth + 10);
    list.onGetButtonCaption = [](int) { return QStringLiteral("Edit"); };
    showList(list, 400, 200);
    // Scrolling makes the expected position depend on the visible row and not the row number: row
    // 5 gives 5 - 3 + 1, or three row heights below the list's top.
    list.setScrollPosition(3);
    list.setCell(5, column, text);

    moveTo(list, list.cellRect(5, column).center());
    QCOMPARE(user.calls.contains(QStringLiteral("showToolTip")), shown);
    if (shown) {
        QCOMPARE(user.toolTips.size(), 1);
        QCOMPARE(user.toolTips.at(0).text, tip.isEmpty() ? text : tip);
        const int dx = column == 0 ? 0 : list.ColumnLeft(column);
        QCOMPARE(user.toolTips.at(0).pos, list.mapToGlobal(QPoint(dx, list.GetRowHeight() * (5 - 3 + 1))));
    } else {
        QVERIFY(user.calls.contains(QStringLiteral("hideToolTip")));
    }
}

void TstListboxHover::cursorOverText()
{
    MegaListbox list;
    fillList(list, 3, {150, 150});
    showList(list);
    const QRect cell = list.cellRect(1, 0);
    const int w = int(QFontMetricsF(list.font()).horizontalAdvance(list.Cell(1, 0)));
    // The text counts as hit up to 10 pixels past its measured width, inclusive; one pixel more is
    // outside.
    QVERIFY(list.CursorOverText(w + 10, cell.center().y()));
    QVERIFY(!list.CursorOverText(w + 11, cell.center().y()));
    QVERIFY(!list.CursorOverText(5, list.cellRect(2, 0).bottom() + 40)); // no row
}

QTEST_MAIN(TstListboxHover)
#include "tst_listboxhover.moc"
