#pragma once

#include <QAccessibleWidget>
#include <QString>

class LongLineEdit;

// What a screen reader reads and edits in a LongLineEdit: the role, states, text, caret and
// selection it reads in a QLineEdit. Calls about a stretch of the text look at that stretch, never
// at the whole of a value of megabytes; edits go through the field's own editing, so that its input
// rule judges them and undo takes them back.
class LongLineEditAccessible : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface
{
public:
    explicit LongLineEditAccessible(LongLineEdit *edit);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void addSelection(int startOffset, int endOffset) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
    int cursorPosition() const override;
    QRect characterRect(int offset) const override;
    int selectionCount() const override;
    int offsetAtPoint(const QPoint &point) const override;
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    void removeSelection(int selectionIndex) override;
    void setCursorPosition(int position) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int characterCount() const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    LongLineEdit *lineEdit() const;
    int resolvedOffset(int offset, const QString &text) const;
    // Replaces characters as the user would, through the field's input rule and into its undo; a
    // refused edit leaves the caret and the selection as they were.
    void replaceRange(int startOffset, int endOffset, const QString &text);
};

// Makes screen readers read every LongLineEdit through LongLineEditAccessible; once is enough.
void installLongLineEditAccessibility();

// What a LongLineEdit tells a screen reader of its changes, as QLineEdit tells it. Each does nothing,
// and copies nothing, while no screen reader listens.

// An edit is to replace `removedLength` characters at `at` with `inserted` (either may be none):
// told before the text changes, as QLineEdit tells it, and not on undo or redo, where QLineEdit
// tells only of the caret and the selection. (QLineEdit tells each UTF-16 unit of a character it
// deletes apart, halves of a pair of surrogates too; one call tells the character whole.)
void announceTextReplaced(LongLineEdit *edit, qsizetype at, qsizetype removedLength, const QString &inserted);
// The text was set: the caret and the selection as they moved, then the new text against `oldText`.
void announceTextSet(LongLineEdit *edit, const QString &oldText, int cursorBefore, int selectionStartBefore,
                     int selectionEndBefore);
// The caret or the selection moved from where they stood: the selection before as
// selectionStart() and selectionEnd() gave it, -1 when nothing was selected. `extending` is for a
// move that extends the selection (Shift with a key, a drag, select all), which QLineEdit tells of
// even when the selection stays the same.
void announceCursorMoved(LongLineEdit *edit, int cursorBefore, int selectionStartBefore, int selectionEndBefore,
                         bool extending = false);

// Tells a screen reader where the caret and the selection went during a call of the field, once,
// when the outermost call that made one returns: made at the start of each call that may move them
// (not setText, which announceTextSet tells of), `extending` for those that extend the selection.
class CursorMoveAnnouncer
{
public:
    explicit CursorMoveAnnouncer(LongLineEdit *edit, bool extending = false);
    ~CursorMoveAnnouncer();
    CursorMoveAnnouncer(const CursorMoveAnnouncer &) = delete;
    CursorMoveAnnouncer &operator=(const CursorMoveAnnouncer &) = delete;

private:
    LongLineEdit *m_edit;
    int m_cursor;
    int m_selectionStart;
    int m_selectionEnd;
    bool m_outermost;
    LongLineEdit *m_outer;
    bool m_outerExtending;
};
