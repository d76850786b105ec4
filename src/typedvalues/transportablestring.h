/*
 * Declares the typed value for text, kept unchanged in a public field; a node without text gives
 * an empty string.
 */
#pragma once

#include "transportableitem.h"

#include <QString>

class TransportableString : public TransportableItem
{
public:
    explicit TransportableString(const QString &value);
    explicit TransportableString(const QDomNode &node);

    QDomElement AsXMLElement() const override;
    eTransportableType Type() const override { return eTransportableType::String; }

    QString Value;
};
