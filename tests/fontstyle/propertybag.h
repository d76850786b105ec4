/*
 * Feeds the serializer properties made up by a test: entries queued through add become
 * descriptions whose getters return the stored value and whose setters ignore theirs.
 */
#pragma once

#include "fontstyle/serializableobject.h"

#include <QVariant>
#include <stdexcept>

// An object for the serializer whose properties are given by the test.
class PropertyBag : public SerializableObject
{
public:
    struct Entry
    {
        QString name;
        QString type;
        QVariant value;
    };

    QList<Entry> entries;

    // Returns the bag for chaining; repeated names are kept, in order.
    PropertyBag &add(const QString &name, const QString &type, const QVariant &value = QVariant())
    {
        entries.append({name, type, value});
        return *this;
    }

    QList<PropertyDescription> propertyDescriptions() override
    {
        QList<PropertyDescription> list;
        for (const Entry &e : entries)
            list.append({e.name, e.type, [e] { return e.value; }, [](const QVariant &) {}});
        return list;
    }
};
