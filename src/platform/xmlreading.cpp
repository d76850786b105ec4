#include "xmlreading.h"

#include <QXmlStreamWriter>
#include <vector>

namespace Platform {

namespace {

bool isWhitespaceOnly(QStringView text)
{
    for (const QChar c : text)
        if (!(c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'))
            return false;
    return true;
}

// A document that already exists, so that nodes kept before its first element refer to it
// (a default QDomDocument is null until something is created in it).
QDomDocument newDocument()
{
    QDomDocument document;
    document.createDocumentFragment();
    return document;
}

// Turns the reader's tokens into DOM nodes with an explicit stack, so that no depth of the text
// reaches the call stack.
class DomBuilder
{
public:
    DomBuilder(QDomDocument &document, XmlWhitespace whitespace) : m_document(document), m_whitespace(whitespace) {}

    void open(const QDomNode &node) { m_frames.push_back(Frame{node, false, {}}); }
    bool isOpen() const { return !m_frames.empty(); }

    // The element of a start token, attached to the innermost open node and opened itself.
    QDomElement startElement(const QXmlStreamReader &reader)
    {
        QDomElement element = m_document.createElement(reader.qualifiedName().toString());
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        if (isOpen()) {
            Frame &top = m_frames.back();
            if (!top.hasElementChild) {
                top.hasElementChild = true;
                for (const QDomNode &blank : top.blanks)
                    top.node.removeChild(blank);
                top.blanks.clear();
            }
            top.node.appendChild(element);
        }
        open(element);
        return element;
    }

    void take(const QXmlStreamReader &reader, QXmlStreamReader::TokenType token)
    {
        switch (token) {
        case QXmlStreamReader::StartElement:
            startElement(reader);
            break;
        case QXmlStreamReader::EndElement:
            m_frames.pop_back();
            break;
        case QXmlStreamReader::Characters:
            characters(reader);
            break;
        case QXmlStreamReader::Comment:
            if (isOpen())
                m_frames.back().node.appendChild(m_document.createComment(reader.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (isOpen())
                m_frames.back().node.appendChild(m_document.createProcessingInstruction(
                    reader.processingInstructionTarget().toString(), reader.processingInstructionData().toString()));
            break;
        default:
            break;
        }
    }

private:
    struct Frame
    {
        QDomNode node;
        bool hasElementChild;
        QList<QDomNode> blanks; // whitespace-only text kept until a child element shows it is layout
    };

    void characters(const QXmlStreamReader &reader)
    {
        if (!isOpen())
            return;
        Frame &top = m_frames.back();
        if (top.node.isDocument())
            return;
        if (reader.isCDATA()) {
            top.node.appendChild(m_document.createCDATASection(reader.text().toString()));
            return;
        }
        const QStringView text = reader.text();
        if (isWhitespaceOnly(text)) {
            if (m_whitespace == XmlWhitespace::DropEverywhere || top.hasElementChild)
                return;
            top.blanks.append(top.node.appendChild(m_document.createTextNode(text.toString())));
            return;
        }
        top.node.appendChild(m_document.createTextNode(text.toString()));
    }

    QDomDocument &m_document;
    XmlWhitespace m_whitespace;
    std::vector<Frame> m_frames;
};

template <typename Text>
bool readDocument(const Text &text, QDomDocument &document, XmlWhitespace whitespace, QString *errorMessage)
{
    document = newDocument();
    LimitedXmlReader reader(text);
    DomBuilder builder(document, whitespace);
    builder.open(document);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.hasError())
            break;
        builder.take(reader.stream(), token);
    }
    if (reader.hasError()) {
        if (errorMessage)
            *errorMessage = reader.errorText();
        document = QDomDocument();
        return false;
    }
    return true;
}

} // namespace

QString xmlSizeError(qsizetype size)
{
    if (size <= kMaxXmlTextSize)
        return QString();
    return QStringLiteral("The text is larger than %1 MB").arg(kMaxXmlTextSize / (1024 * 1024));
}

LimitedXmlReader::LimitedXmlReader(const QString &text, qsizetype pieceSize)
    : LimitedXmlReader(QStringList{text}, pieceSize)
{
}

LimitedXmlReader::LimitedXmlReader(const QStringList &texts, qsizetype pieceSize)
    : m_pieceSize(qMax<qsizetype>(pieceSize, 2))
{
    m_reader.setNamespaceProcessing(false);
    qsizetype size = 0;
    for (const QString &text : texts)
        size += text.size();
    m_sizeError = xmlSizeError(size);
    if (m_sizeError.isEmpty())
        m_texts = texts;
    else
        m_reader.raiseError(m_sizeError);
}

LimitedXmlReader::LimitedXmlReader(const QByteArray &bytes)
    : m_sizeError(xmlSizeError(bytes.size()))
{
    m_reader.setNamespaceProcessing(false);
    if (m_sizeError.isEmpty())
        m_reader.addData(bytes);
    else
        m_reader.raiseError(m_sizeError);
}

bool LimitedXmlReader::feed(qsizetype pieceSize)
{
    while (m_text < m_texts.size() && m_offset >= m_texts.at(m_text).size()) {
        m_texts[m_text].clear(); // handed over: the parser no longer needs it from here
        ++m_text;
        m_offset = 0;
    }
    if (m_text >= m_texts.size()) {
        if (m_carried.isNull())
            return false;
        m_reader.addData(QString(m_carried));
        m_carried = QChar();
        return true;
    }
    const QString &text = m_texts.at(m_text);
    const qsizetype length = qMin(pieceSize, text.size() - m_offset);
    QString piece = m_carried.isNull() ? QString() : QString(m_carried);
    piece += QStringView(text).mid(m_offset, length);
    m_offset += length;
    m_carried = QChar();
    // A surrogate pair goes over in one piece: half of one would not decode.
    if (piece.back().isHighSurrogate()) {
        m_carried = piece.back();
        piece.chop(1);
        if (piece.isEmpty())
            return feed(pieceSize);
    }
    m_reader.addData(piece);
    return true;
}

void LimitedXmlReader::feedAll()
{
    // One piece for the rest, so that the parser judges the end of the text as it would the whole.
    QString rest = m_carried.isNull() ? QString() : QString(m_carried);
    m_carried = QChar();
    for (; m_text < m_texts.size(); ++m_text, m_offset = 0)
        rest += QStringView(m_texts.at(m_text)).mid(m_offset);
    m_texts.clear();
    m_text = 0;
    m_offset = 0;
    if (!rest.isEmpty())
        m_reader.addData(rest);
}

QXmlStreamReader::TokenType LimitedXmlReader::readNext()
{
    // Past the root element Qt's parser takes the end of what it has for the end of the document.
    if (m_rootClosed)
        feedAll();
    QXmlStreamReader::TokenType token = m_reader.readNext();
    // It asks for more where a piece ended, and then reads the token again from its start: a token
    // longer than a piece gets pieces that double, so that it is read again only a few times.
    for (qsizetype piece = m_pieceSize;
         m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_rootClosed && feed(piece);
         piece = piece > kMaxXmlTextSize ? piece : piece * 2)
        token = m_reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
        if (++m_depth > kMaxXmlDepth) {
            m_reader.raiseError(QStringLiteral("Elements are nested deeper than %1 levels").arg(kMaxXmlDepth));
            return QXmlStreamReader::Invalid;
        }
    } else if (token == QXmlStreamReader::EndElement) {
        if (--m_depth == 0)
            m_rootClosed = true;
    }
    return token;
}

void LimitedXmlReader::skipCurrentElement()
{
    const int level = m_depth;
    while (!atEnd() && m_depth >= level)
        readNext();
}

QString LimitedXmlReader::errorText() const
{
    if (!m_sizeError.isEmpty())
        return m_sizeError;
    return QStringLiteral("%1 (line %2, column %3)")
        .arg(m_reader.errorString())
        .arg(m_reader.lineNumber())
        .arg(m_reader.columnNumber());
}

bool readXmlDocument(const QString &text, QDomDocument &document, XmlWhitespace whitespace, QString *errorMessage)
{
    return readDocument(text, document, whitespace, errorMessage);
}

bool readXmlDocument(const QByteArray &bytes, QDomDocument &document, XmlWhitespace whitespace, QString *errorMessage)
{
    return readDocument(bytes, document, whitespace, errorMessage);
}

QDomElement readXmlElement(LimitedXmlReader &reader, QDomDocument &document, XmlWhitespace whitespace)
{
    if (document.isNull())
        document = newDocument();
    DomBuilder builder(document, whitespace);
    const QDomElement element = builder.startElement(reader.stream());
    while (builder.isOpen() && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.hasError())
            return QDomElement();
        builder.take(reader.stream(), token);
    }
    return builder.isOpen() ? QDomElement() : element;
}

namespace {

// Text written so that a reader gives back every CR, which it would otherwise turn into LF.
void writeKeepingCarriageReturns(QXmlStreamWriter &writer, QStringView text, bool cdata)
{
    qsizetype start = 0;
    while (true) {
        const qsizetype cr = text.indexOf(u'\r', start);
        const QStringView piece = text.mid(start, (cr < 0 ? text.size() : cr) - start);
        if (!piece.isEmpty()) {
            if (cdata)
                writer.writeCDATA(piece.toString());
            else
                writer.writeCharacters(piece.toString());
        }
        if (cr < 0)
            return;
        writer.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
}

} // namespace

QString readElementXml(LimitedXmlReader &reader)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    const QXmlStreamReader &stream = reader.stream();
    const int level = reader.depth();
    QXmlStreamReader::TokenType token = QXmlStreamReader::StartElement;
    while (true) {
        switch (token) {
        case QXmlStreamReader::StartElement:
            writer.writeStartElement(stream.qualifiedName().toString());
            for (const QXmlStreamAttribute &attribute : stream.attributes())
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            if (reader.depth() < level) {
                xml.squeeze(); // kept as long as the value it becomes
                return xml;
            }
            break;
        case QXmlStreamReader::Characters:
            // Literal whitespace between markup is layout, as writers indent.
            if (!stream.isWhitespace())
                writeKeepingCarriageReturns(writer, stream.text(), stream.isCDATA());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(stream.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(stream.processingInstructionTarget().toString(),
                                              stream.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EntityReference:
            writer.writeEntityReference(stream.name().toString());
            break;
        default:
            break;
        }
        if (reader.atEnd())
            return QString();
        token = reader.readNext();
    }
}

} // namespace Platform
