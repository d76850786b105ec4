#pragma once

#include "model/ccontrolproperty.h"
#include "model/controlpropertylist.h"
#include "model/ifcontrolcommon.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

// One inspector control of a widget, and also a control-type prototype of the catalogue.
// Every name comparison ignores letter case; every lookup takes the first match in list order.
class cWidgetControl : public ifControlCommon
{
public:
    cWidgetControl() = default;
    ~cWidgetControl() override;

    QString description;
    QString displayName;
    qint64 internalID = 0; // an eControlType id
    QString minQuorvelVersion;
    // Held by reference: a prototype shares the preset objects, a document's control owns copies
    // (made when first asked for, for a copy of a prototype).
    ControlPropertyList properties;

    // Appends the 16 common preset definitions themselves (not copies) from
    // mWidgetControlHelper::pPresetProperties. Throws NilObjectException when the table is not
    // loaded and KeyNotFoundException for a missing key, keeping what was appended before.
    virtual void AddDefaultProperties();
    // Appends the object itself; no copy, no duplicate check.
    virtual void addProperty(const std::shared_ptr<cControlProperty> &property);
    // The control's option element, lines joined by LF; "" when no property writes anything.
    virtual QString AsCode() const;
    // Deep copy: description, internalID, displayName and a Copy() of every property (of a
    // prototype's, made when first asked for).
    virtual std::shared_ptr<cWidgetControl> Copy() const;
    // displayName, else the value of the "displayName" property, else "".
    virtual QString GetDisplayName() const;
    std::shared_ptr<cControlProperty> GetProperty(qint64 index) override;
    // First property of that internal name, trying each property before its direct sub-properties.
    virtual std::shared_ptr<cControlProperty> GetPropertyByInternalName(const QString &name);
    // The value of the property GetPropertyByInternalName finds, or nothing when it finds none;
    // asks for no property object (a scan over every control makes none).
    std::optional<QString> propertyValue(const QString &name) const;
    // Whether GetPropertyByInternalName(name) is this very object (for nullptr: finds none), without
    // asking for property objects.
    bool isPropertyByInternalName(const QString &name, const std::shared_ptr<cControlProperty> &property) const;
    qint64 GetPropertyCount() const override;
    // Whether a property value at or after the start index (-1 means 0) contains the text.
    // On a match `found` receives that property; otherwise it is left alone.
    // A start below -1 throws OutOfBoundsException.
    virtual bool HasInValue(qint64 startIndex, const QString &text, bool caseSensitive,
                            std::shared_ptr<cControlProperty> &found);
    // Whether some property's effective display name equals the text.
    virtual bool HasPropertyByDisplayName(const QString &name) const;
    // Sets internalID when the id names a control type (1 to 19); other numbers are ignored.
    virtual void SetInternalID(qint64 id);
    // Takes id and description of the prototype of that name and the name as given; a name that
    // no prototype has changes nothing.
    virtual void SetInternalIDByDisplayName(const QString &name);
    // Gives the first property of the same internal name the given value, or appends a copy of
    // the given property (logging the miss unless its display name is "Value").
    // "displayName" also sets the field; "controlType" also sets internalID when it names a type.
    // Throws NilObjectException for nullptr.
    virtual void SetPropertyValue(const std::shared_ptr<cControlProperty> &property);
    // As above, but a missing name appends a new text property of that name and value, unlogged.
    virtual void SetPropertyValue(const QString &name, const QString &value);
    // For each (internal name, value) in list order, SetPropertyValue of a new property of that
    // name and value, in time linear in their number: names are looked up by hash, and the misses
    // of the whole call are logged in one line. A caller that knows no name repeats among the
    // values (in any letter case) says so, and the names are not looked for among each other.
    enum class Names { MayRepeat, Distinct };
    void SetPropertyValues(QList<std::pair<QString, QString>> values, Names names = Names::MayRepeat);

    // Over mWidgetControlHelper::pControlTypes: id of the first prototype whose displayName equals
    // the text, 0 when none; the prototype object itself (not a copy), nullptr when none.
    static qint64 GetControlInernalIDByDisplayName(const QString &name);
    static std::shared_ptr<cWidgetControl> GetControlObjectbyDisplayName(const QString &name);

private:
    void applySpecialName(const QString &name, const QString &value);
    // Where GetPropertyByInternalName's property is: its index among the properties, or the
    // sub-property object that matched; index -1 and nullptr when there is none.
    struct Found
    {
        qsizetype index = -1;
        std::shared_ptr<cControlProperty> subProperty;
    };
    Found findByInternalName(const QString &name) const;
    qsizetype indexOfName(const QString &name) const;
};

Q_DECLARE_METATYPE(std::shared_ptr<cWidgetControl>)
