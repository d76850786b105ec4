#include "longlineeditaccessible.h"

#include "longlineedit.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Characters on either side of an offset that a boundary call looks at first; four times as many
// each time the item it finds reaches the edge of what it looked at.
constexpr qsizetype kBoundaryReach = 256;
// Where a word, sentence or character starts depends on a few characters before and after it: one
// found this near a cut edge of the stretch is looked for again in a wider one.
constexpr qsizetype kBoundaryContext = 32;

// Qt's own boundary helpers of QAccessibleTextInterface, run over a stretch of the text.
class TextStretch : public QAccessibleTextInterface
{
public:
    explicit TextStretch(const QString &text) : m_text(text) {}

    QString text(int startOffset, int endOffset) const override { return m_text.mid(startOffset, endOffset - startOffset); }
    int characterCount() const override { return int(m_text.size()); }

    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QString m_text;
};

// Where a stretch of the text that should start at `from` starts: never inside a pair of
// surrogates, nor inside a run of regional indicators, which pair into flags from the run's start.
qsizetype stretchStart(const QString &text, qsizetype from)
{
    if (from > 0 && from < text.size() && text.at(from).isLowSurrogate())
        --from;
    const auto regionalIndicatorBefore = [&text](qsizetype at) {
        return at >= 2 && text.at(at - 2).unicode() == 0xD83C && text.at(at - 1).unicode() >= 0xDDE6
            && text.at(at - 1).unicode() <= 0xDDFF;
    };
    while (regionalIndicatorBefore(from))
        from -= 2;
    return from;
}

enum class Side { Before, At, After };

// The item of `boundaryType` before, at or after `offset` (a position in the text, its length
// included), as Qt's helpers find it in the whole text, found in a stretch around `offset` that
// widens until the item lies well inside it.
QString textNear(const QString &text, int offset, QAccessible::TextBoundaryType boundaryType, Side side,
                 int *startOffset, int *endOffset)
{
    const qsizetype size = text.size();
    for (qsizetype reach = kBoundaryReach;; reach *= 4) {
        const qsizetype from = stretchStart(text, std::max<qsizetype>(0, offset - reach));
        qsizetype to = std::min(size, offset + reach);
        if (to < size && text.at(to).isLowSurrogate())
            ++to;
        const TextStretch stretch(text.mid(from, to - from));
        const int at = int(offset - from);
        int start = -1;
        int end = -1;
        QString found;
        switch (side) {
        case Side::Before:
            found = stretch.QAccessibleTextInterface::textBeforeOffset(at, boundaryType, &start, &end);
            break;
        case Side::At:
            found = stretch.QAccessibleTextInterface::textAtOffset(at, boundaryType, &start, &end);
            break;
        case Side::After:
            found = stretch.QAccessibleTextInterface::textAfterOffset(at, boundaryType, &start, &end);
            break;
        }
        const qsizetype length = to - from;
        const bool startSure = from == 0 || start >= kBoundaryContext;
        const bool endSure = to == size || (end >= 0 && end <= length - kBoundaryContext);
        const bool sure = side == Side::Before ? startSure : side == Side::After ? endSure : startSure && endSure;
        if (sure || (from == 0 && to == size)) {
            *startOffset = start < 0 ? -1 : int(from + start);
            *endOffset = end < 0 ? -1 : int(from + end);
            return found;
        }
    }
}

bool beginsOrEndsAnItem(const QTextBoundaryFinder &finder)
{
    return finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
}

// Qt's helper looks for ever for the word or sentence at the end of a text that ends with one, and
// at the start of one that does not start with one (Qt 6.4). There the item at the end is an empty
// one, and the one at the start runs to where the first word or sentence starts or ends.
bool atItemWithoutEnd(const QString &text, int offset, QTextBoundaryFinder::BoundaryType type, int *startOffset,
                      int *endOffset)
{
    const qsizetype size = text.size();
    if (offset == size) {
        QTextBoundaryFinder finder(type, text.mid(stretchStart(text, std::max<qsizetype>(0, size - kBoundaryReach))));
        finder.toEnd();
        if (!beginsOrEndsAnItem(finder))
            return false;
        *startOffset = *endOffset = offset;
        return true;
    }
    if (offset != 0)
        return false;
    for (qsizetype reach = kBoundaryReach;; reach *= 4) {
        qsizetype to = std::min(size, reach);
        if (to < size && text.at(to).isLowSurrogate())
            ++to;
        QTextBoundaryFinder finder(type, text.left(to));
        if (beginsOrEndsAnItem(finder))
            return false;
        qsizetype end = finder.toNextBoundary();
        while (end >= 0 && end < to && !beginsOrEndsAnItem(finder))
            end = finder.toNextBoundary();
        if (end < 0)
            end = to;
        if (to == size || end <= to - kBoundaryContext) {
            *startOffset = 0;
            *endOffset = int(end);
            return true;
        }
    }
}

void send(QAccessibleEvent &event)
{
    QAccessible::updateAccessibility(&event);
}

} // namespace

LongLineEditAccessible::LongLineEditAccessible(LongLineEdit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

LongLineEdit *LongLineEditAccessible::lineEdit() const
{
    return static_cast<LongLineEdit *>(widget());
}

QString LongLineEditAccessible::text(QAccessible::Text t) const
{
    QString text;
    if (t == QAccessible::Value)
        text = lineEdit()->text();
    if (text.isEmpty())
        text = QAccessibleWidget::text(t);
    return text;
}

void LongLineEditAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    replaceRange(0, characterCount(), text);
}

QAccessible::State LongLineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (lineEdit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    return state;
}

void *LongLineEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void LongLineEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

QString LongLineEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // The field has no text attributes.
    *startOffset = *endOffset = offset;
    return {};
}

int LongLineEditAccessible::cursorPosition() const
{
    return lineEdit()->cursorPosition();
}

QRect LongLineEditAccessible::characterRect(int offset) const
{
    LongLineEdit *edit = lineEdit();
    const QString character = text(offset, offset + 1);
    if (character.isEmpty())
        return {};
    // From where the caret stands before the character to where it stands after it: a character
    // of a right-to-left run ends left of where it starts. Positions out of view all stand at the
    // view's edge, so a character out of view has no width.
    const auto caretX = [edit](int position) {
        const QRect caret = edit->positionRect(position);
        return caret.x() + caret.width() / 2;
    };
    int next = offset + 1;
    if (character.at(0).isHighSurrogate() && next < characterCount() && edit->text().at(next).isLowSurrogate())
        ++next;
    const int x = caretX(offset);
    const int otherX = caretX(next);
    const QRect caret = edit->positionRect(offset);
    QRect rect(std::min(x, otherX), caret.y(), std::abs(otherX - x), QFontMetrics(edit->font()).height());
    if (rect.isEmpty() || !rect.intersects(edit->contentsRect()))
        return {};
    rect.moveTo(edit->mapToGlobal(rect.topLeft()));
    return rect;
}

int LongLineEditAccessible::selectionCount() const
{
    return lineEdit()->hasSelectedText() ? 1 : 0;
}

int LongLineEditAccessible::offsetAtPoint(const QPoint &point) const
{
    LongLineEdit *edit = lineEdit();
    return edit->cursorPositionAt(edit->mapFromGlobal(point));
}

void LongLineEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0)
        return;
    // -1 and -1 when nothing is selected, as QLineEdit answers.
    *startOffset = lineEdit()->selectionStart();
    *endOffset = *startOffset + lineEdit()->selectionLength();
}

QString LongLineEditAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset)
        return {};
    return lineEdit()->text().mid(startOffset, endOffset - startOffset);
}

// A screen reader's -2 names the caret, -1 the text's end.
int LongLineEditAccessible::resolvedOffset(int offset, const QString &text) const
{
    if (offset == -2)
        return cursorPosition();
    if (offset == -1)
        return int(text.size());
    return offset;
}

QString LongLineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int *startOffset, int *endOffset) const
{
    const QString text = lineEdit()->text();
    offset = resolvedOffset(offset, text);
    *startOffset = *endOffset = -1;
    if (text.isEmpty() || offset <= 0 || offset > text.size() || boundaryType == QAccessible::NoBoundary)
        return {};
    return textNear(text, offset, boundaryType, Side::Before, startOffset, endOffset);
}

QString LongLineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int *startOffset, int *endOffset) const
{
    const QString text = lineEdit()->text();
    offset = resolvedOffset(offset, text);
    *startOffset = *endOffset = -1;
    if (text.isEmpty() || offset < 0 || offset >= text.size() || boundaryType == QAccessible::NoBoundary)
        return {};
    return textNear(text, offset, boundaryType, Side::After, startOffset, endOffset);
}

QString LongLineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const
{
    const QString text = lineEdit()->text();
    offset = resolvedOffset(offset, text);
    *startOffset = *endOffset = -1;
    if (text.isEmpty() || offset < 0 || offset > text.size()
        || (offset == text.size() && boundaryType == QAccessible::CharBoundary))
        return {};
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = int(text.size());
        return text;
    }
    if (boundaryType == QAccessible::WordBoundary || boundaryType == QAccessible::SentenceBoundary) {
        const auto type = boundaryType == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence;
        if (atItemWithoutEnd(text, offset, type, startOffset, endOffset))
            return text.mid(*startOffset, *endOffset - *startOffset);
    }
    return textNear(text, offset, boundaryType, Side::At, startOffset, endOffset);
}

void LongLineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

void LongLineEditAccessible::setCursorPosition(int position)
{
    // As QLineEdit: a position past the end is not taken, one before the start is the start.
    if (position <= characterCount())
        lineEdit()->setCursorPosition(std::max(0, position));
}

void LongLineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0 || startOffset < 0 || startOffset > characterCount())
        return;
    lineEdit()->setSelection(startOffset, endOffset - startOffset);
}

int LongLineEditAccessible::characterCount() const
{
    return int(lineEdit()->text().size());
}

void LongLineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    setCursorPosition(endIndex);
    setCursorPosition(startIndex);
}

void LongLineEditAccessible::deleteText(int startOffset, int endOffset)
{
    replaceRange(startOffset, endOffset, QString());
}

void LongLineEditAccessible::insertText(int offset, const QString &text)
{
    replaceRange(offset, offset, text);
}

void LongLineEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    replaceRange(startOffset, endOffset, text);
}

void LongLineEditAccessible::replaceRange(int startOffset, int endOffset, const QString &text)
{
    LongLineEdit *edit = lineEdit();
    const int count = characterCount();
    if (startOffset < 0 || startOffset > count || endOffset < startOffset)
        return;
    endOffset = std::min(endOffset, count);
    if (startOffset == endOffset && text.isEmpty())
        return;
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int anchor = selectionStart < 0 ? cursor
        : cursor == selectionStart ? selectionStart + edit->selectionLength() : selectionStart;
    bool changed = false;
    const QMetaObject::Connection watch =
        QObject::connect(edit, &LongLineEdit::textChanged, edit, [&changed] { changed = true; });
    edit->setSelection(startOffset, endOffset - startOffset);
    edit->insert(text);
    QObject::disconnect(watch);
    if (!changed)
        edit->setSelection(anchor, cursor - anchor);
}

// ---------------------------------------------------------------------------------------------

namespace {

QAccessibleInterface *makeAccessible(const QString &key, QObject *object)
{
    if (key == QLatin1String(LongLineEdit::staticMetaObject.className()))
        if (auto *edit = qobject_cast<LongLineEdit *>(object))
            return new LongLineEditAccessible(edit);
    return nullptr;
}

} // namespace

void installLongLineEditAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(makeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void announceTextReplaced(LongLineEdit *edit, qsizetype at, qsizetype removedLength, const QString &inserted)
{
    if (!QAccessible::isActive())
        return;
    // As QLineEdit tells it: the removal, the caret where it was, then the insertion, the caret after it.
    if (removedLength > 0) {
        QAccessibleTextRemoveEvent event(edit, int(at), edit->text().mid(at, removedLength));
        send(event);
    }
    if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(edit, int(at), inserted);
        send(event);
    }
}

void announceTextSet(LongLineEdit *edit, const QString &oldText, int cursorBefore, int selectionStartBefore,
                     int selectionEndBefore)
{
    if (!QAccessible::isActive())
        return;
    announceCursorMoved(edit, cursorBefore, selectionStartBefore, selectionEndBefore);
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    // QLineEdit tells a text set over empty text as inserted, one set empty as removed, and any
    // other, even the same again, as updated.
    if (oldText.isEmpty()) {
        QAccessibleTextInsertEvent event(edit, 0, text);
        event.setCursorPosition(cursor);
        send(event);
    } else if (text.isEmpty()) {
        QAccessibleTextRemoveEvent event(edit, 0, oldText);
        event.setCursorPosition(cursor);
        send(event);
    } else {
        QAccessibleTextUpdateEvent event(edit, 0, oldText, text);
        event.setCursorPosition(cursor);
        send(event);
    }
}

void announceCursorMoved(LongLineEdit *edit, int cursorBefore, int selectionStartBefore, int selectionEndBefore,
                         bool extending)
{
    if (!QAccessible::isActive())
        return;
    const int cursor = edit->cursorPosition();
    const int start = edit->selectionStart();
    const int end = start < 0 ? -1 : start + edit->selectionLength();
    const bool selected = start >= 0;
    if (extending || start != selectionStartBefore || end != selectionEndBefore || (selected && cursor != cursorBefore)) {
        QAccessibleTextSelectionEvent event(edit, start, end);
        event.setCursorPosition(cursor);
        send(event);
    }
    // While text is selected, the selection tells where the caret is.
    if (!selected && cursor != cursorBefore) {
        QAccessibleTextCursorEvent event(edit, cursor);
        send(event);
    }
}

namespace {
// The field whose outermost call is under way (a slot of its signal may edit another field), and
// whether a call inside it extended the selection.
LongLineEdit *g_announcing = nullptr;
bool g_extending = false;
} // namespace

CursorMoveAnnouncer::CursorMoveAnnouncer(LongLineEdit *edit, bool extending)
    : m_edit(edit)
    , m_cursor(edit->cursorPosition())
    , m_selectionStart(edit->selectionStart())
    , m_selectionEnd(edit->selectionEnd())
    , m_outermost(g_announcing != edit)
    , m_outer(g_announcing)
    , m_outerExtending(g_extending)
{
    if (m_outermost) {
        g_announcing = edit;
        g_extending = false;
    }
    g_extending = g_extending || extending;
}

CursorMoveAnnouncer::~CursorMoveAnnouncer()
{
    if (!m_outermost)
        return;
    const bool extending = g_extending;
    g_announcing = m_outer;
    g_extending = m_outerExtending;
    announceCursorMoved(m_edit, m_cursor, m_selectionStart, m_selectionEnd, extending);
}
