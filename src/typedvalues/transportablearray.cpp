#include "transportablearray.h"

#include "transportablestring.h"
#include "transportmanager.h"

#include "platform/exceptions.h"

TransportableArray::TransportableArray() = default;

TransportableArray::TransportableArray(const QDomNode &node)
{
    // Comments, instructions and blanks between the entries are layout, not entries; any other
    // child that names no kind keeps its place as an empty slot.
    // Sibling links, not a node list: a node list walks up to the document on every access.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (!TransportManager::isLayout(child))
            Values.append(TransportManager::DecodeTransportableItem(child));
}

void TransportableArray::Append(const TransportableItemPtr &item)
{
    Values.append(item);
}

QDomElement TransportableArray::AsXMLElement() const
{
    QDomElement element = TransportManager::NewXMLElement(QStringLiteral("array"));
    for (qsizetype i = 0; i < Values.size(); ++i) {
        const TransportableItemPtr &entry = Values.at(i);
        if (!entry)
            throw NilObjectException(QStringLiteral("Array entry %1 is empty").arg(i));
        const QDomElement child = entry->AsXMLElement();
        // Leaving the entry out would move every later entry to another index.
        if (child.isNull())
            throw NilObjectException(QStringLiteral("Array entry %1 writes no XML element").arg(i));
        element.appendChild(child);
    }
    return element;
}

qint64 TransportableArray::Count() const
{
    return Values.size();
}

bool TransportableArray::HasString(const QString &text) const
{
    const QString folded = text.toCaseFolded();
    for (const TransportableItemPtr &entry : Values) {
        if (!entry || entry->Type() != eTransportableType::String)
            continue;
        if (static_cast<const TransportableString &>(*entry).Value.toCaseFolded() == folded)
            return true;
    }
    return false;
}

TransportableItemPtr TransportableArray::Item(qint64 index) const
{
    if (index < 0 || index >= Values.size())
        return nullptr;
    return Values.at(qsizetype(index));
}

void TransportableArray::Item(qint64 index, const TransportableItemPtr &item)
{
    checkIndex(index);
    Values[qsizetype(index)] = item;
}

void TransportableArray::Remove(qint64 index)
{
    checkIndex(index);
    Values.removeAt(qsizetype(index));
}

qint64 TransportableArray::removeIf(const std::function<bool(const TransportableItemPtr &)> &drop)
{
    return Values.removeIf(drop);
}

void TransportableArray::checkIndex(qint64 index) const
{
    if (index < 0 || index >= Values.size())
        throw OutOfBoundsException(
            QStringLiteral("Index %1 is outside the list of %2 entries").arg(index).arg(Values.size()));
}
