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
// every blink of the caret.) Its calls are named as QLineEdit's; line breaks show as blanks.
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
    bool hasSelectedText() const { return m_cursor != m_anchor; }
    QString selectedText() const;
    int selectionStart() const; // -1 when nothing is selected
    int selectionLength() const;
    void selectAll();
    void deselect();

    bool hasFrame() const { return m_frame; }
    void setFrame(bool frame);
    // Never read-only; asked by the Edit menu as of any text field.
    bool isReadOnly() const { return false; }

    // True once the designer changed the text since it was set, and not undone to it.
    bool isModified() const { return m_done != m_clean; }
    void setModified(bool modified);

    // An edit by the user that would replace `removed` characters of `before` at `from` with
    // `inserted` is made only when this agrees. Text set by code is never judged.
    using InputRule =
        std::function<bool(const QString &before, qsizetype from, qsizetype removed, const QString &inserted)>;
    void setInputRule(InputRule rule) { m_rule = std::move(rule); }

    bool isUndoAvailable() const { return m_done > 0; }
    bool isRedoAvailable() const { return m_done < qsizetype(m_steps.size()); }

    // The caret position nearest to `pos`, in the field's coordinates.
    int cursorPositionAt(const QPoint &pos);
    // Where the caret stands, and where it would stand at `position` (empty where it is not shown).
    QRect cursorRect() const;
    QRect positionRect(int position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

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
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // One edit, as undo takes it back: `removed` stood at `at`, `inserted` stands there now.
    struct Step
    {
        qsizetype at = 0;
        QString removed;
        QString inserted;
        qsizetype cursorBefore = 0;
        qsizetype anchorBefore = 0;
        bool typing = false; // a typed character, which the next typed one joins
    };

    // The edit of the user or of an editing command; false when the input rule refuses it.
    bool replace(qsizetype from, qsizetype length, const QString &with, bool typing = false);
    void applyStep(qsizetype at, qsizetype removedLength, const QString &inserted, qsizetype cursor, qsizetype anchor);
    void moveCursor(qsizetype position, bool keepAnchor);
    void textWasChanged(bool byUser);

    // Positions where the caret may stand, found from the characters around them.
    qsizetype nextPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    qsizetype previousPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    qsizetype boundaryAtOrBefore(qsizetype position) const;
    void wordAround(qsizetype position, qsizetype *start, qsizetype *end) const;

    // The shown stretch: its layout from m_first on, made again only after a change.
    QRect textArea() const; // where the text goes, inside the frame and the margins
    QPointF textOrigin() const;
    void layOut() const;
    qsizetype shownEnd() const { return m_first + m_shownLength; }
    qreal xOf(qsizetype position) const;
    qsizetype positionAt(qreal x) const;
    // The first position from which the text up to `end` is at most `width` wide.
    qsizetype startBefore(qsizetype end, qreal width) const;
    void ensureCursorVisible();
    void showCursor();
    void initStyleOption(QStyleOptionFrame *option) const;

    QString m_text;
    qsizetype m_cursor = 0;
    qsizetype m_anchor = 0;
    qsizetype m_first = 0; // first character shown
    bool m_showStart = false; // the text was set and the caret has not moved since
    QString m_preedit;     // text an input method is composing at the caret
    bool m_frame = true;
    InputRule m_rule;

    std::deque<Step> m_steps;
    qsizetype m_done = 0;  // steps applied
    qsizetype m_clean = 0; // steps applied when the text was set; -1 once that state is gone

    mutable QTextLayout m_layout;
    mutable qsizetype m_shownLength = 0;
    mutable bool m_dirty = true;

    QBasicTimer m_blink;
    bool m_cursorOn = false;
    QPoint m_tripleClick; // where a double click was, for a third click that selects all
    QElapsedTimer m_tripleClickTime;
};
