#include "cwidgetcontrol.h"

#include "model/econtroltype.h"
#include "model/mwidgetcontrolhelper.h"
#include "model/runtimeexceptionplus.h"
#include "platform/exceptions.h"
#include "platform/numbers.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const std::shared_ptr<cControlProperty> &existing(const std::shared_ptr<cControlProperty> &property)
{
    if (!property)
        throw NilObjectException(QStringLiteral("Missing property in a control"));
    return property;
}

// The properties that every control type has, in the order every control lists them.
const QStringList &commonPropertyKeys()
{
    static const QStringList keys = {
        QStringLiteral("optionName"),     QStringLiteral("displayName"),
        QStringLiteral("optionDescription"), QStringLiteral("controlWidth"),
        QStringLiteral("defaultValue"),   QStringLiteral("labelWidth"),
        QStringLiteral("OnNewLine"),      QStringLiteral("isBold"),
        QStringLiteral("videoURL"),       QStringLiteral("helpURL"),
        QStringLiteral("helpText"),       QStringLiteral("processingCode"),
        QStringLiteral("updateUI"),       QStringLiteral("replacementStrings"),
        QStringLiteral("textsize"),       QStringLiteral("Event_Open"),
    };
    return keys;
}

} // namespace

cWidgetControl::~cWidgetControl() = default;

void cWidgetControl::AddDefaultProperties()
{
    const auto &presets = mWidgetControlHelper::pPresetProperties;
    if (!presets)
        throw NilObjectException(QStringLiteral("The preset properties are not loaded"));
    for (const QString &key : commonPropertyKeys())
        addProperty(presets->value(key));
}

void cWidgetControl::addProperty(const std::shared_ptr<cControlProperty> &property)
{
    properties.append(property);
}

QString cWidgetControl::AsCode() const
{
    QStringList lines;
    lines << QStringLiteral("<option>")
          << QStringLiteral("\t\t<controlType>%1</controlType>").arg(internalID);
    for (const auto &property : properties) {
        // The type travels only in the element above; a property of that name would contradict it.
        if (sameName(existing(property)->internalName, QStringLiteral("controlType")))
            continue;
        const QString code = property->AsCode();
        if (!code.isEmpty())
            lines << QLatin1Char('\t') + code;
    }
    lines << QStringLiteral("\t</option>");
    return lines.size() > 3 ? lines.join(QLatin1Char('\n')) : QString();
}

std::shared_ptr<cWidgetControl> cWidgetControl::Copy() const
{
    auto copy = std::make_shared<cWidgetControl>();
    copy->description = description;
    copy->internalID = internalID;
    copy->displayName = displayName;
    for (const auto &property : properties)
        copy->addProperty(existing(property)->Copy());
    return copy;
}

QString cWidgetControl::GetDisplayName() const
{
    if (!displayName.isEmpty())
        return displayName;
    for (const auto &property : properties) {
        if (sameName(existing(property)->internalName, QStringLiteral("displayName")))
            return property->value;
    }
    return QString();
}

std::shared_ptr<cControlProperty> cWidgetControl::GetProperty(qint64 index) const
{
    if (index < 0 || index >= properties.size())
        throw OutOfBoundsException(QStringLiteral("Property index %1 out of bounds").arg(index));
    return properties.at(index);
}

std::shared_ptr<cControlProperty> cWidgetControl::GetPropertyByInternalName(const QString &name) const
{
    for (const auto &property : properties) {
        if (sameName(existing(property)->internalName, name))
            return property;
        if (!property->properties.isEmpty()) {
            if (auto sub = property->GetPropertyByInternalName(name))
                return sub;
        }
    }
    return nullptr;
}

qint64 cWidgetControl::GetPropertyCount() const
{
    return qint64(properties.size()) - 1;
}

bool cWidgetControl::HasInValue(qint64 startIndex, const QString &text, bool caseSensitive,
                                std::shared_ptr<cControlProperty> &found) const
{
    if (startIndex < -1)
        throw OutOfBoundsException(QStringLiteral("Property index %1 out of bounds").arg(startIndex));
    const qint64 start = startIndex == -1 ? 0 : startIndex;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qint64 i = start; i < properties.size(); ++i) {
        const auto &property = existing(properties.at(i));
        if (property->value.contains(text, cs)) {
            found = property;
            return true;
        }
    }
    return false;
}

bool cWidgetControl::HasPropertyByDisplayName(const QString &name) const
{
    for (const auto &property : properties) {
        if (sameName(existing(property)->displayName(), name))
            return true;
    }
    return false;
}

void cWidgetControl::SetInternalID(qint64 id)
{
    if (eControlType::isValid(id))
        internalID = id;
}

void cWidgetControl::SetInternalIDByDisplayName(const QString &name)
{
    const auto prototype = GetControlObjectbyDisplayName(name);
    if (!prototype)
        return;
    internalID = prototype->internalID;
    displayName = name;
    description = prototype->description;
}

void cWidgetControl::applySpecialName(const QString &name, const QString &value)
{
    if (sameName(name, QStringLiteral("displayName")))
        displayName = value;
    if (sameName(name, QStringLiteral("controlType"))) {
        // Only a number that names a control type may change the type; anything else (text,
        // out of range, infinite) would leave a control that no reader can rebuild.
        const double number = std::trunc(Platform::leadingNumber(value));
        if (number >= double(eControlType::First) && number <= double(eControlType::Last))
            SetInternalID(qint64(number));
    }
}

void cWidgetControl::SetPropertyValue(const std::shared_ptr<cControlProperty> &property)
{
    if (!property)
        throw NilObjectException(QStringLiteral("SetPropertyValue was given no property"));
    applySpecialName(property->internalName, property->value);
    for (const auto &own : properties) {
        if (sameName(existing(own)->internalName, property->internalName)) {
            own->value = property->value;
            return;
        }
    }
    addProperty(property->Copy());
    if (!sameName(property->displayName(), QStringLiteral("Value")))
        RuntimeExceptionPlus::DebugLog(QStringLiteral("Can't find property: ") + property->displayName()
                                       + QStringLiteral(" for ") + displayName);
}

void cWidgetControl::SetPropertyValues(const QList<std::pair<QString, QString>> &values)
{
    // The first property of each name, as the one-by-one lookup finds it.
    QHash<QString, std::shared_ptr<cControlProperty>> byName;
    byName.reserve(properties.size() + values.size());
    for (const auto &own : properties) {
        const QString key = existing(own)->internalName.toCaseFolded();
        if (!byName.contains(key))
            byName.insert(key, own);
    }
    QStringList missed;
    qsizetype missedCount = 0;
    for (const auto &[name, value] : values) {
        applySpecialName(name, value);
        const QString key = name.toCaseFolded();
        if (const auto own = byName.value(key)) {
            own->value = value;
            continue;
        }
        auto added = std::make_shared<cControlProperty>();
        added->internalName = name;
        added->value = value;
        addProperty(added);
        byName.insert(key, added);
        if (!sameName(name, QStringLiteral("Value"))) {
            if (missed.size() < 10)
                missed.append(name);
            ++missedCount;
        }
    }
    if (missedCount == 0)
        return;
    QString names = missed.join(QStringLiteral(", "));
    if (missedCount > missed.size())
        names += QStringLiteral(" and %1 more").arg(missedCount - missed.size());
    RuntimeExceptionPlus::DebugLog(QStringLiteral("Can't find property: ") + names + QStringLiteral(" for ") + displayName);
}

void cWidgetControl::SetPropertyValue(const QString &name, const QString &value)
{
    applySpecialName(name, value);
    for (const auto &own : properties) {
        if (sameName(existing(own)->internalName, name)) {
            own->value = value;
            return;
        }
    }
    auto added = std::make_shared<cControlProperty>();
    added->internalName = name;
    added->value = value;
    addProperty(added);
}

qint64 cWidgetControl::GetControlInernalIDByDisplayName(const QString &name)
{
    const auto prototype = GetControlObjectbyDisplayName(name);
    return prototype ? prototype->internalID : 0;
}

std::shared_ptr<cWidgetControl> cWidgetControl::GetControlObjectbyDisplayName(const QString &name)
{
    for (const auto &prototype : mWidgetControlHelper::pControlTypes) {
        if (prototype && sameName(prototype->displayName, name))
            return prototype;
    }
    return nullptr;
}
