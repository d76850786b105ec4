/*
 * Drops the UTF-16 units XML 1.0 forbids, from plain text or from finished markup. Both filters
 * first scan with hasForbidden and return clean input unchanged. The markup one then cuts its
 * input into CDATA sections, tags and character data, and mends any "]]>" that a removal creates.
 */
#include "xmlcharacters.h"

#include <QStringView>

namespace XmlCharacters {

namespace {

bool hasForbidden(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair encodes U+10000 or above, which is allowed; a lone half falls in the
        // gap isAllowed leaves between 0xD7FF and 0xE000.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!isAllowed(c.unicode()))
            return true;
    }
    return false;
}

} // namespace

bool isAllowed(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

QString allowedOnly(const QString &text)
{
    if (!hasForbidden(text))
        return text;
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += c;
            kept += text.at(++i);
            continue;
        }
        if (isAllowed(c.unicode()))
            kept += c;
    }
    return kept;
}

QString allowedOnlyInMarkup(const QString &xml)
{
    if (!hasForbidden(xml))
        return xml;
    static const QLatin1String open("<![CDATA[");
    static const QLatin1String close("]]>");
    QString out;
    out.reserve(xml.size());
    const qsizetype n = xml.size();
    qsizetype i = 0;
    while (i < n) {
        // Tested before the plain "<" case, which would end the section at the first ">" in its
        // body.
        if (QStringView(xml).mid(i).startsWith(open)) {
            const qsizetype bodyStart = i + open.size();
            qsizetype end = xml.indexOf(close, bodyStart);
            const bool closed = end >= 0;
            if (!closed)
                end = n;
            QString body = allowedOnly(xml.mid(bodyStart, end - bodyStart));
            // Dropping U+0001 from "]]", U+0001, ">" leaves "]]>", which would close the section
            // early. Splitting it over two sections makes a reader get the same three characters
            // back.
            body.replace(close, QLatin1String("]]]]><![CDATA[>"));
            out += open + body;
            if (closed)
                out += close;
            i = closed ? end + close.size() : n;
        } else if (xml.at(i) == u'<') {
            // A tag: names and the markup around them.
            qsizetype end = xml.indexOf(u'>', i);
            end = end < 0 ? n : end + 1;
            out += allowedOnly(xml.mid(i, end - i));
            i = end;
        } else {
            // Character data runs to the next markup; "<" in it is always escaped.
            qsizetype end = xml.indexOf(u'<', i);
            if (end < 0)
                end = n;
            QString text = allowedOnly(xml.mid(i, end - i));
            // Character data may not hold "]]>" either, but here an escaped ">" is enough.
            text.replace(close, QLatin1String("]]&gt;"));
            out += text;
            i = end;
        }
    }
    return out;
}

} // namespace XmlCharacters
