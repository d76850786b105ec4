#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

// Lays out a window's controls from their design rectangles and locked edges. A locked edge keeps
// its distance to the same edge of the window; locked on two opposite edges a control stretches,
// locked only on the right or bottom it moves, otherwise it stays. Every control is placed at once
// from a requested size, so code can read geometry right after resizing a window that is hidden
// (Qt delivers a hidden window's resize events late).
class EdgeLocks : public QObject
{
    Q_OBJECT
public:
    enum Lock {
        LockLeft = 1,
        LockTop = 2,
        LockRight = 4,
        LockBottom = 8,
        // Grow to the widget's size hint where the design size would clip its text; the locked
        // edges keep their distances.
        GrowToHint = 16,
        // Narrow to the widget's size hint where the design width is wider (a check box whose
        // empty right part lies under a later control); the locked edges keep their distances.
        ShrinkToHint = 32,
        // With GrowToHint: grow toward the left, keeping the right edge, also for a control locked
        // left (its right neighbour stays clear).
        GrowLeftward = 64,
    };
    static constexpr int LockAll = LockLeft | LockTop | LockRight | LockBottom;

    // root: the widget whose coordinates the design rectangles use (a window's content area);
    // designSize: its size when the rectangles were drawn. Follows the root's resizes.
    EdgeLocks(QWidget *root, const QSize &designSize);

    // designRect is in root coordinates; the control is placed relative to its own parent.
    void add(QWidget *widget, const QRect &designRect, int locks);
    // Gives an added control a new design rectangle and locks and places it at once; later
    // relayouts keep it there.
    void setDesign(QWidget *widget, const QRect &designRect, int locks);
    // Where a container that is not itself added (a tab page) starts, in root coordinates.
    void setOrigin(QWidget *container, std::function<QPoint()> originInRoot);

    // The control's rectangle in root coordinates when the root has the given size.
    QRect rectAt(const QWidget *widget, const QSize &rootSize) const;
    // The pure rule, for one rectangle.
    static QRect lockedRect(const QRect &designRect, int locks, const QSize &designSize, const QSize &size);
    // The inverse: the design rectangle that gives this rectangle at the given size.
    static QRect designRectFor(const QRect &rect, int locks, const QSize &designSize, const QSize &size);

    // Places every control for the given root size, in the order they were added.
    void layout(const QSize &rootSize);
    void relayout();

    QSize designSize() const { return m_designSize; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<QWidget> widget;
        QRect design;
        int locks = 0;
    };
    QPoint originOf(const QWidget *container, const QSize &rootSize) const;

    QPointer<QWidget> m_root;
    QSize m_designSize;
    QList<Entry> m_entries;
    QHash<const QWidget *, int> m_index;
    QHash<const QWidget *, std::function<QPoint()>> m_origins;
};
