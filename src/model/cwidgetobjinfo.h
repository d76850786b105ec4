#pragma once

#include <QString>
#include <QtGlobal>

// The record shared by every property and setting definition. Only its subclasses are created.
class cWidgetObjInfo
{
public:
    virtual ~cWidgetObjInfo();

    QString defaultValue;
    QString description;
    // The key: element name in the control XML, setting key in the bundle, key of the preset table.
    QString internalName;
    QString MinVersion;
    bool Required = false;
    qint64 Type = 0; // an ePropertyType code
    QString value;

    // The stored label, or the internal name when none is stored.
    QString displayName() const;
    // Stores the label as given; an empty text makes displayName() follow internalName again.
    void setDisplayName(const QString &name);

protected:
    cWidgetObjInfo() = default;
    cWidgetObjInfo(const cWidgetObjInfo &) = default;
    cWidgetObjInfo &operator=(const cWidgetObjInfo &) = default;

private:
    QString mdisplayName;
};
