#pragma once

#include <QList>
#include <QMetaType>
#include <QVariant>
#include <utility>

// A dictionary whose keys may be of any kind, in the order it lists them.
struct ObjectDictionary
{
    QList<std::pair<QVariant, QVariant>> entries;
};

Q_DECLARE_METATYPE(ObjectDictionary)
