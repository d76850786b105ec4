#pragma once

#include "transportableitem.h"

#include <QString>

class TransportableDouble : public TransportableItem
{
public:
    explicit TransportableDouble(double value);
    explicit TransportableDouble(const QDomNode &node);

    QDomElement AsXMLElement() const override;
    eTransportableType Type() const override { return eTransportableType::Double; }

    // The platform's default text of the number, longer only where that text would not read
    // back as the same number.
    static QString textFromDouble(double value);
    static double doubleFromText(const QString &text);

    double Value = 0.0;
};
