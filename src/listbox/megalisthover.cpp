#include "megalisthover.h"

#include "celltext.h"
#include "megalistbox.h"
#include "megalistscrollbars.h"
#include "model/stringfunctions.h"
#include "platform/userinteraction.h"

#include <QFontMetrics>
#include <QFontMetricsF>

void MegaListHover::enter()
{
    m_list.curRow = -1;
    m_list.curCol = -1;
}

void MegaListHover::exit()
{
    m_list.curCol = -1;
    m_list.curRow = -1;
    emit m_list.CellMouseOut();
    userInteraction().hideToolTip();
    if (m_list.m_tmrHideScrollbars) {
        m_list.MouseInScrollBar = false;
        m_list.resetHideTimer();
    }
    emit m_list.mouseexit();
}

void MegaListHover::leaveCells()
{
    if (m_list.WasInCell()) {
        if (m_list.ShowHelpTag)
            userInteraction().hideToolTip();
        emit m_list.CellMouseExit(m_list.curRow, m_list.curCol);
    }
    m_list.curRow = -1;
    m_list.curCol = -1;
}

void MegaListHover::move(int x, int y)
{
    emit m_list.MouseMove(x, y);
    if (m_list.m_tmrHideScrollbars && m_list.MouseInScrollBar)
        m_list.resetHideTimer();
    m_list.MouseInScrollBar = false;
    // The scroll bars and the heading as they are shown: a hidden bar takes no room from the cells.
    const MegaListScrollBars bars(m_list);
    if (bars.onVerticalScrollBar(x, y) || bars.onHorizontalScrollBar(x, y)) {
        leaveCells();
        m_list.MouseInScrollBar = true;
        return;
    }
    if (bars.onHeading(x, y)) {
        leaveCells();
        return;
    }
    if (m_list.curRow >= 0 && m_list.curCol >= 0)
        emit m_list.CellMouseOver(m_list.curRow, m_list.curCol);
    const int row = m_list.RowFromXY(x, y);
    const int column = m_list.ColumnFromXY(x, y);
    if (row > m_list.ListCount() - 1 || column > m_list.ColumnCount() - 1) {
        leaveCells();
        return;
    }
    if (row == m_list.curRow && column == m_list.curCol)
        return;
    if (m_list.ShowHelpTag && row >= 0 && column >= 0)
        tooltipFor(row, column);
    emit m_list.CellMouseEnter(row, column);
    m_list.curRow = row;
    m_list.curCol = column;
}

void MegaListHover::tooltipFor(int row, int column)
{
    const QString text = m_list.Cell(row, column);
    const int depth = m_list.RowDepth(row);
    int room = m_list.WidthActual(column) - depth * 24;
    if (column == m_list.ButtonColumn)
        room -= m_list.getButtonWidthForRow(row);
    // A long value is measured only as far as the cell could show it.
    const bool cut = CellText::shownLength(text, QFontMetrics(QFont()), room + 1) < text.size();
    if (!cut && room >= int(StringFunctions::GetStringWidth(text, QString(), 0, 0, false, false))) {
        userInteraction().hideToolTip();
        return;
    }
    const int dx = column == 0 ? depth * 24 : m_list.ColumnLeft(column);
    const int dy = m_list.GetRowHeight() * (row - m_list.ScrollPosition() + 1);
    userInteraction().showToolTip(m_list.mapToGlobal(QPoint(dx, dy)), CellText::toolTip(text), &m_list);
}

bool MegaListHover::cursorOverText(int x, int y) const
{
    const int row = m_list.RowFromXY(x, y);
    const int column = m_list.ColumnFromXY(x, y);
    if (row < 0 || column < 0)
        return false;
    const QString text = m_list.Cell(row, column);
    // Text running past x is over it however long it goes on.
    if (CellText::shownLength(text, QFontMetrics(m_list.font()), x) < text.size())
        return true;
    const double w = QFontMetricsF(m_list.font()).horizontalAdvance(text);
    const int pad = m_list.ColumnType(column) == MegaListbox::TypeCheckbox ? 30 : 10;
    const int offset = 0; // the list has no column alignment offsets
    return offset + pad + int(w) >= x;
}
