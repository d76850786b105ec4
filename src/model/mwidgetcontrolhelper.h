#pragma once

#include "model/ccontrolproperty.h"
#include "model/cpluginproperty.h"
#include "model/cwidgetcontrol.h"
#include "platform/caseinsensitivedictionary.h"

#include <QList>
#include <memory>

// The catalogue's tables. Filled once at start-up by the catalogue's loaders and read-only after.
namespace mWidgetControlHelper {

using PresetPropertyDictionary = CaseInsensitiveDictionary<std::shared_ptr<cControlProperty>>;
using PluginPropertyDictionary = CaseInsensitiveDictionary<std::shared_ptr<cPluginProperty>>;

// Preset property definitions by internal name; nullptr until LoadDefaultProperties runs.
extern std::shared_ptr<PresetPropertyDictionary> pPresetProperties;
// Widget setting definitions by display name; nullptr until LoadPluginProperties runs.
extern std::shared_ptr<PluginPropertyDictionary> pPluginProperties;
// The 19 control-type prototypes in id order (index = id - 1); empty until LoadControlTypes runs.
extern QList<std::shared_ptr<cWidgetControl>> pControlTypes;

} // namespace mWidgetControlHelper
