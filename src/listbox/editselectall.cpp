#include "editselectall.h"

#include "platform/menubar1.h"
#include "platform/menurouter.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

const QString kItemName = QStringLiteral("EditSelectAll");

// Depth-first: an action's own name is tested before its submenu; null means no match at this
// level or below.
QAction *findIn(const QList<QAction *> &actions)
{
    for (QAction *action : actions) {
        if (action->objectName().compare(kItemName, Qt::CaseInsensitive) == 0)
            return action;
        if (QMenu *menu = action->menu())
            if (QAction *found = findIn(menu->actions()))
                return found;
    }
    return nullptr;
}

} // namespace

QAction *EditSelectAll()
{
    if (MenuBar1 *bar = MenuBar1::existing())
        if (QAction *found = bar->lookup(kItemName))
            return found;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        const QList<QMenuBar *> bars = window->findChildren<QMenuBar *>();
        for (QMenuBar *bar : bars)
            if (QAction *found = findIn(bar->actions()))
                return found;
    }
    static QPointer<QAction> standIn;
    if (!standIn) {
        standIn = new QAction(QObject::tr("Select All"), qApp);
        standIn->setObjectName(kItemName);
        standIn->setShortcut(QKeySequence::SelectAll);
        MenuRouter::bindAction(standIn, kItemName);
    }
    return standIn;
}
