#include "edgelocks.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

EdgeLocks::EdgeLocks(QWidget *root, const QSize &designSize)
    : QObject(root), m_root(root), m_designSize(designSize)
{
    if (root)
        root->installEventFilter(this);
}

void EdgeLocks::add(QWidget *widget, const QRect &designRect, int locks)
{
    if (!widget)
        return;
    m_index.insert(widget, int(m_entries.size()));
    m_entries.append({widget, designRect, locks});
    if (m_root) {
        const QRect r = rectAt(widget, m_root->size().isValid() ? m_root->size() : m_designSize);
        widget->setGeometry(r.translated(-originOf(widget->parentWidget(), m_root->size())));
    }
}

void EdgeLocks::setDesign(QWidget *widget, const QRect &designRect, int locks)
{
    const auto it = m_index.constFind(widget);
    if (it == m_index.constEnd()) {
        add(widget, designRect, locks);
        return;
    }
    Entry &entry = m_entries[*it];
    entry.design = designRect;
    entry.locks = locks;
    if (m_root && widget) {
        const QSize size = m_root->size().isValid() ? m_root->size() : m_designSize;
        widget->setGeometry(rectAt(widget, size).translated(-originOf(widget->parentWidget(), size)));
    }
}

void EdgeLocks::setOrigin(QWidget *container, std::function<QPoint()> originInRoot)
{
    m_origins.insert(container, std::move(originInRoot));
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
    return r;
}

QPoint EdgeLocks::originOf(const QWidget *container, const QSize &rootSize) const
{
    if (!container || container == m_root)
        return QPoint(0, 0);
    if (const auto it = m_origins.constFind(container); it != m_origins.constEnd())
        return (*it)();
    if (m_index.contains(container))
        return rectAt(container, rootSize).topLeft();
    // A container laid out by Qt (a page of a stacked widget): its place inside its own parent.
    return originOf(container->parentWidget(), rootSize) + container->pos();
}

void EdgeLocks::layout(const QSize &rootSize)
{
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.widget)
            continue;
        const QRect r = rectAt(entry.widget, rootSize);
        entry.widget->setGeometry(r.translated(-originOf(entry.widget->parentWidget(), rootSize)));
    }
}

void EdgeLocks::relayout()
{
    if (m_root)
        layout(m_root->size());
}

bool EdgeLocks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_root && event->type() == QEvent::Resize)
        layout(static_cast<QResizeEvent *>(event)->size());
    return QObject::eventFilter(watched, event);
}
