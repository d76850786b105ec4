#include "windowmodalsheet.h"

#include "platform/windowregistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

namespace WindowModalSheet {

void showOn(QDialog *sheet, QWidget *asker)
{
    QWidget *owner = asker ? asker->window() : QApplication::activeWindow();
    if (owner == sheet)
        owner = sheet->parentWidget();
    if (owner && owner != sheet->parentWidget())
        sheet->setParent(owner, sheet->windowFlags()); // hides it: shown again below
    sheet->setWindowModality(Qt::WindowModal);
    if (!sheet->isVisible())
        sheet->open(); // modal without a local event loop: the asker's handler goes on
    WindowRegistry::bringToFront(sheet);
}

void focusField(QLineEdit *field)
{
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

} // namespace WindowModalSheet
