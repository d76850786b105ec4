#pragma once

// The preset control property definitions from which every control type is assembled.
namespace mWidgetControlHelper {

// Makes pPresetProperties a new dictionary holding the 44 preset definitions, keyed by internal
// name without regard to letter case. Prototypes keep the definition objects they already hold.
void LoadDefaultProperties();

} // namespace mWidgetControlHelper
