/*
 * Converts 64-bit integers to and from the text of an "integer" element, going through a double
 * only when the digits cannot be read directly.
 */
#include "transportableinteger.h"

#include "transportmanager.h"

#include "platform/numbers.h"

#include <cmath>
#include <limits>

TransportableInteger::TransportableInteger(qint64 value)
    : Value(value)
{
}

TransportableInteger::TransportableInteger(const QDomNode &node)
{
    if (node.hasChildNodes())
        Value = integerFromText(TransportManager::contentText(node));
}

QDomElement TransportableInteger::AsXMLElement() const
{
    QDomElement element = TransportManager::NewXMLElement(QStringLiteral("integer"));
    element.appendChild(TransportManager::NewXMLText(Platform::int64ToText(Value)));
    return element;
}

qint64 TransportableInteger::integerFromText(const QString &text)
{
    // Digits read as digits: a double would round integers beyond 2^53.
    const QStringView digits = Platform::leadingNumberText(text);
    if (!digits.isEmpty() && !digits.contains(u'.') && !digits.contains(u'e') && !digits.contains(u'E')) {
        bool ok = false;
        const qint64 exact = digits.toLongLong(&ok);
        // Digits beyond the 64-bit range fail here and fall through: "9223372036854775808" is then
        // held at the maximum below.
        if (ok)
            return exact;
    }
    // Truncating a NaN or an out-of-range double is undefined: hold the value in range.
    const double number = Platform::leadingNumber(text);
    if (std::isnan(number))
        return 0;
    // The bound is 2^63, one more than the largest qint64, which has no exact double; equality
    // must therefore be caught too.
    if (number >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    // Here -2^63 is itself a valid qint64, so only smaller numbers are replaced.
    if (number < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(number));
}
