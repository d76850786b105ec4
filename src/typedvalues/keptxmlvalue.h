#pragma once

#include "transportableitem.h"

#include <QDomDocument>

// An element that a file held where a value belongs but that could not be read as one: written
// back as it came, so that saving does not put an empty value in its place. The copy lives in a
// document of its own, so that the file's document can go.
class KeptXmlValue : public TransportableItem
{
public:
    explicit KeptXmlValue(const QDomElement &element);

    QDomElement AsXMLElement() const override;
    eTransportableType Type() const override { return eTransportableType::Kept; }

private:
    QDomDocument m_document;
};
