#pragma once

#include "clistbutton.h"

class MegaListbox;

// Presses, releases and cell clicks of a MegaListbox: cell buttons, option menus and the
// single/double cell click.
class MegaListClicks
{
public:
    explicit MegaListClicks(MegaListbox &list) : m_list(list) {}

    cListButtonRef InButton(int x, int y) const;
    bool mouseDown(int x, int y);
    void mouseUp(int x, int y);
    bool cellClick(int row, int column, int x, int y);

private:
    MegaListbox &m_list;
};
