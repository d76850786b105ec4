/*
 * Supplies the fixed texts and the starting settings of a new widget, resolving each setting's
 * display name to its shared definition.
 */
#include "newwidgetdefaults.h"

#include "catalogue/pluginproperties.h"

namespace NewWidgetDefaults {

QString PluginName()
{
    return QStringLiteral("My New Widget");
}

QString PluginVersion()
{
    return QStringLiteral("1.0");
}

QString ApplicationVersion()
{
    return QStringLiteral("3.0");
}

QStringList settingNames()
{
    return {QStringLiteral("Plugin Name"), QStringLiteral("Default Width"), QStringLiteral("Default Height"),
            QStringLiteral("HTML Code")};
}

QList<std::shared_ptr<cPluginProperty>> settings()
{
    QList<std::shared_ptr<cPluginProperty>> definitions;
    // A null lookup is skipped, so the result can be shorter than settingNames() and positions in
    // the two lists need not match.
    for (const QString &name : settingNames())
        if (std::shared_ptr<cPluginProperty> definition = mWidgetControlHelper::GetPluginPropertyFromDisplayName(name))
            definitions.append(definition);
    return definitions;
}

} // namespace NewWidgetDefaults
