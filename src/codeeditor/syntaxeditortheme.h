#pragma once

#include <QColor>

class QFont;
class QsciLexer;
class QsciScintilla;

// The code editor's two colour sets, dark and light, and their application to every style of the
// editor's lexers and to its caret, selection, margins, fold widgets, indent guides and braces.
// Every text colour keeps a contrast ratio of at least 4.5:1 to the one background.
namespace SyntaxEditorTheme {

// What a lexer style shows; each lexer style maps onto one of these.
enum class Role { Text, Comment, String, Number, Keyword, Tag, Attribute, Operator, Entity, Error };

struct Colours
{
    QColor background;
    QColor text, comment, string, number, keyword, tag, attribute, operatorText, entity, error;
    QColor caret, selection;
    QColor marginBackground, marginText, foldMarker, indentGuide;
    QColor braceBackground;
};

// The set for a theme number: 0 the dark one, any other the light one.
const Colours &colours(int theme);
// The role of a style of one of the editor's lexers (Text for styles it does not know).
Role roleOf(const QsciLexer &lexer, int style);
QColor colourOf(const Colours &set, Role role);

// Applies the set and the font to the editor and to its lexer, if any.
void apply(QsciScintilla &editor, int theme, const QFont &font);

// The WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(const QColor &a, const QColor &b);

} // namespace SyntaxEditorTheme
