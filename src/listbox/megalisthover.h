#pragma once

class MegaListbox;

// Follows the pointer over the cells of a MegaListbox, raises the hover events and shows the
// full text of a cell that does not fit as a tooltip.
class MegaListHover
{
public:
    explicit MegaListHover(MegaListbox &list) : m_list(list) {}

    void enter();
    void exit();
    void move(int x, int y);
    bool cursorOverText(int x, int y) const;

private:
    void leaveCells();
    void tooltipFor(int row, int column);

    MegaListbox &m_list;
};
