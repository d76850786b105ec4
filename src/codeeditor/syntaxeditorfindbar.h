#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QsciScintilla;

// The code editor's own find, replace and go-to-line bar, shown below the text in place of a
// dialog. Searches ignore letter case and wrap around the end of the text.
class SyntaxEditorFindBar : public QWidget
{
    Q_OBJECT
public:
    explicit SyntaxEditorFindBar(QsciScintilla *editor, QWidget *parent = nullptr);

    // Runs a change of the text as one edit of the editor (one Change, one undo step).
    void setEditScope(std::function<void(const std::function<void()> &)> scope);

    void showFind();
    void showReplace();
    void showGotoLine();
    void closeBar();

    // Selects the next (or previous) match of the search text; false, with a beep, when none.
    bool findNext();
    bool findPrevious();
    // Replaces the selected match, if the selection is one, and selects the next match.
    bool replaceOne();
    // Replaces every match; returns how many.
    int replaceAll();
    // Moves the cursor to the start of the 1-based line (clamped to the text) and closes the bar.
    void gotoLine(int line);

    QLineEdit *findField() const { return m_find; }
    QLineEdit *replaceField() const { return m_replace; }
    QLineEdit *lineField() const { return m_line; }
    // The bar's text field that has the focus, or nullptr.
    QLineEdit *focusedField() const;
    // Builds the editor's UTF-16 line index unless it has it: positions convert through it.
    static void needCharacterIndex(QsciScintilla *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Kind { Find, Replace, GotoLine };
    void showAs(Kind kind);
    bool find(bool forward);
    // Selects the bytes from..to, the caret at to, and brings all of them into view.
    void select(long from, long to);
    bool selectionMatches() const;
    void edit(const std::function<void()> &change);
    void goToTypedLine();

    QsciScintilla *m_editor;
    std::function<void(const std::function<void()> &)> m_scope;
    QWidget *m_findRow;
    QWidget *m_replaceRow;
    QWidget *m_lineRow;
    QLineEdit *m_find;
    QLineEdit *m_replace;
    QLineEdit *m_line;
};
