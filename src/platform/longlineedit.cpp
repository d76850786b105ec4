#include "longlineedit.h"

#include "longlineeditaccessible.h"
#include "shownline.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// As QLineEdit places its text inside the frame.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// The fewest characters laid out at once; four times as many each time they do not fill the view.
constexpr qsizetype kFirstSpan = 64;
constexpr qsizetype kMostShown = Platform::kMostShownOnALine;
// Characters on either side that decide where a character or a word ends.
constexpr qsizetype kContext = 64;
constexpr qsizetype kWordContext = 1024;
// Text handed to an input method around the caret.
constexpr qsizetype kSurrounding = 512;
// The edit history keeps at most so many steps, and so many characters in them (the latest step
// whatever its size): replacing a value of megabytes again and again holds no more.
constexpr qsizetype kUndoSteps = 100;
constexpr qsizetype kUndoCharacters = 8 * 1024 * 1024;

bool shownAsBlank(QChar c)
{
    return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
        || c.unicode() == 0x7f;
}

// The characters as the field shows them: one for one, so that positions stay the same.
QString shown(const QString &text, qsizetype from, qsizetype length)
{
    QString part = text.mid(from, length);
    for (QChar &c : part)
        if (shownAsBlank(c))
            c = QLatin1Char(' ');
    return part;
}

QTextOption lineOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(Qt::LeftToRight);
    return option;
}

// Lays out `text` on one line.
QTextLine layOutLine(QTextLayout &layout, const QString &text, const QFont &font)
{
    layout.clearLayout();
    layout.setText(text);
    layout.setFont(font);
    layout.setTextOption(lineOption());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

bool isEditKey(QKeyEvent *event)
{
    static const QKeySequence::StandardKey keys[] = {
        QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste,
        QKeySequence::SelectAll, QKeySequence::Delete, QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::MoveToNextChar,
        QKeySequence::MoveToPreviousChar, QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar,
        QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord, QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock, QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument, QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock, QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
    };
    return std::any_of(std::begin(keys), std::end(keys), [event](QKeySequence::StandardKey key) { return event->matches(key); });
}

// Text that a key types: printable, and not a shortcut.
QString typedText(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return {};
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return {};
    return text;
}

} // namespace

LongLineEdit::LongLineEdit(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_MacShowFocusRect);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    installLongLineEditAccessibility();
}

LongLineEdit::~LongLineEdit() = default;

void LongLineEdit::setText(const QString &text)
{
    const bool changed = text != m_text;
    m_text = text;
    m_cursor = m_anchor = m_text.size();
    m_first = 0;
    m_showStart = true;
    m_preedit.clear();
    m_steps.clear();
    m_done = m_clean = 0;
    m_dirty = true;
    update();
    if (changed)
        emit textChanged(m_text);
}

void LongLineEdit::setModified(bool modified)
{
    // Unmodified is the state of now; modified is a state no undo returns to.
    m_clean = modified ? -1 : m_done;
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
    moveCursor(std::clamp<qsizetype>(position, 0, m_text.size()), false);
}

void LongLineEdit::setSelection(int start, int length)
{
    const qsizetype from = std::clamp<qsizetype>(start, 0, m_text.size());
    const qsizetype to = std::clamp<qsizetype>(qsizetype(start) + length, 0, m_text.size());
    m_anchor = from;
    moveCursor(to, true);
}

QString LongLineEdit::selectedText() const
{
    const qsizetype from = std::min(m_cursor, m_anchor);
    return m_text.mid(from, std::max(m_cursor, m_anchor) - from);
}

int LongLineEdit::selectionStart() const
{
    return hasSelectedText() ? int(std::min(m_cursor, m_anchor)) : -1;
}

int LongLineEdit::selectionLength() const
{
    return int(std::abs(m_cursor - m_anchor));
}

void LongLineEdit::selectAll()
{
    m_anchor = 0;
    moveCursor(m_text.size(), true);
}

void LongLineEdit::deselect()
{
    m_anchor = m_cursor;
    update();
}

// ---------------------------------------------------------------------------------------------
// Editing

bool LongLineEdit::replace(qsizetype from, qsizetype length, const QString &with, bool typing)
{
    if (length == 0 && with.isEmpty())
        return false;
    if (m_rule && !m_rule(m_text, from, length, with))
        return false;
    Step step{from, m_text.mid(from, length), with, m_cursor, m_anchor, typing && length == 0};
    m_steps.erase(m_steps.begin() + m_done, m_steps.end());
    if (m_clean > m_done)
        m_clean = -1;
    Step *last = m_steps.empty() ? nullptr : &m_steps.back();
    if (step.typing && last && last->typing && last->at + last->inserted.size() == from && m_clean != m_done) {
        last->inserted += with; // typing on joins the step before, so undo takes back a word at a time
    } else {
        m_steps.push_back(std::move(step));
        ++m_done;
        qsizetype kept = 0;
        for (const Step &s : m_steps)
            kept += s.removed.size() + s.inserted.size();
        while (m_steps.size() > 1 && (qsizetype(m_steps.size()) > kUndoSteps || kept > kUndoCharacters)) {
            kept -= m_steps.front().removed.size() + m_steps.front().inserted.size();
            m_steps.pop_front();
            --m_done;
            m_clean = m_clean > 0 ? m_clean - 1 : -1;
        }
    }
    applyStep(from, length, with, from + with.size(), from + with.size());
    textWasChanged(true);
    return true;
}

void LongLineEdit::applyStep(qsizetype at, qsizetype removedLength, const QString &inserted, qsizetype cursor,
                             qsizetype anchor)
{
    m_text.replace(at, removedLength, inserted);
    m_first = std::min(m_first, boundaryAtOrBefore(std::min(at, m_text.size())));
    m_dirty = true;
    m_anchor = anchor;
    moveCursor(cursor, true);
}

void LongLineEdit::textWasChanged(bool byUser)
{
    emit textChanged(m_text);
    if (byUser)
        emit textEdited(m_text);
}

void LongLineEdit::undo()
{
    if (m_done == 0)
        return;
    const Step &step = m_steps.at(--m_done);
    applyStep(step.at, step.inserted.size(), step.removed, step.cursorBefore, step.anchorBefore);
    textWasChanged(true);
}

void LongLineEdit::redo()
{
    if (!isRedoAvailable())
        return;
    const Step &step = m_steps.at(m_done++);
    const qsizetype end = step.at + step.inserted.size();
    applyStep(step.at, step.removed.size(), step.inserted, end, end);
    textWasChanged(true);
}

void LongLineEdit::insert(const QString &text)
{
    const qsizetype from = std::min(m_cursor, m_anchor);
    replace(from, std::max(m_cursor, m_anchor) - from, text);
}

void LongLineEdit::del()
{
    if (hasSelectedText())
        insert(QString());
    else if (m_cursor < m_text.size())
        replace(m_cursor, nextPosition(m_cursor, QTextLayout::SkipCharacters) - m_cursor, QString());
}

void LongLineEdit::copy() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void LongLineEdit::cut()
{
    if (!hasSelectedText())
        return;
    copy();
    del();
}

void LongLineEdit::paste()
{
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    if (!text.isEmpty())
        insert(text);
}

// ---------------------------------------------------------------------------------------------
// Caret positions

qsizetype LongLineEdit::nextPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    if (position >= m_text.size())
        return m_text.size();
    const qsizetype context = mode == QTextLayout::SkipWords ? kWordContext : kContext;
    const qsizetype from = std::max<qsizetype>(0, position - kContext);
    const qsizetype to = std::min(m_text.size(), position + context);
    QTextLayout layout(m_text.mid(from, to - from), font());
    return from + layout.nextCursorPosition(int(position - from), mode);
}

qsizetype LongLineEdit::previousPosition(qsizetype position, QTextLayout::CursorMode mode) const
{
    if (position <= 0)
        return 0;
    const qsizetype context = mode == QTextLayout::SkipWords ? kWordContext : kContext;
    const qsizetype from = std::max<qsizetype>(0, position - context);
    const qsizetype to = std::min(m_text.size(), position + kContext);
    QTextLayout layout(m_text.mid(from, to - from), font());
    return from + layout.previousCursorPosition(int(position - from), mode);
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

void LongLineEdit::wordAround(qsizetype position, qsizetype *start, qsizetype *end) const
{
    const qsizetype from = std::max<qsizetype>(0, position - kWordContext);
    const qsizetype to = std::min(m_text.size(), position + kWordContext);
    const QString part = m_text.mid(from, to - from);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, part);
    finder.setPosition(position - from);
    qsizetype before = finder.isAtBoundary() ? position - from : finder.toPreviousBoundary();
    finder.setPosition(position - from);
    qsizetype after = finder.toNextBoundary();
    if (before < 0)
        before = 0;
    if (after < 0)
        after = part.size();
    *start = from + before;
    *end = from + after;
}

void LongLineEdit::moveCursor(qsizetype position, bool keepAnchor)
{
    m_cursor = std::clamp<qsizetype>(position, 0, m_text.size());
    if (!keepAnchor)
        m_anchor = m_cursor;
    m_showStart = false;
    ensureCursorVisible();
    showCursor();
    update();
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
    const QRect r = textArea();
    const QFontMetrics metrics(font());
    return QPointF(r.x(), r.y() + (r.height() - metrics.height() + 1) / 2);
}

void LongLineEdit::layOut() const
{
    if (!m_dirty)
        return;
    m_dirty = false;
    // Twice the view's width, so that a drag past the right edge finds characters to go to.
    const qreal wanted = 2.0 * std::max(1, textArea().width());
    const qsizetype rest = m_text.size() - m_first;
    const QFontMetrics metrics(font());
    qsizetype length = std::max(kFirstSpan, qsizetype(wanted) / std::max(1, metrics.averageCharWidth()));
    QTextLine line;
    for (;;) {
        length = std::min(length, rest);
        // A pair of surrogates is never cut in two.
        if (length < rest && m_text.at(m_first + length).isLowSurrogate())
            ++length;
        const qsizetype relCursor = m_cursor - m_first;
        const bool composing = !m_preedit.isEmpty() && relCursor >= 0 && relCursor <= length;
        QString display = shown(m_text, m_first, length);
        if (composing)
            display.insert(relCursor, m_preedit);
        line = layOutLine(m_layout, display, font());
        if (composing) {
            QTextCharFormat underline;
            underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            m_layout.setFormats({{int(relCursor), int(m_preedit.size()), underline}});
        } else {
            m_layout.clearFormats();
        }
        m_shownLength = length;
        if (length >= rest || line.naturalTextWidth() >= wanted || length >= kMostShown)
            break;
        length = std::min(length * 4, kMostShown);
    }
}

qreal LongLineEdit::xOf(qsizetype position) const
{
    layOut();
    if (position <= m_first)
        return 0;
    qsizetype at = std::min(position, shownEnd()) - m_first;
    if (!m_preedit.isEmpty() && m_cursor >= m_first && m_cursor <= shownEnd() && position > m_cursor)
        at += m_preedit.size();
    const qreal x = m_layout.lineAt(0).cursorToX(int(at));
    return position > shownEnd() ? std::max<qreal>(x + 1, textArea().width() + 1) : x;
}

qsizetype LongLineEdit::positionAt(qreal x) const
{
    layOut();
    if (x < 0 && m_first > 0)
        return startBefore(m_first, -x);
    const int at = m_layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    const qsizetype relCursor = m_cursor - m_first;
    if (m_preedit.isEmpty() || relCursor < 0 || relCursor > m_shownLength || at <= relCursor)
        return m_first + at;
    return std::max(m_cursor, m_first + at - m_preedit.size());
}

qsizetype LongLineEdit::startBefore(qsizetype end, qreal width) const
{
    for (qsizetype span = std::max(kFirstSpan, qsizetype(width) / std::max(1, QFontMetrics(font()).averageCharWidth()));;
         span *= 4) {
        span = std::min(span, kMostShown);
        const qsizetype from = boundaryAtOrBefore(std::max<qsizetype>(0, end - span));
        QTextLayout layout;
        const QTextLine line = layOutLine(layout, shown(m_text, from, end - from), font());
        const qreal full = line.cursorToX(int(end - from));
        if (full <= width) {
            if (from == 0 || span >= kMostShown)
                return from;
            continue;
        }
        // The first position at least `full - width` from the stretch's start.
        const qreal least = full - width;
        int at = line.xToCursor(least, QTextLine::CursorBetweenCharacters);
        while (at < end - from && line.cursorToX(at) < least)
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
    } else if (m_cursor > shownEnd() || xOf(m_cursor) > room) {
        m_first = boundaryAtOrBefore(startBefore(m_cursor, room));
        m_dirty = true;
    }
    // Where the text ends inside the view, it shows as much of what comes before as fits.
    layOut();
    if (m_first > 0 && shownEnd() == m_text.size() && xOf(m_text.size()) < room) {
        m_first = std::min(m_first, startBefore(m_text.size(), room));
        m_dirty = true;
    }
}

int LongLineEdit::cursorPositionAt(const QPoint &pos)
{
    return int(positionAt(pos.x() - textOrigin().x()));
}

QRect LongLineEdit::cursorRect() const
{
    return positionRect(int(m_cursor));
}

QRect LongLineEdit::positionRect(int position) const
{
    layOut();
    if (position < m_first || position > shownEnd())
        return {};
    const QPointF origin = textOrigin();
    const int x = int(std::floor(origin.x() + xOf(position)));
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return QRect(x - 1, int(origin.y()), width + 2, QFontMetrics(font()).height());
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
    if (event->type() == QEvent::ShortcutOverride) {
        // Editing keys belong to the field, not to the menu's shortcuts.
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEditKey(key) || !typedText(key).isEmpty() || key->key() == Qt::Key_Backspace
            || key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
            event->accept();
            return true;
        }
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
    QList<QTextLayout::FormatRange> selections;
    const qsizetype from = std::max(std::min(m_cursor, m_anchor), m_first);
    const qsizetype to = std::min(std::max(m_cursor, m_anchor), shownEnd());
    if (to > from) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QTextLayout::FormatRange range;
        range.start = int(from - m_first);
        range.length = int(to - from);
        if (!m_preedit.isEmpty() && m_cursor >= m_first && m_cursor <= shownEnd() && from >= m_cursor)
            range.start += int(m_preedit.size());
        range.format.setBackground(palette().brush(group, QPalette::Highlight));
        range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        selections.append(range);
    }
    painter.setPen(palette().color(QPalette::Text));
    m_layout.draw(&painter, origin, selections, area);
    if (m_cursorOn && hasFocus() && m_cursor >= m_first && m_cursor <= shownEnd()) {
        qsizetype at = m_cursor - m_first;
        if (!m_preedit.isEmpty())
            at += m_preedit.size();
        m_layout.drawCursor(&painter, origin, int(at), style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    }
}

void LongLineEdit::keyPressEvent(QKeyEvent *event)
{
    const auto move = [this](qsizetype to, bool select) { moveCursor(to, select); };
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnPressed();
        emit editingFinished();
        event->ignore(); // a dialog's default button and a list's cell editing take it on
        return;
    }
    if (event == QKeySequence::Undo)
        undo();
    else if (event == QKeySequence::Redo)
        redo();
    else if (event == QKeySequence::Cut)
        cut();
    else if (event == QKeySequence::Copy)
        copy();
    else if (event == QKeySequence::Paste)
        paste();
    else if (event == QKeySequence::SelectAll)
        selectAll();
    else if (event == QKeySequence::MoveToNextChar)
        move(hasSelectedText() ? std::max(m_cursor, m_anchor) : nextPosition(m_cursor, QTextLayout::SkipCharacters), false);
    else if (event == QKeySequence::MoveToPreviousChar)
        move(hasSelectedText() ? std::min(m_cursor, m_anchor) : previousPosition(m_cursor, QTextLayout::SkipCharacters), false);
    else if (event == QKeySequence::SelectNextChar)
        move(nextPosition(m_cursor, QTextLayout::SkipCharacters), true);
    else if (event == QKeySequence::SelectPreviousChar)
        move(previousPosition(m_cursor, QTextLayout::SkipCharacters), true);
    else if (event == QKeySequence::MoveToNextWord || event == QKeySequence::SelectNextWord)
        move(nextPosition(m_cursor, QTextLayout::SkipWords), event == QKeySequence::SelectNextWord);
    else if (event == QKeySequence::MoveToPreviousWord || event == QKeySequence::SelectPreviousWord)
        move(previousPosition(m_cursor, QTextLayout::SkipWords), event == QKeySequence::SelectPreviousWord);
    else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock
             || event == QKeySequence::MoveToStartOfDocument)
        move(0, false);
    else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock
             || event == QKeySequence::MoveToEndOfDocument)
        move(m_text.size(), false);
    else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock
             || event == QKeySequence::SelectStartOfDocument)
        move(0, true);
    else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock
             || event == QKeySequence::SelectEndOfDocument)
        move(m_text.size(), true);
    else if (event == QKeySequence::DeleteStartOfWord) {
        const qsizetype from = previousPosition(m_cursor, QTextLayout::SkipWords);
        if (hasSelectedText())
            del();
        else
            replace(from, m_cursor - from, QString());
    } else if (event == QKeySequence::DeleteEndOfWord) {
        if (hasSelectedText())
            del();
        else
            replace(m_cursor, nextPosition(m_cursor, QTextLayout::SkipWords) - m_cursor, QString());
    } else if (event == QKeySequence::DeleteEndOfLine) {
        replace(m_cursor, m_text.size() - m_cursor, QString());
    } else if (event == QKeySequence::Delete) {
        del();
    } else if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        if (hasSelectedText()) {
            del();
        } else if (m_cursor > 0) {
            // One character back, as a line edit takes it: a mark added to a letter goes alone.
            qsizetype from = m_cursor - 1;
            if (from > 0 && m_text.at(from).isLowSurrogate() && m_text.at(from - 1).isHighSurrogate())
                --from;
            replace(from, m_cursor - from, QString());
        }
    } else if (const QString text = typedText(event); !text.isEmpty()) {
        const qsizetype from = std::min(m_cursor, m_anchor);
        replace(from, std::max(m_cursor, m_anchor) - from, text, true);
    } else {
        event->ignore();
        return;
    }
    event->accept();
}

void LongLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        qsizetype from = std::min(m_cursor, m_anchor);
        qsizetype to = std::max(m_cursor, m_anchor);
        if (event->replacementLength() > 0) { // characters before or after the caret that the input method redoes
            from = std::clamp<qsizetype>(m_cursor + event->replacementStart(), 0, m_text.size());
            to = std::clamp<qsizetype>(from + event->replacementLength(), from, m_text.size());
        }
        replace(from, to - from, commit);
    }
    if (m_preedit != event->preeditString()) {
        m_preedit = event->preeditString();
        m_dirty = true;
        ensureCursorVisible();
    }
    update();
    event->accept();
}

QVariant LongLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const qsizetype from = std::max<qsizetype>(0, m_cursor - kSurrounding);
    const qsizetype to = std::min(m_text.size(), m_cursor + kSurrounding);
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_cursor - from);
    case Qt::ImAnchorPosition:
        return int(std::clamp(m_anchor, from, to) - from);
    case Qt::ImSurroundingText:
        return m_text.mid(from, to - from);
    case Qt::ImTextBeforeCursor:
        return m_text.mid(from, m_cursor - from);
    case Qt::ImTextAfterCursor:
        return m_text.mid(m_cursor, to - m_cursor);
    case Qt::ImAbsolutePosition:
        return int(m_cursor);
    case Qt::ImCurrentSelection: {
        const qsizetype start = std::clamp(std::min(m_cursor, m_anchor), from, to);
        return m_text.mid(start, std::clamp(std::max(m_cursor, m_anchor), from, to) - start);
    }
    case Qt::ImHints:
        return int(inputMethodHints());
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void LongLineEdit::mousePressEvent(QMouseEvent *event)
{
    const qsizetype at = positionAt(event->position().x() - textOrigin().x());
    if (event->button() == Qt::MiddleButton) {
        const QClipboard *clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && !clipboard->text(QClipboard::Selection).isEmpty()) {
            moveCursor(at, false);
            insert(clipboard->text(QClipboard::Selection));
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const bool third = m_tripleClickTime.isValid()
        && m_tripleClickTime.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval()
        && (event->position().toPoint() - m_tripleClick).manhattanLength() < QApplication::startDragDistance();
    m_tripleClickTime.invalidate();
    if (third)
        selectAll();
    else
        moveCursor(at, event->modifiers() & Qt::ShiftModifier);
}

void LongLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        moveCursor(positionAt(event->position().x() - textOrigin().x()), true);
}

void LongLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::LeftButton && hasSelectedText() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void LongLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    qsizetype start = 0;
    qsizetype end = 0;
    wordAround(positionAt(event->position().x() - textOrigin().x()), &start, &end);
    m_anchor = start;
    moveCursor(end, true);
    m_tripleClick = event->position().toPoint();
    m_tripleClickTime.start();
}

void LongLineEdit::focusInEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason)
        selectAll();
    showCursor();
    update();
    QWidget::focusInEvent(event);
}

void LongLineEdit::focusOutEvent(QFocusEvent *event)
{
    m_blink.stop();
    m_cursorOn = false;
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        deselect();
    if (event->reason() != Qt::PopupFocusReason)
        emit editingFinished();
    update();
    QWidget::focusOutEvent(event);
}

void LongLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [this, menu](const QString &caption, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QAction *action = menu->addAction(caption + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add(tr("&Undo"), QKeySequence::Undo, isUndoAvailable(), [this] { undo(); });
    add(tr("&Redo"), QKeySequence::Redo, isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add(tr("Cu&t"), QKeySequence::Cut, hasSelectedText(), [this] { cut(); });
    add(tr("&Copy"), QKeySequence::Copy, hasSelectedText(), [this] { copy(); });
    add(tr("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(), [this] { paste(); });
    add(tr("Delete"), QKeySequence::Delete, hasSelectedText(), [this] { del(); });
    menu->addSeparator();
    add(tr("Select All"), QKeySequence::SelectAll, !m_text.isEmpty(), [this] { selectAll(); });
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
    if (event->timerId() != m_blink.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_cursorOn = !m_cursorOn;
    update(cursorRect()); // only the caret: the text does not change while it blinks
}
