/*
 * Makes a widget setting record creatable and lets QVariant carry it by shared pointer.
 */
#pragma once

#include "model/cwidgetobjinfo.h"

#include <QMetaType>
#include <memory>

// One widget setting definition.
class cPluginProperty : public cWidgetObjInfo
{
public:
    cPluginProperty() = default;
    ~cPluginProperty() override;
};

Q_DECLARE_METATYPE(std::shared_ptr<cPluginProperty>)
