/*
 * Writes text into a "string" element and reads it back by joining the node's text and CDATA
 * children, blanks included.
 */
#include "transportablestring.h"

#include "transportmanager.h"

TransportableString::TransportableString(const QString &value)
    : Value(value)
{
}

TransportableString::TransportableString(const QDomNode &node)
    : Value(TransportManager::contentText(node))
{
}

QDomElement TransportableString::AsXMLElement() const
{
    QDomElement element = TransportManager::NewXMLElement(QStringLiteral("string"));
    element.appendChild(TransportManager::NewXMLText(Value));
    return element;
}
