// The keys the window answers itself: Return for the default button, Escape for closing.
#include "wndvalueeditor.h"

#include "codeeditor/graffitisyntaxeditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

namespace {

// A list or a code editor (or a part of one, such as its find bar or a cell being edited) uses
// Return itself: the key must not save and close the window behind the designer's back.
bool keepsReturn(const QWidget *focus, const QWidget *window)
{
    for (const QWidget *w = focus; w && w != window; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const GraffitiSyntaxEditor *>(w))
            return true;
    return false;
}

} // namespace

void WNDValueEditor::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && keepsReturn(QApplication::focusWidget(), this)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WNDValueEditor::reject()
{
    close();
}
