/*
 * Stores a file reference as the base64 of its path in UTF-8 and reads it back by reversing those
 * steps.
 */
#include "transportablefolderitem.h"

#include "base64text.h"
#include "transportmanager.h"

TransportableFolderItem::TransportableFolderItem(const QFileInfo &value)
    : Value(value)
{
}

TransportableFolderItem::TransportableFolderItem(const QDomNode &node)
{
    if (node.hasChildNodes())
        Value = resolveReference(bytesFromBase64(TransportManager::contentText(node)));
}

QDomElement TransportableFolderItem::AsXMLElement() const
{
    // Callers must test for this null element: TransportableDictionary leaves the entry out, while
    // TransportableArray and TransportManager::AsString throw.
    if (isNil())
        return QDomElement();
    QDomElement element = TransportManager::NewXMLElement(QStringLiteral("file"));
    element.appendChild(TransportManager::NewXMLText(base64WithLineBreaks(persistentReference(Value))));
    return element;
}

QByteArray TransportableFolderItem::persistentReference(const QFileInfo &file)
{
    if (file.filePath().isEmpty())
        return QByteArray();
    // A relative path is resolved against the current directory now, so the reference does not
    // depend on the directory in force when it is read.
    return file.absoluteFilePath().toUtf8();
}

QFileInfo TransportableFolderItem::resolveReference(const QByteArray &reference)
{
    // A reference to a file that has gone still names where the file was.
    if (reference.isEmpty())
        return QFileInfo();
    return QFileInfo(QString::fromUtf8(reference));
}
