// The handlers of the window's routed events. Their behaviour comes with the window's behaviour;
// until then each one only receives its event.

#include "wndmain.h"

#include "bevelbutton.h"

#include <QPushButton>

void WNDMain::PushButton3_Action(QPushButton *) {}
void WNDMain::PushButton1_Action(QPushButton *) {}
void WNDMain::BBSaveOptions_Action(BevelButton *) {}
void WNDMain::BBSaveOptions_Open(BevelButton *) {}
