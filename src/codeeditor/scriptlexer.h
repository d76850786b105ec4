#pragma once

#include <Qsci/qscilexercustom.h>

// Highlighting of the host's BASIC-like event language: ' and // line comments, "..." strings
// with "" for a quote, decimal and &h numbers, keywords in any letter case. It also sets fold
// levels on block openers and closers. Styling starts at the first line that needs it, carrying
// the block depth over from the line before in its line state, so an edit restyles from its own
// line and never from the top.
class ScriptLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    enum Style { Default = 0, Comment = 1, String = 2, Number = 3, Keyword = 4, Operator = 5 };

    explicit ScriptLexer(QObject *parent = nullptr);

    const char *language() const override;
    QString description(int style) const override;
    int braceStyle() const override;
    bool caseSensitive() const override;
    const char *wordCharacters() const override;
    void styleText(int start, int end) override;

    // Whether the word (any letter case, ASCII) is one of the language's keywords.
    static bool isKeyword(const QByteArray &word);
};
