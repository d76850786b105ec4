// The save button's menu, the hidden code buttons and the control list's request to save.

#include "wndmain.h"

#include "bevelbutton.h"

#include <QPushButton>

void WNDMain::BBSaveOptions_Open(BevelButton *button)
{
    // Told apart by their index, never by their text.
    button->AddRow(QStringLiteral("Save"));
    button->AddRow(QStringLiteral("Save As..."));
    button->AddRow(QStringLiteral("Save To Quorvel Widget Directory..."));
    button->setMenuValue(-1);
}

void WNDMain::PushButton3_Action(QPushButton *) {}
