/*
 * Converts booleans to a number or a text, and texts back to booleans; what Bool2String writes,
 * StringToBool reads as the same value.
 */
#include "universalextension.h"

namespace UniversalExtension {

int Bool2Int(bool value)
{
    return value ? 1 : 0;
}

QString Bool2String(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

bool StringToBool(const QString &text)
{
    for (const char *form : {"TRUE", "T", "YES", "1"})
        if (text.compare(QLatin1String(form), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace UniversalExtension
