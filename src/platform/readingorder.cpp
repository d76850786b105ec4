/*
 * Sorts widgets into rows and each row from left to right, links a list of widgets as Tab
 * neighbours, and tells whether a widget accepts Tab. Sorting sees only the rectangles that the
 * caller's function gives, so these must share one coordinate system.
 */
#include "readingorder.h"

#include <QWidget>
#include <algorithm>

namespace {

bool shareRow(const QRect &a, const QRect &b)
{
    const auto within = [](const QRect &r, const QRect &of) {
        const int middle = r.top() + r.height() / 2;
        return middle >= of.top() && middle <= of.bottom();
    };
    // Tested both ways, since heights differ: a label at 0 to 19 has its middle, 10, within a list
    // at 0 to 99, but the list's middle, 50, is not within the label.
    return within(a, b) || within(b, a);
}

} // namespace

QList<QWidget *> ReadingOrder::sorted(QList<QWidget *> widgets, const std::function<QRect(const QWidget *)> &rectOf)
{
    std::stable_sort(widgets.begin(), widgets.end(),
                     [&rectOf](QWidget *a, QWidget *b) { return rectOf(a).top() < rectOf(b).top(); });
    QList<QWidget *> result;
    while (!widgets.isEmpty()) {
        // The topmost control left opens a row; what shares it joins, in any order of tops.
        const QRect first = rectOf(widgets.first());
        QList<QWidget *> row;
        for (auto it = widgets.begin(); it != widgets.end();) {
            // Compared with the row's opener only, so a staircase of overlapping controls does not
            // run together into one row.
            if (shareRow(first, rectOf(*it))) {
                row.append(*it);
                it = widgets.erase(it);
            } else {
                ++it;
            }
        }
        std::stable_sort(row.begin(), row.end(),
                         [&rectOf](QWidget *a, QWidget *b) { return rectOf(a).left() < rectOf(b).left(); });
        result.append(row);
    }
    return result;
}

void ReadingOrder::chain(const QList<QWidget *> &widgets)
{
    for (qsizetype k = 1; k < widgets.size(); ++k)
        QWidget::setTabOrder(widgets.at(k - 1), widgets.at(k));
}

bool ReadingOrder::takesTab(const QWidget *widget)
{
    if (!widget)
        return false;
    const QWidget *target = widget->focusProxy() ? widget->focusProxy() : widget;
    return target->focusPolicy() & Qt::TabFocus;
}
