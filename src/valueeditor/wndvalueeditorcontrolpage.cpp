// The control-list page: the type chooser and "Add Control". Everything else the list does itself.
#include "wndvalueeditor.h"

#include "lists/clstcontroleditor.h"
#include "lists/popcontrollist.h"
#include "model/econtroltype.h"

#include <QPushButton>

void WNDValueEditor::popControls_Open(popControlList *sender)
{
    // An Assets List holds the controls edited here; it cannot hold another.
    sender->removeControlType(eControlType::AssetsList);
}

void WNDValueEditor::popControls_Change(popControlList *sender)
{
    m_PBAddControl->setEnabled(sender->hasTypeSelected());
}

void WNDValueEditor::PBAddControl_Action(QPushButton *)
{
    const std::shared_ptr<cWidgetControl> prototype = m_popControls->selectedControl();
    if (!prototype)
        return;
    // The catalogue's prototype is shared by every chooser: only a copy goes into the list.
    m_LSTControls->AddControl(prototype->Copy(), -1);
    // Also when the list refused the control with its message.
    setWindowModified(true);
}
