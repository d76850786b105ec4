/*
 * Holds a control's properties in one of two states: as objects of its own, or as a prototype's
 * frozen objects overlaid with values set by index and with name and value pairs that count on
 * after them. Freezing a prototype lets copies refer to it, and readers and setters then work on
 * the overlay. The first call that needs objects turns the overlay into own ones, for good. An
 * index means the same property in both states, so callers need not know which one applies.
 */
#include "controlpropertylist.h"

#include "platform/exceptions.h"

#include <QVarLengthArray>

namespace {

std::shared_ptr<const ControlPropertyList::NameIndex> indexNames(const ControlPropertyList &list)
{
    auto index = std::make_shared<ControlPropertyList::NameIndex>();
    index->reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Adding only absent names keeps the lowest index of a duplicate: "A", "b", "a" give A at
        // 0 and b at 1, the answer a walk from the front would give.
        CaseInsensitiveKey key{list.internalNameAt(i)};
        if (!index->contains(key))
            index->insert(std::move(key), i);
    }
    return index;
}

// A text property added by name: every other field as a new cControlProperty has it.
ControlPropertyList::Ref namedProperty(QString name, QString value)
{
    auto property = std::make_shared<cControlProperty>();
    property->internalName = std::move(name);
    property->value = std::move(value);
    return property;
}

} // namespace

const QList<ControlPropertyList::Ref> &ControlPropertyList::objects()
{
    if (m_refers)
        makeOwnObjects();
    return m_objects;
}

void ControlPropertyList::makeOwnObjects()
{
    QList<Ref> own;
    own.reserve(size());
    // Exactly what copying the prototype and then setting the values would have made.
    for (const Ref &property : std::as_const(m_objects))
        own.append(property->Copy());
    // The indexes count prototype objects, so values go in before the added pairs. With three
    // objects, a value set at 1 and one added pair, the pair becomes object 3, the index it
    // already had.
    for (const auto &[index, value] : std::as_const(m_values))
        own[index]->value = value;
    for (const auto &[name, value] : std::as_const(m_added))
        own.append(namedProperty(name, value));
    m_objects = std::move(own);
    m_values.clear();
    // size() counts these pairs on top of m_objects, so keeping them would count each one twice.
    m_added.clear();
    m_refers = false;
    m_names.reset(); // own objects can be renamed
}

QList<ControlPropertyList::Ref> &ControlPropertyList::changeable()
{
    objects();
    m_frozen = false;
    // Inserting or removing shifts positions, so an index built earlier would point at the wrong
    // properties.
    m_names.reset();
    return m_objects;
}

const ControlPropertyList::Ref &ControlPropertyList::slot(qsizetype index) const
{
    const Ref &property = m_objects.at(index);
    if (!property)
        throw NilObjectException(QStringLiteral("Missing property in a control"));
    return property;
}

QString ControlPropertyList::internalNameAt(qsizetype index) const
{
    // With five objects and two added pairs, index 6 is m_added[1]. Own lists have no added pairs.
    if (index >= m_objects.size())
        return m_added.at(index - m_objects.size()).first;
    return slot(index)->internalName;
}

QString ControlPropertyList::valueAt(qsizetype index) const
{
    if (index >= m_objects.size())
        return m_added.at(index - m_objects.size()).second;
    if (m_refers) {
        // The setters keep at most one entry per index, so the first match is the current value.
        for (const auto &[at, value] : m_values)
            if (at == index)
                return value;
    }
    return slot(index)->value;
}

QString ControlPropertyList::displayNameAt(qsizetype index) const
{
    // A property added by name has no label of its own: it shows its internal name.
    if (index >= m_objects.size())
        return m_added.at(index - m_objects.size()).first;
    // A copy stores the effective label of what it was copied from.
    return slot(index)->displayName();
}

QString ControlPropertyList::codeAt(qsizetype index) const
{
    if (!m_refers)
        return slot(index)->AsCode();
    // A copy is a plain cControlProperty: its writer is the plain one.
    if (index >= m_objects.size()) {
        const auto &[name, value] = m_added.at(index - m_objects.size());
        return cControlProperty::elementCode(name, 0, value);
    }
    return cControlProperty::elementCode(slot(index)->internalName, slot(index)->Type, valueAt(index));
}

qsizetype ControlPropertyList::indexOfName(const QString &name) const
{
    if (!m_names) {
        for (qsizetype i = 0; i < size(); ++i)
            if (internalNameAt(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    const qsizetype index = m_names->value(CaseInsensitiveKey{name}, -1);
    if (index >= 0)
        return index;
    // The prepared index covers only the prototype's names. Added pairs come second because their
    // positions are higher, so the first match still wins.
    for (qsizetype i = 0; i < m_added.size(); ++i)
        if (m_added.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return m_objects.size() + i;
    return -1;
}

std::shared_ptr<const ControlPropertyList::NameIndex> ControlPropertyList::nameIndex() const
{
    if (m_names && m_added.isEmpty())
        return m_names;
    return indexNames(*this);
}

ControlPropertyList::Ref ControlPropertyList::existingAt(qsizetype index) const
{
    return m_refers ? nullptr : m_objects.at(index);
}

void ControlPropertyList::setValueAt(qsizetype index, const QString &value)
{
    if (!m_refers) {
        // Writes into the object itself, which other lists may hold too; a frozen prototype must
        // not be changed this way, since its referring copies read the same object.
        slot(index)->value = value;
        return;
    }
    if (index >= m_objects.size()) {
        m_added[index - m_objects.size()].second = value;
        return;
    }
    // Called only for its exception: no value is recorded for an empty slot.
    slot(index);
    for (auto &[at, set] : m_values) {
        if (at == index) {
            set = value;
            return;
        }
    }
    m_values.append({index, value});
}

void ControlPropertyList::setValuesAt(QList<std::pair<qsizetype, QString>> values)
{
    if (!m_refers || !m_values.isEmpty()) {
        for (const auto &[index, value] : std::as_const(values))
            setValueAt(index, value);
        return;
    }
    // Taken whole, each index once with the last value given for it.
    QVarLengthArray<qsizetype, 64> placeOf(m_objects.size() + m_added.size(), -1);
    // Compacts in place, with kept never ahead of i. The pairs (2,a), (0,b), (2,c) end as (2,c),
    // (0,b): the third finds index 2 at place 0 and overwrites its value there.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const qsizetype index = values.at(i).first;
        if (index >= m_objects.size()) {
            m_added[index - m_objects.size()].second = values.at(i).second;
            continue;
        }
        slot(index);
        if (placeOf[index] >= 0) {
            values[placeOf[index]].second = std::move(values[i].second);
            continue;
        }
        placeOf[index] = kept;
        if (kept != i)
            values[kept] = std::move(values[i]);
        ++kept;
    }
    values.resize(kept);
    m_values = std::move(values);
}

void ControlPropertyList::appendNamed(QList<std::pair<QString, QString>> properties)
{
    if (properties.isEmpty())
        return;
    if (m_refers) {
        if (!m_added.isEmpty()) {
            m_added.append(properties);
        } else {
            // Taken as it is, unless most of its room is spare.
            if (properties.capacity() > 2 * properties.size())
                properties.squeeze();
            // Ten pairs with room for 64 are squeezed, as 64 exceeds 20; with room for 16 they are
            // left alone.
            m_added = std::move(properties);
        }
        return;
    }
    m_objects.reserve(m_objects.size() + properties.size());
    for (auto &[name, value] : properties)
        m_objects.append(namedProperty(std::move(name), std::move(value)));
}

void ControlPropertyList::freeze()
{
    objects();
    m_frozen = true;
    // Indexing reads every name and would throw on an empty slot. Such a list gets no index, and
    // copiesRefer() refuses it.
    if (!m_objects.contains(nullptr))
        m_names = indexNames(*this);
}

bool ControlPropertyList::copiesRefer() const
{
    return m_refers || (m_frozen && !m_objects.contains(nullptr));
}

ControlPropertyList ControlPropertyList::referringCopy() const
{
    ControlPropertyList copy;
    // A copy of a referring list points straight at the prototype's objects, so no chain of lists
    // builds up. The lists share storage until one changes, so later values stay with the list
    // they were set on.
    copy.m_objects = m_objects;
    copy.m_values = m_values;
    copy.m_added = m_added;
    copy.m_refers = true;
    copy.m_names = m_names;
    return copy;
}
