#pragma once

#include "model/cwidgetcontrol.h"

#include <QString>
#include <memory>

// The control type catalogue: one prototype cWidgetControl per eControlType id, built once at
// start-up into mWidgetControlHelper::pControlTypes, and the lookups by type id.
namespace mWidgetControlHelper {

// Loads the preset property definitions, then the widget setting definitions, then appends the 19
// prototypes in id order. Returns at once when the catalogue is already complete, so a second call
// changes nothing. Nothing is caught: a failure ends the load and leaves what was stored before it.
void LoadControlTypes();

// Appends the 19 prototypes in id order, built from the loaded preset definitions. A failure drops
// the prototype under construction and keeps the ones appended before it.
void buildControlTypePrototypes();

// A new deep copy of the prototype with that id (shares no property object with it), or nullptr.
std::shared_ptr<cWidgetControl> CreateControl(qint64 id);
// The type name of the prototype with that id, such as "Slider" for 2; "" when there is none.
QString GetControlTypeString(qint64 id);

} // namespace mWidgetControlHelper
