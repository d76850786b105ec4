/*
 * Fills a widget with one QsciScintilla child and passes its text and selection changes on. Text,
 * selection, clipboard and undo calls go to that child. Settings live in two places: tab width,
 * soft tabs, indent guides and visible blanks are read back from the child, while mode, theme,
 * font size, print margin, fold widgets and auto matching are kept in Private. Word wrap is kept
 * there and applied to the child as well.
 */
#include "graffitisyntaxeditor.h"

#include <Qsci/qsciscintilla.h>

#include <QVBoxLayout>

// Interim body: the full editor (lexers, themes, find bar, exact Change counting) replaces it.
struct GraffitiSyntaxEditor::Private
{
    QsciScintilla *sci = nullptr;
    int mode = kModeHTML;
    int theme = kThemeDark;
    bool wrap = false;
    int fontSize = 12;
    int printMarginColumn = 80;
    bool showPrintMargin = false;
    bool foldWidgets = true;
    bool autoMatching = true;
};

GraffitiSyntaxEditor::GraffitiSyntaxEditor(QWidget *parent)
    : QWidget(parent), d(new Private)
{
    d->sci = new QsciScintilla(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->sci);
    // Focus given to the outer widget goes to the child, which takes the keys.
    setFocusProxy(d->sci);
    // Text set by the program changes the child's text too, so setContent() also leads to Change.
    connect(d->sci, &QsciScintilla::textChanged, this, &GraffitiSyntaxEditor::Change);
    connect(d->sci, &QsciScintilla::selectionChanged, this, &GraffitiSyntaxEditor::SelChange);
}

// Frees only the struct; the child belongs to this widget and goes with it in QWidget's
// destructor.
GraffitiSyntaxEditor::~GraffitiSyntaxEditor() { delete d; }

QString GraffitiSyntaxEditor::Content() const
{
    QString text = d->sci->text();
    // The pairs must go first: were lone carriage returns replaced before them, "a\r\nb" would
    // become "a\n\nb", with a blank line too many.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
void GraffitiSyntaxEditor::setContent(const QString &text) { d->sci->setText(text); }
int GraffitiSyntaxEditor::SelStart() const
{
    int line = 0, index = 0;
    d->sci->getCursorPosition(&line, &index);
    // Scintilla's positions are byte offsets, so the caret's is turned into a count of characters
    // from the start.
    return int(d->sci->SendScintilla(QsciScintilla::SCI_COUNTCHARACTERS, 0L,
                                     d->sci->positionFromLineIndex(line, index)));
}
void GraffitiSyntaxEditor::setSelStart(int position)
{
    // The way back from SelStart(): steps that many characters from offset 0 to get the byte
    // offset that the next message takes.
    const long bytes = d->sci->SendScintilla(QsciScintilla::SCI_POSITIONRELATIVE, 0L, long(position));
    d->sci->SendScintilla(QsciScintilla::SCI_GOTOPOS, bytes);
}
// Counts UTF-16 units, so a character beyond the first Unicode plane adds two; with nothing
// selected it is 0.
int GraffitiSyntaxEditor::SelLength() const { return int(d->sci->selectedText().size()); }
QString GraffitiSyntaxEditor::SelText() const { return d->sci->selectedText(); }
void GraffitiSyntaxEditor::setSelText(const QString &text) { InsertText(text); }
void GraffitiSyntaxEditor::InsertText(const QString &text)
{
    // An empty text given while something is selected deletes the selection.
    if (d->sci->hasSelectedText())
        d->sci->replaceSelectedText(text);
    else
        d->sci->insert(text);
}
int GraffitiSyntaxEditor::Mode() const { return d->mode; }
void GraffitiSyntaxEditor::setMode(int mode) { d->mode = mode; }
int GraffitiSyntaxEditor::Theme() const { return d->theme; }
void GraffitiSyntaxEditor::setTheme(int theme) { d->theme = theme; }
bool GraffitiSyntaxEditor::WordWrap() const { return d->wrap; }
void GraffitiSyntaxEditor::setWordWrap(bool on)
{
    d->wrap = on;
    d->sci->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}
int GraffitiSyntaxEditor::FontSize() const { return d->fontSize; }
void GraffitiSyntaxEditor::setFontSize(int points) { d->fontSize = points; }
int GraffitiSyntaxEditor::TabSize() const { return d->sci->tabWidth(); }
void GraffitiSyntaxEditor::setTabSize(int columns) { d->sci->setTabWidth(columns); }
// The child keeps the opposite flag, so both accessors negate it.
bool GraffitiSyntaxEditor::UseSoftTabs() const { return !d->sci->indentationsUseTabs(); }
void GraffitiSyntaxEditor::setUseSoftTabs(bool on) { d->sci->setIndentationsUseTabs(!on); }
int GraffitiSyntaxEditor::PrintMarginColumn() const { return d->printMarginColumn; }
void GraffitiSyntaxEditor::setPrintMarginColumn(int column) { d->printMarginColumn = column; }
bool GraffitiSyntaxEditor::ShowPrintMargin() const { return d->showPrintMargin; }
void GraffitiSyntaxEditor::setShowPrintMargin(bool on) { d->showPrintMargin = on; }
bool GraffitiSyntaxEditor::ShowFoldWidgets() const { return d->foldWidgets; }
void GraffitiSyntaxEditor::setShowFoldWidgets(bool on) { d->foldWidgets = on; }
bool GraffitiSyntaxEditor::DisplayIndentGuides() const { return d->sci->indentationGuides(); }
void GraffitiSyntaxEditor::setDisplayIndentGuides(bool on) { d->sci->setIndentationGuides(on); }
bool GraffitiSyntaxEditor::AutoMatching() const { return d->autoMatching; }
void GraffitiSyntaxEditor::setAutoMatching(bool on) { d->autoMatching = on; }
bool GraffitiSyntaxEditor::ShowInvisibles() const
{
    // Every mode but the invisible one counts as on, also one set through editor() that
    // setShowInvisibles() does not use.
    return d->sci->whitespaceVisibility() != QsciScintilla::WsInvisible;
}
void GraffitiSyntaxEditor::setShowInvisibles(bool on)
{
    d->sci->setWhitespaceVisibility(on ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
}
void GraffitiSyntaxEditor::Copy() { d->sci->copy(); }
void GraffitiSyntaxEditor::Cut() { d->sci->cut(); }
void GraffitiSyntaxEditor::Paste() { d->sci->paste(); }
void GraffitiSyntaxEditor::Delete() { d->sci->removeSelectedText(); }
void GraffitiSyntaxEditor::Undo() { d->sci->undo(); }
void GraffitiSyntaxEditor::Redo() { d->sci->redo(); }
void GraffitiSyntaxEditor::SelectAll() { d->sci->selectAll(); }
void GraffitiSyntaxEditor::ShowFind() {}
void GraffitiSyntaxEditor::ShowReplace() {}
void GraffitiSyntaxEditor::ShowGotoLine() {}
// The child stays owned by this widget. A wrap mode set directly on it is not seen by WordWrap(),
// which reads the kept flag.
QsciScintilla *GraffitiSyntaxEditor::editor() const { return d->sci; }
