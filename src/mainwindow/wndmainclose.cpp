#include "wndmain.h"

#include "lists/ifvalueeditor.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"

#include <QCloseEvent>
#include <QPointer>

namespace {

// The backmost open value editor that was opened from the window, with its own window.
QWidget *backmostEditorOf(const QWidget *window)
{
    const QList<QWidget *> windows = WindowRegistry::frontToBack();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (auto *editor = dynamic_cast<ifValueEditor *>(*it); editor && editor->CalledMyWindow(window))
            return *it;
    return nullptr;
}

} // namespace

void WNDMain::closeEvent(QCloseEvent *event)
{
    // Refused until the guard has finished: nothing that fails inside it lets the window close.
    event->ignore();
    if (Event_CancelClose(false))
        return;
    event->accept();
}

// The quitting flag changes nothing: a quit asks the same as closing the window alone.
bool WNDMain::Event_CancelClose(bool)
{
    // Typing in a cell is a change to ask about; a refused entry keeps the window open.
    if (!commitCellEdits())
        return true;
    if (!closeValueEditors())
        return true;
    if (!isWindowModified())
        return false;

    MessageBoxRequest request;
    request.icon = MessageBoxRequest::Icon::Caution;
    request.message = QStringLiteral("Do you want to save changes to this Widget before closing?");
    request.explanation = QStringLiteral("If you don't save, your changes will be lost. ");
    request.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
    request.sheet = true;
    request.parent = this;
    switch (userInteraction().showMessage(request)) {
    case 0:
        // Closes only once the changes are on disk: a cancelled save dialog or a failed write
        // keeps the window open with them (and stops a quit).
        return !Save(pFolderDir().filePath(), QString()) || isWindowModified();
    case 2:
        return false;
    default:
        return true;
    }
}

// One editor at a time, the one furthest back first, each brought forward before it is asked, so
// that its own question shows over it. Editors opened from one of these editors are left to it.
bool WNDMain::closeValueEditors()
{
    while (QWidget *editor = backmostEditorOf(this)) {
        QPointer<QWidget> guard(editor);
        WindowRegistry::bringToFront(editor);
        const bool closed = editor->close();
        if (!closed || (guard && WindowRegistry::frontToBack().contains(guard.data())))
            return false;
    }
    return true;
}
