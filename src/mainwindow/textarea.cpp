/*
 * Tells the user's edits from those made by code by counting the input events in progress. Both
 * event entry points raise m_userInput around the base class's handling; a document change that
 * arrives meanwhile raises textEdited, and one that arrives at count 0 does not. The palette code
 * keeps the inactive selection colours in step with the hide setting.
 */
#include "textarea.h"

#include <QKeyEvent>
#include <QTextDocument>

TextArea::TextArea(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (m_userInput > 0 && (removed > 0 || added > 0))
            emit textEdited();
    });
}

void TextArea::setMultiline(bool on)
{
    m_multiline = on;
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TextArea::setHideSelection(bool on)
{
    m_hideSelection = on;
    applyInactiveSelection();
}

void TextArea::applyInactiveSelection()
{
    // Hidden, the inactive selection takes the plain text and background colours, so it cannot be
    // told from the text around it; shown, it copies the active colours.
    QPalette p = palette();
    if (m_hideSelection) {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Inactive, QPalette::Text));
    } else {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(p);
}

bool TextArea::isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Drop:
    case QEvent::ContextMenu: // its menu's Cut, Paste, Delete and Undo run inside
        return true;
    default:
        return false;
    }
}

bool TextArea::event(QEvent *event)
{
    const bool user = isUserInput(event);
    // A bool adds 1 or 0. A count, not a flag, survives nesting: a key event inside a context menu
    // goes from 1 to 2 and back to 1, so the menu's later Paste still counts.
    m_userInput += user;
    const bool result = QPlainTextEdit::event(event);
    m_userInput -= user;
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // A new palette (dark mode) brings its own inactive selection colours.
        if (m_hideSelection && palette().color(QPalette::Inactive, QPalette::Highlight)
                != palette().color(QPalette::Inactive, QPalette::Base))
            applyInactiveSelection();
    }
    return result;
}

bool TextArea::viewportEvent(QEvent *event)
{
    // Mouse and drop events go to the viewport, so event() alone would miss them.
    const bool user = isUserInput(event);
    m_userInput += user;
    const bool result = QPlainTextEdit::viewportEvent(event);
    m_userInput -= user;
    return result;
}

void TextArea::keyPressEvent(QKeyEvent *event)
{
    if (!m_multiline && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Ignored, the key passes on to the parent widget.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
