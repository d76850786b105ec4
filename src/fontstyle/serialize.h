#pragma once

#include "serializableobject.h"

#include <QDateTime>
#include <QDomElement>
#include <QImage>
#include <QList>
#include <utility>

// Writes an object as one XML element, a child per property in a form chosen by the property's
// type name, and reads back the text and date children.
namespace serialize {

using PictureList = QList<std::pair<QString, QImage>>;

QDomElement serialize(SerializableObject *object, const QString &rootName, const QString &description);
// With collectPictures true, every picture written is also appended to pictures.
QDomElement serialize(SerializableObject *object, const QString &rootName, const QString &description,
                      bool collectPictures, PictureList &pictures);

// The text of a child written by the "string" form (Base64 when its "e" attribute is "T"), or
// of a plain text child; "" for an element without children.
QString DecodeStringNode(const QDomElement &element);
// The date of a child written by the "Date" form, or a plain number of seconds since 1970.
QDateTime ParseDateNode(const QDomElement &element);

// The XML text of one node alone, without added whitespace.
QString ElementText(const QDomNode &node);
// The element of a stored value: Base64 of the XML text of one element. Malformed Base64 or
// XML raises UnsupportedFormatException naming what was wrong.
QDomElement DecodeStoredElement(const QString &text);

} // namespace serialize
