#pragma once

#include <QPoint>
#include <functional>

class QAction;
class QMenu;

// The seam for menus popped up at run time: QMenu::exec blocks, so tests install a runner that
// chooses an item (or none) instead of the user.
namespace PopupMenus {

using Runner = std::function<QAction *(QMenu &menu, const QPoint &globalPos)>;

// Pops the menu up at the position and returns the chosen action, nullptr when dismissed.
QAction *popUp(QMenu &menu, const QPoint &globalPos);

// Installs a runner for the lifetime of a scope and restores the previous one.
class ScopedRunner
{
public:
    explicit ScopedRunner(Runner runner);
    ~ScopedRunner();
    ScopedRunner(const ScopedRunner &) = delete;
    ScopedRunner &operator=(const ScopedRunner &) = delete;

private:
    Runner m_previous;
};

} // namespace PopupMenus
