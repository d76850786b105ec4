/*
 * Refills the menu on each Show, runs it at the pointer and turns the chosen action back into an
 * option index.
 */
#include "megalistpopup.h"

#include "platform/exceptions.h"
#include "platform/popupmenus.h"

#include <QAction>
#include <QCursor>

MegaListPopup::MegaListPopup(QWidget *parent) : QMenu(parent) {}

int MegaListPopup::Show(const MegaListOptionsRef &options)
{
    if (!options)
        throw NilObjectException(QStringLiteral("MegaListPopup.Show needs options"));
    mSelection = -1;
    mOptions = options;
    // actions() returns a copy, so entries can be removed and deleted while this list is walked.
    const QList<QAction *> old = actions();
    for (int i = int(old.size()) - 1; i >= 0; --i) {
        removeAction(old.at(i));
        delete old.at(i);
    }
    for (int i = 0; i < options->Options.size(); ++i) {
        QAction *item = addAction(options->Options.at(i));
        item->setData(i); // equal texts stay apart by their index
    }
    QAction *chosen = PopupMenus::popUp(*this, QCursor::pos());
    // An action that is not one of this menu's entries counts as a dismissal.
    if (!chosen || !actions().contains(chosen))
        return -1;
    return chosen->data().toInt();
}
