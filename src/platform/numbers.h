#pragma once

#include <QString>
#include <QStringView>

namespace Platform {

// The number at the start of a text, as far as it forms one: "12abc" -> 12, "abc" -> 0,
// " -2.5x" -> -2.5, "1e3" -> 1000. Leading blanks, tabs and line breaks are skipped.
double leadingNumber(QStringView text);
// The part of the text that leadingNumber reads (sign, digits, fraction, exponent), "" when none.
QStringView leadingNumberText(QStringView text);

// The default decimal text of a number: integral doubles without a fraction ("3"),
// others with up to 15 significant digits ("2.5"), very large or small ones in exponent form.
QString doubleToText(double value);
QString int64ToText(qint64 value);

// Truncates toward zero, clamped into int (NaN gives 0), so that no conversion is undefined.
int truncToInt(double value);

} // namespace Platform
