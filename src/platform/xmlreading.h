#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>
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
class LimitedXmlReader
{
public:
    // Input given in pieces with addData.
    LimitedXmlReader();
    explicit LimitedXmlReader(const QString &text);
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
    bool hasStopped() const;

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
// The element whose start the reader has just read, with everything in it, built in document
// (not attached); the reader then stands at its end. A null element when the reader fails inside.
QDomElement readXmlElement(LimitedXmlReader &reader, QDomDocument &document, XmlWhitespace whitespace);

} // namespace Platform
