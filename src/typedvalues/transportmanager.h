#pragma once

#include "transportableitem.h"

#include <QDomDocument>
#include <QString>

namespace TransportManager {

// A new element in the shared factory document, attached to nothing.
QDomElement NewXMLElement(const QString &name);
// A dictionary entry's "item" element: "key" holding the key, then the value's element.
QDomElement NewXMLItem(const QString &key, const QDomElement &value);
// A plain text node, or CDATA when the text holds markup or line-end characters. A text holding
// "]]>" comes back as a document fragment of consecutive CDATA sections, so that it stays
// well-formed; append the result as it is.
QDomNode NewXMLText(const QString &text);
// The item's element alone as compact text; NilObjectException when the item writes no element.
QString AsString(const TransportableItem &item);
// A dictionary entry's "item" element alone as compact text, as AsString writes it inside a
// dictionary; NilObjectException when the value writes no element.
QString ItemAsString(const QString &key, const TransportableItem &value);
// A whole document: the item's element inside "TransportableItem".
QString Save(const TransportableItem &item);
// A new value of the kind the node names, or nil. A document and one "TransportableItem" wrapper
// are passed over.
TransportableItemPtr DecodeTransportableItem(const QDomNode &node);

// The value text of a single-value element: all its text and CDATA children joined.
QString contentText(const QDomNode &node);
// Whether a node is layout between the elements of a value: a comment, a processing instruction
// or text of blanks (a CDATA section is never layout).
bool isLayout(const QDomNode &node);
// Parses XML keeping whitespace-only text where an element holds no child elements, so that a
// value of blanks reads back; whitespace between elements is dropped. False, with the reason in
// errorMessage, when the text is not well-formed XML or nests deeper or is larger than outside
// text may (Platform::kMaxXmlDepth, Platform::kMaxXmlTextSize).
bool parseDocument(const QString &text, QDomDocument &document, QString *errorMessage = nullptr);

} // namespace TransportManager
