/*
 * Colours script text and derives fold levels from the keywords that open and close blocks.
 * QScintilla calls styleText with a byte range, which is widened to whole lines, scanned once into
 * a buffer of style bytes and handed to the editor at the end. During the scan the tokens of a
 * line are reported to a LineBlocks, whose result at the line end sets that line's fold level and
 * the depth kept in its line state. A later call resumes from that stored depth, so lines must be
 * finished in order from the top of the range down.
 */
#include "scriptlexer.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// What a keyword does to the block depth when it starts a statement.
enum class Block {
    // Such a keyword in first place still settles the statement: in Exit Sub or Continue For the
    // second word opens nothing.
    None,
    Opens,         // For, While, Do, Select, Sub, Function, Try, Class, Module
    OpensWithThen, // If, but only when Then ends the line (a one-line If opens nothing)
    Closes,        // End (End If, End Sub, ...), Next, Wend, Loop
    Modifier       // Private Sub ...: skipped to find the statement's keyword
};

struct KeywordRow
{
    const char *word; // lower case
    Block block;
};

// The language's keywords, the one list the lexer reads.
const KeywordRow kKeywords[] = {
    {"addhandler", Block::None}, {"and", Block::None},       {"array", Block::None},
    {"as", Block::None},         {"assigns", Block::None},   {"boolean", Block::None},
    {"byref", Block::None},      {"byval", Block::None},     {"call", Block::None},
    {"case", Block::None},       {"catch", Block::None},     {"class", Block::Opens},
    {"color", Block::None},      {"const", Block::None},     {"continue", Block::None},
    {"declare", Block::None},    {"dim", Block::None},       {"do", Block::Opens},
    {"double", Block::None},     {"downto", Block::None},    {"each", Block::None},
    {"else", Block::None},       {"elseif", Block::None},    {"end", Block::Closes},
    {"event", Block::None},      {"exit", Block::None},      {"extends", Block::None},
    {"false", Block::None},      {"finally", Block::None},   {"for", Block::Opens},
    {"function", Block::Opens},  {"global", Block::Modifier}, {"goto", Block::None},
    {"if", Block::OpensWithThen}, {"in", Block::None},       {"int32", Block::None},
    {"int64", Block::None},      {"integer", Block::None},   {"is", Block::None},
    {"isa", Block::None},        {"loop", Block::Closes},    {"me", Block::None},
    {"mod", Block::None},        {"module", Block::Opens},   {"new", Block::None},
    {"next", Block::Closes},     {"nil", Block::None},       {"not", Block::None},
    {"object", Block::None},     {"optional", Block::None},  {"or", Block::None},
    {"paramarray", Block::None}, {"private", Block::Modifier}, {"protected", Block::Modifier},
    {"public", Block::Modifier}, {"raise", Block::None},     {"raiseevent", Block::None},
    {"redim", Block::None},      {"removehandler", Block::None}, {"return", Block::None},
    {"select", Block::Opens},    {"self", Block::None},      {"shared", Block::Modifier},
    {"single", Block::None},     {"static", Block::None},    {"step", Block::None},
    {"string", Block::None},     {"sub", Block::Opens},      {"super", Block::None},
    {"then", Block::None},       {"to", Block::None},        {"true", Block::None},
    {"try", Block::Opens},       {"until", Block::None},     {"var", Block::None},
    {"variant", Block::None},    {"wend", Block::Closes},    {"while", Block::Opens},
    {"xor", Block::None},
};

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The keys are stored as spelled in kKeywords, so a word must be lowered before it is looked up,
// as isKeyword and styleText do.
const QHash<QByteArray, Block> &keywordTable()
{
    static const QHash<QByteArray, Block> table = [] {
        QHash<QByteArray, Block> t;
        for (const KeywordRow &row : kKeywords)
            t.insert(QByteArray(row.word), row.block);
        return t;
    }();
    return table;
}

// The parameter is unsigned so that UTF-8 bytes compare as 0x80 and up; in a signed char they
// would be negative. Counting those bytes as letters keeps a name with accented or non-Latin
// letters in one piece.
bool isWordStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }
bool isWordChar(unsigned char c) { return isWordStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(unsigned char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Folds A to Z only. Bytes of multi-byte UTF-8 characters pass through unchanged and the length
// stays the same.
QByteArray lowerAscii(const char *p, int n)
{
    QByteArray word(p, n);
    for (char &c : word)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return word;
}

// What one line does to the block depth, gathered while styling it.
struct LineBlocks
{
    bool sawToken = false;      // any token other than comments and blanks
    bool statementFound = false;
    Block statement = Block::None;
    bool endsWithThen = false;

    // Called for strings, numbers and operators. As the first token of a line they settle its
    // statement as None, so a keyword further along has no effect on the depth. After Then they
    // show that the If continues on the same line.
    void token() { sawToken = true; endsWithThen = false; if (!statementFound) statementFound = true; }
    // The first word that is not a modifier decides for the whole line. End Sub closes once and
    // its Sub is ignored, Do While opens once, and Private Sub passes over Private and opens
    // through Sub.
    void word(const QByteArray &lower, Block block)
    {
        if (!statementFound) {
            if (block == Block::Modifier) {
                sawToken = true;
                return;
            }
            statementFound = true;
            statement = block;
        }
        sawToken = true;
        endsWithThen = lower == "then";
    }
    // "If x Then" gives 1, but "If x Then y = 2" gives 0, because y clears endsWithThen. Comments
    // are not reported to this struct, so a note after Then still leaves the block open.
    int opens() const
    {
        if (statement == Block::Opens)
            return 1;
        if (statement == Block::OpensWithThen && endsWithThen)
            return 1;
        return 0;
    }
    int closes() const { return statement == Block::Closes ? 1 : 0; }
};

} // namespace

ScriptLexer::ScriptLexer(QObject *parent) : QsciLexerCustom(parent) {}

const char *ScriptLexer::language() const { return "Script"; }

// An empty description tells QScintilla that a style number is not in use, so a value added to
// Style needs a case here too.
QString ScriptLexer::description(int style) const
{
    switch (style) {
    case Default: return QStringLiteral("Default");
    case Comment: return QStringLiteral("Comment");
    case String: return QStringLiteral("String");
    case Number: return QStringLiteral("Number");
    case Keyword: return QStringLiteral("Keyword");
    case Operator: return QStringLiteral("Operator");
    default: return QString();
    }
}

// QScintilla matches only braces that carry this style. Brackets in code are styled as Operator by
// styleText, while those inside strings and comments are not and so stay out of the matching.
int ScriptLexer::braceStyle() const { return Operator; }
bool ScriptLexer::caseSensitive() const { return false; }
const char *ScriptLexer::wordCharacters() const
{
    return "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
}

bool ScriptLexer::isKeyword(const QByteArray &word)
{
    return keywordTable().contains(lowerAscii(word.constData(), int(word.size())));
}

void ScriptLexer::styleText(int start, int end)
{
    QsciScintilla *sci = editor();
    // editor() is null while the lexer is not attached to an editor.
    if (!sci || end <= start)
        return;
    // Whole lines only: a token is never cut, and each line's fold level is set once it is complete.
    const long length = sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long firstLine = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    start = int(sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine)));
    // The end is exclusive, so the line is taken from the last byte inside the range. With end at
    // the very start of a line, asking for end itself would draw that line in as well.
    const long endLine = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
    const long lineCount = sci->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    end = endLine + 1 < lineCount
              ? int(sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(endLine + 1)))
              : int(length);

    const QByteArray text = sci->bytes(start, end);
    // bytes() adds a terminating NUL.
    const int n = std::min(int(text.size()), end - start);
    const char *p = text.constData();
    // One style byte for each byte of text, so a character of three UTF-8 bytes takes three.
    // Blanks are not written later and keep the Default set here.
    std::vector<char> styles(size_t(std::max(n, 0)), char(Default));

    // The depth the line before left, kept in its line state.
    int depth = firstLine > 0
                    ? int(sci->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(firstLine - 1)))
                    : 0;
    long line = firstLine;
    LineBlocks blocks;
    const QHash<QByteArray, Block> &keywords = keywordTable();

    // The level comes from the depth before the line's own effect, so an opener sits outside its
    // block and a closer inside. From depth 0, "If x Then" gets the base level with the header
    // flag and leaves 1, the body gets base + 1, and End If gets base + 1 and leaves 0.
    auto finishLine = [&] {
        int level = QsciScintillaBase::SC_FOLDLEVELBASE + depth;
        const int opens = blocks.opens();
        const int closes = blocks.closes();
        // Blank lines carry no white flag: Scintilla would pull a blank line after a block into it.
        if (opens > 0)
            level |= QsciScintillaBase::SC_FOLDLEVELHEADERFLAG;
        // A stray Next or End at depth 0 stays at 0 instead of pushing the following lines below
        // the base level.
        depth = std::max(0, depth + opens - closes);
        const unsigned long l = static_cast<unsigned long>(line);
        if (sci->SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, l) != level)
            sci->SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, l, long(level));
        sci->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, l, long(depth));
        blocks = LineBlocks();
        ++line;
    };

    int i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == '\n') {
            ++i;
            finishLine();
            continue;
        }
        // Tested ahead of the operators, or // would be styled as two of them. The scan stops
        // before the line end, which the main loop must see itself to finish the line.
        if (c == '\'' || (c == '/' && i + 1 < n && p[i + 1] == '/')) {
            const int from = i;
            while (i < n && p[i] != '\n' && p[i] != '\r')
                ++i;
            std::fill(styles.begin() + from, styles.begin() + i, char(Comment));
            continue;
        }
        if (c == '"') {
            const int from = i++;
            // "" is a quote inside the string; an unclosed string ends with its line.
            while (i < n && p[i] != '\n' && p[i] != '\r') {
                // In "a""b" the middle pair moves on by two and the string continues; the last
                // quote has no other behind it and ends the string.
                if (p[i] == '"') {
                    if (i + 1 < n && p[i + 1] == '"') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            std::fill(styles.begin() + from, styles.begin() + i, char(String));
            blocks.token();
            continue;
        }
        // Needs a hex digit after the h: &h1F is one number, while an & without that stays an
        // operator.
        if (c == '&' && i + 2 < n && (p[i + 1] == 'h' || p[i + 1] == 'H')
            && isHexDigit(static_cast<unsigned char>(p[i + 2]))) {
            const int from = i;
            i += 2;
            while (i < n && isHexDigit(static_cast<unsigned char>(p[i])))
                ++i;
            std::fill(styles.begin() + from, styles.begin() + i, char(Number));
            blocks.token();
            continue;
        }
        if (isDigit(c)) {
            const int from = i;
            while (i < n && isDigit(static_cast<unsigned char>(p[i])))
                ++i;
            // The point belongs to the number only with a digit after it: 1.5 is one number, but
            // in 1.x the point is left to the operator branch.
            if (i + 1 < n && p[i] == '.' && isDigit(static_cast<unsigned char>(p[i + 1]))) {
                ++i;
                while (i < n && isDigit(static_cast<unsigned char>(p[i])))
                    ++i;
            }
            // j looks ahead and i moves only once a digit is found. 2e-3 is one number, while 2e
            // ends after the 2 and the e is read next as a word.
            if (i < n && (p[i] == 'e' || p[i] == 'E')) {
                int j = i + 1;
                if (j < n && (p[j] == '+' || p[j] == '-'))
                    ++j;
                if (j < n && isDigit(static_cast<unsigned char>(p[j]))) {
                    i = j;
                    while (i < n && isDigit(static_cast<unsigned char>(p[i])))
                        ++i;
                }
            }
            std::fill(styles.begin() + from, styles.begin() + i, char(Number));
            blocks.token();
            continue;
        }
        if (isWordStart(c)) {
            const int from = i;
            while (i < n && isWordChar(static_cast<unsigned char>(p[i])))
                ++i;
            const QByteArray lower = lowerAscii(p + from, i - from);
            const auto found = keywords.constFind(lower);
            if (found != keywords.constEnd()) {
                std::fill(styles.begin() + from, styles.begin() + i, char(Keyword));
                blocks.word(lower, found.value());
            } else {
                // Ordinary names are reported too: one in first place settles the statement, and
                // one after Then makes the If a one-line If.
                blocks.word(lower, Block::None);
            }
            continue;
        }
        // The carriage return of a CR LF line end counts as a blank, so it does not undo a Then
        // before it.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c < 0x80) {
            styles[size_t(i)] = char(Operator);
            blocks.token();
        }
        ++i;
    }
    // The last line of the document has no line end; a range always ends with a whole line.
    if (n > 0 && p[n - 1] != '\n')
        finishLine();
    else if (end == length)
        finishLine(); // the empty last line after a final line end

    // start may have moved back to its line's beginning, so the styling position is set there
    // before the buffer is written from it.
    startStyling(start);
    if (n > 0)
        sci->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(n), styles.data());
}
