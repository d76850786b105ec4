#pragma once

#include <QList>
#include <QRect>
#include <functional>

class QWidget;

// The order in which a reader meets controls: row by row from the top, each row from the left.
// Two controls share a row when one's vertical middle lies within the other's height.
namespace ReadingOrder {

QList<QWidget *> sorted(QList<QWidget *> widgets, const std::function<QRect(const QWidget *)> &rectOf);
// Links the widgets into the window's Tab chain in the order given.
void chain(const QList<QWidget *> &widgets);
// Whether Tab can stop at the widget, or at the widget that takes the focus for it.
bool takesTab(const QWidget *widget);

} // namespace ReadingOrder
