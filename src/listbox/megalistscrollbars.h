#pragma once

class MegaListbox;
class QTimer;

// The self-hiding scroll bars and the mouse-wheel routing of a MegaListbox.
class MegaListScrollBars
{
public:
    explicit MegaListScrollBars(MegaListbox &list) : m_list(list) {}

    // 1 when the style shows overlay (transient) scroll bars, else 0.
    int ScrollBarBehavior() const;
    void open();
    void close();
    bool isMouseInScrollbar(int x, int y);
    void hideScrollBars();
    bool mouseWheel(int x, int y, int deltaX, int deltaY);
    bool horizontalScrollBarVisible() const;
    // Whether a point of the list lies on a scroll bar that is shown, or on the heading shown.
    bool onVerticalScrollBar(int x, int y) const;
    bool onHorizontalScrollBar(int x, int y) const;
    bool onHeading(int x, int y) const;

private:
    MegaListbox &m_list;
};
