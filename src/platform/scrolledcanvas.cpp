#include "scrolledcanvas.h"

#include "edgelocks.h"

#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

ScrolledCanvas::ScrolledCanvas(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_canvas = new QWidget;
    setWidget(m_canvas);
    // setWidget fills the canvas; the window's or the page's own background shows through it.
    m_canvas->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void ScrolledCanvas::setLocks(EdgeLocks *locks)
{
    if (m_locks)
        disconnect(m_locks, nullptr, this, nullptr);
    m_locks = locks;
    if (!m_locks)
        return;
    connect(m_locks, &EdgeLocks::changed, this, &ScrolledCanvas::refit);
    // Until the area is first fitted, controls added to the locks are placed at the design size,
    // not at the size of a canvas no one has sized yet: settings that read a control's size (a
    // list's column shares) see what the design gives it.
    m_canvas->resize(m_locks->designSize());
}

void ScrolledCanvas::fitTo(const QSize &area)
{
    if (!m_locks || m_fitting)
        return;
    const QScopedValueRollback<bool> fitting(m_fitting, true);
    const QSize least = m_locks->leastSize();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    // A scroll bar takes room from the other direction, which may then need its own.
    bool vertical = least.height() > area.height();
    const bool horizontal = least.width() > area.width() - (vertical ? barWidth : 0);
    if (horizontal && !vertical)
        vertical = least.height() > area.height() - barHeight;
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const QSize view(std::max(0, area.width() - (vertical ? barWidth : 0)),
                     std::max(0, area.height() - (horizontal ? barHeight : 0)));
    const QSize size = view.expandedTo(least);
    // Qt places the viewport of a hidden area only when it shows it.
    viewport()->setGeometry(QRect(QPoint(0, 0), view));
    m_canvas->resize(size);
    m_locks->layout(size);
}

void ScrolledCanvas::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The viewport's resizes arrive here too, with the viewport's size: the area's own counts.
    fitTo(size());
}

void ScrolledCanvas::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_locks) {
        m_locks->invalidate();
        refit();
    }
}
