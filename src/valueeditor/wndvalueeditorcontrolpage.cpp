// The control-list page: the type chooser and "Add Control". Everything else the list does itself.
#include "wndvalueeditor.h"

#include "lists/clstcontroleditor.h"
#include "lists/popcontrollist.h"
#include "model/econtroltype.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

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
    fitControlNameColumn();
}

void WNDValueEditor::fitControlNameColumn()
{
    // Every name the column can show once its rows are opened: the controls' names beside their
    // folder mark, the property names one step further in (bold for required ones), the heading.
    cLSTControlEditor *list = m_LSTControls;
    QFont bold = list->font();
    bold.setBold(true);
    const QFontMetrics plain(list->font());
    const QFontMetrics required(bold);
    // The style insets item text by this much on each side.
    const int inset = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    const int controlIndent = list->rootIsDecorated() ? list->indentation() : 0;
    const int propertyIndent = controlIndent + list->indentation();
    int widest = list->header()->sectionSizeHint(0);
    for (const std::shared_ptr<cWidgetControl> &control : list->GetAllControls()) {
        widest = std::max(widest, controlIndent + inset + plain.horizontalAdvance(control->displayName));
        for (const std::shared_ptr<cControlProperty> &property : control->properties)
            if (property)
                widest = std::max(widest, propertyIndent + inset
                                              + (property->Required ? required : plain)
                                                    .horizontalAdvance(property->displayName()));
    }
    // Never narrower than it is, and the values keep a third of the list.
    const int room = (list->width() - 2 * list->frameWidth()) * 2 / 3;
    if (widest > list->columnWidth(0))
        list->setColumnWidth(0, std::max(list->columnWidth(0), std::min(widest, room)));
}
