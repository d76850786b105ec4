/*
 * Writes a colour as decimal red, green and blue joined by commas, and rebuilds it from such text.
 */
#include "transportablecolor.h"

#include "transportmanager.h"

#include "platform/exceptions.h"
#include "platform/numbers.h"

#include <QStringList>
#include <cmath>

namespace {

int componentFromText(const QString &text)
{
    // Truncated toward zero; anything beyond a byte is clamped by the colour itself.
    const double number = Platform::leadingNumber(text);
    if (std::isnan(number))
        return 0;
    // Bounded before the cast, since converting a double outside the range of int is undefined;
    // "1e12" becomes 1000000 here.
    if (number > 1e6)
        return 1000000;
    if (number < -1e6)
        return -1000000;
    return int(std::trunc(number));
}

} // namespace

TransportableColor::TransportableColor(ColorValue value)
    : Value(value)
{
}

TransportableColor::TransportableColor(const QDomNode &node)
{
    if (!node.hasChildNodes())
        return; // black
    const QStringList parts = TransportManager::contentText(node).split(u',');
    // Parts after the third are ignored, so "1,2,3,4" reads as 1, 2, 3. An element holding only
    // blanks splits into one part and throws, unlike one without children.
    if (parts.size() < 3)
        throw OutOfBoundsException(QStringLiteral("A colour needs red, green and blue"));
    Value = ColorValue::fromRgb(componentFromText(parts.at(0)), componentFromText(parts.at(1)),
                                componentFromText(parts.at(2)));
}

QDomElement TransportableColor::AsXMLElement() const
{
    QDomElement element = TransportManager::NewXMLElement(QStringLiteral("color"));
    element.appendChild(TransportManager::NewXMLText(
        QStringLiteral("%1,%2,%3").arg(Value.red()).arg(Value.green()).arg(Value.blue())));
    return element;
}
