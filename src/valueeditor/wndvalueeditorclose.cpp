// The close guard, the window's own File menu items and what the openers ask of an editor.
#include "wndvalueeditor.h"

#include "platform/menurouter.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <algorithm>

// ---- Menus ----

void WNDValueEditor::AddMenuHandlers()
{
    MenuRouter::addHandler(this, QStringLiteral("FIleClose"), [this] { return _FIleClose_Action(); });
    MenuRouter::addHandler(this, QStringLiteral("FileSave"), [this] { return _FileSave_Action(); });
}

bool WNDValueEditor::_FIleClose_Action()
{
    // The close guard decides; the command is handled either way.
    close();
    return true;
}

bool WNDValueEditor::_FileSave_Action()
{
    // Only a value the opener took over may be saved with the widget.
    if (DoSave() && mcaller)
        mcaller.SendMessage(QStringLiteral("doSave"), QVariant(QString()));
    return true;
}

// ---- Close guard ----

QList<WNDValueEditor *> WNDValueEditor::editorsOpenedHere() const
{
    QList<WNDValueEditor *> editors;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<WNDValueEditor *>(w);
        if (editor && editor != this && editor->isVisible() && editor->CalledMyWindow(this))
            editors.append(editor);
    }
    std::sort(editors.begin(), editors.end(), [](const WNDValueEditor *a, const WNDValueEditor *b) {
        return a->m_openedSequence > b->m_openedSequence;
    });
    return editors;
}

void WNDValueEditor::closeEvent(QCloseEvent *event)
{
    // Kept open unless a path below decides otherwise: a failure while saving must not let the
    // window close with its changes. (Not QDialog's handler: that one goes through reject().)
    event->ignore();

    // Typing in a cell is a change to ask about; a refused entry keeps the window open.
    if (!commitCellEdits())
        return;

    // Editors opened from this editor's control list would otherwise send to a list that is gone.
    QList<QPointer<WNDValueEditor>> children;
    for (WNDValueEditor *child : editorsOpenedHere())
        children.append(child);
    for (const QPointer<WNDValueEditor> &child : std::as_const(children)) {
        if (!child || !child->isVisible())
            continue;
        WindowRegistry::bringToFront(child);
        if (!child->close())
            return;
    }

    if (!isWindowModified()) {
        event->accept();
        return;
    }
    MessageBoxRequest question;
    question.icon = MessageBoxRequest::Icon::Caution;
    question.message = QStringLiteral("Do you want to save changes to this Property before closing?");
    question.explanation = QStringLiteral("If you don't save, your changes will be lost. ");
    question.buttons = QStringList{QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
    question.sheet = true;
    question.parent = this;
    switch (userInteraction().showMessage(question)) {
    case 0:
        if (DoSave())
            event->accept();
        return;
    case 2:
        event->accept();
        return;
    default:
        return;
    }
}

// ---- What the openers ask ----

bool WNDValueEditor::CalledMyWindow(const QWidget *window) const
{
    return window && !myWindowHandle.isNull() && window->window() == myWindowHandle.data();
}

QString WNDValueEditor::bundleFolder() const
{
    const auto *opener = dynamic_cast<const BundleWindow *>(myWindowHandle.data());
    return opener ? opener->bundleFolder() : QString();
}

bool WNDValueEditor::isEditing(const QWidget *parent, const std::shared_ptr<cWidgetControl> &control,
                               const std::shared_ptr<cControlProperty> &property) const
{
    if (!property || !mycProp || !CalledMyWindow(parent))
        return false;
    // A widget setting's editor is not the editor of a control property of the same name.
    if (bool(control) != bool(myControl))
        return false;
    if (control) {
        // Each control owns its "optionName" object; two controls may show the same name.
        const auto asked = control->GetPropertyByInternalName(QStringLiteral("optionName"));
        const auto mine = myControl->GetPropertyByInternalName(QStringLiteral("optionName"));
        if (asked && mine ? asked != mine : control != myControl)
            return false;
    }
    return property->internalName.compare(mycProp->internalName, Qt::CaseInsensitive) == 0;
}
