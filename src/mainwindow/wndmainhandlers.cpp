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
void WNDMain::BBAddProperty_Close(BevelButton *) {}
