#pragma once

#include "transportableitem.h"

class TransportableInteger : public TransportableItem
{
public:
    explicit TransportableInteger(qint64 value);
    explicit TransportableInteger(const QDomNode &node);

    QDomElement AsXMLElement() const override;
    eTransportableType Type() const override { return eTransportableType::Integer; }

    // A plain integer text reads exactly; any other text ("12.9", "1e3", "abc") reads through its
    // leading number, truncated toward zero and held within the 64-bit range.
    static qint64 integerFromText(const QString &text);

    qint64 Value = 0;
};
