#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// The one way text from outside the program (files, the clipboard, stored values) is read as
// XML: within a size and a nesting limit, and without recursion.
namespace Platform {

// Far deeper than any real document, and shallow enough for Qt's DOM, which builds, copies,
// writes and frees its trees recursively (tens of thousands of levels overflow the stack).
inline constexpr int kMaxXmlDepth = 256;
// Characters of a text (bytes of a file) read at once: far above any real widget. It also
// bounds the reader's quadratic check for duplicate attributes.
inline constexpr qsizetype kMaxXmlTextSize = 16 * 1024 * 1024;

// Why a text of this size is not read, or "" when it is within the limit.
QString xmlSizeError(qsizetype size);

// A QXmlStreamReader that fails like text that is not well-formed at a text over the size
// limit or at an element nested deeper than the depth limit. Namespace prefixes are read as
// parts of names, as QDomDocument::setContent reads them.
// Text is handed to Qt's parser a piece at a time as it reads on, so the parser never holds a
// copy of the whole text (it would hold one in UTF-8 and one decoded); tokens, errors and their
// places are those of the whole text.
class LimitedXmlReader
{
public:
    // Characters handed to Qt's parser at a time.
    static constexpr qsizetype kPieceSize = 64 * 1024;

    explicit LimitedXmlReader(const QString &text, qsizetype pieceSize = kPieceSize);
    // The texts read one after another as one document, without joining them first.
    explicit LimitedXmlReader(const QStringList &texts, qsizetype pieceSize = kPieceSize);
    // Bytes are handed over whole: the parser decodes them as their declaration says.
    explicit LimitedXmlReader(const QByteArray &bytes);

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
    // Hands Qt's parser the next piece of up to pieceSize characters; false when the whole text is
    // with it.
    bool feed(qsizetype pieceSize);
    void feedAll();

    QXmlStreamReader m_reader;
    QString m_sizeError;
    int m_depth = 0;
    bool m_rootClosed = false;
    QStringList m_texts;      // what is still to be handed over, from m_text's m_offset on
    qsizetype m_text = 0;
    qsizetype m_offset = 0;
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
// The element whose start the reader has just read, with everything in it, built in document
// (not attached); the reader then stands at its end. A null element when the reader fails inside.
QDomElement readXmlElement(LimitedXmlReader &reader, QDomDocument &document, XmlWhitespace whitespace);

// The element whose start the reader has just read, written out compactly with everything in it:
// whitespace-only text between markup is left out as layout, text, CDATA and references are kept
// (every CR as a reference, so that it reads back as a CR). The reader then stands at its end;
// "" when the reader fails inside. Streamed, so no depth of nesting reaches the call stack.
QString readElementXml(LimitedXmlReader &reader);

} // namespace Platform
