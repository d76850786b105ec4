#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QWidget;

// Menu items answered by name. Handlers are registered on a control, a window or the application
// under an item name (matched without regard to letter case) and return true when they handled
// the command; false lets it go on to the next holder: the focused control and its parents up to
// its window, then the window, then the application.
namespace MenuRouter {

using Handler = std::function<bool()>;

// Registers (or replaces) the holder's handler of the item. The handler lives as long as the holder.
void addHandler(QObject *holder, const QString &itemName, Handler handler);
void removeHandler(QObject *holder, const QString &itemName);
bool hasHandler(const QObject *holder, const QString &itemName);

// Runs the handlers of the chain that starts at the focus widget (QApplication::focusWidget()
// when none is given; the active window, then the application, when nothing has the focus).
// True when one of them handled the command.
bool dispatch(const QString &itemName, QWidget *focus = nullptr);
// Whether some holder of that chain has a handler of the item (for enabling the menu item).
bool canHandle(const QString &itemName, QWidget *focus = nullptr);

// Makes the action's trigger dispatch the item.
void bindAction(QAction *action, const QString &itemName);

} // namespace MenuRouter
