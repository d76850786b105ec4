#pragma once

#include "transportableitem.h"

#include <QByteArray>
#include <QFileInfo>

// A reference to a file or folder. A QFileInfo with an empty path stands for nil.
class TransportableFolderItem : public TransportableItem
{
public:
    explicit TransportableFolderItem(const QFileInfo &value);
    explicit TransportableFolderItem(const QDomNode &node);

    // Null for a value without a file.
    QDomElement AsXMLElement() const override;
    eTransportableType Type() const override { return eTransportableType::FolderItem; }

    bool isNil() const { return Value.filePath().isEmpty(); }

    // The persistent reference of a file: its absolute path in UTF-8; empty for nil.
    static QByteArray persistentReference(const QFileInfo &file);
    static QFileInfo resolveReference(const QByteArray &reference);

    QFileInfo Value;
};
