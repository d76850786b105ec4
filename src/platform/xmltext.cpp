/*
 * Writes DOM nodes as unindented text and escapes character data unit by unit, so both halves of a
 * surrogate pair pass through unchanged.
 */
#include "xmltext.h"

#include <QTextStream>

namespace Platform {

QString compactXml(const QDomNode &node)
{
    QString text;
    QTextStream stream(&text);
    // An indent of -1 also leaves out line breaks, which 0 would still add.
    node.save(stream, -1);
    stream.flush();
    return text;
}

void appendEscapedXml(QString &out, QStringView text, bool attribute)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'\r':
            out += QLatin1String("&#13;");
            break;
        case u'"':
            // A quote could end an attribute value but not element text: a"b becomes a&quot;b only
            // with attribute set.
            out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        case u'\n':
            out += attribute ? QLatin1String("&#10;") : QLatin1String("\n");
            break;
        case u'\t':
            out += attribute ? QLatin1String("&#9;") : QLatin1String("\t");
            break;
        default:
            out += c;
        }
    }
}

} // namespace Platform
