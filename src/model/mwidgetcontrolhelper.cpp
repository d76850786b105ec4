/*
 * Defines the storage of the catalogue's shared tables; the two dictionary pointers start out
 * null.
 */
#include "mwidgetcontrolhelper.h"

namespace mWidgetControlHelper {

std::shared_ptr<PresetPropertyDictionary> pPresetProperties;
std::shared_ptr<PluginPropertyDictionary> pPluginProperties;
QList<std::shared_ptr<cWidgetControl>> pControlTypes;

} // namespace mWidgetControlHelper
