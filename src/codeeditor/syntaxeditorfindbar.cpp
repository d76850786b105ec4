#include "syntaxeditorfindbar.h"

#include "platform/userinteraction.h"
#include "platform/utf8size.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton *addButton(QHBoxLayout *row, const QString &caption, const QString &name)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    row->addWidget(button);
    return button;
}

QHBoxLayout *rowLayout(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return layout;
}

} // namespace

SyntaxEditorFindBar::SyntaxEditorFindBar(QsciScintilla *editor, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_findRow(new QWidget(this)), m_replaceRow(new QWidget(this)),
      m_lineRow(new QWidget(this)), m_find(new QLineEdit), m_replace(new QLineEdit), m_line(new QLineEdit)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_findRow);
    layout->addWidget(m_replaceRow);
    layout->addWidget(m_lineRow);

    QHBoxLayout *findRow = rowLayout(m_findRow);
    m_find->setObjectName(QStringLiteral("findText"));
    m_find->setPlaceholderText(tr("Find"));
    m_find->setClearButtonEnabled(true);
    findRow->addWidget(m_find, 1);
    connect(addButton(findRow, tr("Previous"), QStringLiteral("findPrevious")), &QPushButton::clicked, this,
            [this] { findPrevious(); });
    connect(addButton(findRow, tr("Next"), QStringLiteral("findNext")), &QPushButton::clicked, this,
            [this] { findNext(); });
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("closeBar"));
    close->setText(QStringLiteral("\u00d7"));
    close->setAutoRaise(true);
    close->setToolTip(tr("Close"));
    findRow->addWidget(close);
    connect(close, &QToolButton::clicked, this, &SyntaxEditorFindBar::closeBar);

    QHBoxLayout *replaceRow = rowLayout(m_replaceRow);
    m_replace->setObjectName(QStringLiteral("replaceText"));
    m_replace->setPlaceholderText(tr("Replace with"));
    replaceRow->addWidget(m_replace, 1);
    connect(addButton(replaceRow, tr("Replace"), QStringLiteral("replaceOne")), &QPushButton::clicked, this,
            [this] { replaceOne(); });
    connect(addButton(replaceRow, tr("Replace All"), QStringLiteral("replaceAll")), &QPushButton::clicked, this,
            [this] { replaceAll(); });

    QHBoxLayout *lineRow = rowLayout(m_lineRow);
    auto *label = new QLabel(tr("Go to line:"));
    lineRow->addWidget(label);
    m_line->setObjectName(QStringLiteral("lineNumber"));
    m_line->setValidator(new QIntValidator(1, 999999999, m_line));
    label->setBuddy(m_line);
    lineRow->addWidget(m_line, 1);
    connect(addButton(lineRow, tr("Go"), QStringLiteral("goToLine")), &QPushButton::clicked, this,
            [this] { goToTypedLine(); });

    // The fields keep Return, Enter and Escape: a QLineEdit passes Return on after acting on it,
    // and in a dialog it would then press the default button as well.
    for (QLineEdit *field : {m_find, m_replace, m_line})
        field->installEventFilter(this);

    hide();
}

void SyntaxEditorFindBar::goToTypedLine()
{
    bool ok = false;
    const int line = m_line->text().toInt(&ok);
    if (ok)
        gotoLine(line);
    else
        userInteraction().beep();
}

bool SyntaxEditorFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_find && watched != m_replace && watched != m_line))
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == m_find) {
            // Shift goes back; Enter on the keypad counts as Return.
            if (key->modifiers() & Qt::ShiftModifier)
                findPrevious();
            else
                findNext();
        } else if (watched == m_replace) {
            replaceOne();
        } else {
            goToTypedLine();
        }
        return true;
    case Qt::Key_Escape:
        closeBar();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void SyntaxEditorFindBar::setEditScope(std::function<void(const std::function<void()> &)> scope)
{
    m_scope = std::move(scope);
}

void SyntaxEditorFindBar::showFind() { showAs(Kind::Find); }
void SyntaxEditorFindBar::showReplace() { showAs(Kind::Replace); }
void SyntaxEditorFindBar::showGotoLine() { showAs(Kind::GotoLine); }

void SyntaxEditorFindBar::showAs(Kind kind)
{
    m_findRow->setVisible(kind != Kind::GotoLine);
    m_replaceRow->setVisible(kind == Kind::Replace);
    m_lineRow->setVisible(kind == Kind::GotoLine);
    show();
    QLineEdit *field = m_line;
    if (kind != Kind::GotoLine) {
        // A one-line selection is what the designer wants to find.
        const QString selected = m_editor->selectedText();
        if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')) && !selected.contains(QLatin1Char('\r')))
            m_find->setText(selected);
        field = m_find;
    } else {
        int line = 0, index = 0;
        m_editor->getCursorPosition(&line, &index);
        m_line->setText(QString::number(line + 1));
    }
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}

void SyntaxEditorFindBar::closeBar()
{
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    if (hadFocus)
        m_editor->setFocus(Qt::OtherFocusReason);
}

QLineEdit *SyntaxEditorFindBar::focusedField() const
{
    for (QLineEdit *field : {m_find, m_replace, m_line})
        if (field->hasFocus())
            return field;
    return nullptr;
}

void SyntaxEditorFindBar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        closeBar();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On one of the bar's buttons Return presses that button; nothing of the bar's passes the
        // key on to a default button around the editor.
        if (auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget()); button && isAncestorOf(button))
            button->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool SyntaxEditorFindBar::findNext() { return find(true); }
bool SyntaxEditorFindBar::findPrevious() { return find(false); }

namespace {

// Positions of the text in UTF-16 code units, as QString counts them, and in QScintilla's bytes.
long unitsAt(QsciScintilla *sci, long bytes)
{
    return sci->SendScintilla(QsciScintillaBase::SCI_COUNTCODEUNITS, 0UL, bytes);
}

long bytesAt(QsciScintilla *sci, long units)
{
    const long length = sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (units <= 0)
        return 0;
    if (units >= unitsAt(sci, length))
        return length;
    return sci->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, 0UL, units);
}

} // namespace

void SyntaxEditorFindBar::needCharacterIndex(QsciScintilla *editor)
{
    // The editor itself tells whether the index is built: it is built once, whoever asks first.
    const auto utf16 = static_cast<unsigned long>(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
    if (editor->SendScintilla(QsciScintillaBase::SCI_GETLINECHARACTERINDEX) & long(utf16))
        return;
    editor->SendScintilla(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX, utf16);
}

namespace {

// Bytes of text compared at a time: a search reads only as far as its match, as the editor's own does.
constexpr long kStretch = 64 * 1024;

// The text of the bytes from..to, both at the start of a character.
QString textBetween(QsciScintilla *sci, long from, long to)
{
    QByteArray bytes(to - from + 1, Qt::Uninitialized);
    sci->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, to, bytes.data());
    bytes.chop(1);
    return QString::fromUtf8(bytes);
}

// The first `units` code units of text, or one more where they would end inside a surrogate pair.
QStringView headOf(QStringView text, qsizetype units)
{
    units = std::clamp<qsizetype>(units, 0, text.size());
    if (units > 0 && units < text.size() && text.at(units - 1).isHighSurrogate())
        ++units;
    return text.left(units);
}

// The last `units` code units of text, or one more where they would begin inside a surrogate pair.
QStringView tailOf(QStringView text, qsizetype units)
{
    units = std::clamp<qsizetype>(units, 0, text.size());
    if (units > 0 && units < text.size() && text.at(text.size() - units).isLowSurrogate())
        ++units;
    return text.right(units);
}

// The start of the character at or after a byte position: UTF-8 continuation bytes are skipped.
long characterStart(QsciScintilla *sci, long position)
{
    const long length = sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    position = std::clamp(position, 0L, length);
    for (int n = 0; n < 3 && position < length; ++n, ++position) {
        const auto byte = static_cast<unsigned char>(
            sci->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, static_cast<unsigned long>(position)));
        if ((byte & 0xC0) != 0x80)
            break;
    }
    return position;
}

struct Match
{
    long from = -1;
    long to = -1;
};

// The match at code unit `at` of a stretch that starts at byte `stretchStart`.
Match matchIn(const QString &part, long stretchStart, qsizetype at, qsizetype units)
{
    const long start = stretchStart + long(Platform::utf8Size(QStringView(part).left(at)));
    return {start, start + long(Platform::utf8Size(QStringView(part).mid(at, units)))};
}

// The first match that starts at or after `from` and ends by `to`, both at the start of a
// character, compared stretch by stretch;
// stretches overlap by one code unit less than the needle, so a match across their seam is found.
Match findForward(QsciScintilla *sci, const QString &needle, long from, long to)
{
    const long stretch = std::max<long>(kStretch, 8 * needle.size());
    while (from < to) {
        const long end = std::min(to, characterStart(sci, from + stretch));
        const QString part = textBetween(sci, from, end);
        const qsizetype at = part.indexOf(needle, 0, Qt::CaseInsensitive);
        if (at >= 0)
            return matchIn(part, from, at, needle.size());
        if (end >= to)
            break;
        from = std::max<long>(end - Platform::utf8Size(tailOf(part, needle.size() - 1)), from + 1);
    }
    return {};
}

// The last match that starts at or after `from` and ends by `to`, both at the start of a character.
Match findBackward(QsciScintilla *sci, const QString &needle, long from, long to)
{
    const long stretch = std::max<long>(kStretch, 8 * needle.size());
    while (to > from) {
        const long start = std::max(from, characterStart(sci, to - stretch));
        const QString part = textBetween(sci, start, to);
        const qsizetype at = part.lastIndexOf(needle, -1, Qt::CaseInsensitive);
        if (at >= 0)
            return matchIn(part, start, at, needle.size());
        if (start <= from)
            break;
        to = std::min<long>(start + Platform::utf8Size(headOf(part, needle.size() - 1)), to - 1);
    }
    return {};
}

} // namespace

bool SyntaxEditorFindBar::find(bool forward)
{
    // QString compares letter case for every script; Scintilla's own search folds ASCII only.
    const QString needle = m_find->text();
    if (needle.isEmpty()) {
        userInteraction().beep();
        return false;
    }
    QsciScintilla *sci = m_editor;
    const long length = sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long selStart = sci->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selEnd = sci->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    // The needle's length in bytes is at most three times its code units: the seam of a wrap,
    // moved to a character's start so that the stretch read there is whole characters.
    const long overlap = 3 * long(needle.size());
    Match found;
    if (forward) {
        found = findForward(sci, needle, selEnd, length);
        if (found.from < 0) // wrap around
            found = findForward(sci, needle, 0, characterStart(sci, selEnd + overlap));
    } else {
        found = findBackward(sci, needle, 0, selStart);
        if (found.from < 0)
            found = findBackward(sci, needle, characterStart(sci, selStart - overlap), length);
    }
    if (found.from < 0) {
        userInteraction().beep();
        return false;
    }
    select(found.from, found.to);
    return true;
}

void SyntaxEditorFindBar::select(long from, long to)
{
    QsciScintilla *sci = m_editor;
    const long line = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(from));
    sci->SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
    sci->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(from), to);
    // Setting the selection scrolls only as far as the caret, at the end: a match to the left of
    // the view would show no more than its last pixel. The caret wins where the range is too wide.
    sci->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(from), to);
    // Up and Down go on from the new caret's column.
    sci->SendScintilla(QsciScintillaBase::SCI_CHOOSECARETX);
}

bool SyntaxEditorFindBar::selectionMatches() const
{
    const QString selected = m_editor->selectedText();
    return !selected.isEmpty() && selected.compare(m_find->text(), Qt::CaseInsensitive) == 0;
}

void SyntaxEditorFindBar::edit(const std::function<void()> &change)
{
    if (m_scope)
        m_scope(change);
    else
        change();
}

bool SyntaxEditorFindBar::replaceOne()
{
    if (m_find->text().isEmpty()) {
        userInteraction().beep();
        return false;
    }
    if (selectionMatches()) {
        const QByteArray replacement = m_replace->text().toUtf8();
        edit([&] {
            QsciScintilla *sci = m_editor;
            sci->SendScintilla(QsciScintillaBase::SCI_TARGETFROMSELECTION);
            sci->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(replacement.size()),
                               replacement.constData());
            const long end = sci->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
            sci->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(end));
        });
    }
    return findNext();
}

int SyntaxEditorFindBar::replaceAll()
{
    const QString needle = m_find->text();
    if (needle.isEmpty()) {
        userInteraction().beep();
        return 0;
    }
    needCharacterIndex(m_editor);
    QsciScintilla *sci = m_editor;
    // Every match of the text as it stands, so a replacement holding the search text is not
    // searched again; replaced from the last, so the earlier positions stay valid.
    const QString text = sci->text();
    QList<QPair<long, long>> matches;
    for (qsizetype at = text.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(needle, at + needle.size(), Qt::CaseInsensitive))
        matches.append({bytesAt(sci, long(at)), bytesAt(sci, long(at + needle.size()))});
    if (matches.isEmpty()) {
        userInteraction().beep();
        return 0;
    }
    const QByteArray replacement = m_replace->text().toUtf8();
    edit([&] {
        sci->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
        for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
            sci->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, static_cast<unsigned long>(match->first));
            sci->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, static_cast<unsigned long>(match->second));
            sci->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(replacement.size()),
                               replacement.constData());
        }
        sci->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    });
    return int(matches.size());
}

void SyntaxEditorFindBar::gotoLine(int line)
{
    QsciScintilla *sci = m_editor;
    const long lines = sci->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const long target = std::clamp<long>(long(line) - 1, 0, std::max(0L, lines - 1));
    const long start = sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(target));
    select(start, start);
    closeBar();
    sci->setFocus(Qt::OtherFocusReason);
}
