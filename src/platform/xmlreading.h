#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>
#include <functional>
#include <optional>

// The one way text from outside the program (files, the clipboard, stored values) is read as
// XML: within a size and a nesting limit, and without recursion.
namespace Platform {

// Far deeper than any real document, and shallow enough for Qt's DOM, which builds, copies,
// writes and frees its trees recursively (tens of thousands of levels overflow the stack).
inline constexpr int kMaxXmlDepth = 256;
// Characters of a text (bytes of a file) read at once: far above any real widget.
inline constexpr qsizetype kMaxXmlTextSize = 16 * 1024 * 1024;
// Qt checks a start tag for duplicate attributes in time quadratic in their number (and in the
// length of their names) before any reader sees the element; the program's own texts write at
// most three attributes to a tag. Together the two bounds keep that check under a few
// milliseconds per tag.
inline constexpr int kMaxXmlAttributes = 1000;
inline constexpr qsizetype kMaxXmlStartTagSize = 256 * 1024; // characters (bytes) from "<" to ">"

// Why a text of this size is not read, or "" when it is within the limit.
QString xmlSizeError(qsizetype size);

// A QXmlStreamReader that fails like text that is not well-formed at a text over the size
// limit, at an element nested deeper than the depth limit, at a start tag beyond the attribute
// or size bound, and at a document type declaration with declarations of its own (whose default
// attributes and entities Qt would apply to every element, in time no bound on a tag limits).
// Markup is looked at before Qt gets it, so such a tag never reaches Qt's parser; the reader
// fails where it begins, after the tokens before it. Namespace prefixes are read as parts of
// names, as QDomDocument::setContent reads them.
// Text given whole is handed to Qt's parser a piece at a time as it reads on, so that the parser
// never holds a copy of the whole (it would hold one in UTF-8 and one decoded); tokens, errors and
// their places are those of the whole text.
class LimitedXmlReader
{
public:
    // Characters handed to Qt's parser at a time: its reading slows down with the size of what it
    // holds unread.
    static constexpr qsizetype kPieceSize = 16 * 1024;
    // Gives the next piece of a text, of about the characters asked for; a null string at its end.
    using Pieces = std::function<QString(qsizetype characters)>;

    // Input given in pieces with addData.
    LimitedXmlReader();
    explicit LimitedXmlReader(const QString &text, qsizetype pieceSize = kPieceSize);
    // The texts read one after another as one document, without joining them first.
    explicit LimitedXmlReader(const QStringList &texts, qsizetype pieceSize = kPieceSize);
    // The text read as the content of an element of the reader's own named `wrapper`, so that
    // elements may stand side by side in it; the wrapper counts toward neither limit, but its
    // level is in depth().
    LimitedXmlReader(const QString &content, QLatin1String wrapper);
    // A text that comes from `pieces` as the parser needs it (the size limit counts what came).
    explicit LimitedXmlReader(Pieces pieces, qsizetype pieceSize = kPieceSize);
    // UTF-8 text, whatever a declaration in it names, handed to the parser a piece at a time as it
    // reads on; the parser decodes it itself, a character cut between two pieces included. The bytes
    // are not copied: they must outlive the reader. The size limit counts bytes.
    struct Utf8Text
    {
        QByteArrayView bytes;
    };
    explicit LimitedXmlReader(Utf8Text text, qsizetype pieceSize = kPieceSize);
    // Bytes are handed over whole: the parser decodes them as their declaration says, and takes a
    // character cut between two pieces of some encodings for an error of its own.
    explicit LimitedXmlReader(const QByteArray &bytes);

    // More of the text; a tag may be split anywhere between pieces. Bytes are decoded as Qt
    // decodes them (byte-order mark or UTF-16/32 pattern, else the XML declaration, else UTF-8);
    // text added after bytes goes in as UTF-8 bytes, as Qt takes it.
    void addData(const QString &text);
    void addData(const QByteArray &bytes);

    QXmlStreamReader::TokenType readNext();
    // Reads past the end of the element whose start was just read, under the same limits.
    void skipCurrentElement();
    bool atEnd() const { return m_reader.atEnd(); }
    bool hasError() const { return m_reader.hasError(); }
    // The reason with its place: "message (line l, column c)".
    QString errorText() const;
    qint64 lineNumber() const { return m_reader.lineNumber(); }
    // Elements open after the last token read.
    int depth() const { return m_depth; }
    const QXmlStreamReader &stream() const { return m_reader; }

private:
    // Follows the markup of a text one unit at a time, across pieces, without parsing it.
    class MarkupScan
    {
    public:
        // Scans the units; stops at the first markup beyond the bounds and says why in refusal.
        void scan(QStringView units);
        void scan(QByteArrayView units);
        // Inside a start tag or a declaration whose end has not come yet.
        bool isInsideTag() const;
        // Units scanned so far, and where the markup that is open (or refused) began.
        qint64 position() const { return m_position; }
        qint64 markupStart() const { return m_markupStart; }
        QString refusal;

    private:
        template <typename Unit>
        void scanUnits(const Unit *units, qsizetype size);
        template <typename Unit>
        const Unit *skipPlain(const Unit *from, const Unit *end) const;
        void step(char16_t c);
        void refuse(QString reason);
        void refuseLongTag();

        enum class State : quint8 {
            Text, Open, Bang, BangDash, StartTag, StartTagQuoted, EndTag, Instruction, Comment, CData,
            Declaration, DeclarationQuoted
        };
        State m_state = State::Text;
        char16_t m_quote = 0;
        int m_run = 0; // matched letters of "[CDATA[", or the closing "-", "]" or "?" just seen
        int m_attributes = 0;
        qint64 m_tagSize = 0;
        qint64 m_position = 0;
        qint64 m_markupStart = 0;
    };

    // Scans the piece, passes what lies before any open tag to Qt and holds the rest until its
    // tag is whole (or drops it, refused).
    template <typename Buffer>
    void pass(Buffer &held, const Buffer &piece);
    bool withinSize(qsizetype size);
    void readTexts(const QStringList &texts, qsizetype counted, qsizetype pieceSize);
    bool hasStopped() const;
    void addText(const QString &text);
    // Hands over the next piece of the pending text, of up to `characters`; false when there is
    // none left (or the reading has stopped).
    bool feed(qsizetype characters);
    bool feedBytes(qsizetype bytes);
    void feedAll();
    bool isPending() const { return m_pending || m_pendingBytes || !m_carried.isNull(); }

    enum class Input : quint8 { Undecided, Bytes, Text };
    QXmlStreamReader m_reader;
    MarkupScan m_scan;
    Input m_input = Input::Undecided;
    std::optional<QStringDecoder> m_decoder; // bytes read as text (UTF-16/32, or bytes after text)
    QByteArray m_heldBytes;
    QString m_heldText;
    qint64 m_heldStart = 0; // scan position of the first held unit
    qsizetype m_added = 0;
    QString m_sizeError;
    int m_depth = 0;
    int m_wrappers = 0; // levels of the reader's own around the text
    bool m_rootClosed = false;
    bool m_piecesCounted = false; // the pending text was measured whole
    Pieces m_pending;         // the text not yet handed over
    std::optional<QByteArrayView> m_pendingBytes; // or the UTF-8 bytes
    QChar m_carried;          // the first half of a surrogate pair, held back for the piece after
    qsizetype m_pieceSize = kPieceSize;
};

enum class XmlWhitespace {
    // Whitespace-only text beside child elements is layout and dropped; an element without child
    // elements keeps all its text, so a value of blanks reads back.
    KeepInLeaves,
    // Every whitespace-only text node is dropped (CDATA sections stay), as in QDomDocument.
    DropEverywhere,
};

// Builds the document of an outside text. False, with the reason in errorMessage and a null
// document, for text that is not well-formed or beyond a limit.
bool readXmlDocument(const QString &text, QDomDocument &document, XmlWhitespace whitespace,
                     QString *errorMessage = nullptr);
// Bytes are decoded as the XML declaration says (UTF-8 without one).
bool readXmlDocument(const QByteArray &bytes, QDomDocument &document, XmlWhitespace whitespace,
                     QString *errorMessage = nullptr);
// Told of each token read after an element's start, its end tag included, with the reader
// standing on it.
using XmlTokenObserver = std::function<void(QXmlStreamReader::TokenType token)>;
// The element whose start the reader has just read, with everything in it, built in document
// (not attached); the reader then stands at its end. A null element when the reader fails inside.
QDomElement readXmlElement(LimitedXmlReader &reader, QDomDocument &document, XmlWhitespace whitespace,
                           const XmlTokenObserver &observe = {});

// Tokens of a reader written back out as XML that reads back to the same tokens: whitespace kept,
// text escaped (&, <, > and every CR as a reference, so that it reads back as a CR; text of
// blanks that came from references as references again), CDATA, comments and instructions as
// read, an empty element with its end tag. Tokens are added one by one, so no depth of nesting
// reaches the call stack.
struct XmlTokenText
{
    enum class Blanks {
        Content, // blanks that came from references are written as references
        // Written as they are, and so read back as layout: text beside elements where blanks mean
        // nothing, and where layout written around the text joins it (a value put in a frame).
        Layout,
    };
    void add(const QXmlStreamReader &stream, QXmlStreamReader::TokenType token, Blanks blanks = Blanks::Content);
    QString text;
};

// Text read as the content of an element (what may stand between its start and end tags) under
// the reader's limits, and written back out by XmlTokenText, its own blank text as layout.
struct XmlContent
{
    QString text;
    bool hasMarkup = false; // an element, a comment or a processing instruction, not text alone
    int depth = 0;          // levels of elements in it
};
// Nothing when the text is not well-formed as an element's content.
std::optional<XmlContent> readXmlContent(const QString &text);

// Whether the text is XML white space alone (blanks, tabs and line breaks), what readers take for
// layout between markup.
bool isXmlBlank(QChar c);
bool isXmlBlank(QStringView text);
// The text without the XML white space around it.
QStringView xmlTrimmed(QStringView text);

// Whether an element's name is this one, without regard to letter case, as the readers match names.
// Case folding maps each unit to one unit, so a name of another length is another name.
inline bool isNamed(QStringView name, QLatin1String wanted)
{
    return name.size() == wanted.size() && name.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Whether the text begins with this tag, without regard to letter case.
inline bool startsWithTag(QStringView text, QLatin1String tag)
{
    return text.left(tag.size()).compare(tag, Qt::CaseInsensitive) == 0;
}

} // namespace Platform
