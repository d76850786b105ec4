/*
 * Declares the typed value for a boolean, which a node turns true only through one of the accepted
 * words.
 */
#pragma once

#include "transportableitem.h"

class TransportableBoolean : public TransportableItem
{
public:
    explicit TransportableBoolean(bool value);
    explicit TransportableBoolean(const QDomNode &node);

    QDomElement AsXMLElement() const override;
    eTransportableType Type() const override { return eTransportableType::Boolean; }

    bool Value = false;
};
