/*
 * Shows a menu through the installed runner or, without one, through the blocking QMenu::exec;
 * scopes can nest, since each keeps the runner it displaced.
 */
#include "popupmenus.h"

#include <QMenu>

namespace PopupMenus {

namespace {
Runner &currentRunner()
{
    static Runner runner;
    return runner;
}
} // namespace

QAction *popUp(QMenu &menu, const QPoint &globalPos)
{
    if (const Runner &runner = currentRunner())
        return runner(menu, globalPos);
    return menu.exec(globalPos);
}

ScopedRunner::ScopedRunner(Runner runner) : m_previous(std::move(currentRunner()))
{
    currentRunner() = std::move(runner);
}

ScopedRunner::~ScopedRunner()
{
    currentRunner() = std::move(m_previous);
}

} // namespace PopupMenus
