/*
 * Writes a boolean as 1 or 0 and reads it back from the text of a node.
 */
#include "transportableboolean.h"

#include "transportmanager.h"

TransportableBoolean::TransportableBoolean(bool value)
    : Value(value)
{
}

TransportableBoolean::TransportableBoolean(const QDomNode &node)
{
    const QString text = TransportManager::contentText(node);
    // The text is compared untrimmed, so " 1" reads as false, and so do "yes", "2" and an empty
    // node.
    Value = text == QLatin1String("1") || text.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

QDomElement TransportableBoolean::AsXMLElement() const
{
    QDomElement element = TransportManager::NewXMLElement(QStringLiteral("boolean"));
    element.appendChild(TransportManager::NewXMLText(Value ? QStringLiteral("1") : QStringLiteral("0")));
    return element;
}
