#pragma once

#include <QDomElement>
#include <QDomNode>
#include <QMetaType>
#include <QtGlobal>
#include <memory>

// The kind of a typed value, as written nowhere but compared everywhere a value is read back.
enum class eTransportableType : qint64 {
    String = 1,
    Integer = 2,
    Double = 3,
    Boolean = 4,
    Array = 5,
    Dictionary = 6,
    Color = 7,
    FolderItem = 8,
    Binary = 9,
};

// A value that carries its kind through TransportableXML and comes back as the same kind.
// Each kind also has a constructor taking an XML node, which fills it from that node's children
// without looking at the node's own name.
class TransportableItem
{
public:
    virtual ~TransportableItem();

    // A new element made in TransportManager's factory document, attached to nothing;
    // a null element only for a file value without a file.
    virtual QDomElement AsXMLElement() const = 0;
    virtual eTransportableType Type() const = 0;
};

using TransportableItemPtr = std::shared_ptr<TransportableItem>;

Q_DECLARE_METATYPE(TransportableItemPtr)
