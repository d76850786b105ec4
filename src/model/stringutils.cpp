#include "stringutils.h"

namespace StringUtils {

QString CSVify(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return out;
}

QString RemoveNot(const QString &text, const QString &allowed)
{
    // Every length is filtered, one character included: a lone disallowed character must not
    // slip through as a name.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (allowed.contains(c, Qt::CaseInsensitive))
            out.append(c);
    return out;
}

} // namespace StringUtils
