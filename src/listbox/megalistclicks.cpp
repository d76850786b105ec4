/*
 * Turns mouse positions into button actions, option menus and single or double cell clicks,
 * keeping its state in the list itself. A press on a cell button stores its position and stops
 * there; the matching release signals the action. Other presses announce the coming change and go
 * on to the list's own MouseDown.
 */
#include "megalistclicks.h"

#include "megalistbox.h"
#include "megalistpainter.h"

#include <cstdlib>

cListButtonRef MegaListClicks::InButton(int x, int y) const
{
    if (m_list.Buts.isEmpty())
        return nullptr;
    if (m_list.HasHeading() && y < m_list.HeaderHeight())
        return nullptr;
    // The rectangles that were painted on the row under the point, scrolled as on screen.
    const int row = m_list.RowFromXY(x, y);
    if (row < 0 || row >= m_list.ListCount())
        return nullptr;
    const QRect cell = m_list.cellRect(row, m_list.ButtonColumn);
    if (!cell.isValid())
        return nullptr;
    // The painted rectangles are relative to the cell: x 130 in a cell starting at 100 is tested
    // as 30. Where rectangles overlap, the first one wins.
    const QPoint local(x - cell.left(), y - cell.top());
    for (const auto &[button, rect] : MegaListPainter(m_list).buttonRects(row, cell.width(), cell.height()))
        if (rect.contains(local))
            return button;
    return nullptr;
}

bool MegaListClicks::mouseDown(int x, int y)
{
    if (m_list.m_tmrHideScrollbars && m_list.IsMouseInScrollbar(x, y))
        m_list.resetHideTimer();
    // Stays set until the release, so that drag feedback can tell a drag begun in this list from a
    // foreign one.
    m_list.draggingFromSelf = true;
    if (m_list.isEnabled() && !m_list.Buts.isEmpty()) {
        if (m_list.InButton(x, y)) {
            m_list.LastClickX = x;
            m_list.LastClickY = y;
            return true;
        }
    }
    emit m_list.PreChange(m_list.RowFromXY(x, y), m_list.ListIndex());
    return m_list.MouseDown(x, y);
}

void MegaListClicks::mouseUp(int x, int y)
{
    if (m_list.m_tmrHideScrollbars && !m_list.IsMouseInScrollbar(x, y))
        m_list.resetHideTimer();
    m_list.draggingFromSelf = false;
    const int row = m_list.RowFromXY(x, y);
    // The release may stray by up to 5 on each axis: pressed at x 100, 105 still counts and 106
    // does not.
    if (row >= 0 && row < m_list.ListCount() && std::abs(x - m_list.LastClickX) < 6
        && std::abs(y - m_list.LastClickY) < 6) {
        if (const cListButtonRef b = m_list.InButton(x, y))
            emit m_list.ListButtonAction(b, row);
    }
    emit m_list.MouseUp(x, y);
}

bool MegaListClicks::cellClick(int row, int column, int x, int y)
{
    if (m_list.ColumnOptions(column) && !m_list.ShowMenuHere(row, column, x, y)) {
        const bool editable = m_list.CellType(row, column) == MegaListbox::TypeEditable
                              || m_list.ColumnType(column) == MegaListbox::TypeEditable;
        // Editable cells, and lists with OnlyAllowMenuFromArrows, open the menu only near the
        // right edge, leaving the rest of the cell for clicking. In a column 100 wide that means x
        // above 80.
        if (!(editable || m_list.OnlyAllowMenuFromArrows) || x > m_list.WidthActual(column) - 20) {
            m_list.DisplayOptionsMenu(row, column);
            return true;
        }
    }
    // The first click of a pair has already gone to CellClick; a second one on the same cell
    // within the interval goes to CellDoubleClick instead.
    const qint64 now = m_list.Ticks();
    if (m_list.UseDoubleClick && now - m_list.mLastClickTicks <= m_list.DoubleClickTime()
        && row == m_list.mLastClickRow && column == m_list.mLastClickColumn)
        return m_list.CellDoubleClick(row, column);
    m_list.mLastClickTicks = now;
    m_list.mLastClickRow = row;
    m_list.mLastClickColumn = column;
    return m_list.CellClick(row, column, x, y);
}
