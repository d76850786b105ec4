#include "platform/longlineedit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

#include <limits>
#include <memory>

// The long field against the platform's own field: the same events sent to a LongLineEdit and to
// a QLineEdit of the same size, font, text, caret and selection, and after every step the same
// text, caret, selection, history, clipboard, signals and keys let through to the window.
//
// Differences that are meant, and why:
// - No length limit: the QLineEdit's maximum length is raised so that it does not cut.
// - After setText the long field shows the text's start (QLineEdit shows its end, at the caret):
//   a value of megabytes opens without being laid out to its end. So no scroll is compared, and
//   a click aimed at a character only lands where both fields show it; clicks at a raw pixel only
//   while the whole text fits in the view.
// - Line breaks show as blanks, as QLineEdit shows them; no character is changed by it.
// - A key, click or call while an input method composes: QLineEdit moves and deletes as if the
//   uncommitted preedit were text (its caret can pass the text's end, it can delete a character
//   nobody selected); the field does not. An input method takes those keys itself, so the random
//   sequences end a composition first; the table's rows of a preedit then a key or click stay.
// - A commit whose replacement range reaches outside the text is not sent: QLineEdit leaves a
//   selection past the text's end, which is Qt's fault; the field clamps the range.
// - An input method is told a stretch of a long text around the caret (QLineEdit tells all of it,
//   at every key): the stretch is compared with the same stretch of QLineEdit's text, the caret
//   and anchor within it. A text of a few thousand characters is told whole by both.
// - Redo after a removal of a selection that held the caret at its start: QLineEdit leaves its
//   first character selected (the next key removes a character nobody touched); the field
//   selects nothing. Where QLineEdit shows that selection the sequence is not compared further.
//
// A step of a sequence, as written in the tables and printed when a sequence differs:
//   'text          typed, one key event per character (astral ones included)
//   C-S-Left, BS   a key with Control (C-) and Shift (S-): Left Right Up Down Home End BS Del Ins
//                  Return Esc, or a letter
//   click:P  sclick:P  mclick:P  dclick:P  triple:P  drag:P:P  dragdown:P
//                  mouse, at P: a caret position N (aimed at where each field puts it), or @x,
//                  @-x a raw pixel from the left or right edge
//   pre:ab[:c]     an input method's preedit (caret c within it); "pre:" ends it
//   commit:ab[:s:l]  an input method's commit, replacing l characters from caret + s
//   =all  =cur:N  =sel:N:L   selectAll(), setCursorPosition(), setSelection() called by code
//   =clip:text     the clipboard holds this before each step from here on
//   N*step         the step N times
namespace {

constexpr int kFieldWidth = 240;
// The most characters the field tells an input method of a long text.
constexpr qsizetype kToldMost = 4096;

QString longText()
{
    // A data URI of over 100,000 characters, then words: the long values designers paste.
    static const QString text = [] {
        QString t = QStringLiteral("data:image/png;base64,");
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
        quint32 x = 12345;
        for (int i = 0; i < 110000; ++i) {
            x = x * 1103515245u + 12345u;
            t += alphabet.at((x >> 16) % 64);
        }
        t += QStringLiteral("== alt text, \u65e5\u672c and \U0001F600 words after it");
        return t;
    }();
    return text;
}

struct StartText
{
    const char *name;
    QString text;
};

const QList<StartText> &startTexts()
{
    static const QList<StartText> texts{
        {"ascii", QStringLiteral("Hello, world! foo-bar_baz (1.5) x=y;")},
        {"blanks", QStringLiteral("   lead  and trail   ")},
        {"composed accents", QStringLiteral("caf\u00e9 na\u00efve r\u00e9sum\u00e9")},
        {"decomposed accents", QStringLiteral("cafe\u0301 nai\u0308ve e\u0301e\u0300")},
        {"emoji", QStringLiteral("a\U0001F600b\U0001F603 c \U0001F44D\U0001F3FD d")},
        {"zwj and flags", QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 and \U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA x")},
        {"cjk", QStringLiteral("\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 \u4e2d\u6587 \ud55c\uad6d\uc5b4")},
        {"hebrew", QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd")},
        {"arabic", QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645")},
        {"mixed directions", QStringLiteral("abc \u05e9\u05dc\u05d5\u05dd def 12 \u0645\u0631\u062d\u0628\u0627.")},
        {"tabs", QStringLiteral("a\tb\t\tc d")},
        {"line breaks", QStringLiteral("one\ntwo\r\nthree\u2028four")},
        {"format characters", QStringLiteral("x\u00ady\u200fz\ue000w\u200dv")},
        {"empty", QString()},
        {"long", longText()},
    };
    return texts;
}

// What a field shows to its user and its owner after a step.
struct State
{
    QString text;
    int cursor = 0;
    QString selected;
    int selectionStart = -1;
    bool undo = false;
    bool redo = false;
    bool modified = false;
    QString clipboard;
    QString selection; // the X11 primary selection, where there is one
    QString surrounding; // what an input method is told
    int imCursor = 0;
    int imAnchor = 0;
    int imAbsolute = 0;
    qsizetype changed = 0; // signals, keys and shortcuts during the step
    qsizetype edited = 0;
    qsizetype returns = 0;
    qsizetype finished = 0;
    int keysToWindow = 0;
    int shortcuts = 0;
};

// A text for a message: escaped, and only around `at` when long.
QString quoted(const QString &text, qsizetype at = 0)
{
    QString part = text;
    QString before, after;
    if (text.size() > 80) {
        const qsizetype from = std::clamp<qsizetype>(at - 30, 0, text.size());
        part = text.mid(from, 60);
        before = from > 0 ? QStringLiteral("[%1 more]…").arg(from) : QString();
        after = from + 60 < text.size() ? QStringLiteral("…[%1 more]").arg(text.size() - from - 60) : QString();
    }
    QString out;
    for (QChar c : std::as_const(part)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'\\')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return before + u'"' + out + u'"' + after;
}

qsizetype firstDifference(const QString &a, const QString &b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    return i;
}

// What QLineEdit tells an input method, cut to the stretch of a long text the field tells.
State toldAsTheField(State r, const State &f)
{
    if (r.surrounding.size() <= kToldMost)
        return r;
    const int from = f.imAbsolute - f.imCursor;
    const int length = int(f.surrounding.size());
    r.surrounding = r.surrounding.mid(from, length);
    r.imCursor = r.imAbsolute - from;
    r.imAnchor = std::clamp(r.imAnchor - from, 0, length);
    return r;
}

// Each difference between the reference's state and the field's, named.
QStringList differences(const State &reference, const State &f)
{
    QStringList out;
    const State r = toldAsTheField(reference, f);
    if (f.surrounding.size() > kToldMost)
        out << QStringLiteral("ImSurroundingText: LongLineEdit tells %1 characters").arg(f.surrounding.size());
    const auto text = [&out](const char *what, const QString &a, const QString &b) {
        if (a != b) {
            const qsizetype at = firstDifference(a, b);
            out << QStringLiteral("%1: QLineEdit %2, LongLineEdit %3").arg(QLatin1String(what), quoted(a, at), quoted(b, at));
        }
    };
    const auto number = [&out](const char *what, qsizetype a, qsizetype b) {
        if (a != b)
            out << QStringLiteral("%1: QLineEdit %2, LongLineEdit %3").arg(QLatin1String(what)).arg(a).arg(b);
    };
    text("text", r.text, f.text);
    number("cursorPosition", r.cursor, f.cursor);
    text("selectedText", r.selected, f.selected);
    number("selectionStart", r.selectionStart, f.selectionStart);
    number("isUndoAvailable", r.undo, f.undo);
    number("isRedoAvailable", r.redo, f.redo);
    number("isModified", r.modified, f.modified);
    text("clipboard", r.clipboard, f.clipboard);
    text("primary selection", r.selection, f.selection);
    text("ImSurroundingText", r.surrounding, f.surrounding);
    number("ImCursorPosition", r.imCursor, f.imCursor);
    number("ImAnchorPosition", r.imAnchor, f.imAnchor);
    number("ImAbsolutePosition", r.imAbsolute, f.imAbsolute);
    number("textChanged", r.changed, f.changed);
    number("textEdited", r.edited, f.edited);
    number("returnPressed", r.returns, f.returns);
    number("editingFinished", r.finished, f.finished);
    number("keys let through to the window", r.keysToWindow, f.keysToWindow);
    number("window shortcut Ctrl+D", r.shortcuts, f.shortcuts);
    return out;
}

// The window both fields live in: it counts the keys they leave to it, as a dialog or a list
// would take them, and it has Ctrl+D as Edit > Duplicate has it.
class Window : public QWidget
{
public:
    Window()
    {
        auto *duplicate = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
        QObject::connect(duplicate, &QShortcut::activated, this, [this] { ++shortcuts; });
        resize(kFieldWidth + 40, 120);
    }
    int keys = 0;
    int shortcuts = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            break;
        default:
            ++keys;
        }
        event->accept();
    }
};

// One of the two fields, with what the comparison reads of it.
class Side
{
public:
    virtual ~Side() = default;
    virtual QWidget *widget() const = 0;
    virtual void setText(const QString &text) = 0;
    virtual void selectAll() = 0;
    virtual void setCursorPosition(int position) = 0;
    virtual void setSelection(int start, int length) = 0;
    virtual int cursorPositionAt(const QPoint &point) = 0;
    virtual State state() const = 0;
    virtual void resetCounts() = 0;
};

template<class Field>
class SideOf : public Side
{
public:
    explicit SideOf(Field *field)
        : m_field(field), m_changed(field, &Field::textChanged), m_edited(field, &Field::textEdited),
          m_returns(field, &Field::returnPressed), m_finished(field, &Field::editingFinished)
    {
    }
    QWidget *widget() const override { return m_field; }
    void setText(const QString &text) override { m_field->setText(text); }
    void selectAll() override { m_field->selectAll(); }
    void setCursorPosition(int position) override { m_field->setCursorPosition(position); }
    void setSelection(int start, int length) override { m_field->setSelection(start, length); }
    int cursorPositionAt(const QPoint &point) override { return m_field->cursorPositionAt(point); }
    State state() const override
    {
        State s;
        s.text = m_field->text();
        s.cursor = m_field->cursorPosition();
        s.selected = m_field->selectedText();
        s.selectionStart = m_field->selectionStart();
        s.undo = m_field->isUndoAvailable();
        s.redo = m_field->isRedoAvailable();
        s.modified = m_field->isModified();
        s.surrounding = m_field->inputMethodQuery(Qt::ImSurroundingText).toString();
        s.imCursor = m_field->inputMethodQuery(Qt::ImCursorPosition).toInt();
        s.imAnchor = m_field->inputMethodQuery(Qt::ImAnchorPosition).toInt();
        s.imAbsolute = m_field->inputMethodQuery(Qt::ImAbsolutePosition).toInt();
        s.changed = m_changed.count();
        s.edited = m_edited.count();
        s.returns = m_returns.count();
        s.finished = m_finished.count();
        return s;
    }
    void resetCounts() override
    {
        m_changed.clear();
        m_edited.clear();
        m_returns.clear();
        m_finished.clear();
    }

private:
    QPointer<Field> m_field;
    QSignalSpy m_changed;
    QSignalSpy m_edited;
    QSignalSpy m_returns;
    QSignalSpy m_finished;
};

Qt::Key keyNamed(const QString &name)
{
    static const QHash<QString, Qt::Key> keys{
        {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
        {"Home", Qt::Key_Home}, {"End", Qt::Key_End}, {"BS", Qt::Key_Backspace}, {"Del", Qt::Key_Delete},
        {"Ins", Qt::Key_Insert}, {"Return", Qt::Key_Return}, {"Esc", Qt::Key_Escape},
    };
    if (name.size() == 1 && name.at(0) >= u'A' && name.at(0) <= u'Z')
        return Qt::Key(name.at(0).unicode());
    return keys.value(name, Qt::Key_unknown);
}

// Each character as one key event carrying it, as a keyboard layout or xdotool types it.
void typeText(QWidget *field, const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString typed = text.mid(i, n);
        const char32_t code = n == 2 ? QChar::surrogateToUcs4(typed.at(0), typed.at(1)) : typed.at(0).unicode();
        Qt::KeyboardModifiers modifiers;
        if (code >= u'A' && code <= u'Z')
            modifiers = Qt::ShiftModifier;
        const int key = code == u' ' ? int(Qt::Key_Space) : int(QChar::toUpper(code));
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(key), typed, modifiers);
        i += n;
    }
}

// The pair of fields and the steps sent to both.
class Pair
{
public:
    explicit Pair(Window *window) : m_window(window)
    {
        // Read again only after a change: on X11 every reading is a round trip to the server.
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, window,
                         [this](QClipboard::Mode mode) { m_clipboardRead.remove(mode); });
    }

    // Fresh fields for a sequence: nothing of the one before (a preedit, a triple-click timer).
    void start(const QString &text)
    {
        m_sides.clear();
        delete m_reference;
        delete m_field;
        m_reference = new QLineEdit(m_window);
        m_reference->setMaxLength(std::numeric_limits<int>::max());
        m_field = new LongLineEdit(m_window);
        const int height = m_reference->sizeHint().height();
        m_reference->setGeometry(20, 10, kFieldWidth, height);
        m_field->setGeometry(20, 20 + height, kFieldWidth, height);
        m_reference->show();
        m_field->show();
        m_reference->setText(text);
        m_field->setText(text);
        m_sides.push_back(std::make_unique<SideOf<QLineEdit>>(m_reference));
        m_sides.push_back(std::make_unique<SideOf<LongLineEdit>>(m_field.data()));
    }

    // What the clipboard and the primary selection hold before each step.
    void setClipboard(const QString &clipboard, const QString &selection)
    {
        m_clip = clipboard;
        m_primary = selection;
    }

    // Sends the step to both; the differences after it, or a reason it could not be sent.
    QStringList apply(const QString &step, bool *skipped)
    {
        *skipped = false;
        if (step.startsWith(QLatin1String("=clip:"))) {
            m_clip = step.mid(6);
            *skipped = true;
            return {};
        }
        // Where each field puts a mouse step's points, found before either field moves.
        QList<QList<int>> xs(2);
        if (!resolvePoints(step, xs) || replacesOutsideTheText(step)) {
            *skipped = true;
            return {};
        }
        State states[2];
        m_length = int(m_reference->text().size());
        for (int i = 0; i < 2; ++i) {
            Side &side = *m_sides[i];
            QClipboard *clipboard = QGuiApplication::clipboard();
            if (clipboardText(QClipboard::Clipboard) != m_clip)
                clipboard->setText(m_clip, QClipboard::Clipboard);
            if (clipboard->supportsSelection() && clipboardText(QClipboard::Selection) != m_primary)
                clipboard->setText(m_primary, QClipboard::Selection);
            side.widget()->setFocus(Qt::ActiveWindowFocusReason);
            side.resetCounts();
            m_window->keys = m_window->shortcuts = 0;
            send(side, step, xs[i]);
            states[i] = side.state();
            states[i].clipboard = clipboardText(QClipboard::Clipboard);
            if (clipboard->supportsSelection())
                states[i].selection = clipboardText(QClipboard::Selection);
            states[i].keysToWindow = m_window->keys;
            states[i].shortcuts = m_window->shortcuts;
        }
        return differences(states[0], states[1]);
    }

    // QLineEdit's redo has left a selection that starts before the text (see above).
    bool referenceSlipped() const { return m_reference->hasSelectedText() && m_reference->selectionStart() < 0; }

    QWidget *reference() const { return m_reference; }
    QWidget *field() const { return m_field; }

private:
    QString clipboardText(QClipboard::Mode mode)
    {
        if (!m_clipboardRead.contains(mode))
            m_clipboardRead.insert(mode, QGuiApplication::clipboard()->text(mode));
        return m_clipboardRead.value(mode);
    }

    // A commit whose replacement range reaches before the text's start or past its end, once the
    // selection it replaces is gone: QLineEdit leaves a selection past the end (its own fault), the
    // field clamps the range.
    bool replacesOutsideTheText(const QString &step) const
    {
        const QStringList parts = step.split(u':');
        if (parts.first() != QLatin1String("commit") || parts.size() < 4)
            return false;
        const bool selected = m_reference->hasSelectedText();
        const int caret = selected ? m_reference->selectionStart() : m_reference->cursorPosition();
        const int length = int(m_reference->text().size() - m_reference->selectedText().size());
        const int from = caret + parts.at(2).toInt();
        return from < 0 || from + parts.at(3).toInt() > length;
    }

    // Whether the whole text shows in the field, so that both put it at the same pixels.
    bool fits() const
    {
        const QString text = m_reference->text();
        if (text.size() > 200)
            return false;
        QTextLayout layout(text, m_reference->font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        return line.naturalTextWidth() + 16 < m_reference->contentsRect().width();
    }

    // The x of each point of a mouse step in each field; false when a point is not in both.
    bool resolvePoints(const QString &step, QList<QList<int>> &xs)
    {
        const QStringList parts = step.split(u':');
        static const QStringList mouse{"click", "sclick", "mclick", "dclick", "triple", "drag", "dragdown"};
        if (!mouse.contains(parts.first()))
            return true;
        // As a user sees them: QLineEdit aligns and scrolls its text when it paints.
        for (const auto &side : m_sides)
            side->widget()->repaint();
        for (qsizetype p = 1; p < parts.size(); ++p) {
            const QString &point = parts.at(p);
            if (point.startsWith(u'@')) {
                if (!fits())
                    return false;
                const int x = point.mid(1).toInt();
                for (int i = 0; i < 2; ++i)
                    xs[i] << (x < 0 || point.startsWith(QLatin1String("@-")) ? kFieldWidth + x : x);
                continue;
            }
            // The caret position nearest the one asked for that both fields show.
            const int wanted = std::min(point.toInt(), int(m_reference->text().size()));
            QList<QMap<int, QList<int>>> where(2);
            for (int i = 0; i < 2; ++i) {
                // Not at the edges, where a character half shown may scroll the view when clicked.
                QWidget *w = m_sides[i]->widget();
                for (int x = 8; x < w->width() - 8; ++x)
                    where[i][m_sides[i]->cursorPositionAt(QPoint(x, w->height() / 2))] << x;
            }
            int best = -1;
            for (auto it = where[0].cbegin(); it != where[0].cend(); ++it)
                if (where[1].contains(it.key()) && (best < 0 || std::abs(it.key() - wanted) < std::abs(best - wanted)))
                    best = it.key();
            if (best < 0)
                return false;
            for (int i = 0; i < 2; ++i) {
                const QList<int> &x = where[i][best];
                xs[i] << x.at(x.size() / 2);
            }
        }
        return true;
    }

    void send(Side &side, const QString &step, const QList<int> &xs)
    {
        QWidget *w = side.widget();
        const int y = w->height() / 2;
        const QStringList parts = step.split(u':');
        const QString &kind = parts.first();
        const int length = m_length; // before the step, the same in both
        if (step.startsWith(u'\'')) {
            typeText(w, step.mid(1));
        } else if (step == QLatin1String("=all")) {
            side.selectAll();
        } else if (kind == QLatin1String("=cur")) {
            side.setCursorPosition(std::min(parts.value(1).toInt(), length));
        } else if (kind == QLatin1String("=sel")) {
            const int from = std::min(parts.value(1).toInt(), length);
            side.setSelection(from, std::clamp(parts.value(2).toInt(), -from, length - from));
        } else if (kind == QLatin1String("pre")) {
            QList<QInputMethodEvent::Attribute> attributes;
            const QString preedit = parts.value(1);
            QTextCharFormat underline;
            underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            if (!preedit.isEmpty())
                attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline);
            attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor,
                                                       parts.size() > 2 ? parts.at(2).toInt() : int(preedit.size()), 1);
            QInputMethodEvent event(preedit, attributes);
            QApplication::sendEvent(w, &event);
        } else if (kind == QLatin1String("commit")) {
            QInputMethodEvent event;
            if (parts.size() > 3)
                event.setCommitString(parts.value(1), parts.at(2).toInt(), parts.at(3).toInt());
            else
                event.setCommitString(parts.value(1));
            QApplication::sendEvent(w, &event);
        } else if (kind == QLatin1String("click") || kind == QLatin1String("sclick")) {
            QTest::mouseClick(w, Qt::LeftButton, kind == QLatin1String("sclick") ? Qt::ShiftModifier : Qt::NoModifier,
                              QPoint(xs.at(0), y));
        } else if (kind == QLatin1String("mclick")) {
            QTest::mouseClick(w, Qt::MiddleButton, {}, QPoint(xs.at(0), y));
        } else if (kind == QLatin1String("dclick") || kind == QLatin1String("triple")) {
            const QPoint at(xs.at(0), y);
            QTest::mousePress(w, Qt::LeftButton, {}, at);
            QTest::mouseRelease(w, Qt::LeftButton, {}, at);
            QTest::mouseDClick(w, Qt::LeftButton, {}, at);
            QTest::mouseRelease(w, Qt::LeftButton, {}, at);
            if (kind == QLatin1String("triple"))
                QTest::mouseClick(w, Qt::LeftButton, {}, at);
        } else if (kind == QLatin1String("drag") || kind == QLatin1String("dragdown")) {
            const QPoint from(xs.at(0), y);
            const QPoint to = kind == QLatin1String("drag") ? QPoint(xs.at(1), y) : QPoint(xs.at(0), y + 2 * w->height());
            QTest::mousePress(w, Qt::LeftButton, {}, from);
            w->repaint(); // as between the events of a real drag
            QTest::mouseMove(w, (from + to) / 2);
            w->repaint();
            QTest::mouseMove(w, to);
            QTest::mouseRelease(w, Qt::LeftButton, {}, to);
        } else {
            Qt::KeyboardModifiers modifiers;
            QString name = step;
            for (;;) {
                if (name.startsWith(QLatin1String("S-")))
                    modifiers |= Qt::ShiftModifier;
                else if (name.startsWith(QLatin1String("C-")))
                    modifiers |= Qt::ControlModifier;
                else
                    break;
                name = name.mid(2);
            }
            const Qt::Key key = keyNamed(name);
            QVERIFY2(key != Qt::Key_unknown, qPrintable(QStringLiteral("no such step: ") + step));
            QString text = QString(QChar(QTest::keyToAscii(key)));
            if (key >= Qt::Key_A && key <= Qt::Key_Z)
                text = modifiers & Qt::ControlModifier ? QString(QChar(key - Qt::Key_A + 1)) : QString(QChar(key));
            if (text == QString(QChar(0)))
                text.clear();
            QTest::sendKeyEvent(QTest::Click, w, key, text, modifiers);
        }
    }

    Window *m_window;
    QPointer<QLineEdit> m_reference;
    QPointer<LongLineEdit> m_field;
    std::vector<std::unique_ptr<Side>> m_sides;
    QString m_clip;
    QString m_primary;
    QHash<QClipboard::Mode, QString> m_clipboardRead;
    int m_length = 0;
};

// The steps with their repeats written out.
QStringList expanded(const QStringList &steps)
{
    static const QRegularExpression repeat(QStringLiteral("^(\\d+)\\*(.+)$"));
    QStringList out;
    for (const QString &step : steps) {
        const QRegularExpressionMatch m = repeat.match(step);
        if (m.hasMatch())
            for (int n = m.captured(1).toInt(); n > 0; --n)
                out << m.captured(2);
        else
            out << step;
    }
    return out;
}

QString written(const QStringList &steps)
{
    QStringList quotedSteps;
    for (const QString &step : steps)
        quotedSteps << quoted(step);
    return u'{' + quotedSteps.join(QLatin1String(", ")) + u'}';
}

// ---- Random sequences ----

const QStringList &typedPieces()
{
    static const QStringList pieces{
        "a", "Z", " ", ".", "-", "x y", "\u00e9", "e\u0301", "\u65e5", "\U0001F600", "\U0001F44D\U0001F3FD",
        "\u200d", "\u200f", "\u00ad", "\ue000", "\u05d0", "\u0628", "1", "_",
    };
    return pieces;
}

const QStringList &keySteps()
{
    static const QStringList keys{
        "BS", "Del", "Left", "Right", "Home", "End", "S-Left", "S-Right", "S-Home", "S-End", "C-Left", "C-Right",
        "C-Home", "C-End", "C-S-Left", "C-S-Right", "C-S-Home", "C-S-End", "C-BS", "C-Del", "C-A", "C-C", "C-X",
        "C-V", "C-Z", "C-S-Z", "C-Y", "C-K", "C-U", "C-D", "C-E", "C-H", "C-W", "Esc", "Return", "Up", "Down",
        "S-Del", "S-Ins", "C-Ins", "S-BS",
    };
    return keys;
}

QString randomStep(QRandomGenerator &random, qsizetype length, bool mayClick)
{
    const auto position = [&random, length] { return QString::number(random.bounded(int(length) + 1)); };
    const auto pixel = [&random] {
        return random.bounded(4) == 0 ? QStringLiteral("@-%1").arg(random.bounded(1, 30))
                                      : QStringLiteral("@%1").arg(random.bounded(kFieldWidth));
    };
    const int kind = random.bounded(100);
    if (kind < 25) {
        QString typed;
        for (int n = random.bounded(1, 4); n > 0; --n)
            typed += typedPieces().at(random.bounded(typedPieces().size()));
        return u'\'' + typed;
    }
    if (kind < 70)
        return keySteps().at(random.bounded(keySteps().size()));
    if (kind < 85 && mayClick) {
        const QString at = random.bounded(3) == 0 ? pixel() : position();
        switch (random.bounded(7)) {
        case 0: return QStringLiteral("sclick:") + at;
        case 1: return QStringLiteral("dclick:") + at;
        case 2: return QStringLiteral("triple:") + at;
        case 3: return QStringLiteral("drag:%1:%2").arg(at, random.bounded(2) ? pixel() : position());
        case 4: return QStringLiteral("dragdown:") + at;
        case 5: return QStringLiteral("mclick:") + at;
        default: return QStringLiteral("click:") + at;
        }
    }
    if (kind < 93) {
        static const QStringList preedits{"n", "ni", "\u4f60", "\u00b4", "ka\u3093"};
        switch (random.bounded(5)) {
        case 0: return QStringLiteral("commit:\u4f60\u597d");
        case 1: return QStringLiteral("pre:");
        case 2: return QStringLiteral("commit:\u00e9:-1:1");
        default: return QStringLiteral("pre:") + preedits.at(random.bounded(preedits.size()));
        }
    }
    switch (random.bounded(3)) {
    case 0: return QStringLiteral("=all");
    case 1: return QStringLiteral("=cur:") + position();
    default: return QStringLiteral("=sel:%1:%2").arg(position()).arg(random.bounded(-3, 4));
    }
}

// What a screen reader is told of a field.
QStringList accessibleView(QWidget *widget)
{
    QStringList out;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return {QStringLiteral("no accessible interface")};
    const QAccessible::State state = face->state();
    out << QStringLiteral("role %1").arg(int(face->role())) << QStringLiteral("value %1").arg(quoted(face->text(QAccessible::Value)))
        << QStringLiteral("editable %1, focusable %2, focused %3").arg(state.editable).arg(state.focusable).arg(state.focused)
        << QStringLiteral("editable-text calls %1").arg(face->editableTextInterface() != nullptr);
    if (QAccessibleTextInterface *text = face->textInterface()) {
        int start = -1;
        int end = -1;
        if (text->selectionCount() > 0)
            text->selection(0, &start, &end);
        out << QStringLiteral("text %1 of %2 characters").arg(quoted(text->text(0, text->characterCount()))).arg(text->characterCount())
            << QStringLiteral("caret %1").arg(text->cursorPosition())
            << QStringLiteral("%1 selections, the first %2..%3").arg(text->selectionCount()).arg(start).arg(end);
    } else {
        out << QStringLiteral("no text interface") << QString() << QString();
    }
    return out;
}

// What an input method is told of a field, the caret's rectangle to a pixel either way.
QStringList inputMethodView(QWidget *widget)
{
    QStringList out;
    for (Qt::InputMethodQuery query : {Qt::ImEnabled, Qt::ImSurroundingText, Qt::ImCursorPosition, Qt::ImAnchorPosition,
                                       Qt::ImCurrentSelection, Qt::ImTextBeforeCursor, Qt::ImTextAfterCursor,
                                       Qt::ImAbsolutePosition, Qt::ImHints, Qt::ImReadOnly}) {
        const QVariant value = widget->inputMethodQuery(query);
        out << QStringLiteral("%1: %2").arg(int(query)).arg(value.typeId() == QMetaType::QString ? quoted(value.toString())
                                                                                                : value.toString());
    }
    const QRect caret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    out << QStringLiteral("caret rectangle centre (%1, %2) / 2").arg(caret.center().x() / 2).arg(caret.center().y() / 2);
    return out;
}

} // namespace

class TestLineEditParity : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void handPicked_data();
    void handPicked();
    void randomSequences_data();
    void randomSequences();
    void toldToScreenReadersAndInputMethods_data();
    void toldToScreenReadersAndInputMethods();

private:
    // The first step after which the two differ, with what differs; empty when none does.
    // A table's row must reach every point it aims at; a random sequence skips what it cannot.
    QString run(const QString &start, const QStringList &steps, const QString &clipboard, const QString &primary,
                int *sent = nullptr, bool mustAim = false);

    std::unique_ptr<Window> m_window;
    std::unique_ptr<Pair> m_pair;
};

void TestLineEditParity::initTestCase()
{
    m_window = std::make_unique<Window>();
    m_pair = std::make_unique<Pair>(m_window.get());
    m_pair->start(QString());
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    qInfo("platform %s, primary selection %s", qPrintable(QGuiApplication::platformName()),
          QGuiApplication::clipboard()->supportsSelection() ? "kept" : "absent");
}

void TestLineEditParity::cleanupTestCase()
{
    m_pair.reset();
    m_window.reset();
}

QString TestLineEditParity::run(const QString &start, const QStringList &steps, const QString &clipboard,
                                const QString &primary, int *sent, bool mustAim)
{
    m_pair->start(start);
    m_pair->setClipboard(clipboard, primary);
    const QStringList all = expanded(steps);
    for (qsizetype n = 0; n < all.size(); ++n) {
        if (!m_window->isActiveWindow())
            return QStringLiteral("the window lost the keyboard");
        bool skipped = false;
        const QStringList found = m_pair->apply(all.at(n), &skipped);
        if (QTest::currentTestFailed())
            return QStringLiteral("step %1 could not be sent").arg(n + 1);
        if (skipped && !all.at(n).startsWith(QLatin1String("=clip:")) && mustAim)
            return QStringLiteral("step %1 %2 aims where the fields do not both show").arg(n + 1).arg(quoted(all.at(n)));
        if (sent && !skipped)
            ++*sent;
        if (m_pair->referenceSlipped())
            return {};
        if (!found.isEmpty())
            return QStringLiteral("after step %1 %2: %3").arg(n + 1).arg(quoted(all.at(n)), found.join(QLatin1String("; ")));
    }
    return {};
}

void TestLineEditParity::handPicked_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    const QString smile = QString::fromUcs4(U"\U0001F600", 1);
    const QString longWord = QStringLiteral("x ") + QString(3000, QLatin1Char('w')) + QStringLiteral(" y");
    // An input method composing into the field.
    QTest::newRow("preedit after selectAll") << "hello world" << QStringList{"=all", "pre:ni"};
    QTest::newRow("preedit then commit") << "hello world" << QStringList{"End", "pre:ni", "commit:\u4f60"};
    QTest::newRow("preedit then a click") << "hello world" << QStringList{"End", "pre:ni", "click:2"};
    QTest::newRow("preedit then a key") << "hello world" << QStringList{"End", "pre:ni", "Left", "'x"};
    QTest::newRow("preedit after selectAll, then commit") << "hello world" << QStringList{"=all", "pre:ni", "commit:\u4f60"};
    QTest::newRow("commit replacing the character before") << "caf" << QStringList{"End", "commit:\u00e9:-1:1"};
    QTest::newRow("dead key then its letter") << "cafe" << QStringList{"End", "pre:\u00b4", "commit:\u00e9"};
    // Characters typed as keys.
    QTest::newRow("typed emoji and CJK") << "" << QStringList{"' \u00e9\u65e5\u672c" + smile + "Z", "BS"};
    QTest::newRow("typed format characters") << "ab" << QStringList{"Home", "Right", "'\u200d\u200f\u00ad\ue000", "BS"};
    // Undo as QLineEdit groups it.
    QTest::newRow("undo of 300 x and 150 Backspace") << "" << QStringList{"300*'x", "150*BS", "C-Z", "C-Z"};
    QTest::newRow("typed-over selection, one undo") << "hello world" << QStringList{"=sel:0:5", "'abc", "C-Z", "C-Z"};
    QStringList replaced;
    for (int n = 0; n < 10; ++n)
        replaced << "C-A" << "C-V";
    QTest::newRow("undo after Ctrl+A, Ctrl+V ten times on a long value") << longText() << (replaced << "12*C-Z");
    // The window's shortcuts.
    QTest::newRow("Ctrl+D reaches the window's shortcut") << "abc" << QStringList{"Home", "C-D"};
    QTest::newRow("Escape and Return go on to the window") << "abc" << QStringList{"Esc", "Return"};
    // Right to left.
    QTest::newRow("arrows through Hebrew") << QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd")
                                           << QStringList{"Home", "Right", "Right", "'x", "End", "Left", "C-Left"};
    QTest::newRow("arrows through mixed directions")
        << QStringLiteral("abc \u05e9\u05dc\u05d5\u05dd def") << QStringList{"Home", "6*Right", "'x", "3*S-Left"};
    QTest::newRow("clicks on Arabic") << QStringLiteral("\u0645\u0631\u062d\u0628\u0627") << QStringList{"click:@10", "click:@-10"};
    // Emacs-like keys.
    QTest::newRow("Ctrl+K") << "hello world" << QStringList{"=cur:5", "C-K"};
    QTest::newRow("Ctrl+U") << "hello world" << QStringList{"=cur:5", "C-U"};
    QTest::newRow("keyboard selection is the primary selection") << "hello world" << QStringList{"End", "S-Home", "C-A"};
    // Double clicks.
    QTest::newRow("double click past the end") << "hello world" << QStringList{"dclick:@-5"};
    QTest::newRow("double click on CJK") << QStringLiteral("\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8") << QStringList{"dclick:2"};
    QTest::newRow("double click on blanks") << "a     b" << QStringList{"dclick:3"};
    QTest::newRow("triple click") << "hello world" << QStringList{"triple:3"};
    QTest::newRow("drag") << "hello world" << QStringList{"drag:2:8", "dragdown:3"};
    QTest::newRow("middle click") << "hello world" << QStringList{"mclick:5"};
    // Keys QLineEdit leaves to the window.
    QTest::newRow("Ctrl+Home and Ctrl+End") << "abc def" << QStringList{"=cur:3", "C-Home", "C-End", "C-S-Home", "C-S-End"};
    // Editing over a selection.
    QTest::newRow("Ctrl+Backspace over a selection") << "one two three" << QStringList{"=sel:8:-3", "C-BS"};
    QTest::newRow("Ctrl+Delete over a selection") << "one two three" << QStringList{"=sel:4:3", "C-Del"};
    QTest::newRow("Ctrl+Backspace whose word move meets the anchor") << "ab" << QStringList{"=all", "C-BS"};
    QTest::newRow("Ctrl+Delete whose word move meets the anchor") << "ab cd" << QStringList{"=sel:3:-3", "C-Del"};
    QTest::newRow("pasting nothing over a selection") << "one two" << QStringList{"=clip:", "=sel:0:3", "C-V"};
    QTest::newRow("undo selects what it brings back") << "hello world" << QStringList{"=sel:0:5", "Del", "C-Z"};
    // Word moves and double clicks in a long word.
    QTest::newRow("word moves in a 3000-character word") << longWord << QStringList{"Home", "C-Right", "C-Right", "C-Left", "S-C-Left"};
    QTest::newRow("double click in a 3000-character word") << longWord << QStringList{"Home", "C-Right", "1100*Right", "dclick:2000"};
    QString mixedWord = QStringLiteral("x, ");
    for (int n = 0; n < 2000; ++n)
        mixedWord += QStringLiteral("ab9e\u0301\u65e5\U0001F600\u05d0");
    mixedWord += QStringLiteral(" y.z");
    QTest::newRow("word keys in a word of letters, marks and pairs of 18,000 characters")
        << mixedWord
        << QStringList{"=cur:9001", "C-Right", "=cur:9001", "C-Left", "=cur:9001", "C-Del", "C-Z", "=cur:9001", "C-BS", "C-Z", "=cur:6", "C-S-Right"};
    // Tabs take their width.
    QTest::newRow("clicks after tabs") << "a\tb\tc" << QStringList{"click:@100", "click:@150", "click:@60"};
}

void TestLineEditParity::handPicked()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    const QString found = run(start, steps, QStringLiteral("pasted \U0001F600"), QStringLiteral("primary"), nullptr, true);
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("start %1, steps %2\n   %3").arg(quoted(start), written(steps), found)));
}

void TestLineEditParity::randomSequences_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length"); // the most steps a sequence takes
    QTest::addColumn<quint32>("seed");
    // Under X11 each step costs round trips to the server (focus, clipboard): a third as many there.
    const int share = QGuiApplication::platformName() == QLatin1String("xcb") ? 3 : 1;
    quint32 seed = 20261218;
    for (const StartText &text : startTexts()) {
        const bool isLong = text.text.size() > 1000;
        QTest::newRow(text.name) << text.text << (isLong ? 6 : 120 / share) << (isLong ? 8 : 10) << seed++;
    }
}

// Sequences from a fixed seed for each start text; each that differs is printed with its steps,
// its first state set by code, so that it can be written into the table above.
void TestLineEditParity::randomSequences()
{
    QFETCH(QString, start);
    QFETCH(int, count);
    QFETCH(int, length);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    static const QStringList clips{QStringLiteral("clip"), QStringLiteral("pasted \U0001F600 text"), QString(),
                                   QStringLiteral("two\nlines")};
    int failures = 0;
    int steps = 0;
    for (int s = 0; s < count; ++s) {
        const QString clip = clips.at(random.bounded(clips.size()));
        QStringList sequence;
        const int size = int(start.size());
        switch (random.bounded(3)) {
        case 0: sequence << QStringLiteral("=cur:%1").arg(random.bounded(size + 1)); break;
        case 1: sequence << QStringLiteral("=sel:%1:%2").arg(random.bounded(size + 1)).arg(random.bounded(-size, size + 1)); break;
        default: break;
        }
        bool mayClick = true;
        bool composing = false;
        for (int n = random.bounded(2, length + 1); n > 0; --n) {
            QString step = randomStep(random, start.size() + 4, mayClick);
            // An input method takes the keys and clicks while it composes: it ends the composition
            // before anything else reaches the field.
            // Nor does it replace text around the caret meanwhile.
            const bool fromInputMethod = step.startsWith(QLatin1String("pre:")) || step.startsWith(QLatin1String("commit:"));
            if (composing && step.count(u':') > 1)
                sequence << QStringLiteral("pre:");
            else if (composing && !fromInputMethod)
                sequence << (random.bounded(2) ? QStringLiteral("pre:") : QStringLiteral("commit:\u4f60"));
            if (fromInputMethod || composing)
                composing = step.startsWith(QLatin1String("pre:")) && step.size() > 4;
            // A later click at the same place would make a triple click only within the time
            // of a double click, which the steps do not keep: none follows a double click.
            if (step.startsWith(QLatin1String("dclick")) || step.startsWith(QLatin1String("triple")))
                mayClick = false;
            sequence << step;
        }
        const QString found = run(start, sequence, clip, QStringLiteral("primary"), &steps);
        if (found.isEmpty())
            continue;
        // Printed in full, line by line: a test's failure message is cut short.
        if (++failures <= 20)
            qInfo().noquote() << QStringLiteral("seed %1, sequence %2, start %3, clipboard %4, steps %5\n   %6")
                                     .arg(seed).arg(s).arg(quoted(start), quoted(clip), written(sequence), found);
    }
    qInfo("%s: %d sequences, %d steps, %d differ", QTest::currentDataTag(), count, steps, failures);
    QVERIFY2(failures == 0, "sequences differ: see above");
}

void TestLineEditParity::toldToScreenReadersAndInputMethods_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("set") << "hello world" << QStringList{};
    QTest::newRow("caret moved") << "hello world" << QStringList{"Home", "C-Right"};
    QTest::newRow("selection") << "hello world" << QStringList{"=sel:8:-5"};
    QTest::newRow("typed") << "caf" << QStringList{"End", "'\u00e9 \U0001F600"};
    QTest::newRow("right to left") << QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd") << QStringList{"Home", "Left"};
    QTest::newRow("composing") << "hello world" << QStringList{"=cur:5", "pre:ni"};
    QTest::newRow("empty") << "" << QStringList{};
}

// A screen reader and an input method are told of the field what they are told of QLineEdit.
void TestLineEditParity::toldToScreenReadersAndInputMethods()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    const QString found = run(start, steps, QString(), QString(), nullptr, true);
    QVERIFY2(found.isEmpty(), qPrintable(found));
    // Each read while it has the keyboard, as a screen reader and an input method meet it.
    const auto view = [](QWidget *w) {
        w->setFocus(Qt::ActiveWindowFocusReason);
        w->repaint();
        return accessibleView(w) + inputMethodView(w);
    };
    const QStringList reference = view(m_pair->reference());
    const QStringList field = view(m_pair->field());
    QStringList differ;
    for (qsizetype i = 0; i < std::max(reference.size(), field.size()); ++i)
        if (reference.value(i) != field.value(i))
            differ << QStringLiteral("QLineEdit %1 | LongLineEdit %2").arg(reference.value(i), field.value(i));
    QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QLatin1String("\n   "))));
}

QTEST_MAIN(TestLineEditParity)
#include "tst_lineeditparity.moc"
