#include "edgelocks.h"

#include "designscale.h"
#include "longlineedit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSlider>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// A list, text area or code editor keeps at least this much of each stretching side, in points.
constexpr int kLeastScrollingSide = 100;
// What a control keeps of the room it has to its container's far edges in the design, at most,
// in points.
constexpr int kLeastMargin = 8;

// How many pixels two spans share (negative: the gap between them).
int shared(int a1, int a2, int b1, int b2)
{
    return std::min(a2, b2) - std::max(a1, b1);
}

// The least value, from `from` down, for which `holds` is true all the way: tried in steps of a
// few pixels, narrower than any control, then pixel by pixel.
int scanDown(int from, const std::function<bool(int)> &holds)
{
    constexpr int kStep = 4;
    if (!holds(from))
        return from;
    int least = from;
    int failed = 0;
    for (int value = from - kStep; value >= 1; value -= kStep) {
        if (!holds(value)) {
            failed = value;
            break;
        }
        least = value;
    }
    for (int value = least - 1; value > failed && value >= 1; --value) {
        if (!holds(value))
            break;
        least = value;
    }
    return least;
}

// The least width at which a wrapped label's text fits its height.
int wrappedLabelWidth(const QLabel *label, int designWidth, int height)
{
    if (label->heightForWidth(designWidth) > height)
        return designWidth;
    int low = 1, high = designWidth;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (label->heightForWidth(mid) <= height)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

} // namespace

EdgeLocks::EdgeLocks(QWidget *root, const QSize &designSize, double scale)
    : EdgeLocks(root, QRect(QPoint(0, 0), DesignScale::scaled(designSize, scale)), scale)
{
}

EdgeLocks::EdgeLocks(QWidget *root, const QRect &rootInDesign, double scale)
    : QObject(root), m_root(root), m_designSize(rootInDesign.size()), m_designOrigin(rootInDesign.topLeft()),
      m_scale(scale)
{
    if (root) {
        root->installEventFilter(this);
        connect(root, &QObject::destroyed, this, [this] { m_root = nullptr; });
    }
}

void EdgeLocks::add(QWidget *widget, const QRect &designRect, int locks)
{
    if (!widget)
        return;
    m_index.insert(widget, int(m_entries.size()));
    m_entries.append({widget, DesignScale::scaled(designRect, m_scale).translated(-m_designOrigin), locks, nullptr, 0});
    watch(widget);
    // Only the new control's size hint is read here: a window adding many controls would read
    // every earlier one again on each. The caller's invalidate() after the last reads them all.
    m_leastSize = QSize();
    m_needs.clear();
    m_hints.append(widget->sizeHint());
    if (m_root)
        place(widget, m_root->size().isValid() ? m_root->size() : m_designSize);
}

void EdgeLocks::keepRightOf(QWidget *follower, QWidget *leader)
{
    const auto f = m_index.constFind(follower);
    const auto l = m_index.constFind(leader);
    if (f == m_index.constEnd() || l == m_index.constEnd())
        return;
    Entry &entry = m_entries[*f];
    entry.leader = leader;
    entry.gap = entry.design.left() - (m_entries.at(*l).design.right() + 1);
    invalidate();
    relayout();
}

void EdgeLocks::setDesign(QWidget *widget, const QRect &rootDesignRect, int locks)
{
    const auto it = m_index.constFind(widget);
    if (!widget || it == m_index.constEnd())
        return;
    Entry &entry = m_entries[*it];
    entry.design = rootDesignRect;
    entry.locks = locks;
    invalidate();
    if (m_root)
        place(widget, m_root->size().isValid() ? m_root->size() : m_designSize);
}

QList<QWidget *> EdgeLocks::controls() const
{
    QList<QWidget *> result;
    for (const Entry &entry : m_entries)
        if (entry.widget)
            result.append(entry.widget);
    return result;
}

QRect EdgeLocks::lockedRect(const QRect &d, int locks, const QSize &designSize, const QSize &size)
{
    const int dw = size.width() - designSize.width();
    const int dh = size.height() - designSize.height();
    int left = d.left(), width = d.width(), top = d.top(), height = d.height();
    if ((locks & LockRight) && (locks & LockLeft))
        width = qMax(0, width + dw);
    else if (locks & LockRight)
        left += dw;
    if ((locks & LockBottom) && (locks & LockTop))
        height = qMax(0, height + dh);
    else if (locks & LockBottom)
        top += dh;
    return QRect(left, top, width, height);
}

QRect EdgeLocks::designRectFor(const QRect &r, int locks, const QSize &designSize, const QSize &size)
{
    const int dw = size.width() - designSize.width();
    const int dh = size.height() - designSize.height();
    int left = r.left(), width = r.width(), top = r.top(), height = r.height();
    if ((locks & LockRight) && (locks & LockLeft))
        width -= dw;
    else if (locks & LockRight)
        left -= dw;
    if ((locks & LockBottom) && (locks & LockTop))
        height -= dh;
    else if (locks & LockBottom)
        top -= dh;
    return QRect(left, top, width, height);
}

QRect EdgeLocks::rectAt(const QWidget *widget, const QSize &rootSize) const
{
    const auto it = m_index.constFind(widget);
    if (it == m_index.constEnd())
        return QRect();
    const Entry &entry = m_entries.at(*it);
    QRect r = sizedRect(entry, rootSize);
    // Where the root is narrower than the design, a control that would run past its container is
    // cut back to the container's edge, keeping its margin, but never below what it needs.
    const QRect inside = containerRect(entry.widget, rootSize);
    if (r.right() > inside.right()) {
        const Need &need = needOf(entry);
        if (r.right() + need.marginRight > inside.right())
            r.setWidth(std::clamp(inside.right() - need.marginRight - r.left() + 1, need.size.width(), r.width()));
    }
    return r;
}

QRect EdgeLocks::sizedRect(const Entry &entry, const QSize &rootSize) const
{
    QRect r = lockedRect(entry.design, entry.locks, m_designSize, rootSize);
    if ((entry.locks & GrowToHint) && entry.widget) {
        const QSize hint = entry.widget->sizeHint();
        if (hint.width() > r.width()) {
            const int grow = hint.width() - r.width();
            if (((entry.locks & LockRight) && !(entry.locks & LockLeft)) || (entry.locks & GrowLeftward))
                r.setLeft(r.left() - grow);
            else
                r.setWidth(hint.width());
        }
        if (hint.height() > r.height()) {
            const int grow = hint.height() - r.height();
            if ((entry.locks & LockBottom) && !(entry.locks & LockTop))
                r.setTop(r.top() - grow);
            else
                r.setHeight(hint.height());
        }
    }
    if ((entry.locks & ShrinkToHint) && entry.widget) {
        const int hint = entry.widget->sizeHint().width();
        if (hint > 0 && hint < r.width()) {
            if ((entry.locks & LockRight) && !(entry.locks & LockLeft))
                r.setLeft(r.right() + 1 - hint);
            else
                r.setWidth(hint);
        }
    }
    if (entry.leader)
        r.moveLeft(std::max(r.left(), rectAt(entry.leader, rootSize).right() + 1 + entry.gap));
    return r;
}

const QWidget *EdgeLocks::containerOf(const QWidget *widget) const
{
    for (const QWidget *p = widget ? widget->parentWidget() : nullptr; p && p != m_root; p = p->parentWidget())
        if (m_index.contains(p))
            return p;
    return nullptr;
}

QRect EdgeLocks::containerRect(const QWidget *widget, const QSize &rootSize) const
{
    const QWidget *container = containerOf(widget);
    return container ? rectAt(container, rootSize) : QRect(QPoint(0, 0), rootSize);
}

bool EdgeLocks::holdsControls(const QWidget *widget) const
{
    for (const Entry &entry : m_entries)
        if (entry.widget && containerOf(entry.widget) == widget)
            return true;
    return false;
}

const EdgeLocks::Need &EdgeLocks::needOf(const Entry &entry) const
{
    const QWidget *w = entry.widget;
    if (const auto it = m_needs.constFind(w); it != m_needs.constEnd())
        return *it;
    Need need;
    const QRect atDesign = sizedRect(entry, m_designSize);
    QSize size = atDesign.size();
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->wordWrap()) {
            need.labelWidth = labelWidthOf(label, atDesign.size());
            size.setWidth(need.labelWidth);
        } else {
            size = label->sizeHint();
        }
    } else if (auto *button = qobject_cast<const QAbstractButton *>(w)) {
        // A swatch, a button with a picture only, needs all of itself.
        if (!button->text().isEmpty() || qobject_cast<const QCheckBox *>(w))
            size = button->sizeHint();
    } else if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QLineEdit *>(w) || qobject_cast<const LongLineEdit *>(w)
               || qobject_cast<const QSlider *>(w)) {
        size = w->sizeHint();
    } else if (qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QAbstractScrollArea *>(w->focusProxy())) {
        // A list, a text area or a code editor scrolls its own content.
        size = DesignScale::scaled(QSize(kLeastScrollingSide, kLeastScrollingSide), m_scale);
    } else if (holdsControls(w)) {
        // A panel needs what its pages' controls need, and they count for themselves.
        size = QSize(0, 0);
    }
    need.size = size.boundedTo(atDesign.size());
    const QRect inside = containerRect(w, m_designSize);
    const int least = int(kLeastMargin * m_scale);
    need.marginRight = std::clamp(inside.right() - atDesign.right(), 0, least);
    need.marginBottom = std::clamp(inside.bottom() - atDesign.bottom(), 0, least);
    return *m_needs.insert(w, need);
}

int EdgeLocks::labelWidthOf(const QLabel *label, const QSize &design) const
{
    LabelWidth &known = m_labelWidths[label];
    if (known.width == 0 || known.design != design || known.text != label->text() || known.font != label->font())
        known = {label->text(), label->font(), design, wrappedLabelWidth(label, design.width(), design.height())};
    return known.width;
}

QPoint EdgeLocks::originOf(const QWidget *container, const QSize &rootSize) const
{
    if (!container || container == m_root)
        return QPoint(0, 0);
    if (m_index.contains(container))
        return rectAt(container, rootSize).topLeft();
    // A container laid out by Qt (a page of a stacked widget): its place inside its own parent.
    return originOf(container->parentWidget(), rootSize) + container->pos();
}

void EdgeLocks::place(QWidget *widget, const QSize &rootSize)
{
    const QScopedValueRollback<bool> placing(m_placing, true);
    m_placedFor = rootSize;
    widget->setGeometry(rectAt(widget, rootSize).translated(-originOf(widget->parentWidget(), rootSize)));
}

void EdgeLocks::layout(const QSize &rootSize)
{
    for (const Entry &entry : std::as_const(m_entries))
        if (entry.widget)
            place(entry.widget, rootSize);
}

void EdgeLocks::relayout()
{
    if (m_root)
        layout(m_root->size());
}

void EdgeLocks::invalidate()
{
    m_leastSize = QSize();
    m_needs.clear();
    m_hints = hints();
}

QList<const QWidget *> EdgeLocks::shownControls() const
{
    QList<const QWidget *> shown;
    for (const Entry &entry : m_entries)
        if (entry.widget && m_root && entry.widget->isVisibleTo(m_root))
            shown.append(entry.widget);
    return shown;
}

QList<QSize> EdgeLocks::hints() const
{
    QList<QSize> result;
    result.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        result.append(entry.widget ? entry.widget->sizeHint() : QSize());
    return result;
}

QSize EdgeLocks::leastSize() const
{
    // Qt tells of a control shown or hidden in a window not yet shown only in part: the controls
    // that count are compared as well.
    const QList<const QWidget *> shown = shownControls();
    if (!m_leastSize.isValid() || shown != m_leastShown) {
        m_leastShown = shown;
        m_leastSize = findLeastSize();
    }
    return m_leastSize;
}

void EdgeLocks::watch(QWidget *widget)
{
    // The control for its showing and hiding, its container also for its children's size hints,
    // which Qt reports to the parent as a layout request.
    widget->installEventFilter(this);
    if (QWidget *parent = widget->parentWidget(); parent && parent != m_root)
        parent->installEventFilter(this);
}

bool EdgeLocks::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_root) {
            layout(static_cast<QResizeEvent *>(event)->size());
        } else if (auto *widget = qobject_cast<QWidget *>(watched);
                   widget && !m_placing && m_placedFor.isValid() && m_index.contains(widget)) {
            // A control that resized itself gets its size back: a pop-up menu sized by its items
            // fits itself to them a moment after they change, narrower than its design.
            if (widget->size() != rectAt(widget, m_placedFor).size())
                place(widget, m_placedFor);
        }
        break;
    case QEvent::LayoutRequest:
        // Placing a control can make it ask again; only a size hint that changed counts.
        if (hints() != m_hints) {
            invalidate();
            relayout();
            emit changed();
        }
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // Every control hears of it when its window shows; only a control shown or hidden within
        // the root counts.
        if (watched != m_root && m_leastSize.isValid() && shownControls() != m_leastShown) {
            relayout();
            emit changed();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---- The least size ---------------------------------------------------------------------------

QSize EdgeLocks::findLeastSize() const
{
    if (!m_root)
        return QSize(0, 0);
    const QSize design = m_designSize;

    struct Item
    {
        const QWidget *widget = nullptr;
        const QWidget *container = nullptr; // an added control that holds it, or the root
        int locks = 0;
        Need need;
        bool holdsControls = false; // a panel whose pages hold controls: they lie over it
    };

    // The controls shown in the root, with what each needs.
    QList<Item> items;
    for (const Entry &entry : m_entries) {
        QWidget *w = entry.widget;
        if (!w || !w->isVisibleTo(m_root))
            continue;
        items.append({w, containerOf(w), entry.locks, needOf(entry)});
    }
    for (Item &item : items)
        item.holdsControls = holdsControls(item.widget);
    const int n = int(items.size());
    const auto apart = [&](int a, int b) { return items[a].holdsControls || items[b].holdsControls; };
    const auto rectsAt = [&](const QSize &size) {
        QList<QRect> rects;
        rects.reserve(n);
        for (const Item &item : items)
            rects.append(rectAt(item.widget, size));
        return rects;
    };
    const auto containerAt = [&](const Item &item, const QList<QRect> &rects, const QSize &size) {
        if (!item.container)
            return QRect(QPoint(0, 0), size);
        for (int k = 0; k < n; ++k)
            if (items[k].widget == item.container)
                return rects[k];
        return rectAt(item.container, size);
    };

    // Along one direction: a stretching control keeps what it needs, and what a control needs of
    // its rectangle starts and ends inside its container.
    const auto eachHolds = [&](Qt::Orientation along, const QList<QRect> &rects, const QSize &size) {
        const bool across = along == Qt::Horizontal;
        const int both = across ? LockLeft | LockRight : LockTop | LockBottom;
        for (int k = 0; k < n; ++k) {
            const Item &item = items[k];
            const QRect &r = rects[k];
            const QRect inside = containerAt(item, rects, size);
            const int start = across ? r.left() : r.top();
            const int extent = across ? r.width() : r.height();
            const int need = across ? std::max(item.need.size.width(), item.need.labelWidth) : item.need.size.height();
            const int margin = across ? item.need.marginRight : item.need.marginBottom;
            const bool stretches = (item.locks & both) == both;
            if (stretches && extent < need)
                return false;
            if (start < (across ? inside.left() : inside.top())
                || start + std::min(extent, need) + margin > (across ? inside.right() : inside.bottom()) + 1)
                return false;
            // A wrapped label that stretches downward must still hold its text at its width.
            if (!across && stretches && item.need.labelWidth
                && static_cast<const QLabel *>(item.widget)->heightForWidth(r.width()) > r.height())
                return false;
        }
        return true;
    };

    // Two controls may share at most what they share in the design: nothing, or the one-point seam
    // on which some of its rows meet (two pixels at some scales, its edges being rounded apart).
    // Side by side, they keep the gap they have in the design, up to a few points: buttons pressed
    // together read as one.
    const QList<QRect> atDesign = rectsAt(design);
    const int leastGap = int(kLeastMargin * m_scale);
    const int seam = int(std::ceil(m_scale));
    const auto sharedColumns = [](const QRect &a, const QRect &b) {
        return shared(a.left(), a.right() + 1, b.left(), b.right() + 1);
    };
    const auto sharedRows = [](const QRect &a, const QRect &b) {
        return shared(a.top(), a.bottom() + 1, b.top(), b.bottom() + 1);
    };
    QList<int> seamColumns(n * n), seamRows(n * n);
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            const int columns = sharedColumns(atDesign[a], atDesign[b]);
            seamColumns[a * n + b] = columns > 0 ? std::min(columns, seam) : -std::min(-columns, leastGap);
            seamRows[a * n + b] = std::clamp(sharedRows(atDesign[a], atDesign[b]), 0, seam);
        }

    // Widths first, at the design height: each narrower width is taken while everything holds.
    // Pairs (a * n + b) that share columns at some width taken; marked in a flat table, as the
    // scan tries many widths over every pair.
    QList<int> sharingColumns;
    std::vector<char> marked(size_t(n) * size_t(n), 0);
    QList<int> sharing;
    const int leastWidth = scanDown(design.width(), [&](int width) {
        const QSize size(width, design.height());
        const QList<QRect> rects = rectsAt(size);
        if (!eachHolds(Qt::Horizontal, rects, size))
            return false;
        sharing.clear();
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const int pair = a * n + b;
                if (apart(a, b) || sharedColumns(rects[a], rects[b]) <= seamColumns[pair])
                    continue;
                if (sharedRows(atDesign[a], atDesign[b]) > seamRows[pair])
                    return false;
                sharing.append(pair);
            }
        for (int pair : std::as_const(sharing))
            if (!marked[size_t(pair)]) {
                marked[size_t(pair)] = 1;
                sharingColumns.append(pair);
            }
        return true;
    });

    // Then heights, at that width, against every pair that shares columns at some width taken.
    const int leastHeight = scanDown(design.height(), [&](int height) {
        const QSize size(leastWidth, height);
        const QList<QRect> rects = rectsAt(size);
        if (!eachHolds(Qt::Vertical, rects, size))
            return false;
        for (int pair : std::as_const(sharingColumns))
            if (sharedRows(rects[pair / n], rects[pair % n]) > seamRows[pair])
                return false;
        return true;
    });
    return QSize(leastWidth, leastHeight);
}
