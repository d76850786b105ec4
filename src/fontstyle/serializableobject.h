#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// One property of an object as the serializer sees it: its name, its type name (which picks
// the written form) and access to its value.
struct PropertyDescription
{
    QString name;
    QString typeName;
    std::function<QVariant()> read;
    std::function<void(const QVariant &)> write;
};

// An object whose type describes its properties, in the order they are written.
class SerializableObject
{
public:
    virtual ~SerializableObject() = default;
    virtual QList<PropertyDescription> propertyDescriptions() = 0;
};
