/*
 * Declares the typed value for a colour, held as a ColorValue and written to XML as three numbers.
 */
#pragma once

#include "transportableitem.h"

#include "platform/colorvalue.h"

class TransportableColor : public TransportableItem
{
public:
    explicit TransportableColor(ColorValue value);
    explicit TransportableColor(const QDomNode &node);

    QDomElement AsXMLElement() const override;
    eTransportableType Type() const override { return eTransportableType::Color; }

    ColorValue Value;
};
