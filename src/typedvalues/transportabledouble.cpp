/*
 * Converts doubles to and from the text of a "double" element. Writing tests its text with the
 * same doubleFromText that loading uses, so a change to the reader also changes which text is
 * written.
 */
#include "transportabledouble.h"

#include "transportmanager.h"

#include "platform/numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

TransportableDouble::TransportableDouble(double value)
    : Value(value)
{
}

TransportableDouble::TransportableDouble(const QDomNode &node)
{
    if (node.hasChildNodes())
        Value = doubleFromText(TransportManager::contentText(node));
}

QDomElement TransportableDouble::AsXMLElement() const
{
    QDomElement element = TransportManager::NewXMLElement(QStringLiteral("double"));
    element.appendChild(TransportManager::NewXMLText(textFromDouble(Value)));
    return element;
}

QString TransportableDouble::textFromDouble(double value)
{
    const QString text = Platform::doubleToText(value);
    // NaN needs its own test because it never equals itself, so the read-back comparison would
    // fail for it.
    if (std::isnan(value) || std::isinf(value) || doubleFromText(text) == value)
        return text;
    // Gives the fewest digits that still identify the double: 0.1 + 0.2 becomes
    // 0.30000000000000004, where a text of 0.3 would read back as a different number.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double TransportableDouble::doubleFromText(const QString &text)
{
    // The default texts of the non-finite numbers read back as themselves.
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("INF"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("+INF"), Qt::CaseInsensitive) == 0)
        return std::numeric_limits<double>::infinity();
    if (word.compare(QLatin1String("-INF"), Qt::CaseInsensitive) == 0)
        return -std::numeric_limits<double>::infinity();
    if (word.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return Platform::leadingNumber(text);
}
