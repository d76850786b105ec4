/*
 * Builds control properties and fills the static tables of mWidgetControlHelper, so that tests can
 * look up presets and prototypes. makeProperty() makes single properties, both for the preset
 * table here and for tests that call it directly. The tables are shared by the whole process, so a
 * CatalogueStandIn has to live as long as the code that reads them, and two alive at once would
 * overwrite each other.
 */
#pragma once

#include "model/ccontrolproperty.h"
#include "model/cwidgetcontrol.h"
#include "model/mwidgetcontrolhelper.h"

#include <QStringList>
#include <memory>

// Small stand-ins for the catalogue's tables, so the model is tested without the catalogue.
namespace ModelFixtures {

inline std::shared_ptr<cControlProperty> makeProperty(const QString &internalName, qint64 type = 0,
                                                      const QString &value = QString(),
                                                      const QString &label = QString())
{
    auto property = std::make_shared<cControlProperty>();
    property->internalName = internalName;
    property->Type = type;
    property->value = value;
    // An empty label is passed on as it is; displayName() then answers with the internal name.
    property->setDisplayName(label);
    return property;
}

// The common keys as the preset table stores them (note "UpdateUI").
inline QStringList storedCommonKeys()
{
    return {"optionName", "displayName", "optionDescription", "controlWidth", "defaultValue",
            "labelWidth", "OnNewLine", "isBold", "videoURL", "helpURL", "helpText",
            "processingCode", "UpdateUI", "replacementStrings", "textsize", "Event_Open"};
}

// Installs a preset table and two prototypes; restores empty tables when it goes.
class CatalogueStandIn
{
public:
    explicit CatalogueStandIn(const QStringList &presetKeys = storedCommonKeys())
    {
        auto presets = std::make_shared<mWidgetControlHelper::PresetPropertyDictionary>();
        // The label differs from the key, "optionName label" for "optionName", so a stored label
        // can be told from the fallback to the internal name.
        for (const QString &key : presetKeys)
            presets->insert(key, makeProperty(key, 0, QString(), key + QStringLiteral(" label")));
        mWidgetControlHelper::pPresetProperties = presets;

        auto textField = std::make_shared<cWidgetControl>();
        textField->internalID = 1;
        textField->displayName = QStringLiteral("Text Field");
        textField->description = QStringLiteral("One line text control field for entering text");
        auto slider = std::make_shared<cWidgetControl>();
        slider->internalID = 2;
        slider->displayName = QStringLiteral("Slider");
        slider->description = QStringLiteral("Slider control for number selection between ranges");
        mWidgetControlHelper::pControlTypes = {textField, slider};
    }
    ~CatalogueStandIn()
    {
        // The table pointer becomes null and the prototype list empty; tables that were set before
        // the constructor ran do not come back.
        mWidgetControlHelper::pPresetProperties.reset();
        mWidgetControlHelper::pControlTypes.clear();
    }
    // A copy would empty the shared tables when it is destroyed, while the original is still in
    // use.
    CatalogueStandIn(const CatalogueStandIn &) = delete;
    CatalogueStandIn &operator=(const CatalogueStandIn &) = delete;
};

} // namespace ModelFixtures
