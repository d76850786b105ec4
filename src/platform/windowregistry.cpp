/*
 * Keeps one shared list of the application's windows in front-to-back order by watching events on
 * the application object. ensureInstalled creates the registry, takes in the windows already
 * visible and starts the event filter; the other functions get there through registry(), so they
 * need no earlier setup call. The list holds guarded pointers: a deleted widget leaves a null
 * entry that the next reordering or listing clears away.
 */
#include "windowregistry.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

const char kIdProperty[] = "gizmora_window_id";

bool isTracked(const QWidget *w)
{
    if (!w || !w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

class Registry : public QObject
{
public:
    explicit Registry(QObject *parent) : QObject(parent) {}

    QList<QPointer<QWidget>> order;
    // Starts at 1 because windowId answers 0 for no window.
    quint64 nextId = 1;

    quint64 idOf(QWidget *w)
    {
        QVariant id = w->property(kIdProperty);
        if (!id.isValid()) {
            id = QVariant::fromValue<quint64>(nextId++);
            w->setProperty(kIdProperty, id);
        }
        return id.value<quint64>();
    }

    void toFront(QWidget *w)
    {
        idOf(w);
        // Removing first keeps one entry per window, however often it is shown or activated.
        remove(w);
        order.prepend(w);
    }

    void remove(QWidget *w)
    {
        order.removeIf([w](const QPointer<QWidget> &p) { return p.isNull() || p.data() == w; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::WindowActivate:
                if (isTracked(w) && w->isVisible())
                    toFront(w);
                break;
            // Not on Close: a close guard may refuse it and the window stays.
            case QEvent::Hide:
            case QEvent::Destroy:
                if (w->isWindow())
                    remove(w);
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

Registry *g_registry = nullptr;

Registry *registry()
{
    WindowRegistry::ensureInstalled();
    return g_registry;
}

} // namespace

namespace WindowRegistry {

void ensureInstalled()
{
    if (g_registry || !qApp)
        return;
    g_registry = new Registry(qApp);
    // The registry dies with the application object; clearing the pointer keeps later calls off
    // the dead object.
    QObject::connect(g_registry, &QObject::destroyed, [] { g_registry = nullptr; });
    qApp->installEventFilter(g_registry);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isTracked(w) && w->isVisible())
            g_registry->order.append(w);
    // topLevelWidgets gives no stacking order, so among the windows already open only the active
    // one gets a known place.
    if (QWidget *active = QApplication::activeWindow(); isTracked(active))
        g_registry->toFront(active);
}

QList<QWidget *> frontToBack()
{
    QList<QWidget *> result;
    Registry *r = registry();
    if (!r)
        return result;
    r->order.removeIf([](const QPointer<QWidget> &p) { return p.isNull(); });
    for (const QPointer<QWidget> &w : std::as_const(r->order))
        if (w->isVisible())
            result.append(w);
    return result;
}

QWidget *frontmost()
{
    const QList<QWidget *> all = frontToBack();
    return all.isEmpty() ? nullptr : all.first();
}

quint64 windowId(const QWidget *window)
{
    if (!window)
        return 0;
    Registry *r = registry();
    // The id is stored as a property on the widget itself, hence the cast.
    return r ? r->idOf(const_cast<QWidget *>(window)) : 0;
}

void bringToFront(QWidget *window)
{
    if (!window)
        return;
    if (Registry *r = registry()) {
        window->show();
        window->raise();
        window->activateWindow();
        // Activation may be reported later or refused by the window system, so the list does not
        // wait for the event.
        r->toFront(window);
    }
}

} // namespace WindowRegistry
