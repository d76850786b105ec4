#include "transportabledictionary.h"

#include "transportmanager.h"

#include "platform/exceptions.h"

TransportableDictionary::TransportableDictionary() = default;

TransportableDictionary::TransportableDictionary(const QDomNode &node)
{
    // The entry element's own name is not looked at; the last "key" element and the last other
    // element win: a comment, text or blanks after the value are not the value. Sibling links, not
    // node lists: a node list walks up to the document on every access.
    for (QDomNode entry = node.firstChild(); !entry.isNull(); entry = entry.nextSibling()) {
        QDomNode keyNode;
        QDomNode valueNode;
        for (QDomNode part = entry.firstChild(); !part.isNull(); part = part.nextSibling()) {
            if (!part.isElement())
                continue;
            if (part.nodeName().compare(QLatin1String("key"), Qt::CaseInsensitive) == 0)
                keyNode = part;
            else
                valueNode = part;
        }
        if (keyNode.isNull() || !keyNode.hasChildNodes())
            continue;
        Value(TransportManager::contentText(keyNode), TransportManager::DecodeTransportableItem(valueNode));
    }
}

QDomElement TransportableDictionary::AsXMLElement() const
{
    QDomElement element = TransportManager::NewXMLElement(QStringLiteral("dictionary"));
    for (qint64 i = 0; i < Count(); ++i) {
        const QString key = Key(i);
        const TransportableItemPtr item = Value(key);
        if (!item)
            continue;
        const QDomElement valueElement = item->AsXMLElement();
        if (valueElement.isNull())
            continue; // a file value without a file: written like an empty entry
        element.appendChild(TransportManager::NewXMLItem(key, valueElement));
    }
    return element;
}

qint64 TransportableDictionary::Count() const
{
    return pDict.count();
}

bool TransportableDictionary::HasKey(const QString &key) const
{
    return pDict.hasKey(key);
}

QString TransportableDictionary::Key(qint64 index) const
{
    if (index < 0 || index >= pDict.count())
        throw OutOfBoundsException(
            QStringLiteral("Index %1 is outside the dictionary of %2 keys").arg(index).arg(pDict.count()));
    return pDict.keyAt(int(index));
}

TransportableItemPtr TransportableDictionary::LookUp(const QString &key, const TransportableItemPtr &defaultItem) const
{
    return pDict.lookup(key, defaultItem);
}

TransportableItemPtr TransportableDictionary::Value(const QString &key) const
{
    if (!pDict.hasKey(key))
        return nullptr;
    return pDict.value(key);
}

void TransportableDictionary::Value(const QString &key, const TransportableItemPtr &item)
{
    pDict.insert(key, item);
}
