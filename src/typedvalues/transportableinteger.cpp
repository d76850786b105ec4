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
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    const bool fractionOrExponent = i < n && (text[i] == u'.' || text[i] == u'e' || text[i] == u'E');
    if (i > digitsStart && !fractionOrExponent) {
        bool ok = false;
        const qint64 exact = text.mid(start, i - start).toLongLong(&ok);
        if (ok)
            return exact;
    }
    // Truncating a NaN or an out-of-range double is undefined: hold the value in range.
    const double number = Platform::leadingNumber(text);
    if (std::isnan(number))
        return 0;
    if (number >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (number < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(number));
}
