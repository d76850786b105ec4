#include "graffitisyntaxeditor.h"

#include "platform/menurouter.h"
#include "scriptlexer.h"
#include "syntaxeditorfindbar.h"
#include "syntaxeditortheme.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDropEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString withLineFeeds(QString text)
{
    // Most texts hold no CR: they are passed on without a copy.
    if (!text.contains(QLatin1Char('\r')))
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QStringList localFiles(const QMimeData *mime)
{
    QStringList files;
    if (mime && mime->hasUrls())
        for (const QUrl &url : mime->urls())
            if (url.isLocalFile())
                files.append(url.toLocalFile());
    return files;
}

} // namespace

// The QScintilla widget, with every event it handles run as one edit: the delete and the insert
// of a replaced selection then make one Change, and a file drop never reaches QScintilla (which
// would insert the file's path).
class GraffitiSyntaxEditorView : public QsciScintilla
{
public:
    explicit GraffitiSyntaxEditorView(GraffitiSyntaxEditor *owner) : QsciScintilla(owner), m_owner(owner) {}
    std::function<void()> beginEdit, endEdit;
    // Escape for the owner: true when it used the key (closing its find bar).
    std::function<bool()> escape;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && !isListActive() && !isCallTipActive()
            && !SendScintilla(SCI_SELECTIONISRECTANGLE) && SendScintilla(SCI_GETSELECTIONS) <= 1) {
            if (escape && escape()) {
                e->accept();
                return;
            }
            // Nothing of the editor's own to cancel: the window around it answers Escape.
            e->ignore();
            return;
        }
        QsciScintilla::keyPressEvent(e);
    }
    bool event(QEvent *e) override
    {
        Scope scope(this);
        return QsciScintilla::event(e);
    }
    bool viewportEvent(QEvent *e) override
    {
        Scope scope(this);
        return QsciScintilla::viewportEvent(e);
    }
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        if (!localFiles(e->mimeData()).isEmpty())
            e->acceptProposedAction();
        else
            QsciScintilla::dragEnterEvent(e);
    }
    void dragMoveEvent(QDragMoveEvent *e) override
    {
        if (!localFiles(e->mimeData()).isEmpty())
            e->acceptProposedAction();
        else
            QsciScintilla::dragMoveEvent(e);
    }
    void dropEvent(QDropEvent *e) override
    {
        const QStringList files = localFiles(e->mimeData());
        if (files.isEmpty()) {
            QsciScintilla::dropEvent(e);
            return;
        }
        e->acceptProposedAction();
        QPointer<GraffitiSyntaxEditor> owner(m_owner);
        for (const QString &file : files) {
            if (!owner)
                break;
            emit owner->FileDropped(file);
        }
    }

private:
    struct Scope
    {
        explicit Scope(GraffitiSyntaxEditorView *v) : view(v)
        {
            if (view->beginEdit)
                view->beginEdit();
        }
        ~Scope()
        {
            if (view->endEdit)
                view->endEdit();
        }
        GraffitiSyntaxEditorView *view;
    };
    GraffitiSyntaxEditor *m_owner;
};

struct GraffitiSyntaxEditor::Private
{
    GraffitiSyntaxEditor *q = nullptr;
    GraffitiSyntaxEditorView *sci = nullptr;
    SyntaxEditorFindBar *bar = nullptr;
    QMetaObject::Connection focusConnection;
    int mode = kModeHTML;
    int theme = kThemeDark;
    bool wrap = false;
    int fontSize = 12;
    int printMarginColumn = 80;
    bool showPrintMargin = false;
    bool foldWidgets = true;
    bool autoMatching = true;
    bool hasFocus = false;

    // Change accounting: edits inside a scope make one Change at its end; program assignments
    // make exactly one of their own, whatever QScintilla reports.
    int editDepth = 0;
    int assigning = 0;
    bool textDirty = false;
    bool flushQueued = false;
    long lastAnchor = 0;
    long lastCaret = 0;

    void textChanged()
    {
        if (assigning > 0)
            return;
        textDirty = true;
        if (editDepth == 0 && !flushQueued) {
            // An edit outside any event or command of ours: report it once the event loop is back.
            flushQueued = true;
            QMetaObject::invokeMethod(q, [this] {
                flushQueued = false;
                if (editDepth == 0)
                    finish();
            }, Qt::QueuedConnection);
        }
    }
    void begin() { ++editDepth; }
    void end()
    {
        if (--editDepth == 0)
            finish();
    }
    void finish()
    {
        if (textDirty) {
            textDirty = false;
            emit q->Change();
        }
        checkSelection();
    }
    void checkSelection()
    {
        if (!sci)
            return;
        const long anchor = sci->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
        const long caret = sci->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        if (anchor == lastAnchor && caret == lastCaret)
            return;
        lastAnchor = anchor;
        lastCaret = caret;
        emit q->SelChange();
    }
    template<typename F> void edit(F &&change)
    {
        begin();
        change();
        end();
    }
    // One Change for the assignment, none from QScintilla's own signals during it.
    template<typename F> void assign(F &&change)
    {
        ++assigning;
        change();
        --assigning;
        emit q->Change();
        if (editDepth == 0)
            checkSelection();
    }

    // Character positions are counted through a line index, not by walking the text. Building it
    // costs more than loading the text, so it is built when a position is first asked for.
    long characterCount()
    {
        SyntaxEditorFindBar::needCharacterIndex(sci);
        return sci->SendScintilla(QsciScintillaBase::SCI_COUNTCODEUNITS, 0UL,
                                  sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    }
    long characters(long bytePosition)
    {
        SyntaxEditorFindBar::needCharacterIndex(sci);
        return sci->SendScintilla(QsciScintillaBase::SCI_COUNTCODEUNITS, 0UL, bytePosition);
    }

    QFont font() const
    {
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPointSize(fontSize);
        return f;
    }
    void applyLexer()
    {
        QsciLexer *old = sci->lexer();
        QsciLexer *lexer = nullptr;
        switch (mode) {
        case kModeHTML: lexer = new QsciLexerHTML(sci); break;
        case kModeCSS: lexer = new QsciLexerCSS(sci); break;
        case kModeScript: lexer = new ScriptLexer(sci); break;
        default: break;
        }
        sci->setLexer(lexer);
        delete old;
        // A loaded text keeps the old lexer's styles until it is styled again: from the top, as
        // far as it is shown, when it is painted.
        if (sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) > 0) {
            sci->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL, 0L);
            sci->viewport()->update();
        }
        applyLook();
    }
    void applyLook()
    {
        const QFont f = font();
        SyntaxEditorTheme::apply(*sci, theme, f);
        // Room for five digits of line numbers.
        sci->setMarginWidth(0, QStringLiteral("000000"));
        sci->setFolding(foldWidgets ? QsciScintilla::BoxedTreeFoldStyle : QsciScintilla::NoFoldStyle, 2);
        sci->setBraceMatching(autoMatching ? QsciScintilla::SloppyBraceMatch : QsciScintilla::NoBraceMatch);
        // Colours and fonts belong to the style numbers, not to the styled text: nothing is styled
        // again here. QScintilla styles what it shows as it paints it.
    }
};

GraffitiSyntaxEditor::GraffitiSyntaxEditor(QWidget *parent)
    : QWidget(parent), d(new Private)
{
    d->q = this;
    d->sci = new GraffitiSyntaxEditorView(this);
    d->sci->beginEdit = [this] { d->begin(); };
    d->sci->endEdit = [this] { d->end(); };
    QsciScintilla *sci = d->sci;
    sci->setObjectName(QStringLiteral("syntaxEditorText"));
    sci->setUtf8(true);
    sci->setEolMode(QsciScintilla::EolUnix);
    sci->SendScintilla(QsciScintillaBase::SCI_SETPASTECONVERTENDINGS, 1UL);
    sci->setMarginLineNumbers(0, true);
    sci->setMarginWidth(1, 0);
    sci->setTabWidth(4);
    sci->setIndentationWidth(0);
    sci->setIndentationsUseTabs(false);
    sci->setEdgeColumn(d->printMarginColumn);
    sci->setEdgeMode(QsciScintilla::EdgeNone);
    sci->setIndentationGuides(true);
    sci->setWhitespaceVisibility(QsciScintilla::WsInvisible);
    sci->setEolVisibility(false);
    sci->setWrapMode(QsciScintilla::WrapNone);
    sci->setAcceptDrops(true);
    // Ctrl+D belongs to Edit > Duplicate; QScintilla would duplicate the selection.
    if (QsciCommand *duplicate = sci->standardCommands()->find(QsciCommand::SelectionDuplicate)) {
        if (duplicate->key() == (Qt::CTRL | Qt::Key_D).toCombined())
            duplicate->setKey(0);
        if (duplicate->alternateKey() == (Qt::CTRL | Qt::Key_D).toCombined())
            duplicate->setAlternateKey(0);
    }
    sci->SendScintilla(QsciScintillaBase::SCI_CLEARCMDKEY,
                       static_cast<unsigned long>('D' | (QsciScintillaBase::SCMOD_CTRL << 16)));
    // Redo answers Ctrl+Shift+Z as well as Ctrl+Y, as Linux editors do.
    const int ctrlShiftZ = (Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toCombined();
    for (QsciCommand *command : sci->standardCommands()->commands()) {
        if (command->command() == QsciCommand::Redo)
            continue;
        if (command->key() == ctrlShiftZ)
            command->setKey(0);
        if (command->alternateKey() == ctrlShiftZ)
            command->setAlternateKey(0);
    }
    if (QsciCommand *redo = sci->standardCommands()->find(QsciCommand::Redo))
        if (redo->key() != ctrlShiftZ)
            redo->setAlternateKey(ctrlShiftZ);
    d->applyLexer();

    d->bar = new SyntaxEditorFindBar(sci, this);
    d->bar->setEditScope([this](const std::function<void()> &change) { d->edit(change); });
    d->sci->escape = [this] {
        if (!d->bar->isVisible())
            return false;
        d->bar->closeBar();
        return true;
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(sci, 1);
    layout->addWidget(d->bar);
    setFocusProxy(sci);

    connect(sci, &QsciScintilla::textChanged, this, [this] { d->textChanged(); });
    connect(sci, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        if (d->editDepth == 0)
            d->checkSelection();
    });
    d->focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const bool inside = now && (now == this || isAncestorOf(now));
        if (inside == d->hasFocus)
            return;
        d->hasFocus = inside;
        if (inside)
            emit GotFocus();
        else
            emit LostFocus();
    });

    // The editor's menu items, in the order the kit registers them: its own ten, then those of
    // the web view it stands in for, whose Copy, Cut, Paste and Select All it overrides. While a
    // field of the find bar has the focus, the clipboard and undo items act on that field.
    using Command = void (GraffitiSyntaxEditor::*)();
    using FieldCommand = std::function<void(QLineEdit *)>;
    auto route = [this](const char *item, Command command, FieldCommand fieldCommand) {
        MenuRouter::addHandler(this, QString::fromLatin1(item), [this, command, fieldCommand] {
            if (QLineEdit *field = fieldCommand ? d->bar->focusedField() : nullptr)
                fieldCommand(field);
            else
                (this->*command)();
            return true;
        });
    };
    route("EditCopy", &GraffitiSyntaxEditor::Copy, [](QLineEdit *f) { f->copy(); });
    route("EditCut", &GraffitiSyntaxEditor::Cut, [](QLineEdit *f) { f->cut(); });
    route("EditDelete", &GraffitiSyntaxEditor::Delete, [](QLineEdit *f) { f->del(); });
    route("EditFind", &GraffitiSyntaxEditor::ShowFind, nullptr);
    route("EditGotoLine", &GraffitiSyntaxEditor::ShowGotoLine, nullptr);
    route("EditPaste", &GraffitiSyntaxEditor::Paste, [](QLineEdit *f) { f->paste(); });
    route("EditRedo", &GraffitiSyntaxEditor::Redo, [](QLineEdit *f) { f->redo(); });
    route("EditReplace", &GraffitiSyntaxEditor::ShowReplace, nullptr);
    route("EditSelectAll", &GraffitiSyntaxEditor::SelectAll, [](QLineEdit *f) { f->selectAll(); });
    route("EditUndo", &GraffitiSyntaxEditor::Undo, [](QLineEdit *f) { f->undo(); });
    // No web view here: its Delete item clears the selection.
    route("EditClear", &GraffitiSyntaxEditor::Delete, [](QLineEdit *f) { f->del(); });
    route("EditCopy", &GraffitiSyntaxEditor::Copy, [](QLineEdit *f) { f->copy(); });
    route("EditCut", &GraffitiSyntaxEditor::Cut, [](QLineEdit *f) { f->cut(); });
    route("EditPaste", &GraffitiSyntaxEditor::Paste, [](QLineEdit *f) { f->paste(); });
    route("EditSelectAll", &GraffitiSyntaxEditor::SelectAll, [](QLineEdit *f) { f->selectAll(); });

    // Open comes once the creator has connected to it; the editor is ready at once, so
    // ControlLoaded follows right after.
    QMetaObject::invokeMethod(this, [this] { emit Open(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this] { emit ControlLoaded(); }, Qt::QueuedConnection);
}

GraffitiSyntaxEditor::~GraffitiSyntaxEditor()
{
    disconnect(d->focusConnection);
    // The view's events report to d: it goes first.
    d->sci->beginEdit = nullptr;
    d->sci->endEdit = nullptr;
    d->sci->escape = nullptr;
    delete d->bar;
    delete d->sci;
    delete d;
}

QString GraffitiSyntaxEditor::Content() const { return withLineFeeds(d->sci->text()); }

void GraffitiSyntaxEditor::setContent(const QString &text)
{
    d->assign([&] {
        d->sci->setText(withLineFeeds(text));
        // A loaded text is where undo starts, not an edit.
        d->sci->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        d->sci->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    });
}

int GraffitiSyntaxEditor::SelStart() const
{
    return int(d->characters(d->sci->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)));
}

void GraffitiSyntaxEditor::setSelStart(int position)
{
    const long count = d->characterCount();
    const long wanted = std::clamp<long>(position, 0, count);
    const long bytes = wanted == count ? d->sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)
                                       : d->sci->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS,
                                                               0UL, wanted);
    d->sci->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(bytes));
    if (d->editDepth == 0)
        d->checkSelection();
}

int GraffitiSyntaxEditor::SelLength() const
{
    const long start = d->sci->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = d->sci->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    return int(d->characters(end) - d->characters(start));
}

QString GraffitiSyntaxEditor::SelText() const { return withLineFeeds(d->sci->selectedText()); }

void GraffitiSyntaxEditor::setSelText(const QString &text) { InsertText(text); }

void GraffitiSyntaxEditor::InsertText(const QString &text)
{
    // replaceSelectedText inserts at the cursor when nothing is selected; insert() would keep
    // the selection.
    d->assign([&] { d->sci->replaceSelectedText(withLineFeeds(text)); });
}

int GraffitiSyntaxEditor::Mode() const { return d->mode; }
void GraffitiSyntaxEditor::setMode(int mode)
{
    if (mode == d->mode)
        return;
    d->mode = mode;
    d->applyLexer();
}

int GraffitiSyntaxEditor::Theme() const { return d->theme; }
void GraffitiSyntaxEditor::setTheme(int theme)
{
    if (theme == d->theme)
        return;
    d->theme = theme;
    d->applyLook();
}

bool GraffitiSyntaxEditor::WordWrap() const { return d->wrap; }
void GraffitiSyntaxEditor::setWordWrap(bool on)
{
    d->wrap = on;
    d->sci->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

int GraffitiSyntaxEditor::FontSize() const { return d->fontSize; }
void GraffitiSyntaxEditor::setFontSize(int points)
{
    if (std::max(1, points) == d->fontSize)
        return;
    d->fontSize = std::max(1, points);
    d->applyLook();
}

int GraffitiSyntaxEditor::TabSize() const { return d->sci->tabWidth(); }
void GraffitiSyntaxEditor::setTabSize(int columns) { d->sci->setTabWidth(std::max(1, columns)); }
bool GraffitiSyntaxEditor::UseSoftTabs() const { return !d->sci->indentationsUseTabs(); }
void GraffitiSyntaxEditor::setUseSoftTabs(bool on) { d->sci->setIndentationsUseTabs(!on); }

int GraffitiSyntaxEditor::PrintMarginColumn() const { return d->printMarginColumn; }
void GraffitiSyntaxEditor::setPrintMarginColumn(int column)
{
    d->printMarginColumn = column;
    d->sci->setEdgeColumn(column);
}
bool GraffitiSyntaxEditor::ShowPrintMargin() const { return d->showPrintMargin; }
void GraffitiSyntaxEditor::setShowPrintMargin(bool on)
{
    d->showPrintMargin = on;
    d->sci->setEdgeMode(on ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
}

bool GraffitiSyntaxEditor::ShowFoldWidgets() const { return d->foldWidgets; }
void GraffitiSyntaxEditor::setShowFoldWidgets(bool on)
{
    d->foldWidgets = on;
    d->sci->setFolding(on ? QsciScintilla::BoxedTreeFoldStyle : QsciScintilla::NoFoldStyle, 2);
}

bool GraffitiSyntaxEditor::DisplayIndentGuides() const { return d->sci->indentationGuides(); }
void GraffitiSyntaxEditor::setDisplayIndentGuides(bool on) { d->sci->setIndentationGuides(on); }

bool GraffitiSyntaxEditor::AutoMatching() const { return d->autoMatching; }
void GraffitiSyntaxEditor::setAutoMatching(bool on)
{
    d->autoMatching = on;
    d->sci->setBraceMatching(on ? QsciScintilla::SloppyBraceMatch : QsciScintilla::NoBraceMatch);
}

bool GraffitiSyntaxEditor::ShowInvisibles() const
{
    return d->sci->whitespaceVisibility() != QsciScintilla::WsInvisible;
}
void GraffitiSyntaxEditor::setShowInvisibles(bool on)
{
    d->sci->setWhitespaceVisibility(on ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
    d->sci->setEolVisibility(on);
}

void GraffitiSyntaxEditor::Copy() { d->sci->copy(); }
void GraffitiSyntaxEditor::Cut() { d->edit([this] { d->sci->cut(); }); }
void GraffitiSyntaxEditor::Paste() { d->edit([this] { d->sci->paste(); }); }
void GraffitiSyntaxEditor::Delete() { d->edit([this] { d->sci->removeSelectedText(); }); }
void GraffitiSyntaxEditor::Undo() { d->edit([this] { d->sci->undo(); }); }
void GraffitiSyntaxEditor::Redo() { d->edit([this] { d->sci->redo(); }); }
void GraffitiSyntaxEditor::SelectAll() { d->edit([this] { d->sci->selectAll(true); }); }
void GraffitiSyntaxEditor::ShowFind() { d->bar->showFind(); }
void GraffitiSyntaxEditor::ShowReplace() { d->bar->showReplace(); }
void GraffitiSyntaxEditor::ShowGotoLine() { d->bar->showGotoLine(); }

QsciScintilla *GraffitiSyntaxEditor::editor() const { return d->sci; }
