#pragma once

#include "transportableitem.h"

#include <QList>
#include <QString>
#include <functional>

// An ordered list of typed values; entries may be nil (empty slots).
class TransportableArray : public TransportableItem
{
public:
    TransportableArray();
    explicit TransportableArray(const QDomNode &node);

    void Append(const TransportableItemPtr &item);
    QDomElement AsXMLElement() const override; // NilObjectException for an empty slot
    qint64 Count() const;
    // True when a string entry equals the text without regard to letter case.
    bool HasString(const QString &text) const;
    // nil outside 0 .. Count - 1.
    TransportableItemPtr Item(qint64 index) const;
    // OutOfBoundsException outside 0 .. Count - 1; the list never grows here.
    void Item(qint64 index, const TransportableItemPtr &item);
    void Remove(qint64 index);
    // Removes every entry for which drop is true, in one pass; gives the number removed.
    qint64 removeIf(const std::function<bool(const TransportableItemPtr &)> &drop);
    eTransportableType Type() const override { return eTransportableType::Array; }

private:
    void checkIndex(qint64 index) const;

    QList<TransportableItemPtr> Values;
};
