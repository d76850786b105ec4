#include "numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Platform {

QStringView leadingNumberText(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Line breaks too: a value read from XML may stand on a line of its own.
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    const qsizetype start = i;
    const auto isDigit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; isDigit(i); ++i)
        ++digits;
    if (i < n && text[i] == u'.')
        for (++i; isDigit(i); ++i)
            ++digits;
    if (digits == 0)
        return {};
    qsizetype end = i;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            end = j;
        }
    }
    return text.mid(start, end - start);
}

double leadingNumber(QStringView text)
{
    const QStringView number = leadingNumberText(text);
    if (number.isEmpty())
        return 0.0;
    // from_chars reads "." whatever LC_NUMERIC says; strtod would follow the user's locale.
    const QByteArray latin = number.toLatin1();
    const char *first = latin.constData();
    const char *last = first + latin.size();
    if (*first == '+')
        ++first; // from_chars takes no plus sign
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: infinity for a large exponent, zero (with its sign) for a small one.
        const bool negative = *first == '-';
        const char *exponent = std::find_if(first, last, [](char c) { return c == 'e' || c == 'E'; });
        const bool tiny = exponent != last && exponent + 1 != last && exponent[1] == '-';
        const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    return value;
}

QString doubleToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString int64ToText(qint64 value)
{
    return QString::number(value);
}

int truncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace Platform
