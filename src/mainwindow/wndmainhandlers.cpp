// The add buttons' Close events are bound like every other routed event, but the window has
// nothing to undo when one of them closes: their menus act in their own Action handlers.

#include "wndmain.h"

#include "bevelbutton.h"

void WNDMain::BBAddPluginOption_Close(BevelButton *) {}
void WNDMain::BBAddProperty_Close(BevelButton *) {}
