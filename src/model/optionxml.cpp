#include "optionxml.h"

#include "model/stringfunctions.h"

#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>

namespace OptionXML {

namespace {

// XML 1.0 (fifth edition) name characters, without the colon: a prefix would need a namespace
// declaration that the control XML never carries.
bool isNameStartChar(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || c == U'_' || (c >= U'a' && c <= U'z')
        || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
        || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF)
        || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

bool isValidElementName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Writers ask for the same few property names over and over; each thread keeps its own answers.
    thread_local QHash<QString, bool> known;
    const auto found = known.constFind(name);
    if (found != known.cend())
        return found.value();
    bool ascii = true;
    bool valid = true;
    const QList<uint> codes = name.toUcs4();
    for (qsizetype i = 0; i < codes.size() && valid; ++i) {
        const char32_t c = codes.at(i);
        ascii = ascii && c < 0x80;
        valid = i == 0 ? isNameStartChar(c) : isNameChar(c);
    }
    if (valid && (!ascii || name.size() > 1000)) {
        // Beyond ASCII, and for very long names (Qt 6.4's reader fails on some past 4,000
        // characters), the reader of this platform has the last word: a name it does not take
        // would break the file.
        QXmlStreamReader reader(QLatin1Char('<') + name + QLatin1String("/>"));
        while (!reader.atEnd())
            reader.readNext();
        valid = !reader.hasError();
    }
    if (name.size() <= 1000) {
        if (known.size() > 4096)
            known.clear();
        known.insert(name, valid);
    }
    return valid;
}

QString cdata(const QString &value)
{
    QString body = value;
    body.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    // A reader turns a CR inside CDATA into a line feed; as a reference between sections it stays.
    body.replace(QLatin1Char('\r'), QLatin1String("]]>&#13;<![CDATA["));
    return QLatin1String("<![CDATA[") + body + QLatin1String("]]>");
}

QString textBody(const QString &value)
{
    static const QString markup = QStringLiteral("<>&=\n\r\r\n");
    if (StringFunctions::HasCharacters(value, markup))
        return cdata(value);
    if (!value.isEmpty() && std::all_of(value.cbegin(), value.cend(), isBlankOrTab))
        return cdata(value);
    return value;
}

QString integerBody(const QString &value)
{
    // Read as text so that whole numbers of any length come out exactly.
    qsizetype i = 0;
    const qsizetype n = value.size();
    // As the readers of numbers skip them: a value read from XML may stand on a line of its own.
    while (i < n && (isBlankOrTab(value.at(i)) || value.at(i) == u'\n' || value.at(i) == u'\r'))
        ++i;
    bool negative = false;
    if (i < n && (value.at(i) == u'+' || value.at(i) == u'-')) {
        negative = value.at(i) == u'-';
        ++i;
    }
    QString digits;
    while (i < n && value.at(i) >= u'0' && value.at(i) <= u'9')
        digits.append(value.at(i++));
    // The fraction is cut off: the number is truncated toward zero.
    qsizetype firstNonZero = 0;
    while (firstNonZero < digits.size() && digits.at(firstNonZero) == u'0')
        ++firstNonZero;
    digits = digits.mid(firstNonZero);
    if (digits.isEmpty())
        return QStringLiteral("0");
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace OptionXML
