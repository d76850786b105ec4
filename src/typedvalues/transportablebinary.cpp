/*
 * Turns bytes into a "binary" element holding base64 text with line breaks, and gets them back by
 * decoding the joined text of a node.
 */
#include "transportablebinary.h"

#include "base64text.h"
#include "transportmanager.h"

TransportableBinary::TransportableBinary(const QByteArray &value)
    : Value(value)
{
}

TransportableBinary::TransportableBinary(const QDomNode &node)
    : Value(bytesFromBase64(TransportManager::contentText(node)))
{
}

QDomElement TransportableBinary::AsXMLElement() const
{
    QDomElement element = TransportManager::NewXMLElement(QStringLiteral("binary"));
    element.appendChild(TransportManager::NewXMLText(base64WithLineBreaks(Value)));
    return element;
}
