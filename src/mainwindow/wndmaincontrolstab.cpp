// The Controls tab: the description of the selected row, and the "+", "Add Control" and
// "Duplicate Control" buttons with the states that follow the list's and the chooser's selection.

#include "wndmain.h"

#include "bevelbutton.h"

#include "dialogs/wndentertext.h"
#include "lists/clstcontroleditor.h"
#include "lists/popcontrollist.h"

#include <QLabel>
#include <QPushButton>

void WNDMain::LSTControls_Change(cLSTControlEditor *list)
{
    const int index = list->ListIndex();
    LBLPropDescription()->setText(index < 0 ? QString() : list->GetRowDescription(index));
    BBAddProperty()->setEnabled(index >= 0);
    PBDuplicateControl()->setEnabled(index >= 0 && list->isControl(index));
}

void WNDMain::BBAddProperty_Action(BevelButton *)
{
    cLSTControlEditor *list = LSTControls();
    if (list->ListCount() == 0 || list->ListIndex() == -1)
        return;
    // The name comes back as "New Property" to this window, for the control selected then.
    WNDEnterText::instance(this)->ShowMe(this, QStringLiteral("New Property"));
}

void WNDMain::popControls_Change(popControlList *chooser)
{
    // Rows 0 and 1 are the prompt and the separator.
    PBAddControl()->setEnabled(chooser->currentIndex() > 1);
}

void WNDMain::PBAddControl_Action(QPushButton *)
{
    // The chooser's rows hold the catalogue's prototypes: only a copy enters the widget.
    const std::shared_ptr<cWidgetControl> prototype = popControls()->selectedControl();
    if (!prototype)
        return;
    LSTControls()->AddControl(prototype->Copy(), -1);
}

void WNDMain::PBDuplicateControl_Action(QPushButton *)
{
    LSTControls()->DuplicateControl();
}
