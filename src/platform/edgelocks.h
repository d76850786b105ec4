#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QLabel;
class QWidget;

// Lays out a window's controls from their design rectangles and locked edges. A locked edge keeps
// its distance to the same edge of the window; locked on two opposite edges a control stretches,
// locked only on the right or bottom it moves, otherwise it stays. Every control is placed at once
// from a requested size, so code can read geometry right after resizing a window that is hidden
// (Qt delivers a hidden window's resize events late). A control that resizes itself (a pop-up menu
// fitting its items) gets the size the locks give it back.
//
// The design rectangles are those of the application's design font; with a larger font every one
// of them grows by the window's design scale (DesignScale), so a caption that fits the design fits.
// Where the root is narrower than the design, a control that would run past its container is cut
// back to the container's edge, never below what it needs (its caption, its text).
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
    // designSize: its size when the rectangles were drawn; scale: the design scale. Follows the
    // root's resizes.
    EdgeLocks(QWidget *root, const QSize &designSize, double scale = 1.0);
    // A root that is one part of a larger design (a page of a tab panel): rootInDesign is its place
    // and size in that design, already scaled; the rectangles given to add() are the larger
    // design's.
    EdgeLocks(QWidget *root, const QRect &rootInDesign, double scale);

    // designRect, in design coordinates, is scaled and placed in the root; the control is placed
    // relative to its own parent. Of the size hints, only the new control's is read: after adding
    // controls whose hints change as they are set up, call invalidate().
    void add(QWidget *widget, const QRect &designRect, int locks);
    // The follower keeps the design's gap to the right of the leader: where the leader grows to its
    // size hint, the follower moves right with it. Both are added controls.
    void keepRightOf(QWidget *follower, QWidget *leader);
    // Gives an added control a new rectangle, in the root's scaled design coordinates (as
    // designRectFor gives it), and new locks, and places it at once; later relayouts keep it there.
    void setDesign(QWidget *widget, const QRect &rootDesignRect, int locks);

    // The control's rectangle in root coordinates when the root has the given size.
    QRect rectAt(const QWidget *widget, const QSize &rootSize) const;
    // The pure rule, for one rectangle.
    static QRect lockedRect(const QRect &designRect, int locks, const QSize &designSize, const QSize &size);
    // The inverse: the design rectangle that gives this rectangle at the given size.
    static QRect designRectFor(const QRect &rect, int locks, const QSize &designSize, const QSize &size);

    // Places every control for the given root size, in the order they were added.
    void layout(const QSize &rootSize);
    void relayout();

    // The smallest root size, no larger than the design size, from which on every control shown
    // in the root keeps what it needs: none lies over another more than in the design (where some
    // rows meet on a one-pixel seam), a stretching control keeps a useful size, a caption keeps
    // its text, and what a control needs of its rectangle stays inside its container. A window
    // smaller than this scrolls (ScrolledCanvas).
    QSize leastSize() const;
    // Forgets the least size; it is worked out anew when next asked for.
    void invalidate();

    // The root's size in the scaled design, and the scale.
    QSize designSize() const { return m_designSize; }
    double scale() const { return m_scale; }
    QList<QWidget *> controls() const;

signals:
    // A control was shown or hidden, or one's size hint changed: the least size may be another.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<QWidget> widget;
        QRect design;
        int locks = 0;
        QPointer<QWidget> leader; // keepRightOf
        int gap = 0;
    };
    // What a control needs of its rectangle: its caption, its text or a useful size, and the room
    // it keeps to its container's right and bottom edges (its design's, up to a few points).
    struct Need
    {
        QSize size;
        int labelWidth = 0; // a wrapped label: the least width at which its text fits its height
        int marginRight = 0;
        int marginBottom = 0;
    };
    QRect sizedRect(const Entry &entry, const QSize &rootSize) const;
    const QWidget *containerOf(const QWidget *widget) const;
    QRect containerRect(const QWidget *widget, const QSize &rootSize) const;
    bool holdsControls(const QWidget *widget) const;
    const Need &needOf(const Entry &entry) const;
    QPoint originOf(const QWidget *container, const QSize &rootSize) const;
    void watch(QWidget *widget);
    // Sets the control's geometry for the root size; remembers that size.
    void place(QWidget *widget, const QSize &rootSize);
    QSize findLeastSize() const;

    QPointer<QWidget> m_root;
    QSize m_designSize;
    QPoint m_designOrigin;
    double m_scale = 1.0;
    QList<Entry> m_entries;
    // The root size the controls were last placed for, and whether they are being placed now.
    QSize m_placedFor;
    bool m_placing = false;
    QHash<const QWidget *, int> m_index;
    // The controls shown in the root, and their size hints.
    QList<const QWidget *> shownControls() const;
    QList<QSize> hints() const;

    mutable QSize m_leastSize;
    mutable QList<const QWidget *> m_leastShown; // the controls it was worked out for
    QList<QSize> m_hints;                        // the size hints when it was last forgotten
    mutable QHash<const QWidget *, Need> m_needs;
    // A wrapped label's least width, kept across invalidate(): it takes many text layouts, and a
    // window being built forgets its needs for every hint that changes. Valid while the label's
    // text, font and design size are those it was worked out for.
    struct LabelWidth
    {
        QString text;
        QFont font;
        QSize design;
        int width = 0;
    };
    int labelWidthOf(const QLabel *label, const QSize &design) const;
    mutable QHash<const QWidget *, LabelWidth> m_labelWidths;
};
