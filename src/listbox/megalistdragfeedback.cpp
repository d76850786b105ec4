/*
 * Follows a drag across the list by keeping two row numbers on it: droppedOnRow for the target and
 * dragOverRow for the row now highlighted. Each move repaints the row being left and the row being
 * entered.
 */
#include "megalistdragfeedback.h"

#include "megalistbox.h"

#include <algorithm>

void MegaListDragFeedback::redrawRow(int row)
{
    m_list.InvalidateCell(row, -1);
}

bool MegaListDragFeedback::dragOver(int, int y, const QMimeData *item)
{
    // With feedback off, nothing is marked and the drop is not refused here.
    if (!m_list.EnableDragFeedback)
        return false;
    const int h = m_list.GetRowHeight();
    int r = m_list.GetRowFromY(y);
    if (r < 0 || r > m_list.ListCount() - 1) {
        m_list.droppedOnRow = -1;
        m_list.dragOverRow = -1;
        redrawRow(-1);
        r = -1;
    }
    if (m_list.PreventHighlightOnDragOver(r, item)) {
        m_list.droppedOnRow = -1;
        redrawRow(r);
        redrawRow(m_list.dragOverRow);
        m_list.dragOverRow = -1;
        // A vetoed row still does not refuse a drag that reorders the list's own rows.
        return !(m_list.EnableDragReorder() && m_list.draggingFromSelf);
    }
    m_list.droppedOnRow = r;
    if (r != m_list.dragOverRow)
        redrawRow(m_list.dragOverRow);

    const int height = m_list.height();
    int position = m_list.ScrollPosition();
    if (y > height - h)
        position += y + h - height;
    else if (y < m_list.HeaderHeight())
        position -= m_list.HeaderHeight() - y;
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs a range that
    // is not reversed.
    position = std::clamp(position, 0, std::max(0, m_list.ListCount() - 1));
    if (position != m_list.ScrollPosition())
        m_list.setScrollPosition(position);

    emit m_list.DraggingOverRow(r);
    redrawRow(r);
    m_list.dragOverRow = r;
    return false;
}

void MegaListDragFeedback::dragExit()
{
    // The mark is cleared before the repaint, so that painting no longer sees a highlighted row.
    const int previous = m_list.dragOverRow;
    m_list.dragOverRow = -1;
    m_list.viewport()->repaint();
    redrawRow(previous);
}
