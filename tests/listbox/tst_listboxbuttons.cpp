/*
 * Checks how MegaListbox shares mouse input between the buttons painted in its button column, its
 * owner's callbacks and ordinary row selection. Setup builds a list with two buttons and finds
 * their painted positions through MegaListPainter, so hit testing is measured against the
 * painting. Tests work in list coordinates and convert with vp when sending mouse events; signal
 * spies and callbacks record what the list reported. The last test leaves the buttons out and
 * drives single and double cell clicks through the list's settable clock.
 */
#include "filledlistfixture.h"
#include "listbox/megalistpainter.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

// Lets a shared button pointer travel in a QVariant, which QSignalSpy needs to record it and
// value() to read it back.
Q_DECLARE_METATYPE(cListButtonRef)

class TstListboxButtons : public QObject
{
    Q_OBJECT

    struct Setup
    {
        TestList list;
        cListButtonRef edit = std::make_shared<cListButton>();
        cListButtonRef more = std::make_shared<cListButton>();
        Setup()
        {
            fillList(list, 4, {150, 250});
            list.ButtonColumn = 1;
            edit->Caption = QStringLiteral("Edit...");
            more->Caption = QStringLiteral("More");
            list.AddButton(edit);
            list.AddButton(more);
        }
        // The middle of the painted button on a row, in list coordinates.
        QPoint centre(int row, const cListButtonRef &button)
        {
            const QRect cell = list.cellRect(row, list.ButtonColumn);
            // The painter's rectangles are relative to the cell's top left corner, hence the
            // translation before the centre is returned.
            for (const auto &[b, rect] : MegaListPainter(list).buttonRects(row, cell.width(), cell.height()))
                if (b == button)
                    return rect.translated(cell.topLeft()).center();
            // Marks a button that is not painted on this row; a caller can test for it by a
            // negative x.
            return QPoint(-1, -1);
        }
    };

private slots:
    // Runs before the tests, so the type is registered by the time a spy records it.
    void initTestCase() { qRegisterMetaType<cListButtonRef>(); }
    void pressAndReleaseRaisesListButtonAction_data();
    void pressAndReleaseRaisesListButtonAction();
    void pressOutsideButtonsGoesToOwner();
    void hitTestFollowsHorizontalScrolling();
    void noButtonRowsAreNotHit();
    void singleAndDoubleCellClicks();
};

void TstListboxButtons::pressAndReleaseRaisesListButtonAction_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("acts");
    QTest::newRow("same point, first button") << 2 << true << 0 << 0 << true;
    QTest::newRow("second button") << 1 << false << 0 << 0 << true;
    // The tolerance counts each axis by itself: (5, 5) is about 7.1 pixels away in a straight line
    // and still acts, while 6 pixels along one axis does not.
    QTest::newRow("5 pixels off") << 0 << true << 5 << 5 << true;
    QTest::newRow("6 pixels right") << 0 << true << 6 << 0 << false;
    QTest::newRow("6 pixels down") << 3 << false << 0 << 6 << false;
}

void TstListboxButtons::pressAndReleaseRaisesListButtonAction()
{
    QFETCH(int, row);
    QFETCH(bool, first);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, acts);

    Setup s;
    showList(s.list);
    QSignalSpy actions(&s.list, &MegaListbox::ListButtonAction);
    QSignalSpy ups(&s.list, &MegaListbox::MouseUp);
    QSignalSpy preChanges(&s.list, &MegaListbox::PreChange);
    QSignalSpy selections(&s.list, &MegaListbox::SelectionChanged);
    bool mouseDown = false;
    s.list.onMouseDown = [&](int, int) { mouseDown = true; return false; };

    const cListButtonRef button = first ? s.edit : s.more;
    const QPoint p = s.centre(row, button);
    QVERIFY(p.x() >= 0);
    QCOMPARE(s.list.InButton(p.x(), p.y()), button);
    // Press and release are sent separately so that the release can land at a different point.
    QTest::mousePress(s.list.viewport(), Qt::LeftButton, {}, vp(s.list, p));
    QTest::mouseRelease(s.list.viewport(), Qt::LeftButton, {}, vp(s.list, p + QPoint(dx, dy)));

    QCOMPARE(actions.count(), acts ? 1 : 0);
    if (acts) {
        QCOMPARE(actions.at(0).at(0).value<cListButtonRef>(), button);
        // The row reported is the one under the release point.
        QCOMPARE(actions.at(0).at(1).toInt(), s.list.RowFromXY(p.x() + dx, p.y() + dy));
    }
    // MouseUp is raised whether or not the button acted, and carries the release point in list
    // coordinates.
    QCOMPARE(ups.count(), 1);
    QCOMPARE(ups.at(0).at(0).toInt(), p.x() + dx);
    // The press belongs to the button: the owner sees no press and the selection stays.
    QCOMPARE(preChanges.count(), 0);
    QVERIFY(!mouseDown);
    QCOMPARE(selections.count(), 0);
    QCOMPARE(s.list.ListIndex(), -1);
    // The last click stays at the press point, even when the release was elsewhere.
    QCOMPARE(s.list.LastClickX, p.x());
    QVERIFY(!s.list.draggingFromSelf);
}

void TstListboxButtons::pressOutsideButtonsGoesToOwner()
{
    Setup s;
    showList(s.list);
    QSignalSpy actions(&s.list, &MegaListbox::ListButtonAction);
    QSignalSpy preChanges(&s.list, &MegaListbox::PreChange);
    QList<QPoint> downs;
    // Returning false leaves the press to the list, which goes on to select the row.
    s.list.onMouseDown = [&](int x, int y) { downs.append(QPoint(x, y)); return false; };

    const QPoint p = s.list.cellRect(2, 0).center();
    QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, vp(s.list, p));
    QCOMPARE(preChanges.count(), 1);
    QCOMPARE(preChanges.at(0).at(0).toInt(), 2);
    QCOMPARE(preChanges.at(0).at(1).toInt(), -1);
    QCOMPARE(downs, QList<QPoint>{p});
    QCOMPARE(actions.count(), 0);
    QCOMPARE(s.list.ListIndex(), 2); // the platform selected the row
    QVERIFY(s.list.draggingFromSelf); // no release reaches the list for a press it left to Qt

    // The 5 pixels right of the first button are not part of it.
    const QRect cell = s.list.cellRect(1, 1);
    QVERIFY(!s.list.InButton(cell.right() - 2, cell.center().y()));
    // Neither is the heading.
    QVERIFY(!s.list.InButton(s.centre(0, s.edit).x(), 2));
}

void TstListboxButtons::hitTestFollowsHorizontalScrolling()
{
    Setup s;
    s.list.setWidthActual(0, 500);
    showList(s.list, 300, 200);
    const int scrolled = s.list.horizontalScrollBar()->maximum();
    // Columns of 500 and 250 in a window 300 wide leave more than 300 pixels to scroll, enough to
    // push the first column's start far out of view.
    QVERIFY(scrolled > 300);
    s.list.setScrollPositionX(scrolled);
    QSignalSpy actions(&s.list, &MegaListbox::ListButtonAction);

    const QPoint p = s.centre(1, s.edit);
    // Makes sure the scrolled button is really visible, since a click outside the viewport would
    // prove nothing.
    QVERIFY(p.x() > 0 && p.x() < s.list.viewport()->width());
    QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, vp(s.list, p));
    QCOMPARE(actions.count(), 1);
    QCOMPARE(actions.at(0).at(1).toInt(), 1);
    // What the unscrolled bands would have named is empty now.
    QVERIFY(!s.list.InButton(p.x() + scrolled, p.y()));
}

void TstListboxButtons::noButtonRowsAreNotHit()
{
    Setup s;
    // Drops the buttons from Setup, so that the one without its own caption is alone in the
    // column.
    s.list.Buts.clear();
    auto owned = std::make_shared<cListButton>(); // caption from the owner
    s.list.AddButton(owned);
    s.list.onGetButtonCaption = [](int row) { return row == 1 ? QStringLiteral("*nobutton*") : QStringLiteral("Edit"); };
    showList(s.list);
    QSignalSpy actions(&s.list, &MegaListbox::ListButtonAction);
    QSignalSpy preChanges(&s.list, &MegaListbox::PreChange);

    const QPoint onRow0 = s.centre(0, owned);
    // Takes x from row 0, where the button is painted, so the two clicks differ only in their row.
    const QPoint onRow1(onRow0.x(), s.list.cellRect(1, 1).center().y());
    QVERIFY(!s.list.InButton(onRow1.x(), onRow1.y()));
    QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, vp(s.list, onRow1));
    QCOMPARE(actions.count(), 0);
    // Without a button on that row the press goes the ordinary way, as a change of row.
    QCOMPARE(preChanges.count(), 1);
    QTest::mouseClick(s.list.viewport(), Qt::LeftButton, {}, vp(s.list, onRow0));
    QCOMPARE(actions.count(), 1);
    QCOMPARE(actions.at(0).at(1).toInt(), 0);
    // Below the last row nothing is painted, so nothing is hit.
    const QRect last = s.list.cellRect(3, 1);
    QVERIFY(!s.list.InButton(onRow0.x(), last.bottom() + 10));
}

void TstListboxButtons::singleAndDoubleCellClicks()
{
    TestList list;
    fillList(list, 3, {150, 150});
    list.UseDoubleClick = true;
    showList(list);
    QList<int> clicks;
    QList<int> doubles;
    list.onCellClick = [&](int row, int column, int x, int y) {
        // Packs the cell into one number: 11 is row 1, column 1, and 10 is row 1, column 0.
        clicks.append(row * 10 + column);
        Q_UNUSED(x)
        Q_UNUSED(y)
        return false;
    };
    list.onCellDoubleClick = [&](int row, int column) {
        doubles.append(row * 10 + column);
        return false;
    };
    const int interval = list.DoubleClickTime();
    // Keeps the ticks below in rising order, with the second click clearly later than the first.
    QVERIFY(interval > 6);
    const QPoint cell = list.cellRect(1, 1).center();
    // Two clocks are at work: tick is what the list reads, while the delay separates the clicks
    // for Qt, so that it does not turn them into double clicks of its own.
    auto clickAt = [&](qint64 tick, const QPoint &p) {
        list.ticks = tick;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, vp(list, p), 1000); // far apart for Qt
    };
    clickAt(100, cell);
    // With an interval of 400, for example, the clicks at 495 and 499 both count as double. The
    // click at 501 is single again although it comes only 2 ticks later, so a double click does
    // not restart the interval.
    clickAt(100 + interval - 5, cell);
    clickAt(100 + interval - 1, cell);
    QCOMPARE(clicks, QList<int>{11});
    QCOMPARE(doubles, (QList<int>{11, 11}));
    clickAt(100 + interval + 1, cell); // counted from the single click at 100
    QCOMPARE(clicks, (QList<int>{11, 11}));
    clickAt(100 + interval + 2, list.cellRect(1, 0).center()); // another cell
    QCOMPARE(clicks, (QList<int>{11, 11, 10}));
    // The click on the neighbouring cell came one tick later and still added no double click.
    QCOMPARE(doubles.size(), 2);
}

QTEST_MAIN(TstListboxButtons)
#include "tst_listboxbuttons.moc"
