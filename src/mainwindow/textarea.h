#pragma once

#include <QPlainTextEdit>

// A text area whose multi-line setting can change while it is open: single-line it refuses
// Return and does not wrap, so the focus, the text and the undo history stay with the one widget.
// Tab moves the focus on. textEdited is raised for changes the user makes, never for text set
// by code.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    bool Multiline() const { return m_multiline; }
    void setMultiline(bool on);

    // The selection is not drawn while the area lacks the focus.
    bool HideSelection() const { return m_hideSelection; }
    void setHideSelection(bool on);

signals:
    void textEdited();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static bool isUserInput(const QEvent *event);
    void applyInactiveSelection();

    bool m_multiline = true;
    bool m_hideSelection = false;
    int m_userInput = 0; // depth of user input events being handled
};
