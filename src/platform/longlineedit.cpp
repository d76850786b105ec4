#include "longlineedit.h"

#include "longlineeditaccessible.h"
#include "shownline.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// As QLineEdit places its text inside the frame.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// The fewest characters laid out at once; four times as many each time they do not fill the view.
constexpr qsizetype kFirstSpan = 64;
constexpr qsizetype kMostShown = Platform::kMostShownOnALine;
// Characters on either side that decide where a character or a word ends; a word longer than
// that is looked at in stretches four times as long each time.
constexpr qsizetype kContext = 64;
// An input method is told so many characters on either side of the caret, at every key: a
// value of megabytes would be copied to it and read by it each time.
constexpr qsizetype kToldAround = 2048;
// The edit history holds at most so many characters of its own (text it shares with the value or
// with the command before it is not counted): beyond it the oldest commands go.
constexpr qsizetype kHistoryCharacters = 64 * 1024 * 1024;
// What a command costs against that bound beside its characters: many tiny edits (a caret moved
// before each key) are bounded too, at about a million commands.
constexpr qsizetype kCommandCost = 64;

// As a line edit shows them: control characters but the tab, and line and paragraph separators,
// show as blanks, one for one, so that positions stay the same.
bool shownAsBlank(QChar c)
{
    return (c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString shown(const QString &text, qsizetype from, qsizetype length)
{
    QString part = text.mid(from, length);
    for (QChar &c : part)
        if (shownAsBlank(c))
            c = QLatin1Char(' ');
    return part;
}

// Lays out `text` on one line; the formats are set first, as setting them later drops the line.
QTextLine layOutLine(QTextLayout &layout, const QString &text, const QFont &font, bool rightToLeft,
                     const QList<QTextLayout::FormatRange> &formats = {})
{
    layout.clearLayout();
    layout.setText(text);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

// The keys a line edit keeps from the window's shortcuts.
bool takesShortcut(const QKeyEvent *key)
{
    static const QKeySequence::StandardKey kept[] = {
        QKeySequence::Copy, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine, QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument, QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine, QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock, QKeySequence::SelectStartOfDocument, QKeySequence::SelectAll,
        QKeySequence::SelectEndOfDocument, QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Redo,
        QKeySequence::Undo, QKeySequence::DeleteCompleteLine,
    };
    if (std::any_of(std::begin(kept), std::end(kept), [key](QKeySequence::StandardKey k) { return key->matches(k); }))
        return true;
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier && modifiers != Qt::KeypadModifier)
        return false;
    if (key->key() < Qt::Key_Escape)
        return true;
    switch (key->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

// Text that a key types, as a line edit takes it: formatting characters (joiners, direction
// marks), anything printable, private use and characters beyond the first plane; not a shortcut.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    if (event->modifiers() == Qt::ControlModifier || event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// The platform's keys: X11's (KDE, GNOME) move a collapsed selection to its edge on an arrow, as
// the Mac's do; Windows' move from the caret.
bool arrowsCollapseToEdge()
{
#ifdef Q_OS_MACOS
    return true;
#else
    return !QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine).isEmpty();
#endif
}

bool x11Keys()
{
    return !QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine).isEmpty();
}

} // namespace

LongLineEdit::LongLineEdit(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_MacShowFocusRect);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    m_rightToLeft = QGuiApplication::inputMethod()->inputDirection() == Qt::RightToLeft;
    installLongLineEditAccessibility();
}

LongLineEdit::~LongLineEdit() = default;

void LongLineEdit::setText(const QString &text)
{
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->reset();
    m_preedit.clear();
    m_preeditCursor = -1;
    m_preeditFormats.clear();
    const QString old = m_text;
    const int cursorBefore = cursorPosition(), startBefore = selectionStart(), endBefore = selectionEnd();
    internalDeselect();
    m_text = text.isNull() ? QString(QLatin1String("")) : text;
    m_history.clear();
    m_held = 0;
    m_undoState = m_modifiedState = 0;
    m_separator = false;
    m_cursor = m_text.size();
    m_first = 0;
    m_showStart = true;
    m_textDirty = old != m_text;
    if (m_textDirty)
        textReplaced(0, old.size(), m_text);
    m_dirty = true;
    finishChange(false);
    update();
    announceTextSet(this, old, cursorBefore, startBefore, endBefore);
}

void LongLineEdit::setModified(bool modified)
{
    // Unmodified is the state of now; modified is a state no undo returns to.
    m_modifiedState = modified ? -1 : m_undoState;
}

void LongLineEdit::setFrame(bool frame)
{
    m_frame = frame;
    // Without a frame the field paints all of itself: what lies under it is not painted first
    // (a list's cell under its editor, at every key and every blink of the caret).
    setAttribute(Qt::WA_OpaquePaintEvent, !frame);
    m_dirty = true;
    updateGeometry();
    update();
}

void LongLineEdit::setCursorPosition(int position)
{
    const CursorMoveAnnouncer moves(this);
    if (position <= m_text.size())
        moveCursor(std::max(0, position), false);
}

void LongLineEdit::setSelection(int start, int length)
{
    const CursorMoveAnnouncer moves(this);
    commitPreedit();
    if (start < 0 || start > m_text.size())
        return;
    if (length > 0) {
        m_selStart = start;
        m_selEnd = std::min<qsizetype>(qsizetype(start) + length, m_text.size());
        m_cursor = m_selEnd;
    } else if (length < 0) {
        m_selStart = std::max<qsizetype>(qsizetype(start) + length, 0);
        m_selEnd = start;
        m_cursor = m_selStart;
    } else {
        m_selStart = m_selEnd = 0;
        m_cursor = start;
    }
    m_showStart = false;
    ensureCursorVisible();
    showCursor();
    updateMicroFocus();
    update();
}

QString LongLineEdit::selectedText() const
{
    return hasSelectedText() ? m_text.mid(m_selStart, m_selEnd - m_selStart) : QString();
}

int LongLineEdit::selectionStart() const
{
    return hasSelectedText() ? int(m_selStart) : -1;
}

int LongLineEdit::selectionEnd() const
{
    return hasSelectedText() ? int(m_selEnd) : -1;
}

int LongLineEdit::selectionLength() const
{
    return hasSelectedText() ? int(m_selEnd - m_selStart) : 0;
}

void LongLineEdit::selectAll()
{
    const CursorMoveAnnouncer moves(this, true);
    m_selStart = m_selEnd = m_cursor = 0;
    moveCursor(m_text.size(), true);
}

void LongLineEdit::deselect()
{
    const CursorMoveAnnouncer moves(this);
    internalDeselect();
    finishChange();
    update();
}

// ---------------------------------------------------------------------------------------------
// Editing, with the commands and the grouping of a line edit's history

bool LongLineEdit::allowed(qsizetype from, qsizetype removed, const QString &inserted) const
{
    return !m_rule || m_rule(m_text, from, removed, inserted);
}

void LongLineEdit::addCommand(CommandType type, qsizetype pos, const QString &chars, qsizetype selStart,
                              qsizetype selEnd)
{
    for (auto dropped = m_history.begin() + m_undoState; dropped != m_history.end(); ++dropped)
        m_held -= dropped->held;
    m_history.erase(m_history.begin() + m_undoState, m_history.end());
    if (m_modifiedState > m_undoState)
        m_modifiedState = -1;
    if (m_separator && m_undoState > 0 && m_history.back().type != Separator) {
        m_history.push_back({Separator, m_cursor, QString(), m_selStart, m_selEnd, kCommandCost});
        m_held += kCommandCost;
    }
    m_separator = false;

    // A command that goes on from the one before, of its kind, joins it: undo and redo take a
    // run of one kind whole in any case. Not when that one is the unmodified state.
    if (!m_history.empty() && m_modifiedState != qsizetype(m_history.size())) {
        Command &last = m_history.back();
        bool joined = false;
        if (last.type == type && last.selStart == selStart && last.selEnd == selEnd) {
            switch (type) {
            case Insert:
                joined = pos == last.pos + last.chars.size();
                if (joined)
                    last.chars += chars;
                break;
            case Delete:
                joined = pos == last.pos;
                if (joined)
                    last.chars += chars;
                break;
            case Remove:
            case RemoveSelection:
            case DeleteSelection:
                // These go backwards: each removes the character before the one before it.
                joined = pos == last.pos - last.chars.size();
                if (joined)
                    last.chars.prepend(chars);
                break;
            default:
                break;
            }
        }
        if (joined) {
            last.held += chars.size();
            m_held += chars.size();
            dropOldestCommands();
            return;
        }
    }
    // Text shared with the value or with the command before (a value replaced whole by the same
    // paste again and again) costs nothing more.
    const QChar *before = nullptr;
    for (auto it = m_history.rbegin(); it != m_history.rend() && !before; ++it)
        if (!it->chars.isEmpty())
            before = it->chars.constData();
    const bool shared = chars.isEmpty() || chars.constData() == before || chars.constData() == m_text.constData();
    m_history.push_back({type, pos, chars, selStart, selEnd, kCommandCost + (shared ? 0 : chars.size())});
    m_held += m_history.back().held;
    m_undoState = qsizetype(m_history.size());
    dropOldestCommands();
}

void LongLineEdit::dropOldestCommands()
{
    qsizetype dropped = 0;
    while (m_held > kHistoryCharacters && m_history.size() - dropped > 1) {
        m_held -= m_history[dropped].held;
        ++dropped;
    }
    if (dropped == 0)
        return;
    m_history.erase(m_history.begin(), m_history.begin() + dropped);
    m_undoState -= dropped;
    m_modifiedState = m_modifiedState >= dropped ? m_modifiedState - dropped : -1;
}

void LongLineEdit::textReplaced(qsizetype at, qsizetype removedLength, const QString &inserted)
{
    m_first = std::min(m_first, boundaryAtOrBefore(std::min(at, m_text.size())));
    Q_UNUSED(removedLength);
    Q_UNUSED(inserted);
    // The direction of the text's first strong character, as a line edit takes it, looked for
    // among as many characters as a line shows: a megabyte of marks is not read at every key.
    m_rightToLeft = m_text.isEmpty() ? QGuiApplication::inputMethod()->inputDirection() == Qt::RightToLeft
                                     : QStringView(m_text).left(kMostShown).isRightToLeft();
    m_dirty = true;
}

void LongLineEdit::internalDeselect()
{
    m_selDirty |= m_selEnd > m_selStart;
    m_selStart = m_selEnd = 0;
}

bool LongLineEdit::removeSelectionIfAllowed()
{
    if (!allowed(m_selStart, m_selEnd - m_selStart, QString()))
        return false;
    removeSelectedText();
    return true;
}

void LongLineEdit::removeSelectedText()
{
    if (!(m_selStart < m_selEnd && m_selEnd <= m_text.size()))
        return;
    announceTextReplaced(this, m_selStart, m_selEnd - m_selStart, QString());
    separate();
    addCommand(SetSelection, m_cursor, QString(), m_selStart, m_selEnd);
    if (m_selStart <= m_cursor && m_cursor < m_selEnd) {
        // The caret inside the selection: recorded in two parts so that undo puts it back.
        addCommand(DeleteSelection, m_cursor, m_text.mid(m_selStart, m_cursor - m_selStart + 1), -1, 1);
        if (m_selEnd - 1 > m_cursor)
            addCommand(DeleteSelection, m_selEnd - 1 - m_cursor + m_selStart - 1,
                       m_text.mid(m_cursor + 1, m_selEnd - m_cursor - 1), -1, -1);
    } else {
        addCommand(RemoveSelection, m_selEnd - 1, m_text.mid(m_selStart, m_selEnd - m_selStart), -1, -1);
    }
    const qsizetype at = m_selStart;
    const qsizetype length = m_selEnd - m_selStart;
    if (at == 0 && length == m_text.size())
        m_text = QString(QLatin1String(""));
    else if (length > m_text.size() / 2) {
        // Most of it goes: what stays is copied, not all of a value shared with its owner.
        QString rest;
        rest.reserve(m_text.size() - length);
        rest.append(QStringView(m_text).left(at)).append(QStringView(m_text).mid(at + length));
        m_text = rest;
    } else
        m_text.remove(at, length);
    if (m_cursor > m_selStart)
        m_cursor -= std::min(m_cursor, m_selEnd) - m_selStart;
    internalDeselect();
    m_textDirty = true;
    textReplaced(at, length, QString());
}

void LongLineEdit::internalInsert(const QString &text)
{
    if (text.isEmpty())
        return;
    announceTextReplaced(this, m_cursor, 0, text);
    if (hasSelectedText())
        addCommand(SetSelection, m_cursor, QString(), m_selStart, m_selEnd);
    addCommand(Insert, m_cursor, text, -1, -1);
    if (m_text.isEmpty()) {
        m_text = text; // shared with the command: a value pasted whole is held once
    } else {
        // Not insert(): a shared value detached by it gets no room at its end, and a long value
        // would be copied again at the next key.
        m_text.replace(m_cursor, 0, text);
    }
    const qsizetype at = m_cursor;
    m_cursor += text.size();
    m_textDirty = true;
    textReplaced(at, 0, text);
}

void LongLineEdit::internalDelete(qsizetype count, bool wasBackspace)
{
    // `count` characters from the caret; a backspace has moved the caret before them already and
    // records them from the last back, as a line edit records one character at a time.
    count = std::min(count, m_text.size() - m_cursor);
    if (count <= 0)
        return;
    announceTextReplaced(this, m_cursor, count, QString());
    if (hasSelectedText())
        addCommand(SetSelection, m_cursor, QString(), m_selStart, m_selEnd);
    if (wasBackspace)
        addCommand(Remove, m_cursor + count - 1, m_text.mid(m_cursor, count), -1, -1);
    else
        addCommand(Delete, m_cursor, m_text.mid(m_cursor, count), -1, -1);
    m_text.remove(m_cursor, count);
    m_textDirty = true;
    textReplaced(m_cursor, count, QString());
}

void LongLineEdit::internalUndo()
{
    if (!isUndoAvailable())
        return;
    internalDeselect();
    while (m_undoState > 0) {
        const Command &cmd = m_history[--m_undoState];
        const qsizetype n = cmd.chars.size();
        switch (cmd.type) {
        case Insert:
            m_text.remove(cmd.pos, n);
            m_cursor = cmd.pos;
            textReplaced(cmd.pos, n, QString());
            break;
        case SetSelection:
            m_selStart = cmd.selStart;
            m_selEnd = cmd.selEnd;
            m_cursor = cmd.pos;
            break;
        case Remove:
        case RemoveSelection:
            m_text.insert(cmd.pos - n + 1, cmd.chars);
            m_cursor = cmd.pos + 1;
            textReplaced(cmd.pos - n + 1, 0, cmd.chars);
            break;
        case DeleteSelection:
            m_text.insert(cmd.pos - n + 1, cmd.chars);
            m_cursor = cmd.pos; // the first removed goes back last, and the caret with it
            textReplaced(cmd.pos - n + 1, 0, cmd.chars);
            break;
        case Delete:
            m_text.insert(cmd.pos, cmd.chars);
            m_cursor = cmd.pos;
            textReplaced(cmd.pos, 0, cmd.chars);
            break;
        case Separator:
            continue;
        }
        if (m_undoState > 0) {
            const CommandType next = m_history[m_undoState - 1].type;
            if (next != cmd.type && next < RemoveSelection && (cmd.type < RemoveSelection || next == Separator))
                break;
        }
    }
    m_textDirty = true;
}

void LongLineEdit::internalRedo()
{
    if (!isRedoAvailable())
        return;
    internalDeselect();
    while (m_undoState < qsizetype(m_history.size())) {
        const Command &cmd = m_history[m_undoState++];
        const qsizetype n = cmd.chars.size();
        switch (cmd.type) {
        case Insert:
            m_text.insert(cmd.pos, cmd.chars);
            m_cursor = cmd.pos + n;
            textReplaced(cmd.pos, 0, cmd.chars);
            break;
        case SetSelection:
        case Separator:
            m_selStart = cmd.selStart;
            m_selEnd = cmd.selEnd;
            m_cursor = cmd.pos;
            break;
        case Remove:
        case RemoveSelection:
        case DeleteSelection:
            // A removal leaves nothing selected. (A line edit takes the (-1, 1) a removal records
            // for its grouping as a selection of the first character, which the next key removes.)
            m_text.remove(cmd.pos - n + 1, n);
            internalDeselect();
            m_cursor = cmd.pos - n + 1;
            textReplaced(m_cursor, n, QString());
            break;
        case Delete:
            m_text.remove(cmd.pos, n);
            internalDeselect();
            m_cursor = cmd.pos;
            textReplaced(cmd.pos, n, QString());
            break;
        }
        if (m_undoState < qsizetype(m_history.size())) {
            const CommandType next = m_history[m_undoState].type;
            if (next != cmd.type && cmd.type < RemoveSelection && next != Separator
                && (next < RemoveSelection || cmd.type == Separator))
                break;
        }
    }
    m_textDirty = true;
}

void LongLineEdit::finishChange(bool edited)
{
    if (m_textDirty) {
        m_textDirty = false;
        m_dirty = true;
        if (edited) {
            m_edited = true;
            emit textEdited(m_text);
        }
        emit textChanged(m_text);
    }
    m_selDirty = false;
    if (!m_showStart)
        ensureCursorVisible();
    updateMicroFocus();
    update();
}

void LongLineEdit::undo()
{
    stepHistory(true);
}

void LongLineEdit::redo()
{
    stepHistory(false);
}

void LongLineEdit::stepHistory(bool back)
{
    const CursorMoveAnnouncer moves(this);
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->reset();
    m_showStart = false;
    if (back)
        internalUndo();
    else
        internalRedo();
    finishChange();
}

void LongLineEdit::insert(const QString &text)
{
    const CursorMoveAnnouncer moves(this);
    const qsizetype from = hasSelectedText() ? m_selStart : m_cursor;
    if (!allowed(from, hasSelectedText() ? m_selEnd - m_selStart : 0, text))
        return;
    m_showStart = false;
    removeSelectedText();
    internalInsert(text);
    finishChange();
}

void LongLineEdit::backspace()
{
    const CursorMoveAnnouncer moves(this);
    if (hasSelectedText()) {
        if (!removeSelectionIfAllowed())
            return;
    } else if (m_cursor > 0) {
        // One UTF-16 unit back, or a surrogate pair: a mark added to a letter goes alone.
        qsizetype from = m_cursor - 1;
        if (from > 0 && m_text.at(from).isLowSurrogate() && m_text.at(from - 1).isHighSurrogate())
            --from;
        if (!allowed(from, m_cursor - from, QString()))
            return;
        const qsizetype count = m_cursor - from;
        m_cursor = from;
        internalDelete(count, true);
    }
    finishChange();
}

void LongLineEdit::del()
{
    const CursorMoveAnnouncer moves(this);
    if (hasSelectedText()) {
        if (!removeSelectionIfAllowed())
            return;
    } else {
        const qsizetype count = nextPosition(m_cursor, QTextLayout::SkipCharacters) - m_cursor;
        if (count > 0 && !allowed(m_cursor, count, QString()))
            return;
        internalDelete(count, false);
    }
    finishChange();
}

void LongLineEdit::deleteWord(bool forward)
{
    // As a line edit: the caret moves a word, any selection grows or shrinks with it, and what is
    // then selected goes; forward, with nothing left selected, the character after the caret goes.
    moveCursor(forward ? nextPosition(m_cursor, QTextLayout::SkipWords) : previousPosition(m_cursor, QTextLayout::SkipWords),
               true);
    if (forward || hasSelectedText())
        del();
}

void LongLineEdit::copy() const
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void LongLineEdit::cut()
{
    const CursorMoveAnnouncer moves(this);
    if (!hasSelectedText())
        return;
    copy();
    del();
}

void LongLineEdit::paste()
{
    const CursorMoveAnnouncer moves(this);
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (text.isEmpty() && !hasSelectedText())
        return;
    separate(); // a paste is an undo step of its own
    insert(text);
    separate();
}

void LongLineEdit::commitPreedit()
{
    if (m_preedit.isEmpty())
        return;
    QGuiApplication::inputMethod()->commit();
    if (m_preedit.isEmpty())
        return;
    m_preedit.clear();
    m_preeditCursor = -1;
    m_preeditFormats.clear();
    m_dirty = true;
}

void LongLineEdit::moveCursor(qsizetype position, bool mark)
{
    const CursorMoveAnnouncer moves(this, mark);
    commitPreedit();
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    if (position != m_cursor)
        separate();
    if (mark) {
        qsizetype anchor = m_cursor;
        if (m_selEnd > m_selStart && m_cursor == m_selStart)
            anchor = m_selEnd;
        else if (m_selEnd > m_selStart && m_cursor == m_selEnd)
            anchor = m_selStart;
        m_selStart = std::min(anchor, position);
        m_selEnd = std::max(anchor, position);
    } else {
        internalDeselect();
    }
    m_cursor = position;
    m_selDirty = false;
    m_showStart = false;
    ensureCursorVisible();
    showCursor();
    updateMicroFocus();
    update();
}

void LongLineEdit::selectWordAt(qsizetype position)
{
    const qsizetype next = std::min(position + 1, m_text.size());
    const qsizetype start = previousPosition(next, QTextLayout::SkipWords);
    moveCursor(start, false);
    qsizetype end = nextPosition(start, QTextLayout::SkipWords);
    while (end > position && m_text.at(end - 1).isSpace())
        --end;
    moveCursor(end, true);
}

// ---------------------------------------------------------------------------------------------
// Caret positions

namespace {

// A character a word move passes over as part of a word, whatever its neighbours: never a blank
// nor one of the marks that end a word (those are all ASCII).
bool insideAWord(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate();
}

} // namespace

qsizetype LongLineEdit::nextPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    if (position >= m_text.size())
        return m_text.size();
    if (mode == QTextLayout::SkipWords) {
        // A word move in a word of megabytes (a data URI) goes on from near the word's end, found
        // in one pass: from anywhere inside the word the move lands at the same place.
        qsizetype end = position;
        while (end < m_text.size() && insideAWord(m_text.at(end)))
            ++end;
        position = std::max(position, end - kContext);
    }
    const qsizetype from = std::max<qsizetype>(0, position - kContext);
    for (qsizetype span = kContext;; span *= 4) {
        const qsizetype to = std::min(m_text.size(), position + span);
        QTextLayout layout(shown(m_text, from, to - from), font());
        const qsizetype found = from + layout.nextCursorPosition(int(position - from), mode);
        // A stop at the stretch's end may only be where the stretch was cut.
        if (found < to || to == m_text.size())
            return found;
    }
}

qsizetype LongLineEdit::previousPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    if (position <= 0)
        return 0;
    if (mode == QTextLayout::SkipWords) {
        qsizetype start = position;
        while (start > 0 && insideAWord(m_text.at(start - 1)))
            --start;
        position = std::min(position, start + kContext);
    }
    const qsizetype to = std::min(m_text.size(), position + kContext);
    for (qsizetype span = kContext;; span *= 4) {
        const qsizetype from = std::max<qsizetype>(0, position - span);
        QTextLayout layout(shown(m_text, from, to - from), font());
        const qsizetype found = from + layout.previousCursorPosition(int(position - from), mode);
        if (found > from || from == 0)
            return found;
    }
}

qsizetype LongLineEdit::boundaryAtOrBefore(qsizetype position) const
{
    if (position <= 0 || position >= m_text.size())
        return std::clamp<qsizetype>(position, 0, m_text.size());
    const qsizetype from = std::max<qsizetype>(0, position - kContext);
    const qsizetype to = std::min(m_text.size(), position + kContext);
    QTextLayout layout(m_text.mid(from, to - from), font());
    const int at = int(position - from);
    return layout.isValidCursorPosition(at) ? position : from + layout.previousCursorPosition(at);
}

// ---------------------------------------------------------------------------------------------
// The shown stretch

void LongLineEdit::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    option->rect = rect();
    option->lineWidth = m_frame ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this) : 0;
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    option->features = QStyleOptionFrame::None;
}

QRect LongLineEdit::textArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

QPointF LongLineEdit::textOrigin() const
{
    // Where a line edit puts its line: right-to-left text against the right edge, the baseline
    // where the font puts it.
    layOut();
    const QRect r = textArea();
    const QFontMetrics metrics(font());
    const QTextLine line = m_layout.lineAt(0);
    const int y = r.y() + (r.height() - metrics.height() + 1) / 2 - (qRound(line.ascent()) - metrics.ascent());
    const int x = m_rightToLeft ? r.x() + r.width() - qRound(line.naturalTextWidth()) - 2 : r.x();
    return QPointF(x, y);
}

void LongLineEdit::layOut() const
{
    if (!m_dirty)
        return;
    m_dirty = false;
    // Twice the view's width, so that a drag past the edge finds characters to go to.
    const qreal wanted = 2.0 * std::max(1, textArea().width());
    const qsizetype rest = m_text.size() - m_first;
    const QFontMetrics metrics(font());
    qsizetype length = std::max(kFirstSpan, qsizetype(wanted) / std::max(1, metrics.averageCharWidth()));
    for (;;) {
        length = std::min(length, rest);
        // A pair of surrogates is never cut in two.
        if (length < rest && m_text.at(m_first + length).isLowSurrogate())
            ++length;
        const qsizetype relCursor = m_cursor - m_first;
        const bool composing = !m_preedit.isEmpty() && relCursor >= 0 && relCursor <= length;
        QString display = shown(m_text, m_first, length);
        QList<QTextLayout::FormatRange> formats;
        if (composing) {
            display.insert(relCursor, m_preedit);
            formats = m_preeditFormats;
            if (formats.isEmpty()) {
                QTextLayout::FormatRange underline;
                underline.start = 0;
                underline.length = int(m_preedit.size());
                underline.format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
                formats.append(underline);
            }
            for (QTextLayout::FormatRange &range : formats)
                range.start += int(relCursor);
        }
        const QTextLine line = layOutLine(m_layout, display, font(), m_rightToLeft, formats);
        m_shownLength = length;
        if (length >= rest || line.naturalTextWidth() >= wanted || length >= kMostShown)
            break;
        length = std::min(length * 4, kMostShown);
    }
}

qreal LongLineEdit::xOf(qsizetype position) const
{
    layOut();
    qsizetype at = std::clamp(position, m_first, shownEnd()) - m_first;
    if (!m_preedit.isEmpty() && m_cursor >= m_first && m_cursor <= shownEnd()) {
        if (position > m_cursor)
            at += m_preedit.size();
        else if (position == m_cursor)
            at += std::clamp<qsizetype>(m_preeditCursor, 0, m_preedit.size());
    }
    return m_layout.lineAt(0).cursorToX(int(at));
}

qreal LongLineEdit::leadOf(qsizetype position) const
{
    layOut();
    if (position > shownEnd())
        return textArea().width() + 1.0;
    const qreal x = xOf(position);
    return m_rightToLeft ? qRound(m_layout.lineAt(0).naturalTextWidth()) - x : x;
}

qsizetype LongLineEdit::positionAt(qreal x) const
{
    layOut();
    const QTextLine line = m_layout.lineAt(0);
    const qreal lead = m_rightToLeft ? qRound(line.naturalTextWidth()) - x : x;
    if (lead < 0 && m_first > 0)
        return startBefore(m_first, -lead);
    const int at = line.xToCursor(x, QTextLine::CursorBetweenCharacters);
    const qsizetype relCursor = m_cursor - m_first;
    if (m_preedit.isEmpty() || relCursor < 0 || relCursor > m_shownLength || at <= relCursor)
        return std::min(m_first + at, shownEnd());
    return std::max(m_cursor, m_first + at - m_preedit.size());
}

qsizetype LongLineEdit::preeditOffsetAt(qreal x) const
{
    layOut();
    const qsizetype relCursor = m_cursor - m_first;
    if (m_preedit.isEmpty() || relCursor < 0 || relCursor > m_shownLength)
        return -1;
    const qsizetype offset = m_layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters) - relCursor;
    return offset >= 0 && offset <= m_preedit.size() ? offset : -1;
}

qsizetype LongLineEdit::startBefore(qsizetype end, qreal width) const
{
    for (qsizetype span = std::max(kFirstSpan, qsizetype(width) / std::max(1, QFontMetrics(font()).averageCharWidth()));;
         span *= 4) {
        span = std::min(span, kMostShown);
        const qsizetype from = boundaryAtOrBefore(std::max<qsizetype>(0, end - span));
        QTextLayout layout;
        const QTextLine line = layOutLine(layout, shown(m_text, from, end - from), font(), m_rightToLeft);
        const qreal natural = qRound(line.naturalTextWidth());
        const auto lead = [&](int at) { return m_rightToLeft ? natural - line.cursorToX(at) : line.cursorToX(at); };
        const qreal full = lead(int(end - from));
        if (full <= width) {
            if (from == 0 || span >= kMostShown)
                return from;
            continue;
        }
        // The first position at least `full - width` from the stretch's start.
        const qreal least = full - width;
        int at = line.xToCursor(m_rightToLeft ? natural - least : least, QTextLine::CursorBetweenCharacters);
        while (at < end - from && lead(at) < least)
            at = layout.nextCursorPosition(at);
        return from + at;
    }
}

void LongLineEdit::ensureCursorVisible()
{
    const qreal room = textArea().width() - style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    if (room <= 0 || m_showStart)
        return;
    if (m_cursor < m_first) {
        m_first = boundaryAtOrBefore(m_cursor);
        m_dirty = true;
    } else if (m_cursor > shownEnd() || leadOf(m_cursor) > room) {
        m_first = boundaryAtOrBefore(startBefore(m_cursor, room));
        m_dirty = true;
    }
    // Where the text ends inside the view, it shows as much of what comes before as fits.
    layOut();
    if (m_first > 0 && shownEnd() == m_text.size() && leadOf(m_text.size()) < room) {
        m_first = std::min(m_first, startBefore(m_text.size(), room));
        m_dirty = true;
    }
}

QRect LongLineEdit::cursorRect() const
{
    return positionRect(int(m_cursor));
}

QRect LongLineEdit::positionRect(int position) const
{
    // As a line edit gives its caret's rectangle: a few pixels either side of the caret's line.
    layOut();
    const QPointF origin = textOrigin();
    const QRect area = textArea();
    const QTextLine line = m_layout.lineAt(0);
    int x = 0;
    if (position < m_first || position > shownEnd()) {
        const bool beforeStart = position < m_first;
        const bool atLeft = beforeStart != m_rightToLeft;
        x = atLeft ? area.left() : area.right();
    } else {
        x = int(origin.x()) + qRound(xOf(position));
    }
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return QRect(x - 5, int(origin.y()), width + 9, qRound(line.height()) + 1);
}

int LongLineEdit::cursorPositionAt(const QPoint &pos)
{
    return int(positionAt(pos.x() - textOrigin().x()));
}

void LongLineEdit::showCursor()
{
    m_cursorOn = hasFocus();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 1)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

// ---------------------------------------------------------------------------------------------
// Events

QSize LongLineEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    const int height = std::max(metrics.height(), 14) + 2 * kVerticalMargin;
    const int width = metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * kHorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize LongLineEdit::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    const int height = metrics.height() + 2 * kVerticalMargin;
    const int width = metrics.maxWidth() + 2 * kHorizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

bool LongLineEdit::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Only the keys a line edit keeps: the rest (Ctrl+D under X11's keys) go to the window.
        if (takesShortcut(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::ContextMenu:
        if (!m_preedit.isEmpty())
            return true;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void LongLineEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_frame)
        painter.fillRect(rect(), palette().brush(QPalette::Base));
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area = textArea();
    painter.setClipRect(area.adjusted(-kHorizontalMargin, 0, kHorizontalMargin, 0));
    layOut();
    const QPointF origin = textOrigin();
    const qsizetype relCursor = m_cursor - m_first;
    const bool composing = !m_preedit.isEmpty() && relCursor >= 0 && relCursor <= m_shownLength;
    QList<QTextLayout::FormatRange> selections;
    const qsizetype from = hasSelectedText() ? std::max(m_selStart, m_first) : 0;
    const qsizetype to = hasSelectedText() ? std::min(m_selEnd, shownEnd()) : 0;
    if (to > from) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QTextLayout::FormatRange range;
        range.start = int(from - m_first);
        range.length = int(to - from);
        if (composing && from >= m_cursor)
            range.start += int(m_preedit.size());
        range.format.setBackground(palette().brush(group, QPalette::Highlight));
        range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        selections.append(range);
    }
    painter.setPen(palette().color(QPalette::Text));
    m_layout.draw(&painter, origin, selections, area.adjusted(-kHorizontalMargin, 0, kHorizontalMargin, 0));
    const bool caretShown = (m_cursorOn && hasFocus()) || m_dropCursor;
    if (caretShown && !m_hideCursor && relCursor >= 0 && relCursor <= m_shownLength) {
        qsizetype at = relCursor;
        if (composing)
            at += std::clamp<qsizetype>(m_preeditCursor, 0, m_preedit.size());
        m_layout.drawCursor(&painter, origin, int(at), style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    }
}

void LongLineEdit::keyPressEvent(QKeyEvent *event)
{
    const CursorMoveAnnouncer moves(this);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QGuiApplication::inputMethod()->commit();
        emit returnPressed();
        m_edited = false;
        emit editingFinished();
        event->ignore(); // a dialog's default button and a list's cell editing take it on
        return;
    }
    // Directions as a line edit takes them: the text's own, from its first strong character.
    const bool leftToRight = !m_rightToLeft;
    const auto step = [this](bool mark, bool forward) {
        moveCursor(forward ? nextPosition(m_cursor, QTextLayout::SkipCharacters)
                           : previousPosition(m_cursor, QTextLayout::SkipCharacters),
                   mark);
    };
    const auto word = [this](bool mark, bool forward) {
        moveCursor(forward ? nextPosition(m_cursor, QTextLayout::SkipWords)
                           : previousPosition(m_cursor, QTextLayout::SkipWords),
                   mark);
    };
    bool unknown = false;
    if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo) {
        redo();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Paste) {
        if (x11Keys() && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_Insert) {
            const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
            if (!text.isEmpty() || hasSelectedText()) {
                separate();
                insert(text);
                separate();
            }
        } else {
            paste();
        }
    } else if (event == QKeySequence::Cut) {
        cut();
    } else if (event == QKeySequence::DeleteEndOfLine) {
        setSelection(int(m_cursor), int(m_text.size()));
        copy();
        del();
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
        moveCursor(0, false);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        moveCursor(m_text.size(), false);
    } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock) {
        moveCursor(0, true);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        moveCursor(m_text.size(), true);
    } else if (event == QKeySequence::MoveToNextChar) {
        if (hasSelectedText() && arrowsCollapseToEdge())
            moveCursor(m_selEnd, false);
        else
            step(false, leftToRight);
    } else if (event == QKeySequence::SelectNextChar) {
        step(true, leftToRight);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        if (hasSelectedText() && arrowsCollapseToEdge())
            moveCursor(m_selStart, false);
        else
            step(false, !leftToRight);
    } else if (event == QKeySequence::SelectPreviousChar) {
        step(true, !leftToRight);
    } else if (event == QKeySequence::MoveToNextWord) {
        word(false, leftToRight);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        word(false, !leftToRight);
    } else if (event == QKeySequence::SelectNextWord) {
        word(true, leftToRight);
    } else if (event == QKeySequence::SelectPreviousWord) {
        word(true, !leftToRight);
    } else if (event == QKeySequence::Delete) {
        del();
    } else if (event == QKeySequence::DeleteEndOfWord) {
        deleteWord(true);
    } else if (event == QKeySequence::DeleteStartOfWord) {
        deleteWord(false);
    } else if (event == QKeySequence::DeleteCompleteLine) {
        setSelection(0, int(m_text.size()));
        copy();
        del();
    } else if (event->key() == Qt::Key_Backspace) {
        if (event->modifiers() & Qt::ControlModifier) {
            deleteWord(false);
        } else {
            backspace();
        }
    } else {
        unknown = true;
    }

    if (unknown && typesText(event)) {
        insert(event->text());
        event->accept();
        return;
    }
    if (unknown) {
        event->ignore();
        return;
    }
    // A selection made by keys is the primary selection too, as one made by the mouse.
    if (QGuiApplication::clipboard()->supportsSelection() && hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    showCursor();
    event->accept();
}

void LongLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const CursorMoveAnnouncer moves(this);
    QString commit = event->commitString();
    int replacementStart = event->replacementStart();
    int replacementLength = event->replacementLength();
    bool gettingInput = !commit.isEmpty() || event->preeditString() != m_preedit || replacementLength > 0;
    // The rule judges all the event changes at once: the selection it removes, the replacement
    // range and the commit. Refused, the text, the caret and the selection stay.
    bool refused = false;
    if (m_rule && gettingInput && (hasSelectedText() || !commit.isEmpty() || replacementLength > 0)) {
        const auto [from, removed, inserted] = inputMethodChange(commit, replacementStart, replacementLength);
        refused = !allowed(from, removed, inserted);
    }
    if (refused) {
        commit.clear();
        replacementStart = replacementLength = 0;
        gettingInput = event->preeditString() != m_preedit;
    }
    if (gettingInput) {
        if (!refused)
            removeSelectedText();
        m_showStart = false;
    }

    qsizetype c = m_cursor; // where the caret goes after the commit
    if (replacementStart <= 0)
        c += commit.size() - std::min(-replacementStart, replacementLength);
    // The range as far as it lies in the text: an input method knows only the stretch it is told.
    const qsizetype rangeStart = m_cursor + replacementStart;
    m_cursor = std::clamp<qsizetype>(rangeStart, 0, m_text.size());
    if (replacementLength > 0) {
        m_selStart = m_cursor;
        m_selEnd = std::clamp<qsizetype>(rangeStart + replacementLength, m_selStart, m_text.size());
        removeSelectedText();
    }
    if (!commit.isEmpty())
        internalInsert(commit);
    else
        m_cursor = std::clamp<qsizetype>(c, 0, m_text.size());

    m_preedit = event->preeditString();
    m_preeditCursor = m_preedit.size();
    m_hideCursor = false;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute &a : event->attributes()) {
        if (a.type == QInputMethodEvent::Selection) {
            m_cursor = std::clamp<qsizetype>(qsizetype(a.start) + a.length, 0, m_text.size());
            if (a.length) {
                m_selStart = std::clamp<qsizetype>(a.start, 0, m_text.size());
                m_selEnd = m_cursor;
                if (m_selEnd < m_selStart)
                    std::swap(m_selStart, m_selEnd);
            } else {
                m_selStart = m_selEnd = 0;
            }
        } else if (a.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = a.start;
            m_hideCursor = !a.length;
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (format.isValid() && a.start >= 0 && a.start < m_preedit.size())
                m_preeditFormats.append({a.start, std::min<int>(a.length, int(m_preedit.size()) - a.start), format});
        }
    }
    m_dirty = true;
    if (gettingInput) {
        finishChange();
    } else {
        ensureCursorVisible();
        updateMicroFocus();
        update();
    }
    event->accept();
}

LongLineEdit::Change LongLineEdit::inputMethodChange(const QString &commit, int replacementStart,
                                                     int replacementLength) const
{
    // The selection goes first and the caret stands where it was; the range is then taken from
    // there in what is left, clamped to it, and the commit put in its place. As one replacement of
    // the text as it is: from the first character removed to the last, with what stays between
    // them kept in what is inserted.
    const bool selected = hasSelectedText();
    const qsizetype s0 = selected ? m_selStart : m_cursor;
    const qsizetype width = selected ? m_selEnd - m_selStart : 0;
    const qsizetype left = m_text.size() - width;
    const qsizetype a = std::clamp<qsizetype>(s0 + replacementStart, 0, left);
    const qsizetype b =
        replacementLength > 0 ? std::clamp<qsizetype>(s0 + replacementStart + replacementLength, a, left) : a;
    const qsizetype lo = std::min(s0, a);
    const qsizetype hi = std::max(s0, b) + width;
    QString inserted;
    if (a > s0)
        inserted += QStringView(m_text).mid(s0 + width, a - s0);
    inserted += commit;
    if (b < s0)
        inserted += QStringView(m_text).mid(b, s0 - b);
    return {lo, hi - lo, inserted};
}

QVariant LongLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

std::pair<qsizetype, qsizetype> LongLineEdit::toldStretch() const
{
    const qsizetype most = 2 * kToldAround;
    if (m_text.size() <= most)
        return {0, m_text.size()};
    qsizetype to = std::min(m_text.size(), std::max<qsizetype>(m_cursor - kToldAround, 0) + most);
    qsizetype from = to - most;
    // Never half of a pair of surrogates.
    if (from > 0 && m_text.at(from).isLowSurrogate() && m_text.at(from - 1).isHighSurrogate())
        ++from;
    if (to < m_text.size() && m_text.at(to).isLowSurrogate() && m_text.at(to - 1).isHighSurrogate())
        --to;
    return {from, to};
}

QVariant LongLineEdit::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    const QPointF point = argument.toPointF();
    // Positions are told within the stretch told, the caret's absolute position apart.
    const auto [from, to] = toldStretch();
    const auto told = [from = from, to = to](qsizetype position) { return int(std::clamp(position, from, to) - from); };
    const qsizetype at = point.isNull() ? m_cursor : positionAt(point.x() - textOrigin().x());
    const qsizetype anchor = !hasSelectedText() ? m_cursor : m_selStart == m_cursor ? m_selEnd : m_selStart;
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImReadOnly:
        return false;
    case Qt::ImTextBeforeCursor:
        return m_text.mid(from, told(at));
    case Qt::ImTextAfterCursor:
        return m_text.mid(from + told(at), to - from - told(at));
    case Qt::ImAbsolutePosition:
        return int(m_cursor);
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImAnchorRectangle:
        return positionRect(int(anchor));
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return told(at);
    case Qt::ImSurroundingText:
        return from == 0 && to == m_text.size() ? m_text : m_text.mid(from, to - from); // whole: shared, not copied
    case Qt::ImCurrentSelection:
        if (!hasSelectedText())
            return QString();
        return m_text.mid(from + told(m_selStart), told(m_selEnd) - told(m_selStart));
    case Qt::ImMaximumTextLength:
        return std::numeric_limits<int>::max();
    case Qt::ImAnchorPosition:
        return told(anchor);
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void LongLineEdit::mousePressEvent(QMouseEvent *event)
{
    const CursorMoveAnnouncer moves(this);
    m_mousePressPos = event->position().toPoint();
    if (preeditOffsetAt(event->position().x() - textOrigin().x()) >= 0)
        return; // a click on the text being composed belongs to the input method
    const qsizetype at = positionAt(event->position().x() - textOrigin().x());
    if (event->button() == Qt::RightButton)
        return;
    if (m_tripleClickTimer.isActive()
        && (event->position().toPoint() - m_tripleClick).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    moveCursor(at, event->modifiers() & Qt::ShiftModifier);
}

void LongLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    const CursorMoveAnnouncer moves(this);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    const int y = event->position().toPoint().y();
    if (threshold > 0 && y > m_mousePressPos.y() + threshold) {
        moveCursor(layoutDirection() == Qt::RightToLeft ? 0 : m_text.size(), true);
    } else if (threshold > 0 && y + threshold < m_mousePressPos.y()) {
        moveCursor(layoutDirection() == Qt::RightToLeft ? m_text.size() : 0, true);
    } else {
        moveCursor(positionAt(event->position().x() - textOrigin().x()), true);
    }
}

void LongLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (const qsizetype offset = preeditOffsetAt(event->position().x() - textOrigin().x()); offset >= 0) {
        QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, int(offset));
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return;
    if (event->button() == Qt::LeftButton) {
        if (hasSelectedText())
            clipboard->setText(selectedText(), QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton) {
        deselect();
        const QString text = clipboard->text(QClipboard::Selection);
        if (!text.isEmpty()) {
            separate();
            insert(text);
            separate();
        }
    }
}

void LongLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    const CursorMoveAnnouncer moves(this);
    if (event->button() != Qt::LeftButton)
        return;
    qsizetype at = positionAt(event->position().x() - textOrigin().x());
    if (!m_preedit.isEmpty()) {
        // The composition ends first: a click on it selects in what it left, if anything.
        const qsizetype offset = preeditOffsetAt(event->position().x() - textOrigin().x());
        const qsizetype before = m_text.size();
        const qsizetype preeditAt = m_cursor;
        commitPreedit();
        const qsizetype added = m_text.size() - before;
        if (offset >= 0)
            at = added == 0 ? -1 : preeditAt + std::min(offset, added);
        else if (at > preeditAt)
            at += added;
    }
    if (at >= 0)
        selectWordAt(at);
    m_tripleClickTimer.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    m_tripleClick = event->position().toPoint();
}

void LongLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void LongLineEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        return;
    event->acceptProposedAction();
    moveCursor(positionAt(event->position().x() - textOrigin().x()), false);
    m_dropCursor = true;
    update();
}

void LongLineEdit::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropCursor = false;
    update();
}

void LongLineEdit::dropEvent(QDropEvent *event)
{
    const CursorMoveAnnouncer moves(this);
    const QString text = event->mimeData()->text();
    if (text.isNull()) {
        event->ignore();
        update();
        return;
    }
    const qsizetype at = positionAt(event->position().x() - textOrigin().x());
    m_dropCursor = false;
    // Refused, the drop is not taken: a program that moved the text keeps it.
    if (!allowed(at, 0, text)) {
        event->ignore();
        update();
        return;
    }
    if (event->source() == this && event->dropAction() == Qt::CopyAction)
        deselect();
    const qsizetype oldStart = selectionStart();
    const qsizetype oldEnd = selectionEnd();
    moveCursor(at, false);
    event->acceptProposedAction();
    insert(text);
    // As a line edit: text dragged within the field stays selected; from elsewhere the caret
    // stands after it.
    if (event->source() != this)
        return;
    const int length = int(text.size());
    if (event->dropAction() == Qt::MoveAction && at > oldStart && at <= oldEnd)
        setSelection(int(oldStart), length);
    else if (event->dropAction() == Qt::MoveAction && at > oldEnd)
        setSelection(int(at) - length, length);
    else
        setSelection(int(at), length);
}

void LongLineEdit::focusInEvent(QFocusEvent *event)
{
    const CursorMoveAnnouncer moves(this);
    if ((event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
         || event->reason() == Qt::ShortcutFocusReason)
        && !hasSelectedText())
        selectAll();
    showCursor();
    update();
    QWidget::focusInEvent(event);
}

void LongLineEdit::focusOutEvent(QFocusEvent *event)
{
    const CursorMoveAnnouncer moves(this);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    m_blink.stop();
    m_cursorOn = false;
    if (reason != Qt::PopupFocusReason
        || !(QApplication::activePopupWidget() && QApplication::activePopupWidget()->parentWidget() == this)) {
        if (m_edited) {
            m_edited = false;
            emit editingFinished();
        }
    }
    update();
    QWidget::focusOutEvent(event);
}

void LongLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const QString &caption, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QString text = caption;
        if (key != QKeySequence::UnknownKey)
            text += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
        QAction *action = menu->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add(tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
    add(tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, hasSelectedText(), [this] { cut(); });
    add(tr("&Copy"), QKeySequence::Copy, hasSelectedText(), [this] { copy(); });
    add(tr("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    add(tr("Delete"), QKeySequence::UnknownKey, hasSelectedText(), [this] {
        if (!hasSelectedText() || !removeSelectionIfAllowed())
            return;
        separate();
        finishChange();
    });
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !m_text.isEmpty() && selectionLength() < m_text.size(),
        [this] { selectAll(); });
    menu->popup(event->globalPos());
}

void LongLineEdit::resizeEvent(QResizeEvent *event)
{
    m_dirty = true;
    ensureCursorVisible();
    QWidget::resizeEvent(event);
}

void LongLineEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_dirty = true;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void LongLineEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_tripleClickTimer.timerId()) {
        m_tripleClickTimer.stop();
        return;
    }
    if (event->timerId() != m_blink.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_cursorOn = !m_cursorOn;
    update(cursorRect()); // only the caret: the text does not change while it blinks
}
