#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <deque>
#include <functional>

class QStyleOptionFrame;

// A one-line text field that keeps text of any length whole and lays out only the stretch it
// shows: a value of megabytes opens, paints and takes keys as quickly as a short one. (A QLineEdit
// cuts text at its maximum length, and lays out and paints all of its text at every key and at
// every blink of the caret.) Its calls, keys, undo steps, input methods and signals are those of
// QLineEdit; line breaks show as blanks.
class LongLineEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(bool modified READ isModified WRITE setModified DESIGNABLE false)

public:
    explicit LongLineEdit(QWidget *parent = nullptr);
    ~LongLineEdit() override;

    QString text() const { return m_text; }
    // The field shows the text from its start, the caret at its end (out of view until it moves
    // or the text is edited); nothing is selected and the edit history starts afresh.
    void setText(const QString &text);
    void clear() { setText(QString()); }

    int cursorPosition() const { return int(m_cursor); }
    void setCursorPosition(int position);
    // Selects `length` characters from `start` (a negative length selects backwards); the caret
    // goes to the far end, as QLineEdit puts it.
    void setSelection(int start, int length);
    bool hasSelectedText() const { return !m_text.isEmpty() && m_selEnd > m_selStart; }
    QString selectedText() const;
    int selectionStart() const; // -1 when nothing is selected
    int selectionEnd() const;
    int selectionLength() const;
    void selectAll();
    void deselect();

    bool hasFrame() const { return m_frame; }
    void setFrame(bool frame);
    // Never read-only; asked by the Edit menu as of any text field.
    bool isReadOnly() const { return false; }

    // True once the designer changed the text since it was set, and not undone to it.
    bool isModified() const { return m_modifiedState != m_undoState; }
    void setModified(bool modified);

    // An edit by the user that would replace `removed` characters of `before` at `from` with
    // `inserted` is made only when this agrees. Text set by code is never judged.
    using InputRule =
        std::function<bool(const QString &before, qsizetype from, qsizetype removed, const QString &inserted)>;
    void setInputRule(InputRule rule) { m_rule = std::move(rule); }

    bool isUndoAvailable() const { return m_undoState > 0; }
    bool isRedoAvailable() const { return m_undoState < qsizetype(m_history.size()); }

    // The caret position nearest to `pos`, in the field's coordinates.
    int cursorPositionAt(const QPoint &pos);
    // Where the caret stands, and where it would stand at `position`; a position out of view
    // gives the edge of the view it lies beyond.
    QRect cursorRect() const;
    QRect positionRect(int position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;

public slots:
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    // Removes the selection, or the character after the caret.
    void del();
    // As if typed: it replaces the selection, and the input rule judges it.
    void insert(const QString &text);

signals:
    void textChanged(const QString &text);
    void textEdited(const QString &text); // by the user, not by setText
    void returnPressed();
    void editingFinished();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // The edit history, grouped as a line edit groups it: undo takes back a run of commands of
    // one kind at once. One command holds a run of characters that a line edit would record one
    // by one, so a value of megabytes pasted is one command sharing the pasted text.
    enum CommandType { Separator, Insert, Remove, Delete, RemoveSelection, DeleteSelection, SetSelection };
    struct Command
    {
        CommandType type = Separator;
        qsizetype pos = 0; // where the first of its characters went or came from
        QString chars;     // in the text's order
        qsizetype selStart = 0;
        qsizetype selEnd = 0;
        qsizetype held = 0; // characters of its own, not shared with the value or the command before
    };

    bool allowed(qsizetype from, qsizetype removed, const QString &inserted) const;
    // An edit as the input rule is asked about it: `removed` characters at `from` give way to
    // `inserted`.
    struct Change
    {
        qsizetype from = 0;
        qsizetype removed = 0;
        QString inserted;
    };
    // What an input method's commit with its replacement range makes of the text and its selection.
    Change inputMethodChange(const QString &commit, int replacementStart, int replacementLength) const;
    void addCommand(CommandType type, qsizetype pos, const QString &chars, qsizetype selStart, qsizetype selEnd);
    void dropOldestCommands();
    void separate() { m_separator = true; }
    void removeSelectedText();
    // Removes the selection when the input rule agrees.
    bool removeSelectionIfAllowed();
    void internalInsert(const QString &text);
    void internalDelete(qsizetype count, bool wasBackspace);
    void internalDeselect();
    void internalUndo();
    void internalRedo();
    void stepHistory(bool back);
    void finishChange(bool edited = true);
    void backspace();
    void deleteWord(bool forward);
    void commitPreedit();
    void moveCursor(qsizetype position, bool mark);
    void selectWordAt(qsizetype position);
    void textReplaced(qsizetype at, qsizetype removedLength, const QString &inserted);

    // The stretch of the text an input method is told: all of a text of a few thousand
    // characters, otherwise as many around the caret.
    std::pair<qsizetype, qsizetype> toldStretch() const;
    // Positions where the caret may stand, found from the characters around them.
    qsizetype nextPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    qsizetype previousPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    qsizetype boundaryAtOrBefore(qsizetype position) const;

    // The shown stretch: its layout from m_first on, made again only after a change.
    QRect textArea() const; // where the text goes, inside the frame and the margins
    QPointF textOrigin() const;
    void layOut() const;
    qsizetype shownEnd() const { return m_first + m_shownLength; }
    qreal xOf(qsizetype position) const;
    qsizetype positionAt(qreal x) const;
    // Where `x` falls in the text an input method is composing, or -1 off it.
    qsizetype preeditOffsetAt(qreal x) const;
    // How far `position` lies from the edge where the text starts: the left, or the right for
    // right-to-left text.
    qreal leadOf(qsizetype position) const;
    // The first position from which the text up to `end` is at most `width` wide.
    qsizetype startBefore(qsizetype end, qreal width) const;
    void ensureCursorVisible();
    void showCursor();
    void initStyleOption(QStyleOptionFrame *option) const;

    QString m_text;
    qsizetype m_cursor = 0;
    qsizetype m_selStart = 0;
    qsizetype m_selEnd = 0;
    qsizetype m_first = 0; // first character shown
    bool m_showStart = false; // the text was set and the caret has not moved since
    bool m_rightToLeft = false;
    bool m_textDirty = false;
    bool m_selDirty = false;
    bool m_edited = false; // edited since editingFinished was last sent
    QString m_preedit;     // text an input method is composing at the caret
    qsizetype m_preeditCursor = -1;
    bool m_hideCursor = false;
    QList<QTextLayout::FormatRange> m_preeditFormats; // from the preedit's start
    bool m_frame = true;
    InputRule m_rule;

    std::deque<Command> m_history; // the oldest go from its front once it holds too much
    qsizetype m_undoState = 0;
    qsizetype m_modifiedState = 0;
    qsizetype m_held = 0; // characters the history holds of its own
    bool m_separator = false;

    mutable QTextLayout m_layout;
    mutable qsizetype m_shownLength = 0;
    mutable bool m_dirty = true;

    QBasicTimer m_blink;
    bool m_cursorOn = false;
    bool m_dropCursor = false;
    QPoint m_mousePressPos;
    QPoint m_tripleClick; // where a double click was, for a third click that selects all
    QBasicTimer m_tripleClickTimer;
};
