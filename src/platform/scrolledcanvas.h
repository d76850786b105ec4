#pragma once

#include <QScrollArea>

class EdgeLocks;

// A scroll area over one widget, the canvas, whose controls edge locks lay out. The canvas takes
// the size of the viewport, but never less than its shown controls need (EdgeLocks::leastSize):
// where the area is smaller, it scrolls, so every control stays reachable and none lies over
// another. The area itself takes no focus and paints nothing: the canvas looks as the page under
// it would.
class ScrolledCanvas : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrolledCanvas(QWidget *parent = nullptr);

    QWidget *canvas() const { return m_canvas; }
    // The locks whose root is the canvas; they follow the canvas's size.
    void setLocks(EdgeLocks *locks);
    EdgeLocks *locks() const { return m_locks; }

    // Sizes the canvas for an area of this size and places its controls at once: Qt tells a
    // hidden window's widgets their sizes only when it shows them.
    void fitTo(const QSize &areaSize);
    void refit() { fitTo(size()); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Texts and size hints may have changed while the area was hidden.
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_canvas = nullptr;
    EdgeLocks *m_locks = nullptr; // owned by the canvas, its root
    bool m_fitting = false;
};
