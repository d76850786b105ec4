// Painting, cell buttons, pop-ups, scroll bars, drag feedback, column data, export and hover of
// MegaListbox. Until those are filled in, each handler behaves as the plain platform list.
#include "megalistbox.h"

#include <QDropEvent>

void MegaListbox::paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    defaultPaintCell(painter, option, index);
}

bool MegaListbox::handleMouseDown(int, int) { return false; }
void MegaListbox::handleMouseUp(int, int) {}
bool MegaListbox::handleCellClick(int, int, int, int) { return false; }
void MegaListbox::handleMouseMove(int, int) {}
void MegaListbox::handleMouseEnter() {}
void MegaListbox::handleMouseExit() {}
bool MegaListbox::handleMouseWheel(int, int, int, int) { return false; }
bool MegaListbox::handleDrop(QDropEvent *) { return false; }
void MegaListbox::openScrollBars() {}
void MegaListbox::closeScrollBars() {}
