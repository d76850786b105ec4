#include "transportmanager.h"

#include "transportablearray.h"
#include "transportablebinary.h"
#include "transportableboolean.h"
#include "transportablecolor.h"
#include "transportabledictionary.h"
#include "transportabledouble.h"
#include "transportablefolderitem.h"
#include "transportableinteger.h"
#include "transportablestring.h"

#include "model/stringfunctions.h"
#include "platform/exceptions.h"
#include "platform/xmlreading.h"
#include "platform/xmltext.h"

#include <QDomDocumentFragment>

TransportableItem::~TransportableItem() = default;

namespace TransportManager {

namespace {

// A document that already exists, so that nodes copied from it refer to it (a default
// QDomDocument is null until something is created in it).
QDomDocument newDocument()
{
    QDomDocument document;
    document.createDocumentFragment(); // creating any node brings the document into being
    return document;
}

// The factory of every node the typed values write; it never holds content itself. One for each
// thread: a file may be read on a worker while the window writes values.
QDomDocument &myXMLDoc()
{
    thread_local QDomDocument document = newDocument();
    return document;
}

// A reader turns every CR inside a CDATA section into a line feed, so a CR leaves its section as
// a character reference. The serialiser writes CR raw only inside CDATA sections (text nodes get
// a reference of their own), so every raw CR of its output stands inside one.
QString keepCarriageReturns(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1String("]]>&#13;<![CDATA["));
    return text;
}

} // namespace

QDomElement NewXMLElement(const QString &name)
{
    return myXMLDoc().createElement(name);
}

QDomElement NewXMLItem(const QString &key, const QDomElement &value)
{
    QDomElement item = NewXMLElement(QStringLiteral("item"));
    QDomElement keyElement = NewXMLElement(QStringLiteral("key"));
    keyElement.appendChild(NewXMLText(key));
    item.appendChild(keyElement);
    item.appendChild(value);
    return item;
}

QDomNode NewXMLText(const QString &text)
{
    // Markup characters and the line ends (CR LF is covered by its two characters).
    static const QString markup = QStringLiteral("<>&'\"\n\r");
    QDomDocument &doc = myXMLDoc();
    if (!StringFunctions::HasCharacters(text, markup))
        return doc.createTextNode(text);
    const QString marker = QStringLiteral("]]>");
    if (!text.contains(marker))
        return doc.createCDATASection(text);
    // A CDATA section cannot hold its own end marker: end the section inside the marker and go
    // on in the next one, so the sections joined give the text back.
    QDomDocumentFragment fragment = doc.createDocumentFragment();
    qsizetype start = 0;
    qsizetype at = text.indexOf(marker);
    while (at >= 0) {
        fragment.appendChild(doc.createCDATASection(text.mid(start, at + 2 - start)));
        start = at + 2;
        at = text.indexOf(marker, start);
    }
    fragment.appendChild(doc.createCDATASection(text.mid(start)));
    return fragment;
}

QString AsString(const TransportableItem &item)
{
    const QDomElement element = item.AsXMLElement();
    if (element.isNull())
        throw NilObjectException(QStringLiteral("The value writes no XML element"));
    return keepCarriageReturns(Platform::compactXml(element));
}

QString ItemAsString(const QString &key, const TransportableItem &value)
{
    const QDomElement element = value.AsXMLElement();
    if (element.isNull())
        throw NilObjectException(QStringLiteral("The value writes no XML element"));
    return keepCarriageReturns(Platform::compactXml(NewXMLItem(key, element)));
}

QString Save(const TransportableItem &item)
{
    const QDomElement element = item.AsXMLElement();
    if (element.isNull())
        throw NilObjectException(QStringLiteral("The value writes no XML element"));
    QDomDocument document = newDocument();
    QDomElement root = document.createElement(QStringLiteral("TransportableItem"));
    root.appendChild(document.importNode(element, true));
    document.appendChild(root);
    return keepCarriageReturns(document.toString(-1));
}

TransportableItemPtr DecodeTransportableItem(const QDomNode &node)
{
    if (node.isNull())
        return nullptr;
    QDomNode current = node;
    if (current.isDocument()) {
        // A comment or declaration before the root is not the value.
        const QDomElement root = current.toDocument().documentElement();
        current = root.isNull() ? current.firstChild() : QDomNode(root);
        if (current.isNull())
            throw NilObjectException(QStringLiteral("The XML document is empty"));
    }
    if (current.nodeName() == QLatin1String("TransportableItem")) {
        current = current.firstChild();
        if (current.isNull())
            throw NilObjectException(QStringLiteral("TransportableItem holds no value"));
    }
    if (!current.isElement())
        return nullptr;
    const QString name = current.nodeName();
    const auto is = [&name](const char *kind) {
        return name.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0;
    };
    if (is("string") || is("value"))
        return std::make_shared<TransportableString>(current);
    if (is("binary"))
        return std::make_shared<TransportableBinary>(current);
    if (is("integer"))
        return std::make_shared<TransportableInteger>(current);
    if (is("double"))
        return std::make_shared<TransportableDouble>(current);
    if (is("boolean"))
        return std::make_shared<TransportableBoolean>(current);
    if (is("color"))
        return std::make_shared<TransportableColor>(current);
    if (is("array"))
        return std::make_shared<TransportableArray>(current);
    if (is("dictionary"))
        return std::make_shared<TransportableDictionary>(current);
    if (is("file"))
        return std::make_shared<TransportableFolderItem>(current);
    return nullptr;
}

QString contentText(const QDomNode &node)
{
    QString text;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isText()) // CDATA sections are text nodes too
            text += child.nodeValue();
    return text;
}

bool isLayout(const QDomNode &node)
{
    return node.isComment() || node.isProcessingInstruction()
        || (node.isText() && !node.isCDATASection() && Platform::isXmlBlank(node.nodeValue()));
}

bool parseDocument(const QString &text, QDomDocument &document, QString *errorMessage)
{
    return Platform::readXmlDocument(text, document, Platform::XmlWhitespace::KeepInLeaves, errorMessage);
}

} // namespace TransportManager
