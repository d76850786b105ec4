#pragma once

#include "model/cpluginproperty.h"

#include <QString>
#include <memory>

// The widget setting definitions: the fixed table of the 27 widget-level settings, loaded once at
// start-up into mWidgetControlHelper::pPluginProperties (keyed by display name), and its lookups.
namespace mWidgetControlHelper {

// Replaces pPluginProperties with a new store, then fills it row by row in table order; a failure
// part-way leaves the rows stored so far.
void LoadPluginProperties();

// The stored definition under that display name (any letter case), or nullptr. Never a copy.
// Throws NilObjectException when the definitions are not loaded.
std::shared_ptr<cPluginProperty> GetPluginPropertyFromDisplayName(const QString &name);
// The first stored definition whose internal name equals the text without regard to letter case,
// or nullptr. Never a copy. Throws NilObjectException when the definitions are not loaded.
std::shared_ptr<cPluginProperty> GetPluginPropertyFromInternalname(const QString &name);

} // namespace mWidgetControlHelper
