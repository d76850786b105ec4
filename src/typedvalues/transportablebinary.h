/*
 * Declares the typed value for raw bytes, which sit in a public field and travel through XML as
 * base64 text.
 */
#pragma once

#include "transportableitem.h"

#include <QByteArray>

class TransportableBinary : public TransportableItem
{
public:
    explicit TransportableBinary(const QByteArray &value);
    explicit TransportableBinary(const QDomNode &node);

    QDomElement AsXMLElement() const override;
    eTransportableType Type() const override { return eTransportableType::Binary; }

    QByteArray Value;
};
