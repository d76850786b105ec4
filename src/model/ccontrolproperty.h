#pragma once

#include "model/cwidgetobjinfo.h"
#include "model/ifcontrolcommon.h"

#include <QList>
#include <QMetaType>
#include <memory>

// One property of an inspector control; also what the value editor edits.
class cControlProperty : public cWidgetObjInfo, public ifControlCommon
{
public:
    cControlProperty() = default;
    ~cControlProperty() override;

    // Sub-properties; nothing in the program adds to them, but lookups honour them.
    QList<std::shared_ptr<cControlProperty>> properties;

    // The property's element of the control XML: TAB, <name>body</name>; "" when the value is
    // empty or the name cannot stand as an XML element name.
    virtual QString AsCode() const;
    // The element AsCode writes for a property of this internal name, type and value.
    static QString elementCode(const QString &internalName, qint64 type, const QString &value);
    // The control list value of an element body (all between the tags, as XmlTokenText writes
    // it, holding markup) that elementCode writes as this text again: a body elementCode framed
    // gives the value it was written from, any other body itself without the layout around it.
    // firstElementIsWhole: the body's first element ends where the body ends.
    static QString controlListValueOf(const QString &body, bool firstElementIsWhole);
    // A new property with this one's description, effective display name, internal name, default
    // value, value, type and required flag; MinVersion and sub-properties are not carried.
    virtual std::shared_ptr<cControlProperty> Copy() const;

    std::shared_ptr<cControlProperty> GetProperty(qint64 index) override;
    // First direct sub-property whose internal name matches without regard to case, or nullptr.
    virtual std::shared_ptr<cControlProperty> GetPropertyByInternalName(const QString &name) const;
    qint64 GetPropertyCount() const override;
};

Q_DECLARE_METATYPE(std::shared_ptr<cControlProperty>)
