#pragma once

#include <QList>
#include <QtGlobal>

class QWidget;

// The program's windows from front to back. Qt cannot list windows in stacking order, so the
// registry keeps the order itself: a window comes to the front when it is shown or activated and
// leaves the list when it is hidden, closed or destroyed. Each window also gets an id that is never
// reused, so a closed window never passes for a new one.
namespace WindowRegistry {

// Starts following the application's windows (idempotent). Windows already visible are taken in,
// the active one in front. Window constructors call it so no window is missed.
void ensureInstalled();

// Visible top-level windows (no pop-ups or tooltips), the frontmost first.
QList<QWidget *> frontToBack();
QWidget *frontmost();
// Of the given class, frontmost first.
template<typename T>
QList<T *> windowsOf()
{
    QList<T *> result;
    for (QWidget *w : frontToBack())
        if (T *t = dynamic_cast<T *>(w))
            result.append(t);
    return result;
}

// The window's id, given on first sight and never reused; 0 for none.
quint64 windowId(const QWidget *window);

// Shows, raises and activates the window and puts it in front of the list at once.
void bringToFront(QWidget *window);

} // namespace WindowRegistry
