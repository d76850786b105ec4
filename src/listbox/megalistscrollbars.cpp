/*
 * Brings the list's scroll bars up on wheel movement, hides them again later, and decides whether
 * a wheel turn scrolls the list or goes to its window. All state, including the hide timer and the
 * pointer flag, lives in the MegaListbox, so these methods and the list see the same values. The
 * timer exists only between open and close, and only where the style has transient bars; without
 * it hideScrollBars changes nothing.
 */
#include "megalistscrollbars.h"

#include "megalistbox.h"
#include "model/universalextension.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

int MegaListScrollBars::ScrollBarBehavior() const
{
    return m_list.style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, &m_list) ? 1 : 0;
}

void MegaListScrollBars::open()
{
    if (!m_list.AutoHideScrollBarLion || ScrollBarBehavior() != 1)
        return;
    if (!m_list.m_tmrHideScrollbars) {
        auto *timer = new QTimer(&m_list);
        timer->setSingleShot(true);
        m_list.m_hideTimerSingle = false;
        MegaListbox *list = &m_list;
        QObject::connect(timer, &QTimer::timeout, list, [list, timer] { list->HideScrollBars(timer); });
        m_list.m_tmrHideScrollbars = timer;
    }
    m_list.HideScrollBars(m_list.m_tmrHideScrollbars);
}

void MegaListScrollBars::close()
{
    if (QTimer *timer = m_list.m_tmrHideScrollbars) {
        m_list.m_hideTimerSingle = false;
        timer->stop();
        // deleteLater waits for the event loop, so the timer is silenced first. Clearing the
        // pointer lets open make a new one.
        timer->disconnect();
        timer->deleteLater();
        m_list.m_tmrHideScrollbars = nullptr;
    }
}

bool MegaListScrollBars::isMouseInScrollbar(int x, int y)
{
    m_list.MouseInScrollBar = false;
    const int w = m_list.width();
    const int h = m_list.height();
    if ((m_list.ScrollBarVertical() && x >= w - 16 && x < w) || (m_list.ScrollBarHorizontal() && y >= h - 16 && y < h))
        m_list.MouseInScrollBar = true;
    return m_list.MouseInScrollBar;
}

void MegaListScrollBars::hideScrollBars()
{
    if (!m_list.m_tmrHideScrollbars)
        return;
    // Bars stay while a button is down, as during a drag, or while the flag places the pointer on
    // one; the timer is reset instead.
    if (QApplication::mouseButtons() != Qt::NoButton || m_list.MouseInScrollBar) {
        m_list.resetHideTimer();
        return;
    }
    m_list.setScrollBarHorizontal(false);
    m_list.setScrollBarVertical(false);
    m_list.viewport()->update();
}

bool MegaListScrollBars::mouseWheel(int x, int y, int deltaX, int deltaY)
{
    m_list.IsMouseInScrollbar(x, y);
    if (!m_list.ScrollBarHorizontal())
        m_list.setScrollBarHorizontal(true);
    if (!m_list.ScrollBarVertical())
        m_list.setScrollBarVertical(true);
    if (QTimer *timer = m_list.m_tmrHideScrollbars) {
        timer->setInterval(1000);
        m_list.m_hideTimerSingle = true;
        timer->start();
    }
    const int count = m_list.ListCount();
    const int rowHeight = m_list.RowHeight();
    const int heading = UniversalExtension::Bool2Int(m_list.HasHeading());
    // The overhang is shared among the rows and cut to a whole number: 10 rows of 24 with a
    // heading in a height of 200 give (240 + 20 - 200) / 10 = 6. Less than one pixel per row gives
    // 0, which counts as no room. An empty list must not reach the division.
    const int room = count == 0 ? 0 : int(double(count * rowHeight + 20 * heading - m_list.height()) / count);
    if (room <= 0 || (deltaY < 0 && m_list.ScrollPosition() == 0)
        || (count - m_list.ScrollPosition()) * rowHeight < m_list.height()) {
        emit m_list.PassToWindowMouseWheel(x, y, deltaX, deltaY);
        return false;
    }
    return m_list.MouseWheel(x, y, deltaX, deltaY);
}

bool MegaListScrollBars::horizontalScrollBarVisible() const
{
    if (!m_list.ScrollBarHorizontal())
        return false;
    const int last = m_list.ColumnCount() - 1;
    if (last < 0)
        return false;
    // The right edge of the last column decides: left 180 plus width 60 makes 240, so a list 200
    // wide needs the bar and one exactly 240 wide does not.
    return m_list.width() < m_list.ColumnLeft(last) + m_list.WidthActual(last);
}

namespace {

bool shownAt(const MegaListbox &list, const QWidget *part, int x, int y)
{
    if (!part || !part->isVisible())
        return false;
    // The part may sit inside another child widget, so its own position would not do; mapTo
    // requires the list to be its ancestor.
    const QRect area(part->mapTo(&list, QPoint(0, 0)), part->size());
    return area.contains(x, y);
}

} // namespace

bool MegaListScrollBars::onVerticalScrollBar(int x, int y) const
{
    // Uses the bar's real place and size, unlike the fixed 16-pixel band of isMouseInScrollbar.
    return m_list.ScrollBarVertical() && shownAt(m_list, m_list.verticalScrollBar(), x, y);
}

bool MegaListScrollBars::onHorizontalScrollBar(int x, int y) const
{
    return m_list.ScrollBarHorizontal() && shownAt(m_list, m_list.horizontalScrollBar(), x, y);
}

bool MegaListScrollBars::onHeading(int x, int y) const
{
    return m_list.HasHeading() && shownAt(m_list, m_list.header(), x, y);
}
