#include "controlpropertylist.h"

#include "platform/exceptions.h"

ControlPropertyList::ControlPropertyList(const ControlPropertyList &other)
    : m_objects(other.objects()), m_frozen(other.m_frozen)
{
}

ControlPropertyList &ControlPropertyList::operator=(const ControlPropertyList &other)
{
    if (this != &other) {
        m_objects = other.objects();
        m_values.clear();
        m_added.clear();
        m_refers = false;
        m_frozen = other.m_frozen;
    }
    return *this;
}

const QList<ControlPropertyList::Ref> &ControlPropertyList::objects() const
{
    if (m_refers)
        makeOwnObjects();
    return m_objects;
}

void ControlPropertyList::makeOwnObjects() const
{
    QList<Ref> own;
    own.reserve(size());
    // Exactly what copying the prototype and then setting the values would have made.
    for (const Ref &property : std::as_const(m_objects))
        own.append(property->Copy());
    for (const auto &[index, value] : std::as_const(m_values))
        own[index]->value = value;
    for (const auto &[name, value] : std::as_const(m_added)) {
        auto added = std::make_shared<cControlProperty>();
        added->internalName = name;
        added->value = value;
        own.append(added);
    }
    m_objects = std::move(own);
    m_values.clear();
    m_added.clear();
    m_refers = false;
}

QList<ControlPropertyList::Ref> &ControlPropertyList::changeable()
{
    objects();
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
    if (index >= m_objects.size())
        return m_added.at(index - m_objects.size()).first;
    return slot(index)->internalName;
}

QString ControlPropertyList::valueAt(qsizetype index) const
{
    if (index >= m_objects.size())
        return m_added.at(index - m_objects.size()).second;
    if (m_refers) {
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

ControlPropertyList::Ref ControlPropertyList::existingAt(qsizetype index) const
{
    return m_refers ? nullptr : m_objects.at(index);
}

void ControlPropertyList::setValueAt(qsizetype index, const QString &value)
{
    if (!m_refers) {
        slot(index)->value = value;
        return;
    }
    if (index >= m_objects.size()) {
        m_added[index - m_objects.size()].second = value;
        return;
    }
    slot(index);
    for (auto &[at, set] : m_values) {
        if (at == index) {
            set = value;
            return;
        }
    }
    m_values.append({index, value});
}

void ControlPropertyList::appendNamed(QList<std::pair<QString, QString>> properties)
{
    if (m_refers) {
        if (m_added.isEmpty())
            m_added = std::move(properties);
        else
            m_added.append(properties);
        return;
    }
    m_objects.reserve(m_objects.size() + properties.size());
    for (auto &[name, value] : properties) {
        auto added = std::make_shared<cControlProperty>();
        added->internalName = std::move(name);
        added->value = std::move(value);
        m_objects.append(added);
    }
}

void ControlPropertyList::freeze()
{
    objects();
    m_frozen = true;
}

bool ControlPropertyList::copiesRefer() const
{
    return m_refers || (m_frozen && !m_objects.contains(nullptr));
}

ControlPropertyList ControlPropertyList::referringCopy() const
{
    ControlPropertyList copy;
    copy.m_objects = m_objects;
    copy.m_values = m_values;
    copy.m_added = m_added;
    copy.m_refers = true;
    return copy;
}
