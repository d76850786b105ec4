/*
 * Checks when the scroll bars show and hide, and whether a wheel turn stays with the list or goes
 * on to the window. The helpers deliver wheel events and timeouts synchronously, so no test waits
 * for real time to pass. The hiding tests set the auto-hide flag, and the style where they need
 * one, before the list is shown. The other tests fix the size of the list, because their scroll
 * positions and bar zones are worked out from it.
 */
#include "filledlistfixture.h"

#include <QProxyStyle>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

namespace {
// A style whose scroll bars overlay the content, as the self-hiding bars need.
class OverlayStyle : public QProxyStyle
{
public:
    OverlayStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        // A nonzero answer declares the bars transient; the other hints fall through to Fusion.
        if (hint == SH_ScrollBar_Transient)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Takes a point in list coordinates. Qt counts a turn toward the last row as negative, in steps of
// 120, so one notch here becomes a delta of -120.
void wheel(MegaListbox &list, const QPoint &listPoint, int notches)
{
    const QPoint p = vp(list, listPoint);
    QWheelEvent event(p, list.viewport()->mapToGlobal(p), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &event);
}

// Raises timeout by name, since it is a private signal that outside code can't emit. The timer
// keeps its own state, so a caller that wants to see a restart has to stop it first.
void fireTimer(QTimer *timer)
{
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}
} // namespace

class TstListboxScrollBars : public QObject
{
    Q_OBJECT

private slots:
    void selfHidingBarsFollowTheTimer();
    void noTimerWithoutOverlayBars();
    void wheelRouting_data();
    void wheelRouting();
    void scrollBarZones();
};

void TstListboxScrollBars::selfHidingBarsFollowTheTimer()
{
    // Declared before the list so that it is destroyed after it: setStyle does not take ownership.
    OverlayStyle style;
    MegaListbox list;
    list.setStyle(&style);
    list.AutoHideScrollBarLion = true;
    fillList(list, 40, {100, 100});
    showList(list, 300, 200);

    // Open: the timer exists, is off and the bars start hidden.
    QTimer *timer = list.m_tmrHideScrollbars;
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    QVERIFY(!list.ScrollBarVertical());
    QVERIFY(!list.ScrollBarHorizontal());

    // A wheel movement shows both bars and arms a one-second single shot.
    wheel(list, list.cellRect(2, 0).center(), 1);
    QVERIFY(list.ScrollBarVertical());
    QVERIFY(list.ScrollBarHorizontal());
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 1000);

    // Firing while the pointer lies on a bar restarts the countdown and keeps the bars.
    timer->stop();
    list.MouseInScrollBar = true;
    fireTimer(timer);
    QVERIFY(timer->isActive());
    QVERIFY(list.ScrollBarVertical());

    // Firing with the pointer elsewhere hides them.
    list.MouseInScrollBar = false;
    fireTimer(timer);
    QVERIFY(!list.ScrollBarVertical());
    QVERIFY(!list.ScrollBarHorizontal());

    // The pointer leaving the list restarts the countdown of an armed timer.
    timer->stop();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&list, &leave);
    QVERIFY(timer->isActive());

    // Closing drops the timer.
    QSignalSpy closes(&list, &MegaListbox::Close);
    list.closeList();
    QCOMPARE(closes.count(), 1);
    // Read through the member, as the local pointer may be stale once the list has closed.
    QVERIFY(!list.m_tmrHideScrollbars);
}

// The flag alone is not enough: without overlay bars there is no timer. The test relies on a
// default style whose bars are not transient.
void TstListboxScrollBars::noTimerWithoutOverlayBars()
{
    MegaListbox list;
    list.AutoHideScrollBarLion = true;
    fillList(list, 40, {100, 100});
    showList(list, 300, 200);
    QVERIFY(!list.m_tmrHideScrollbars);
    QVERIFY(list.ScrollBarVertical());
    list.setScrollBarVertical(false);
    wheel(list, list.cellRect(2, 0).center(), 1);
    QVERIFY(list.ScrollBarVertical()); // turned on, and stays on without a timer
}

void TstListboxScrollBars::wheelRouting_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("extraHeight"); // list height = 10 rows + this
    QTest::addColumn<int>("scrollTo");
    QTest::addColumn<int>("notches");     // positive: toward the last row
    QTest::addColumn<bool>("passed");
    // A passed turn goes to the window, the rest to the owner's callback. With 30 rows, position
    // 21 leaves rows 21 to 29 on screen and even a turn toward the first row is passed; at
    // position 20 one row is still below and the list keeps the turn.
    QTest::newRow("empty list") << 0 << 0 << 0 << 1 << true;
    QTest::newRow("heading fits but rows exceed") << 10 << 0 << 0 << 1 << false;
    QTest::newRow("up at the top") << 10 << 0 << 0 << -1 << true;
    QTest::newRow("less than a pixel per row to scroll") << 10 << 15 << 0 << 1 << true;
    QTest::newRow("last rows shown") << 30 << 0 << 21 << -1 << true;
    QTest::newRow("one more row below") << 30 << 0 << 20 << 1 << false;
}

void TstListboxScrollBars::wheelRouting()
{
    QFETCH(int, rows);
    QFETCH(int, extraHeight);
    QFETCH(int, scrollTo);
    QFETCH(int, notches);
    QFETCH(bool, passed);

    MegaListbox list;
    fillList(list, qMax(rows, 1), {100, 100});
    if (rows == 0)
        list.DeleteAllRows();
    showList(list, 300, 100);
    const int h = rows ? list.RowHeight() : 20;
    list.resize(300, 10 * h + extraHeight);
    // Lets the resize take effect before a scroll position is set.
    QApplication::processEvents();
    list.setScrollPosition(scrollTo);
    // Guards the table: a position cut back to the scroll range would make the case test something
    // else.
    QCOMPARE(list.ScrollPosition(), scrollTo);

    QSignalSpy passes(&list, &MegaListbox::PassToWindowMouseWheel);
    QList<int> owned;
    list.onMouseWheel = [&](int, int, int, int dy) { owned.append(dy); return true; }; // true: no scrolling
    wheel(list, QPoint(50, 40), notches);
    QCOMPARE(passes.count(), passed ? 1 : 0);
    QCOMPARE(owned.size(), passed ? 0 : 1);
    if (!passed) {
        QCOMPARE(owned.at(0), notches);
        QCOMPARE(list.ScrollPosition(), scrollTo); // the owner answered true
    } else {
        QCOMPARE(passes.at(0).at(3).toInt(), notches);
    }
}

void TstListboxScrollBars::scrollBarZones()
{
    MegaListbox list;
    fillList(list, 3, {100, 100});
    showList(list, 300, 200);
    // In a list 300 pixels wide the vertical zone runs from 284 to 299, which is 16 pixels. The
    // horizontal zone takes in y = 184, that is 200 - 16. The call also stores its answer in
    // MouseInScrollBar, the flag that decides whether a timeout hides the bars.
    QVERIFY(list.IsMouseInScrollbar(284, 50));
    QVERIFY(list.MouseInScrollBar);
    QVERIFY(list.IsMouseInScrollbar(299, 50));
    QVERIFY(!list.IsMouseInScrollbar(283, 50));
    QVERIFY(!list.MouseInScrollBar);
    QVERIFY(!list.IsMouseInScrollbar(300, 50));
    QVERIFY(list.IsMouseInScrollbar(50, 184));
    list.setScrollBarVertical(false);
    list.setScrollBarHorizontal(false);
    // This point would lie in both zones, so the answer must come from the bars being switched
    // off.
    QVERIFY(!list.IsMouseInScrollbar(290, 190));
    QVERIFY(!list.HorizontalScrollBarVisible());
    list.setScrollBarHorizontal(true);
    // Column 0 alone is now wider than the 300-pixel list.
    list.setWidthActual(0, 400);
    QVERIFY(list.HorizontalScrollBarVisible());
}

QTEST_MAIN(TstListboxScrollBars)
#include "tst_listboxscrollbars.moc"
