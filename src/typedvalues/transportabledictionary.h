#pragma once

#include "transportableitem.h"

#include "platform/caseinsensitivedictionary.h"

#include <QString>

// Text keys (compared without regard to letter case, kept in the order first stored) to typed
// values; a key may hold nil.
class TransportableDictionary : public TransportableItem
{
public:
    TransportableDictionary();
    explicit TransportableDictionary(const QDomNode &node);

    QDomElement AsXMLElement() const override;
    qint64 Count() const;
    bool HasKey(const QString &key) const;
    // OutOfBoundsException outside 0 .. Count - 1.
    QString Key(qint64 index) const;
    // The stored item (nil when nil is stored); the default only when the key is absent.
    TransportableItemPtr LookUp(const QString &key, const TransportableItemPtr &defaultItem) const;
    eTransportableType Type() const override { return eTransportableType::Dictionary; }
    // nil when the key is absent or holds nil.
    TransportableItemPtr Value(const QString &key) const;
    void Value(const QString &key, const TransportableItemPtr &item);

private:
    CaseInsensitiveDictionary<TransportableItemPtr> pDict;
};
