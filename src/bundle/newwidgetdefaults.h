#pragma once

#include "model/cpluginproperty.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// What a new widget starts with. The window writes the three texts into its fields and adds the
// settings, in order, through cLSTMainProperties::AddNewPropery; it marks nothing changed.
namespace NewWidgetDefaults {

QString PluginName();         // "My New Widget"
QString PluginVersion();      // "1.0"
QString ApplicationVersion(); // "3.0"

// The display names of the starting settings, in order.
QStringList settingNames();
// Their definitions, in the same order; a name without definition is left out.
QList<std::shared_ptr<cPluginProperty>> settings();

} // namespace NewWidgetDefaults
