#include "controlpropertylist.h"

#include "platform/exceptions.h"

namespace {

// A text property added by name: every other field as a new cControlProperty has it.
ControlPropertyList::Ref namedProperty(QString name, QString value)
{
    auto property = std::make_shared<cControlProperty>();
    property->internalName = std::move(name);
    property->value = std::move(value);
    return property;
}

} // namespace

QList<ControlPropertyList::Ref> &ControlPropertyList::changed()
{
    m_names.reset();
    m_indexed = 0;
    return m_objects;
}

const ControlPropertyList::Ref &ControlPropertyList::slot(qsizetype index) const
{
    const Ref &property = m_objects.at(index);
    if (!property)
        throw NilObjectException(QStringLiteral("Missing property in a control"));
    return property;
}

qsizetype ControlPropertyList::indexOfName(const QString &name) const
{
    if (m_names) {
        const qsizetype index = m_names->value(CaseInsensitiveKey{name}, -1);
        if (index >= 0)
            return index;
    }
    for (qsizetype i = m_indexed; i < m_objects.size(); ++i)
        if (internalNameAt(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::shared_ptr<const ControlPropertyList::NameIndex> ControlPropertyList::nameIndex() const
{
    if (m_names && m_indexed == m_objects.size())
        return m_names;
    auto index = std::make_shared<NameIndex>();
    index->reserve(m_objects.size());
    // From the last on, so that the first property of a name is the one kept.
    for (qsizetype i = m_objects.size() - 1; i >= 0; --i)
        index->insert(CaseInsensitiveKey{internalNameAt(i)}, i);
    return index;
}

void ControlPropertyList::setValuesAt(const QList<std::pair<qsizetype, QString>> &values)
{
    for (const auto &[index, value] : values)
        setValueAt(index, value);
}

void ControlPropertyList::appendNamed(QList<std::pair<QString, QString>> properties)
{
    m_objects.reserve(m_objects.size() + properties.size());
    for (auto &[name, value] : properties)
        m_objects.append(namedProperty(std::move(name), std::move(value)));
}

void ControlPropertyList::indexNames()
{
    m_names.reset();
    m_indexed = 0;
    if (m_objects.contains(nullptr))
        return; // an empty slot fails where it is asked for, as it always did
    m_names = nameIndex();
    m_indexed = m_objects.size();
}

ControlPropertyList ControlPropertyList::copied() const
{
    ControlPropertyList copy;
    copy.m_objects.reserve(m_objects.size());
    for (qsizetype i = 0; i < m_objects.size(); ++i)
        copy.m_objects.append(slot(i)->Copy());
    copy.m_names = m_names;
    copy.m_indexed = m_indexed;
    return copy;
}
