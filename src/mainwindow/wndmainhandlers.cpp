// The handlers of the window's routed events. Their behaviour comes with the window's behaviour;
// until then each one only receives its event, and those with a result let the control go on.

#include "wndmain.h"

#include "bevelbutton.h"

#include "colour/selectcolorbevel.h"
#include "icon/ccvicon.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "lists/popcontrollist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomElement>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

void WNDMain::BBAddPluginOption_Close(BevelButton *) {}
void WNDMain::BBAddPluginOption_Action(BevelButton *) {}
void WNDMain::BBAddPluginOption_Open(BevelButton *) {}
bool WNDMain::BBAddPluginOption_MouseDown(BevelButton *, int, int) { return false; }
void WNDMain::LSTPluginProps_Open(cLSTMainProperties *) {}
void WNDMain::LSTPluginProps_Change(cLSTMainProperties *) {}
void WNDMain::LSTPluginProps_ListButtonAction(cLSTMainProperties *, const cListButtonRef &, int) {}
bool WNDMain::LSTPluginProps_CellTextPaint(cLSTMainProperties *, QPainter &, int, int, int, int) { return false; }
void WNDMain::LSTControls_Change(cLSTControlEditor *) {}
void WNDMain::LSTControls_ParseWindowOption(cLSTControlEditor *, const QDomElement &) {}
void WNDMain::LSTControls_SaveContent(cLSTControlEditor *) {}
void WNDMain::BBAddProperty_Close(BevelButton *) {}
void WNDMain::BBAddProperty_Action(BevelButton *) {}
void WNDMain::popControls_Change(popControlList *) {}
void WNDMain::PBAddControl_Action(QPushButton *) {}
void WNDMain::PBDuplicateControl_Action(QPushButton *) {}
void WNDMain::PushButton1_Action(QPushButton *) {}
void WNDMain::BBSaveOptions_Action(BevelButton *) {}
