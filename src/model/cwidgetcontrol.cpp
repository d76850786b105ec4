/*
 * Reads, writes, copies and serialises a control's ordered property list and keeps the control's
 * own fields in step with it. Lookups by name go through findByInternalName, which also looks into
 * sub-properties, while the value setters use indexOfName or a hash index of the list. Scans read
 * names and values from the list by index, so that a property object is asked for only when a
 * caller needs one. The value setters run applySpecialName before they touch the list. The
 * catalogue in mWidgetControlHelper supplies presets and prototypes, and the presets must be
 * loaded before AddDefaultProperties is called.
 */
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

// Guards the dereference in Copy, turning a null entry into an exception. The reference returned
// is the argument itself, so it may be used only while that argument lives; Copy uses it within
// one expression.
const std::shared_ptr<cControlProperty> &existing(const std::shared_ptr<cControlProperty> &property)
{
    if (!property)
        throw NilObjectException(QStringLiteral("Missing property in a control"));
    return property;
}

// The properties that every control type has, in the order every control lists them.
const QStringList &commonPropertyKeys()
{
    // Built on the first call and shared by every later one.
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
    for (qsizetype i = 0; i < properties.size(); ++i) {
        // The type travels only in the element above; a property of that name would contradict it.
        if (sameName(properties.internalNameAt(i), QStringLiteral("controlType")))
            continue;
        const QString code = properties.codeAt(i);
        // A property without code leaves no blank line and does not count in the size test below.
        if (!code.isEmpty())
            lines << QLatin1Char('\t') + code;
    }
    lines << QStringLiteral("\t</option>");
    // Three lines are the bare frame: opening tag, controlType and closing tag. A single property
    // that writes code makes four, and only then is the text returned.
    return lines.size() > 3 ? lines.join(QLatin1Char('\n')) : QString();
}

std::shared_ptr<cWidgetControl> cWidgetControl::Copy() const
{
    auto copy = std::make_shared<cWidgetControl>();
    copy->description = description;
    copy->internalID = internalID;
    copy->displayName = displayName;
    // A list whose copies refer is handed over by referringCopy, without making its property
    // objects. The early return matters, because the loop below treats a property without an
    // object as an error.
    if (properties.copiesRefer()) {
        copy->properties = properties.referringCopy();
        return copy;
    }
    // Not referred to: every object exists already.
    for (qsizetype i = 0; i < properties.size(); ++i)
        copy->addProperty(existing(properties.existingAt(i))->Copy());
    return copy;
}

QString cWidgetControl::GetDisplayName() const
{
    // The field wins over the property. With an empty field and a "displayName" property of value
    // "Width", the result is "Width".
    if (!displayName.isEmpty())
        return displayName;
    const qsizetype index = indexOfName(QStringLiteral("displayName"));
    return index >= 0 ? properties.valueAt(index) : QString();
}

std::shared_ptr<cControlProperty> cWidgetControl::GetProperty(qint64 index)
{
    if (index < 0 || index >= properties.size())
        throw OutOfBoundsException(QStringLiteral("Property index %1 out of bounds").arg(index));
    return properties.at(index);
}

// Reports a place instead of an object, so that const callers can read a value without having a
// property object made. A match sets one member only: index for an own property, or subProperty,
// with index left at -1, for a nested one.
cWidgetControl::Found cWidgetControl::findByInternalName(const QString &name) const
{
    // Each property is finished, sub-properties included, before the next is tried. A matching
    // sub-property of property 0 therefore comes before property 1 of the same name.
    for (qsizetype i = 0; i < properties.size(); ++i) {
        if (sameName(properties.internalNameAt(i), name))
            return {i, nullptr};
        // Only objects that exist can hold sub-properties: a copy never carries any.
        const std::shared_ptr<cControlProperty> property = properties.existingAt(i);
        if (property && !property->properties.isEmpty()) {
            if (auto sub = property->GetPropertyByInternalName(name))
                return {-1, sub};
        }
    }
    return {};
}

qsizetype cWidgetControl::indexOfName(const QString &name) const
{
    // Unlike findByInternalName, this leaves sub-properties aside, because the result has to be an
    // index into the control's own list.
    return properties.indexOfName(name);
}

std::shared_ptr<cControlProperty> cWidgetControl::GetPropertyByInternalName(const QString &name)
{
    const Found found = findByInternalName(name);
    // Tested before the index, which is -1 for a sub-property too and would read as not found.
    if (found.subProperty)
        return found.subProperty;
    return found.index >= 0 ? properties.at(found.index) : nullptr;
}

std::optional<QString> cWidgetControl::propertyValue(const QString &name) const
{
    const Found found = findByInternalName(name);
    if (found.subProperty)
        return found.subProperty->value;
    if (found.index >= 0)
        return properties.valueAt(found.index);
    // Tells a missing property apart from one whose value is an empty text.
    return std::nullopt;
}

bool cWidgetControl::isPropertyByInternalName(const QString &name, const std::shared_ptr<cControlProperty> &property) const
{
    const Found found = findByInternalName(name);
    if (found.subProperty)
        return found.subProperty == property;
    if (found.index < 0)
        return property == nullptr;
    // A property object not made yet is none that anyone holds.
    const std::shared_ptr<cControlProperty> own = properties.existingAt(found.index);
    // The test of `own` keeps a null argument from matching here: the name does exist, only its
    // object has not been made.
    return own && own == property;
}

qint64 cWidgetControl::GetPropertyCount() const
{
    // This is the last valid index, not the number of properties: 16 properties give 15 and an
    // empty list gives -1. A loop over GetProperty has to include this value.
    return qint64(properties.size()) - 1;
}

bool cWidgetControl::HasInValue(qint64 startIndex, const QString &text, bool caseSensitive,
                                std::shared_ptr<cControlProperty> &found)
{
    if (startIndex < -1)
        throw OutOfBoundsException(QStringLiteral("Property index %1 out of bounds").arg(startIndex));
    // Both -1 and 0 search from the first property. A start at or past the end, such as 5 in a
    // list of 5, runs no step of the loop and returns false.
    const qint64 start = startIndex == -1 ? 0 : startIndex;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qint64 i = start; i < properties.size(); ++i) {
        // An empty search text is contained in any value, so the property at the start index
        // matches at once.
        if (properties.valueAt(i).contains(text, cs)) {
            found = properties.at(i);
            return true;
        }
    }
    return false;
}

bool cWidgetControl::HasPropertyByDisplayName(const QString &name) const
{
    for (qsizetype i = 0; i < properties.size(); ++i) {
        if (sameName(properties.displayNameAt(i), name))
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
    // Keeps the caller's spelling, which may differ from the prototype's in letter case. The
    // property list is not touched.
    displayName = name;
    description = prototype->description;
}

// Mirrors two property names into the control's own fields. It leaves the list alone, so callers
// still have to store the value there.
void cWidgetControl::applySpecialName(const QString &name, const QString &value)
{
    // Both special names are 11 characters long, in any letter case: most names are not.
    if (name.size() != 11)
        return;
    if (sameName(name, QStringLiteral("displayName")))
        displayName = value;
    if (sameName(name, QStringLiteral("controlType"))) {
        // Only a number that names a control type may change the type; anything else (text,
        // out of range, infinite) would leave a control that no reader can rebuild.
        const double number = std::trunc(Platform::leadingNumber(value));
        // The range is tested on the double, because casting an infinite or huge number to qint64
        // is undefined; NaN fails both comparisons. A leading number of 3.7 has been cut to 3 and
        // selects DropDownMenu, 0.9 becomes 0 and is ignored, and 19.5 still counts as 19.
        if (number >= double(eControlType::First) && number <= double(eControlType::Last))
            SetInternalID(qint64(number));
    }
}

void cWidgetControl::SetPropertyValue(const std::shared_ptr<cControlProperty> &property)
{
    if (!property)
        throw NilObjectException(QStringLiteral("SetPropertyValue was given no property"));
    // Comes before the lookup, so the fields follow even when the property is missing and is
    // appended below.
    applySpecialName(property->internalName, property->value);
    const qsizetype index = indexOfName(property->internalName);
    if (index >= 0) {
        properties.setValueAt(index, property->value);
        return;
    }
    addProperty(property->Copy());
    if (!sameName(property->displayName(), QStringLiteral("Value")))
        RuntimeExceptionPlus::DebugLog(QStringLiteral("Can't find property: ") + property->displayName()
                                       + QStringLiteral(" for ") + displayName);
}

// Splits the input in one pass: pairs whose name the control has go to `found`, the rest are
// packed at the front of `values`, which then serves as the list to append. With an own property A
// and the input A=1, B=2, B=3 under MayRepeat, `found` holds A's index with 1 and `values` shrinks
// to B=3. The list is taken by value so that it can be edited in place.
void cWidgetControl::SetPropertyValues(QList<std::pair<QString, QString>> values, Names repeats)
{
    // The names that no property has are kept at the front of `values`, in order, and appended
    // together; a name met again sets the value of the first.
    const std::shared_ptr<const ControlPropertyList::NameIndex> existing = properties.nameIndex();
    const qsizetype existingCount = properties.size();
    QList<std::pair<qsizetype, QString>> found;
    // Distinct names can match no more than existingCount properties; repeated names merely make
    // the list grow.
    found.reserve(qMin(values.size(), existingCount));
    QHash<CaseInsensitiveKey, qsizetype> added;
    QStringList missed;
    qsizetype missedCount = 0;
    qsizetype kept = 0;
    // The property list must stay unchanged during this loop, because the indexes taken from
    // `existing` are used only afterwards, in setValuesAt.
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Runs for repeats as well, so the last "displayName" in the list, and the last
        // "controlType" that names a type, decide the fields, as single calls would.
        applySpecialName(values.at(i).first, values.at(i).second);
        CaseInsensitiveKey key{values.at(i).first};
        const auto own = existing->constFind(key);
        if (own != existing->cend()) {
            found.append({*own, values.at(i).second});
            continue;
        }
        if (repeats == Names::MayRepeat) {
            // One look into the table per name: 0 for a name not met before, else its place + 1.
            qsizetype &earlier = added[std::move(key)];
            if (earlier > 0) {
                values[earlier - 1].second = values.at(i).second;
                continue;
            }
            // The table creates a missing entry as 0, so place 0 has to be stored as 1 to be told
            // from a new name.
            earlier = kept + 1;
        }
        if (!sameName(values.at(i).first, QStringLiteral("Value"))) {
            // Only ten names are kept for the log line while missedCount goes on: 13 misses list
            // ten names and end in "and 3 more".
            if (missed.size() < 10)
                missed.append(values.at(i).first);
            ++missedCount;
        }
        // Closes the gaps left by pairs already dealt with. Since `kept` never passes `i`, no
        // unread pair is overwritten, and the test avoids moving a pair onto itself.
        if (kept != i)
            values[kept] = std::move(values[i]);
        ++kept;
    }
    added = {};
    properties.setValuesAt(std::move(found));
    // Cuts off the pairs behind the kept ones; otherwise moved-from and already applied pairs
    // would be appended too.
    values.resize(kept);
    properties.appendNamed(std::move(values));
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
    const qsizetype index = indexOfName(name);
    if (index >= 0)
        properties.setValueAt(index, value);
    else
        properties.appendNamed({{name, value}});
}

qint64 cWidgetControl::GetControlInernalIDByDisplayName(const QString &name)
{
    const auto prototype = GetControlObjectbyDisplayName(name);
    // 0 can stand for not found because control type ids start at 1.
    return prototype ? prototype->internalID : 0;
}

std::shared_ptr<cWidgetControl> cWidgetControl::GetControlObjectbyDisplayName(const QString &name)
{
    // Null entries are skipped. The result is the shared catalogue object, so changing it would
    // change the prototype for everyone; the callers in this class only read it.
    for (const auto &prototype : mWidgetControlHelper::pControlTypes) {
        if (prototype && sameName(prototype->displayName, name))
            return prototype;
    }
    return nullptr;
}
