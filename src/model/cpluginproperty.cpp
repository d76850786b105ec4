/*
 * Gives the virtual destructor its single out-of-line definition.
 */
#include "cpluginproperty.h"

cPluginProperty::~cPluginProperty() = default;
