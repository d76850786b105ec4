#include "menurouter.h"

#include "caseinsensitivedictionary.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

// Kept as a child of its holder, so the handlers go with it.
class MenuHandlerTable : public QObject
{
public:
    explicit MenuHandlerTable(QObject *holder) : QObject(holder)
    {
        setObjectName(QStringLiteral("gizmora_menu_handlers"));
    }
    CaseInsensitiveDictionary<MenuRouter::Handler> handlers;
};

MenuHandlerTable *tableOf(const QObject *holder)
{
    if (!holder)
        return nullptr;
    for (QObject *child : holder->children())
        if (auto *table = dynamic_cast<MenuHandlerTable *>(child))
            return table;
    return nullptr;
}

// The holders asked in turn: the focused control and its parents, its window, the application.
QList<QPointer<QObject>> chainOf(QWidget *focus)
{
    QList<QPointer<QObject>> chain;
    if (!focus)
        focus = QApplication::focusWidget();
    if (!focus)
        focus = QApplication::activeWindow();
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        chain.append(w);
        if (w->isWindow())
            break;
    }
    if (qApp)
        chain.append(qApp);
    return chain;
}

} // namespace

namespace MenuRouter {

void addHandler(QObject *holder, const QString &itemName, Handler handler)
{
    if (!holder)
        throw NilObjectException(QStringLiteral("No holder for the menu handler %1").arg(itemName));
    if (!handler)
        throw NilObjectException(QStringLiteral("No menu handler for %1").arg(itemName));
    MenuHandlerTable *table = tableOf(holder);
    if (!table)
        table = new MenuHandlerTable(holder);
    table->handlers.insert(itemName, std::move(handler));
}

void removeHandler(QObject *holder, const QString &itemName)
{
    if (MenuHandlerTable *table = tableOf(holder))
        table->handlers.remove(itemName);
}

bool hasHandler(const QObject *holder, const QString &itemName)
{
    const MenuHandlerTable *table = tableOf(holder);
    return table && table->handlers.hasKey(itemName);
}

bool dispatch(const QString &itemName, QWidget *focus)
{
    // Guarded: a handler that declines may still have closed a holder further along.
    for (const QPointer<QObject> &holder : chainOf(focus)) {
        MenuHandlerTable *table = tableOf(holder);
        if (!table || !table->handlers.hasKey(itemName))
            continue;
        // A copy: the handler may close its holder or replace its own entry.
        const Handler handler = table->handlers.value(itemName);
        if (handler())
            return true;
    }
    return false;
}

bool canHandle(const QString &itemName, QWidget *focus)
{
    for (const QPointer<QObject> &holder : chainOf(focus))
        if (hasHandler(holder, itemName))
            return true;
    return false;
}

void bindAction(QAction *action, const QString &itemName)
{
    if (!action)
        throw NilObjectException(QStringLiteral("No action for the menu item %1").arg(itemName));
    QObject::connect(action, &QAction::triggered, action, [itemName] { dispatch(itemName); });
}

} // namespace MenuRouter
