#pragma once

class MegaListbox;
class QMimeData;

// Marks the row under a drag as the drop target, scrolls near the edges and tells the owner.
class MegaListDragFeedback
{
public:
    explicit MegaListDragFeedback(MegaListbox &list) : m_list(list) {}

    // True refuses the drop.
    bool dragOver(int x, int y, const QMimeData *item);
    void dragExit();

private:
    void redrawRow(int row);

    MegaListbox &m_list;
};
