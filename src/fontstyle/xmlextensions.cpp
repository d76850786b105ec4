/*
 * Looks up an attribute of an XML node by name: the exact spelling is tried first, and the node's
 * attributes are scanned without regard to letter case only when that yields no text.
 */
#include "xmlextensions.h"

#include "platform/exceptions.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QList>
#include <algorithm>

namespace XMLExtensions {

QString GetFixedAttribute(const QDomNode &node, const QString &name)
{
    if (node.isNull())
        throw NilObjectException(QStringLiteral("GetFixedAttribute was given no node"));
    const QDomElement element = node.toElement();
    const QString exact = element.attribute(name);
    // An exact attribute that is present but empty counts as missing: with size="" and Size="12",
    // asking for "size" gives "12".
    if (!exact.isEmpty())
        return exact;
    const QDomNamedNodeMap attributes = node.attributes();
    QList<QDomAttr> matches;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (attribute.name().compare(name, Qt::CaseInsensitive) == 0)
            matches.append(attribute);
    }
    if (matches.isEmpty())
        return exact;
    std::sort(matches.begin(), matches.end(),
              [](const QDomAttr &a, const QDomAttr &b) { return a.name() < b.name(); });
    return matches.first().value();
}

} // namespace XMLExtensions
