/*
 * Turns a lexer's style numbers into colours and paints an editor with them. A style number first
 * becomes a role, chosen by the lexer's class, and the role then picks one colour from the dark or
 * the light set, so the tables here name no colours and the sets know nothing of lexers. apply()
 * runs this path for each style the current lexer describes, then colours the parts of the editor
 * that no lexer controls. The colours are stored in the lexer and the editor, so apply() has to
 * run again after a change of theme, font or lexer.
 */
#include "syntaxeditortheme.h"

#include "scriptlexer.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QFont>

#include <cmath>

namespace SyntaxEditorTheme {

namespace {

// Assigns each field of Colours. A field added to the struct needs a value here and in
// makeLight(), since a default-constructed QColor is invalid. Comments, margin text and fold
// markers share one grey in this set.
Colours makeDark()
{
    Colours c;
    c.background = QColor(0x1f, 0x22, 0x27);
    c.text = QColor(0xdc, 0xdf, 0xe4);
    c.comment = QColor(0x92, 0x9a, 0xa8);
    c.string = QColor(0xa5, 0xd6, 0x86);
    c.number = QColor(0xf0, 0xb2, 0x78);
    c.keyword = QColor(0xd4, 0xa4, 0xf7);
    c.tag = QColor(0x7c, 0xbd, 0xf7);
    c.attribute = QColor(0xea, 0xcb, 0x8a);
    c.operatorText = QColor(0xc3, 0xca, 0xd4);
    c.entity = QColor(0x6c, 0xd3, 0xe0);
    c.error = QColor(0xff, 0x8f, 0x87);
    c.caret = QColor(0xf5, 0xf5, 0xf5);
    c.selection = QColor(0x3b, 0x4a, 0x60);
    c.marginBackground = QColor(0x25, 0x29, 0x2f);
    c.marginText = QColor(0x92, 0x9a, 0xa8);
    c.foldMarker = QColor(0x92, 0x9a, 0xa8);
    c.indentGuide = QColor(0x3a, 0x3f, 0x48);
    c.braceBackground = QColor(0x3f, 0x46, 0x52);
    return c;
}

// The counterpart of makeDark(), with the same fields. The fold markers have a grey of their own
// here, lighter than the one for comments and margin text, and the caret has the text colour.
Colours makeLight()
{
    Colours c;
    c.background = QColor(0xfb, 0xfb, 0xfa);
    c.text = QColor(0x1f, 0x23, 0x28);
    c.comment = QColor(0x5c, 0x66, 0x70);
    c.string = QColor(0x25, 0x70, 0x0a);
    c.number = QColor(0x9e, 0x4a, 0x00);
    c.keyword = QColor(0x86, 0x25, 0xb3);
    c.tag = QColor(0x1a, 0x56, 0xb0);
    c.attribute = QColor(0x80, 0x52, 0x00);
    c.operatorText = QColor(0x3d, 0x44, 0x4d);
    c.entity = QColor(0x00, 0x6a, 0x75);
    c.error = QColor(0xc0, 0x1f, 0x18);
    c.caret = QColor(0x1f, 0x23, 0x28);
    c.selection = QColor(0xc9, 0xdc, 0xf5);
    c.marginBackground = QColor(0xee, 0xef, 0xf1);
    c.marginText = QColor(0x5c, 0x66, 0x70);
    c.foldMarker = QColor(0x70, 0x79, 0x84);
    c.indentGuide = QColor(0xd5, 0xd8, 0xdc);
    c.braceBackground = QColor(0xd9, 0xe2, 0xec);
    return c;
}

// One HTML lexer also styles the script languages embedded in a page, each with its own style
// numbers, both client-side and inside ASP blocks. The cases gather these variants so that, for
// example, a JavaScript, a VBScript and a PHP number all come out as Role::Number.
Role htmlRole(int style)
{
    switch (style) {
    case QsciLexerHTML::HTMLComment:
    case QsciLexerHTML::ASPXCComment:
    case QsciLexerHTML::SGMLComment:
    case QsciLexerHTML::SGMLParameterComment:
    case QsciLexerHTML::JavaScriptComment:
    case QsciLexerHTML::JavaScriptCommentLine:
    case QsciLexerHTML::JavaScriptCommentDoc:
    case QsciLexerHTML::ASPJavaScriptComment:
    case QsciLexerHTML::ASPJavaScriptCommentLine:
    case QsciLexerHTML::ASPJavaScriptCommentDoc:
    case QsciLexerHTML::VBScriptComment:
    case QsciLexerHTML::ASPVBScriptComment:
    case QsciLexerHTML::PythonComment:
    case QsciLexerHTML::ASPPythonComment:
    case QsciLexerHTML::PHPComment:
    case QsciLexerHTML::PHPCommentLine:
        return Role::Comment;
    case QsciLexerHTML::HTMLDoubleQuotedString:
    case QsciLexerHTML::HTMLSingleQuotedString:
    case QsciLexerHTML::HTMLValue:
    case QsciLexerHTML::SGMLDoubleQuotedString:
    case QsciLexerHTML::SGMLSingleQuotedString:
    case QsciLexerHTML::JavaScriptDoubleQuotedString:
    case QsciLexerHTML::JavaScriptSingleQuotedString:
    case QsciLexerHTML::ASPJavaScriptDoubleQuotedString:
    case QsciLexerHTML::ASPJavaScriptSingleQuotedString:
    case QsciLexerHTML::VBScriptString:
    case QsciLexerHTML::ASPVBScriptString:
    case QsciLexerHTML::PythonDoubleQuotedString:
    case QsciLexerHTML::PythonSingleQuotedString:
    case QsciLexerHTML::PythonTripleSingleQuotedString:
    case QsciLexerHTML::PythonTripleDoubleQuotedString:
    case QsciLexerHTML::ASPPythonDoubleQuotedString:
    case QsciLexerHTML::ASPPythonSingleQuotedString:
    case QsciLexerHTML::ASPPythonTripleSingleQuotedString:
    case QsciLexerHTML::ASPPythonTripleDoubleQuotedString:
    case QsciLexerHTML::PHPDoubleQuotedString:
    case QsciLexerHTML::PHPSingleQuotedString:
        return Role::String;
    case QsciLexerHTML::HTMLNumber:
    case QsciLexerHTML::JavaScriptNumber:
    case QsciLexerHTML::ASPJavaScriptNumber:
    case QsciLexerHTML::VBScriptNumber:
    case QsciLexerHTML::ASPVBScriptNumber:
    case QsciLexerHTML::PythonNumber:
    case QsciLexerHTML::ASPPythonNumber:
    case QsciLexerHTML::PHPNumber:
        return Role::Number;
    case QsciLexerHTML::JavaScriptKeyword:
    case QsciLexerHTML::ASPJavaScriptKeyword:
    case QsciLexerHTML::VBScriptKeyword:
    case QsciLexerHTML::ASPVBScriptKeyword:
    case QsciLexerHTML::PythonKeyword:
    case QsciLexerHTML::ASPPythonKeyword:
    case QsciLexerHTML::PHPKeyword:
    case QsciLexerHTML::SGMLCommand:
        return Role::Keyword;
    case QsciLexerHTML::Tag:
    case QsciLexerHTML::XMLTagEnd:
    case QsciLexerHTML::XMLStart:
    case QsciLexerHTML::XMLEnd:
    case QsciLexerHTML::Script:
    case QsciLexerHTML::ASPAtStart:
    case QsciLexerHTML::ASPStart:
    case QsciLexerHTML::PHPStart:
    case QsciLexerHTML::JavaScriptStart:
    case QsciLexerHTML::ASPJavaScriptStart:
    case QsciLexerHTML::VBScriptStart:
    case QsciLexerHTML::ASPVBScriptStart:
    case QsciLexerHTML::PythonStart:
    case QsciLexerHTML::ASPPythonStart:
    // The plain text of an SGML declaration counts as part of the tag, not as page text.
    case QsciLexerHTML::SGMLDefault:
    case QsciLexerHTML::SGMLBlockDefault:
        return Role::Tag;
    case QsciLexerHTML::Attribute:
    case QsciLexerHTML::SGMLParameter:
    case QsciLexerHTML::PythonClassName:
    case QsciLexerHTML::PythonFunctionMethodName:
    case QsciLexerHTML::ASPPythonClassName:
    case QsciLexerHTML::ASPPythonFunctionMethodName:
    // PHP variables share the attribute colour, also where they are expanded inside a
    // double-quoted string, so they stand out from the string around them.
    case QsciLexerHTML::PHPVariable:
    case QsciLexerHTML::PHPDoubleQuotedVariable:
        return Role::Attribute;
    case QsciLexerHTML::OtherInTag:
    case QsciLexerHTML::JavaScriptSymbol:
    case QsciLexerHTML::ASPJavaScriptSymbol:
    case QsciLexerHTML::PythonOperator:
    case QsciLexerHTML::ASPPythonOperator:
    case QsciLexerHTML::PHPOperator:
        return Role::Operator;
    case QsciLexerHTML::Entity:
    case QsciLexerHTML::SGMLEntity:
    case QsciLexerHTML::SGMLSpecial:
    case QsciLexerHTML::CDATA:
    case QsciLexerHTML::JavaScriptRegex:
    case QsciLexerHTML::ASPJavaScriptRegex:
        return Role::Entity;
    case QsciLexerHTML::UnknownTag:
    case QsciLexerHTML::UnknownAttribute:
    case QsciLexerHTML::SGMLError:
    // An unclosed string gets the error role instead of the string role, which makes the missing
    // quote visible while typing.
    case QsciLexerHTML::JavaScriptUnclosedString:
    case QsciLexerHTML::ASPJavaScriptUnclosedString:
    case QsciLexerHTML::VBScriptUnclosedString:
    case QsciLexerHTML::ASPVBScriptUnclosedString:
        return Role::Error;
    // Default styles, plain identifiers and style numbers without a case end here, so a style that
    // is not listed is still readable as ordinary text.
    default:
        return Role::Text;
    }
}

// The CSS lexer's numbers overlap those of the HTML lexer with other meanings, so this table is
// valid for a CSS lexer only. Style 2 is a class selector here and becomes Attribute, while in
// htmlRole() it is an unknown tag and becomes Error.
Role cssRole(int style)
{
    switch (style) {
    case QsciLexerCSS::Tag:
        return Role::Tag;
    case QsciLexerCSS::ClassSelector:
    case QsciLexerCSS::IDSelector:
    case QsciLexerCSS::Attribute:
        return Role::Attribute;
    case QsciLexerCSS::PseudoClass:
    case QsciLexerCSS::PseudoElement:
    case QsciLexerCSS::ExtendedPseudoClass:
    case QsciLexerCSS::ExtendedPseudoElement:
    case QsciLexerCSS::Important:
    case QsciLexerCSS::Variable:
        return Role::Entity;
    case QsciLexerCSS::UnknownPseudoClass:
    case QsciLexerCSS::UnknownProperty:
        return Role::Error;
    case QsciLexerCSS::Operator:
        return Role::Operator;
    // The property generations the lexer tells apart look the same; only a property it does not
    // know differs, as Error.
    case QsciLexerCSS::CSS1Property:
    case QsciLexerCSS::CSS2Property:
    case QsciLexerCSS::CSS3Property:
    case QsciLexerCSS::ExtendedCSSProperty:
    case QsciLexerCSS::AtRule:
    case QsciLexerCSS::MediaRule:
        return Role::Keyword;
    // The lexer has one style for property values, so words such as a colour name get the number
    // colour as well.
    case QsciLexerCSS::Value:
        return Role::Number;
    case QsciLexerCSS::Comment:
        return Role::Comment;
    case QsciLexerCSS::DoubleQuotedString:
    case QsciLexerCSS::SingleQuotedString:
        return Role::String;
    default:
        return Role::Text;
    }
}

Role scriptRole(int style)
{
    switch (style) {
    case ScriptLexer::Comment: return Role::Comment;
    case ScriptLexer::String: return Role::String;
    case ScriptLexer::Number: return Role::Number;
    case ScriptLexer::Keyword: return Role::Keyword;
    case ScriptLexer::Operator: return Role::Operator;
    default: return Role::Text;
    }
}

// Relative luminance, from 0 for black to 1 for white. Each channel (0 to 1) is made linear before
// weighting, and the three weights add up to 1. A channel of 10 (10/255 = 0.0392) still takes the
// straight part of the curve, one of 11 (0.0431) the power part. Alpha is ignored.
double luminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

const Colours &colours(int theme)
{
    // Both sets are built on the first call and live until the program ends, so callers may keep
    // the returned reference.
    static const Colours dark = makeDark();
    static const Colours light = makeLight();
    return theme == 0 ? dark : light;
}

Role roleOf(const QsciLexer &lexer, int style)
{
    // The casts test the lexer's real class, and a pointer cast gives null instead of throwing
    // when it does not match. Derived lexers match too: QsciLexerXML is a QsciLexerHTML and uses
    // its table.
    if (dynamic_cast<const QsciLexerHTML *>(&lexer))
        return htmlRole(style);
    if (dynamic_cast<const QsciLexerCSS *>(&lexer))
        return cssRole(style);
    if (dynamic_cast<const ScriptLexer *>(&lexer))
        return scriptRole(style);
    return Role::Text;
}

QColor colourOf(const Colours &set, Role role)
{
    switch (role) {
    case Role::Comment: return set.comment;
    case Role::String: return set.string;
    case Role::Number: return set.number;
    case Role::Keyword: return set.keyword;
    case Role::Tag: return set.tag;
    case Role::Attribute: return set.attribute;
    case Role::Operator: return set.operatorText;
    case Role::Entity: return set.entity;
    case Role::Error: return set.error;
    // Text leaves the switch for the return below, which also serves a value outside the enum.
    // Without a default label, compilers can warn when a new role has no case.
    case Role::Text: break;
    }
    return set.text;
}

void apply(QsciScintilla &editor, int theme, const QFont &font)
{
    const Colours &set = colours(theme);
    if (QsciLexer *lexer = editor.lexer()) {
        lexer->setDefaultPaper(set.background);
        lexer->setDefaultColor(set.text);
        lexer->setDefaultFont(font);
        // A style of -1 means every style of the lexer. Background and font thus become uniform,
        // replacing any bold or italic variants the lexer had, and the loop below varies only the
        // text colour.
        lexer->setPaper(set.background, -1);
        lexer->setFont(font, -1);
        // Only the styles a lexer names exist for it; 255 is Scintilla's highest style number.
        for (int style = 0; style <= int(QsciScintillaBase::STYLE_MAX); ++style)
            if (!lexer->description(style).isEmpty())
                lexer->setColor(colourOf(set, roleOf(*lexer, style)), style);
    } else {
        // QScintilla ignores these three setters while a lexer is set, so they serve only the
        // editor without one.
        editor.setPaper(set.background);
        editor.setColor(set.text);
        editor.setFont(font);
    }
    // The lexers leave the default style's text colour alone.
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT), set.text);
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT), set.background);
    editor.setCaretForegroundColor(set.caret);
    editor.setSelectionBackgroundColor(set.selection);
    // Selected text keeps its own colours over the selection background.
    editor.resetSelectionForegroundColor();
    editor.setMarginsFont(font);
    editor.setMarginsBackgroundColor(set.marginBackground);
    editor.setMarginsForegroundColor(set.marginText);
    // Scintilla draws the fold margin as a fine pattern of two colours; giving it the same colour
    // twice makes the margin flat.
    editor.setFoldMarginColors(set.marginBackground, set.marginBackground);
    // The fold symbols have consecutive marker numbers, 25 to 31. Their lines are drawn in the
    // marker's background colour, so that one gets the visible colour and the foreground blends
    // into the margin.
    for (int marker = int(QsciScintillaBase::SC_MARKNUM_FOLDEREND); marker <= int(QsciScintillaBase::SC_MARKNUM_FOLDEROPEN); ++marker) {
        editor.setMarkerForegroundColor(set.marginBackground, marker);
        editor.setMarkerBackgroundColor(set.foldMarker, marker);
    }
    editor.setIndentationGuidesForegroundColor(set.indentGuide);
    editor.setIndentationGuidesBackgroundColor(set.background);
    editor.setMatchedBraceForegroundColor(set.text);
    editor.setMatchedBraceBackgroundColor(set.braceBackground);
    // An unmatched brace is marked by its text colour alone, on the normal background, whereas a
    // matched pair keeps the text colour and gets a background of its own.
    editor.setUnmatchedBraceForegroundColor(set.error);
    editor.setUnmatchedBraceBackgroundColor(set.background);
    editor.setEdgeColor(set.indentGuide);
    editor.setWhitespaceForegroundColor(set.comment);
}

// The order of the arguments does not matter, as the lighter colour always goes on top. Black and
// white give (1 + 0.05) / (0 + 0.05) = 21, two equal colours give 1. The 0.05 also keeps the
// divisor above zero for black.
double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace SyntaxEditorTheme
