/*
 * Reads XML through Qt's stream parser under limits on total size, start tag length, attributes
 * per tag and nesting, and turns the tokens into DOM nodes or back into text. Input is fed in
 * pieces: readNext asks for another when the parser runs dry, and pass lets the markup scan look
 * at it before the parser gets what lies ahead of an unfinished or refused tag. Text that went
 * around pass would put the scan's positions and state out of step with the parser. DomBuilder and
 * XmlTokenText both work from the token the reader currently stands on.
 */
#include "xmlreading.h"

#include "xmltext.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace Platform {

namespace {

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
        // Walked as const: a loop over the returned copy would detach it, a copy per element.
        const QXmlStreamAttributes attributes = reader.attributes();
        for (const QXmlStreamAttribute &attribute : attributes)
            element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        // With no frame open the element stays unattached: readXmlElement starts this way and
        // hands it back without a parent.
        if (isOpen()) {
            Frame &top = m_frames.back();
            // The first child element shows that the blanks kept so far were layout, so they are
            // taken out again. In an element holding a space, a child and another space, the first
            // space is appended and then removed here, and the second never gets in.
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
        // Outside the root element XML allows only blanks, which are no part of the tree.
        if (top.node.isDocument())
            return;
        // Tested ahead of the blank check, so a CDATA section of spaces stays in the tree whatever
        // the whitespace mode.
        if (reader.isCDATA()) {
            top.node.appendChild(m_document.createCDATASection(reader.text().toString()));
            return;
        }
        const QStringView text = reader.text();
        if (isXmlBlank(text)) {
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

// Fills the document or leaves it null, so a failure never exposes a half-built tree. The message
// is written only on failure, and its pointer may be null.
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

bool isXmlBlank(QChar c)
{
    // XML's four white space characters. QChar::isSpace would also take in others, such as the
    // no-break space, which in XML are content.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isXmlBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isXmlBlank(c); });
}

QStringView xmlTrimmed(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isXmlBlank(text[start]))
        ++start;
    while (end > start && isXmlBlank(text[end - 1]))
        --end;
    // The result is a view into the caller's text. For two spaces, "ab" and a space, start stops
    // at 2 and end at 4, so mid(2, 2) remains; in all-blank text the two meet and the view is
    // empty.
    return text.mid(start, end - start);
}

QString xmlSizeError(qsizetype size)
{
    if (size <= kMaxXmlTextSize)
        return QString();
    return QStringLiteral("The text is larger than %1 MB").arg(kMaxXmlTextSize / (1024 * 1024));
}

// ---- Markup ahead of Qt's parser

void LimitedXmlReader::MarkupScan::scan(QStringView units)
{
    scanUnits(units.utf16(), units.size());
}

void LimitedXmlReader::MarkupScan::scan(QByteArrayView units)
{
    // Every encoding read as bytes keeps "<", ">", "=" and the quotes as single bytes that no
    // other character uses (UTF-16 and UTF-32 are decoded before they come here).
    scanUnits(reinterpret_cast<const uchar *>(units.data()), units.size());
}

template <typename Unit>
void LimitedXmlReader::MarkupScan::scanUnits(const Unit *units, qsizetype size)
{
    // The state carries over between calls, so a piece may end anywhere inside markup. Each round
    // jumps over the units without effect and gives the next one to step.
    const Unit *const end = units + size;
    for (const Unit *unit = units; unit != end && refusal.isEmpty();) {
        const Unit *next = skipPlain(unit, end);
        m_position += next - unit;
        if (m_state == State::StartTag || m_state == State::StartTagQuoted) {
            // Skipped units count towards the tag here, stepped ones in step. For <a b="1"> the
            // "<" sets 1, the skips add 2 for " b" and 1 for the digit, and five steps bring it to
            // 9, the tag's length.
            m_tagSize += next - unit;
            if (m_tagSize > kMaxXmlStartTagSize) {
                refuseLongTag();
                return;
            }
        }
        unit = next;
        if (unit == end)
            break;
        step(char16_t(*unit));
        ++unit;
        ++m_position;
    }
}

// Past the units that change nothing in the present state: most of any text.
template <typename Unit>
const Unit *LimitedXmlReader::MarkupScan::skipPlain(const Unit *from, const Unit *end) const
{
    const Unit quote = Unit(m_quote);
    switch (m_state) {
    case State::Text:
        if constexpr (sizeof(Unit) == 1) {
            const void *found = std::memchr(from, '<', size_t(end - from));
            return found ? static_cast<const Unit *>(found) : end;
        } else {
            return std::find(from, end, Unit('<'));
        }
    case State::StartTag:
        return std::find_if(from, end, [](Unit c) { return c == '"' || c == '\'' || c == '=' || c == '>'; });
    case State::Declaration:
        return std::find_if(from, end, [](Unit c) { return c == '"' || c == '\'' || c == '[' || c == '>'; });
    case State::StartTagQuoted:
    case State::DeclarationQuoted:
        return std::find(from, end, quote);
    case State::EndTag:
        return std::find(from, end, Unit('>'));
    // Once the first unit of a closing pair is seen, the very next one decides.
    case State::Comment:
        return m_run == 0 ? std::find(from, end, Unit('-')) : from;
    case State::CData:
        return m_run == 0 ? std::find(from, end, Unit(']')) : from;
    case State::Instruction:
        return m_run == 0 ? std::find(from, end, Unit('?')) : from;
    default:
        return from;
    }
}

bool LimitedXmlReader::MarkupScan::isInsideTag() const
{
    // In these states pass holds units back. Comments, CDATA sections, instructions and end tags
    // are absent, so they reach the parser as they come, however long they are.
    switch (m_state) {
    case State::Open:
    case State::Bang:
    case State::BangDash:
    case State::StartTag:
    case State::StartTagQuoted:
    case State::Declaration:
    case State::DeclarationQuoted:
        return true;
    default:
        return false;
    }
}

void LimitedXmlReader::MarkupScan::refuse(QString reason)
{
    refusal = std::move(reason);
}

void LimitedXmlReader::MarkupScan::refuseLongTag()
{
    refuse(QStringLiteral("A start tag is longer than %1 KB").arg(kMaxXmlStartTagSize / 1024));
}

void LimitedXmlReader::MarkupScan::step(char16_t c)
{
    static constexpr char16_t kCDataOpening[] = u"[CDATA[";
    switch (m_state) {
    case State::Text:
        if (c == u'<') {
            m_state = State::Open;
            m_markupStart = m_position;
            m_tagSize = 1;
        }
        return;
    case State::Open:
        if (c == u'/') {
            m_state = State::EndTag;
        } else if (c == u'?') {
            m_state = State::Instruction;
            m_run = 0;
        } else if (c == u'!') {
            m_state = State::Bang;
            m_run = 0;
        } else {
            // Any other unit opens a start tag, even one that cannot begin a name: judging that is
            // left to Qt's parser. The unit is stepped again because it already belongs to the
            // tag.
            m_state = State::StartTag;
            m_attributes = 0;
            step(c);
        }
        return;
    case State::Bang:
        // m_run counts the matched units of the CDATA opening, and the seventh completes it. In
        // "<!DOCTYPE" the "D" fails at the first, so this is a declaration; the unit is stepped
        // again there because it might be a quote or ">".
        if (m_run == 0 && c == u'-') {
            m_state = State::BangDash;
        } else if (c == kCDataOpening[m_run]) {
            if (++m_run == 7) {
                m_state = State::CData;
                m_run = 0;
            }
        } else {
            m_state = State::Declaration;
            step(c);
        }
        return;
    case State::BangDash:
        if (c == u'-') {
            m_state = State::Comment;
            m_run = 0;
        } else {
            m_state = State::Declaration;
            step(c);
        }
        return;
    case State::StartTag:
    case State::StartTagQuoted:
        if (++m_tagSize > kMaxXmlStartTagSize) {
            refuseLongTag();
            return;
        }
        // Inside quotes only the same quote character matters: "=" and ">" neither count as an
        // attribute nor end the tag.
        if (m_state == State::StartTagQuoted) {
            if (c == m_quote)
                m_state = State::StartTag;
        } else if (c == u'"' || c == u'\'') {
            m_quote = c;
            m_state = State::StartTagQuoted;
        } else if (c == u'=') {
            // Each attribute has exactly one "=" outside its quoted value.
            if (++m_attributes > kMaxXmlAttributes)
                refuse(QStringLiteral("A start tag holds more than %1 attributes").arg(kMaxXmlAttributes));
        } else if (c == u'>') {
            m_state = State::Text;
        }
        return;
    case State::EndTag:
        if (c == u'>')
            m_state = State::Text;
        return;
    case State::Instruction:
        // m_run tells whether the unit before was "?". It starts at 0, so in "<?>" the question
        // mark of the opening does not also close.
        if (c == u'>' && m_run == 1)
            m_state = State::Text;
        m_run = c == u'?' ? 1 : 0;
        return;
    case State::Comment:
    case State::CData: {
        const char16_t closing = m_state == State::Comment ? u'-' : u']';
        if (c == closing) {
            ++m_run;
        } else {
            // Extra closing units may come before the end: "]]]>" reaches 3 and still closes,
            // while in "]]x>" the "x" puts the count back to 0.
            if (c == u'>' && m_run >= 2)
                m_state = State::Text;
            m_run = 0;
        }
        return;
    }
    case State::Declaration:
        if (c == u'"' || c == u'\'') {
            m_quote = c;
            m_state = State::DeclarationQuoted;
        } else if (c == u'[') {
            // Refused at the bracket, while the declaration is still held back, so the parser gets
            // none of it. A document type without brackets passes.
            refuse(QStringLiteral("A document type declaration with declarations of its own is not read"));
        } else if (c == u'>') {
            m_state = State::Text;
        }
        return;
    case State::DeclarationQuoted:
        if (c == m_quote)
            m_state = State::Declaration;
        return;
    }
}

// ---- The reader

LimitedXmlReader::LimitedXmlReader()
{
    // Names keep their prefix as written, and a prefix without a declaration is no error.
    m_reader.setNamespaceProcessing(false);
}

LimitedXmlReader::LimitedXmlReader(const QString &text, qsizetype pieceSize)
    : LimitedXmlReader(QStringList{text}, pieceSize)
{
}

LimitedXmlReader::LimitedXmlReader(const QStringList &texts, qsizetype pieceSize) : LimitedXmlReader()
{
    qsizetype size = 0;
    for (const QString &text : texts)
        size += text.size();
    readTexts(texts, size, pieceSize);
}

LimitedXmlReader::LimitedXmlReader(const QString &content, QLatin1String wrapper) : LimitedXmlReader()
{
    // The wrapper is the reader's own: one extra level, and a size counted without its tags, leave
    // the content the full limits.
    m_wrappers = 1;
    readTexts({QLatin1Char('<') + wrapper + QLatin1Char('>'), content, QLatin1String("</") + wrapper + QLatin1Char('>')},
              content.size(), kPieceSize);
}

void LimitedXmlReader::readTexts(const QStringList &texts, qsizetype counted, qsizetype pieceSize)
{
    m_pieceSize = qMax<qsizetype>(pieceSize, 2);
    // Refused whole before any token, as a text handed over at once would be.
    if (!withinSize(counted))
        return;
    // The total is already checked, so feed must not add each piece to it a second time.
    m_piecesCounted = true;
    // Gives at most the asked number of characters and never joins two texts; empty ones are
    // passed over. Texts of 3, 0 and 5 characters, asked for 4 at a time, come as 3, 4 and 1, then
    // a null string that marks the end.
    m_pending = [texts = QStringList(texts), index = qsizetype(0), offset = qsizetype(0)](qsizetype characters) mutable {
        while (index < texts.size() && offset >= texts.at(index).size()) {
            texts[index].clear(); // handed over: the reader no longer keeps it alive
            ++index;
            offset = 0;
        }
        if (index >= texts.size())
            return QString();
        QString piece = texts.at(index).mid(offset, characters);
        offset += piece.size();
        return piece;
    };
}

LimitedXmlReader::LimitedXmlReader(Pieces pieces, qsizetype pieceSize) : LimitedXmlReader()
{
    m_pieceSize = qMax<qsizetype>(pieceSize, 2);
    // The function is called until it returns a null string; an empty one that is not null only
    // means to ask again.
    m_pending = std::move(pieces);
}

LimitedXmlReader::LimitedXmlReader(Utf8Text text, qsizetype pieceSize) : LimitedXmlReader()
{
    m_pieceSize = qMax<qsizetype>(pieceSize, 2);
    // Text handed over first locks Qt's parser to UTF-8: it no longer follows a declaration.
    m_reader.addData(QString());
    m_input = Input::Bytes;
    m_pendingBytes = text.bytes;
}

LimitedXmlReader::LimitedXmlReader(const QByteArray &bytes) : LimitedXmlReader()
{
    addData(bytes);
}

bool LimitedXmlReader::withinSize(qsizetype size)
{
    if (!m_sizeError.isEmpty())
        return false;
    // The total runs over what is added, in characters or bytes as it comes. Once it is over the
    // limit the error stays and later additions are turned away.
    m_added += size;
    m_sizeError = xmlSizeError(m_added);
    if (m_sizeError.isEmpty())
        return true;
    m_reader.raiseError(m_sizeError);
    return false;
}

void LimitedXmlReader::addData(const QString &text)
{
    // Held bytes count too: fewer than four have arrived and the encoding is undecided, yet text
    // must not overtake them.
    if (m_input == Input::Bytes || !m_heldBytes.isEmpty()) {
        addData(text.toUtf8()); // as Qt takes text after bytes
        return;
    }
    if (!withinSize(text.size()))
        return;
    addText(text);
}

void LimitedXmlReader::addText(const QString &text)
{
    if (m_input == Input::Undecided) {
        m_input = Input::Text;
        m_decoder.emplace(QStringDecoder::Utf8); // for bytes that may follow
    }
    pass(m_heldText, text);
}

bool LimitedXmlReader::feedBytes(qsizetype bytes)
{
    if (!m_pendingBytes || hasStopped())
        return false;
    if (m_pendingBytes->isEmpty()) {
        m_pendingBytes.reset();
        return false;
    }
    const QByteArrayView piece = m_pendingBytes->first(qMin(bytes, m_pendingBytes->size()));
    *m_pendingBytes = m_pendingBytes->sliced(piece.size());
    // The parser copies what it takes: the piece can refer to the caller's bytes.
    if (withinSize(piece.size()))
        pass(m_heldBytes, QByteArray::fromRawData(piece.data(), piece.size()));
    return true;
}

bool LimitedXmlReader::feed(qsizetype characters)
{
    if (m_pendingBytes)
        return feedBytes(characters);
    while (m_pending && !hasStopped()) {
        QString piece = m_pending(characters);
        if (piece.isNull()) {
            m_pending = nullptr;
            break;
        }
        // A pair split between two pieces is mended here: the high half waited in m_carried and
        // now leads the piece with the low half.
        if (!m_carried.isNull()) {
            piece.prepend(m_carried);
            m_carried = QChar();
        }
        // A surrogate pair goes over in one piece: half of one would not decode.
        if (!piece.isEmpty() && piece.back().isHighSurrogate()) {
            m_carried = piece.back();
            piece.chop(1);
        }
        if (piece.isEmpty())
            continue;
        if (m_piecesCounted || withinSize(piece.size()))
            addText(piece);
        return true;
    }
    if (m_carried.isNull() || hasStopped())
        return false;
    // A half pair at the very end goes as it is, as it would in the whole text.
    addText(QString(m_carried));
    m_carried = QChar();
    return true;
}

void LimitedXmlReader::feedAll()
{
    while (feedBytes(kMaxXmlTextSize)) {
    }
    // One piece for the rest, so that the parser judges the end of the text as it would the whole.
    QString rest = m_carried.isNull() ? QString() : QString(m_carried);
    m_carried = QChar();
    while (m_pending) {
        const QString piece = m_pending(kMaxXmlTextSize);
        if (piece.isNull())
            m_pending = nullptr;
        else
            rest += piece;
    }
    if (!rest.isEmpty() && !hasStopped() && (m_piecesCounted || withinSize(rest.size())))
        addText(rest);
}

void LimitedXmlReader::addData(const QByteArray &bytes)
{
    if (!withinSize(bytes.size()))
        return;
    if (m_input == Input::Text) {
        pass(m_heldText, QString(m_decoder->decode(bytes)));
    } else if (m_input == Input::Bytes) {
        pass(m_heldBytes, bytes);
    } else {
        // Qt chooses the encoding from the first four bytes; so does the scan.
        m_heldBytes += bytes;
        if (m_heldBytes.size() < 4)
            return;
        const QByteArray first = std::exchange(m_heldBytes, QByteArray());
        // The expected "<" lets UTF-16 without a byte order mark be recognised: 3C 00 3F 00 is
        // "<?" in little-endian order. When nothing is recognised the bytes go to Qt as they are,
        // and it can follow the XML declaration.
        const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(first, u'<');
        if (encoding && *encoding != QStringConverter::Utf8 && *encoding != QStringConverter::Latin1) {
            // UTF-16 and UTF-32: the scan reads characters, so Qt gets them as text.
            m_input = Input::Text;
            m_decoder.emplace(*encoding);
            pass(m_heldText, QString(m_decoder->decode(first)));
        } else {
            m_input = Input::Bytes;
            pass(m_heldBytes, first);
        }
    }
    // Bytes that do not decode come out as replacement characters, so the failure has to be read
    // from the decoder. An earlier error is left in place.
    if (m_decoder && m_decoder->hasError() && !hasStopped())
        m_reader.raiseError(QStringLiteral("The text holds bytes that are not characters of its encoding"));
}

bool LimitedXmlReader::hasStopped() const
{
    // Running out of text is no failure while more may come.
    return !m_scan.refusal.isEmpty()
           || (m_reader.hasError() && m_reader.error() != QXmlStreamReader::PrematureEndOfDocumentError);
}

template <typename Buffer>
void LimitedXmlReader::pass(Buffer &held, const Buffer &piece)
{
    if (hasStopped())
        return;
    const qint64 pieceStart = m_scan.position();
    m_scan.scan(piece);
    const bool refused = !m_scan.refusal.isEmpty();
    // The cut is a position in the whole input. After the piece ab<c d the tag opened at 2, so 2
    // characters go on and 4 are held. The next piece, ="1">x, starts at 6 and closes the tag, so
    // the cut is 12 and both the held part and the whole piece go on.
    const qint64 cut = refused || m_scan.isInsideTag() ? m_scan.markupStart() : m_scan.position();
    if (cut < pieceStart) {
        // The tag that is open began in an earlier piece, where the held units begin.
        Q_ASSERT(cut == m_heldStart);
        if (refused)
            held = Buffer();
        else
            held += piece;
        return;
    }
    if (!held.isEmpty())
        m_reader.addData(held); // its tag ended in this piece
    const qsizetype before = qsizetype(cut - pieceStart);
    if (before == piece.size()) {
        if (!piece.isEmpty())
            m_reader.addData(piece);
        held = Buffer();
    } else {
        if (before > 0)
            m_reader.addData(piece.left(before));
        held = refused ? Buffer() : piece.mid(before);
    }
    m_heldStart = cut;
}

QXmlStreamReader::TokenType LimitedXmlReader::readNext()
{
    // Past the root element Qt's parser takes the end of what it has for the end of the document.
    if (m_rootClosed && isPending())
        feedAll();
    // Each call starts again from the base size: with 1000, a token that needs 6000 more
    // characters gets 1000, 2000 and 4000, which makes three further reads instead of six.
    QXmlStreamReader::TokenType token = m_reader.readNext();
    // It asks for more where a piece ended, and then reads the token again from its start: a token
    // longer than a piece gets pieces that double, so that it is read again only a few times.
    for (qsizetype piece = m_pieceSize;
         m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && feed(piece);
         piece = qMin(piece * 2, kMaxXmlTextSize))
        token = m_reader.readNext();
    // The refusal replaces the parser's own view, which is that the text ended too soon or, past
    // the root, that it ended well. Raised any sooner, it would hide valid tokens still to be
    // read.
    if (!m_scan.refusal.isEmpty()
        && (token == QXmlStreamReader::EndDocument || m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)) {
        // Qt has read everything before the refused markup.
        m_reader.raiseError(m_scan.refusal);
        return QXmlStreamReader::Invalid;
    }
    if (token == QXmlStreamReader::StartElement) {
        // The depth includes the element just opened; the limit itself is allowed and the next
        // level fails.
        if (++m_depth > kMaxXmlDepth + m_wrappers) {
            m_reader.raiseError(QStringLiteral("Elements are nested deeper than %1 levels").arg(kMaxXmlDepth));
            return QXmlStreamReader::Invalid;
        }
    } else if (token == QXmlStreamReader::EndElement) {
        // An end tag leaves the depth of the parent; 0 means the root is closed, and the next call
        // then brings in all remaining input.
        if (--m_depth == 0)
            m_rootClosed = true;
    }
    return token;
}

void LimitedXmlReader::skipCurrentElement()
{
    // On a start tag, level is the element's own depth. At 3, its children go to 4 and back, and
    // its end tag gives 2, which ends the loop with that tag already read.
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

// The reader must stand on a start tag; on success it ends on the matching end tag. The element is
// created by the document but has no parent, so placing it is left to the caller. Failure gives a
// null element.
QDomElement readXmlElement(LimitedXmlReader &reader, QDomDocument &document, XmlWhitespace whitespace,
                           const XmlTokenObserver &observe)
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
        // The start tag was read before this function, so the observer hears of the tokens after
        // it, the closing one included.
        if (observe)
            observe(token);
    }
    return builder.isOpen() ? QDomElement() : element;
}

// Appends the token in one fixed form: attributes in double quotes, an empty element as a start
// and an end tag. Tokens without a case, such as the document's start and end, add nothing.
void XmlTokenText::add(const QXmlStreamReader &stream, QXmlStreamReader::TokenType token, Blanks blanks)
{
    switch (token) {
    case QXmlStreamReader::StartElement:
        text += QLatin1Char('<');
        text += stream.qualifiedName();
        for (const QXmlStreamAttribute &attribute : stream.attributes()) {
            text += QLatin1Char(' ');
            text += attribute.qualifiedName();
            text += QLatin1String("=\"");
            appendEscapedXml(text, attribute.value(), true);
            text += QLatin1Char('"');
        }
        text += QLatin1Char('>');
        break;
    case QXmlStreamReader::EndElement:
        text += QLatin1String("</");
        text += stream.qualifiedName();
        text += QLatin1Char('>');
        break;
    case QXmlStreamReader::Characters:
        if (stream.isCDATA()) {
            text += QLatin1String("<![CDATA[");
            text += stream.text();
            text += QLatin1String("]]>");
        } else if (blanks == Blanks::Content && !stream.isWhitespace() && isXmlBlank(stream.text())) {
            // Blanks that came from references are content: written as references again, they
            // are not taken for layout when read back.
            for (const QChar c : stream.text())
                text += QStringLiteral("&#%1;").arg(c.unicode());
        } else {
            appendEscapedXml(text, stream.text());
        }
        break;
    case QXmlStreamReader::Comment:
        text += QLatin1String("<!--");
        text += stream.text();
        text += QLatin1String("-->");
        break;
    case QXmlStreamReader::ProcessingInstruction:
        text += QLatin1String("<?");
        text += stream.processingInstructionTarget();
        if (!stream.processingInstructionData().isEmpty()) {
            text += QLatin1Char(' ');
            text += stream.processingInstructionData();
        }
        text += QLatin1String("?>");
        break;
    case QXmlStreamReader::EntityReference:
        text += QLatin1Char('&');
        text += stream.name();
        text += QLatin1Char(';');
        break;
    default:
        break;
    }
}

std::optional<XmlContent> readXmlContent(const QString &text)
{
    // Inside an element of the reader's own: what closes it early leaves an end tag unmatched.
    LimitedXmlReader reader(text, QLatin1String("c"));
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    XmlContent content;
    XmlTokenText xml;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Depth 0 is reached by the end of the wrapper, or by an end tag in the content that
        // closes it early.
        if (token == QXmlStreamReader::EndElement && reader.depth() == 0)
            break;
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Comment
            || token == QXmlStreamReader::ProcessingInstruction)
            content.hasMarkup = true;
        // Less 1 for the wrapper: an element inside another in the content is at reader depth 3
        // and counts as 2.
        if (token == QXmlStreamReader::StartElement)
            content.depth = qMax(content.depth, reader.depth() - 1);
        // Above depth 1, inside the content's own elements, blanks made from references stay
        // references; directly under the wrapper they are written like other text.
        xml.add(reader.stream(), token, reader.depth() > 1 ? XmlTokenText::Blanks::Content : XmlTokenText::Blanks::Layout);
    }
    // The rest has to be read for its errors: with "x", an end tag for c and "y", the loop above
    // stops after "x", and only here does the parser meet what follows the closed root.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return std::nullopt;
    content.text = std::move(xml.text);
    return content;
}

} // namespace Platform
