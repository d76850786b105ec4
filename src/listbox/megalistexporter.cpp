/*
 * Exports the list as CSV, tab-delimited text or one of two XML documents, and turns such
 * documents into text. The XML builders switch QDom to its strict policy, make each node through
 * checking helpers and throw DomFailure when a name or text cannot be held. The builder catches
 * that, shows the message and returns a null document, which serialise turns into an empty string.
 * Serialising walks the tree by hand so that attribute order and carriage returns come out in a
 * controlled way.
 */
#include "megalistexporter.h"

#include "megalistbox.h"
#include "platform/userinteraction.h"

#include <QXmlStreamWriter>

namespace {

// Every field is quoted, so commas and line breaks inside it need no special case. Inner quotes
// are doubled: 5" disk becomes "5"" disk".
QString quoted(const QString &field)
{
    QString out = field;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// A failure of the XML model while building: the node it could not make.
struct DomFailure
{
    QString message;
};

// QDom makes nodes of invalid names or characters silently unless told to refuse them.
class StrictDom
{
public:
    // The policy is global to the process, so the previous one is kept and put back by the
    // destructor, on a normal return as well as when a DomFailure unwinds the builder. Create this
    // before the first node is made.
    StrictDom() : m_previous(QDomImplementation::invalidDataPolicy())
    {
        QDomImplementation::setInvalidDataPolicy(QDomImplementation::ReturnNullNode);
    }
    ~StrictDom() { QDomImplementation::setInvalidDataPolicy(m_previous); }

private:
    QDomImplementation::InvalidDataPolicy m_previous;
};

// Under the strict policy an invalid name gives a null element. Appending that would silently lose
// the element and its contents, so it is turned into an exception here.
QDomElement element(QDomDocument &document, const QString &name)
{
    QDomElement e = document.createElement(name);
    if (e.isNull())
        throw DomFailure{QStringLiteral("cannot make an element named \"%1\"").arg(name)};
    return e;
}

QDomText textNode(QDomDocument &document, const QString &text)
{
    QDomText t = document.createTextNode(text);
    if (t.isNull())
        throw DomFailure{QStringLiteral("cannot hold the text \"%1\"").arg(text)};
    return t;
}

// Of the control characters below 0x20 only tab, LF and CR can stand in XML 1.0, so a vertical tab
// (0x0B) fails. The noncharacters 0xFFFE and 0xFFFF fail as well.
bool isValidXmlText(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD)
            return false;
        if (u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    return true;
}

void setAttribute(QDomElement &e, const QString &name, const QString &value)
{
    // QDomElement::setAttribute returns nothing that could be tested afterwards, so the value is
    // checked first.
    if (!isValidXmlText(value))
        throw DomFailure{QStringLiteral("cannot hold the attribute value \"%1\"").arg(value)};
    e.setAttribute(name, value);
}

QDomText checkedText(QDomDocument &document, const QString &text)
{
    if (!isValidXmlText(text))
        throw DomFailure{QStringLiteral("cannot hold the text \"%1\"").arg(text)};
    return textNode(document, text);
}

void tellQueryError(const QString &message)
{
    userInteraction().message(QStringLiteral("Query Error ") + message);
}

// Gives known attributes a fixed place: on a "col", "checked" ranks 0 and "tag" 1. Unknown names
// share the rank after the known ones, here 2, and the caller then sorts them by name.
int attributeRank(const QString &elementName, const QString &attribute)
{
    static const QStringList rowOrder{QStringLiteral("tag"), QStringLiteral("selected")};
    static const QStringList colOrder{QStringLiteral("checked"), QStringLiteral("tag")};
    const QStringList &order = elementName == QLatin1String("col") ? colOrder : rowOrder;
    const int at = int(order.indexOf(attribute));
    return at < 0 ? int(order.size()) : at;
}

void writeNode(QXmlStreamWriter &out, const QDomNode &node)
{
    if (node.isElement()) {
        const QDomElement e = node.toElement();
        out.writeStartElement(e.tagName());
        const QDomNamedNodeMap attributes = e.attributes();
        QList<QDomAttr> list;
        for (int i = 0; i < attributes.count(); ++i)
            list.append(attributes.item(i).toAttr());
        // QDom does not keep attributes in the order they were set. Sorting them makes the same
        // list give the same text each time.
        std::sort(list.begin(), list.end(), [&](const QDomAttr &a, const QDomAttr &b) {
            const int ra = attributeRank(e.tagName(), a.name());
            const int rb = attributeRank(e.tagName(), b.name());
            return ra != rb ? ra < rb : a.name() < b.name();
        });
        for (const QDomAttr &a : list)
            out.writeAttribute(a.name(), a.value());
        for (QDomNode child = e.firstChild(); !child.isNull(); child = child.nextSibling())
            writeNode(out, child);
        out.writeEndElement();
    } else if (node.isText()) { // CDATA sections too
        // A reader turns a raw CR into LF: each CR goes out as a character reference between
        // the pieces, as the typed values write theirs.
        const QString text = node.nodeValue();
        // Splitting "a\rb" gives "a" and "b" with one reference between them. For "\r\n" the first
        // piece is empty and skipped, the reference follows, and the lone LF goes out as CDATA.
        const QStringList pieces = text.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                out.writeEntityReference(QStringLiteral("#13"));
            const QString &piece = pieces.at(i);
            if (piece.isEmpty())
                continue;
            // A parser drops whitespace-only text, but keeps CDATA.
            if (node.isCDATASection() || piece.trimmed().isEmpty())
                out.writeCDATA(piece);
            else
                out.writeCharacters(piece);
        }
    } else if (node.isComment()) {
        out.writeComment(node.nodeValue());
    }
}

} // namespace

// The heading line comes first and each line ends in CRLF, the last one included. A list without
// rows still gives its heading line.
QString MegaListExporter::asCSV() const
{
    const QString lineEnd = QStringLiteral("\r\n");
    const int columns = m_list.ColumnCount();
    const int rows = m_list.ListCount();
    QStringList fields;
    for (int c = 0; c < columns; ++c)
        fields.append(quoted(m_list.Heading(c)));
    QString out = fields.join(QLatin1Char(',')) + lineEnd;
    for (int row = 0; row < rows; ++row) {
        fields.clear();
        for (int c = 0; c < columns; ++c)
            fields.append(quoted(m_list.Cell(row, c)));
        out += fields.join(QLatin1Char(',')) + lineEnd;
    }
    return out;
}

QString MegaListExporter::asTabDelimited() const
{
    QStringList headings;
    for (int c = 0; c < m_list.ColumnCount(); ++c)
        headings.append(m_list.Heading(c));
    return headings.join(QLatin1Char('\t')) + QLatin1Char('\n') + m_list.Cell(-1, -1);
}

// Builds a "list" root with the captions under "headers" and the cells under "rows". Tags are
// written only when their text is not empty, and "selected" and "checked" only when true, so a
// missing attribute means empty or off.
QDomDocument MegaListExporter::asXMLData()
{
    const StrictDom strict;
    try {
        const int rows = m_list.ListCount();
        const int columns = m_list.ColumnCount();
        QDomDocument document;
        QDomElement list = element(document, QStringLiteral("list"));
        document.appendChild(list);
        QDomElement headers = element(document, QStringLiteral("headers"));
        list.appendChild(headers);
        for (int c = 0; c < columns; ++c) {
            QDomElement caption = element(document, QStringLiteral("caption"));
            headers.appendChild(caption);
            caption.appendChild(checkedText(document, m_list.Heading(c)));
        }
        QDomElement rowsElement = element(document, QStringLiteral("rows"));
        list.appendChild(rowsElement);
        for (int r = 0; r < rows; ++r) {
            QDomElement row = element(document, QStringLiteral("row"));
            rowsElement.appendChild(row);
            const QString rowTag = m_list.RowTag(r).toString();
            if (!rowTag.isEmpty())
                setAttribute(row, QStringLiteral("tag"), rowTag);
            if (m_list.Selected(r))
                setAttribute(row, QStringLiteral("selected"), QStringLiteral("1"));
            for (int c = 0; c < columns; ++c) {
                QDomElement col = element(document, QStringLiteral("col"));
                row.appendChild(col);
                col.appendChild(checkedText(document, m_list.Cell(r, c)));
                if (m_list.CellCheck(r, c))
                    setAttribute(col, QStringLiteral("checked"), QStringLiteral("1"));
                const QString cellTag = m_list.CellTag(r, c).toString();
                if (!cellTag.isEmpty())
                    setAttribute(col, QStringLiteral("tag"), cellTag);
            }
        }
        return document;
    } catch (const DomFailure &failure) {
        tellQueryError(failure.message);
        return QDomDocument();
    }
}

// Makes a heading usable as an element name: lower case, spaces dropped, other unsuitable
// characters replaced by underscores. "Unit Price (%)" becomes "unitprice___". A name may not
// start with a digit, dash or dot, so "2nd" becomes "_2nd"; an empty heading becomes "_".
QString MegaListExporter::elementName(const QString &heading)
{
    QString name = heading.toLower();
    name.remove(QLatin1Char(' '));
    for (QChar &c : name) {
        const bool ok = c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!ok)
            c = QLatin1Char('_');
    }
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
        name.prepend(QLatin1Char('_'));
    return name;
}

QDomDocument MegaListExporter::asResultsXML()
{
    const StrictDom strict;
    try {
        QDomDocument document;
        QDomElement results = element(document, QStringLiteral("results"));
        document.appendChild(results);
        const int rows = m_list.ListCount();
        const int columns = m_list.ColumnCount();
        QStringList names;
        for (int c = 0; c < columns; ++c) {
            QDomElement header = element(document, QStringLiteral("header"));
            results.appendChild(header);
            // The header text loses only its spaces and keeps its case, unlike the element name:
            // "Unit Price" is "UnitPrice" here and "unitprice" around the cells.
            QString heading = m_list.Heading(c);
            heading.remove(QLatin1Char(' '));
            header.appendChild(checkedText(document, heading));
            names.append(elementName(m_list.Heading(c)));
        }
        // Declared outside the loop, so the parent in use after one row carries over to the next.
        QDomNode rowParent = results;
        for (int r = 0; r < rows; ++r) {
            QVariant extra;
            // The list may write a row itself; a true result skips the standard "result" element
            // for that row.
            if (m_list.AddRowToXML(r, rowParent, document, extra))
                continue;
            // A null parent stops the whole export with a message, because appending to it would
            // drop the row unnoticed.
            if (rowParent.isNull())
                throw DomFailure{QStringLiteral("no node to hold row %1").arg(r)};
            QDomElement result = element(document, QStringLiteral("result"));
            rowParent.appendChild(result);
            for (int c = 0; c < columns; ++c) {
                QDomElement cell = element(document, names.at(c));
                result.appendChild(cell);
                cell.appendChild(checkedText(document, m_list.Cell(r, c)));
            }
        }
        return document;
    } catch (const DomFailure &failure) {
        tellQueryError(failure.message);
        return QDomDocument();
    }
}

// A null document or one without a root gives an empty string rather than a bare XML declaration,
// so callers can recognise a failed export by its empty text.
QString MegaListExporter::serialise(const QDomDocument &document)
{
    if (document.isNull() || document.documentElement().isNull())
        return QString();
    QString text;
    QXmlStreamWriter out(&text);
    out.writeStartDocument();
    for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling())
        writeNode(out, child);
    out.writeEndDocument();
    return text;
}
