/*
 * Puts a QLineEdit and a LongLineEdit through the same accessibility calls, edits and key presses,
 * and takes the QLineEdit's answers as the expected ones wherever the two are meant to agree.
 * Fields builds the pair in one window, and boundaryAnswer() and caretAndSelection() turn answers
 * into strings, so that one comparison covers text, offsets and caret together. Events take
 * another path: initTestCase() installs record(), which writes each text event into the table of
 * told(), and tellsItsChanges() reads that table back. The input rule and the value of two million
 * characters are tested on a LongLineEdit alone, against values worked out in the test.
 */
#include "repeatedtext.h"
#include "platform/longlineedit.h"
#include "platform/longlineeditaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBoundaryFinder>

// Accessibility is off until a screen reader asks for it; only the platform switches it on.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

// The second argument of fromUcs4() counts code points, while offsets in the tests count UTF-16
// units. So kSmile is 1 code point and 2 units, kThumb 2 and 4, kFamily 5 and 8 (three pairs and
// two joiners), and kFlags 4 and 8.
const QString kSmile = QString::fromUcs4(U"\U0001F600", 1);
const QString kThumb = QString::fromUcs4(U"\U0001F44D\U0001F3FD", 2);
const QString kFamily = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467", 5);
const QString kFlags = QString::fromUcs4(U"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", 4);

// What each field told a screen reader of its text, caret and selection, one line an event.
QHash<const QObject *, QStringList> &told()
{
    // The key is the address of the object an event came from and is not dereferenced here.
    // Entries stay until someone clears the table, so a test that reads it must clear it first.
    static QHash<const QObject *, QStringList> events;
    return events;
}

// Installed as the update handler in initTestCase(), so it is called while a widget is still in
// the middle of its change. It copies what it needs out of the event into a line of text and keeps
// no pointer to the event.
void record(QAccessibleEvent *event)
{
    QString line;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *e = static_cast<QAccessibleTextInsertEvent *>(event);
        line = QString("inserted %1 '%2' caret %3").arg(e->changePosition()).arg(e->textInserted()).arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto *e = static_cast<QAccessibleTextRemoveEvent *>(event);
        line = QString("removed %1 '%2' caret %3").arg(e->changePosition()).arg(e->textRemoved()).arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto *e = static_cast<QAccessibleTextUpdateEvent *>(event);
        // The removed and the inserted text go in with one arg() call, so a percent sign in the
        // first is not taken as the place for the second. Replacing "ab" at 0 by "c" reads:
        // updated 0 'ab' to 'c' caret 1.
        line = QString("updated %1 '%2' to '%3' caret %4")
                   .arg(e->changePosition())
                   .arg(e->textRemoved(), e->textInserted())
                   .arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextSelectionChanged: {
        const auto *e = static_cast<QAccessibleTextSelectionEvent *>(event);
        line = QString("selection %1-%2 caret %3").arg(e->selectionStart()).arg(e->selectionEnd()).arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextCaretMoved:
        line = QString("caret %1").arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
        break;
    case QAccessible::ValueChanged:
        line = QString("value '%1'").arg(static_cast<QAccessibleValueChangeEvent *>(event)->value().toString());
        break;
    // Focus, state and other events are dropped before they reach the table, so they cannot make
    // the two fields' records differ.
    default:
        return;
    }
    // An event is filed under the widget itself, which is why tellsItsChanges() can look its lines
    // up by widget pointer.
    told()[event->object()].append(line);
}

// The interface belongs to Qt's accessibility cache and lives no longer than its widget, so
// callers must not delete it or keep it after the widget is gone.
QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// A QLineEdit and the long field, of one size and font, shown in one window with the same text.
struct Fields
{
    explicit Fields(const QString &text, int width = 300)
    {
        // Both fields are children of the window member, which deletes them when a Fields goes out
        // of scope.
        line = new QLineEdit(&window);
        field = new LongLineEdit(&window);
        // One height serves both fields, so the same point inside each can be compared. With a
        // height of 20 the line edit stands at y 10, the long field at y 40, and the window is 70
        // high, which leaves 10 pixels around and between them.
        const int height = line->sizeHint().height();
        line->setGeometry(10, 10, width, height);
        field->setGeometry(10, 20 + height, width, height);
        window.resize(width + 20, 2 * height + 30);
        line->setText(text);
        field->setText(text);
        window.show();
    }
    // Must have returned true before a test relies on focus, key presses or screen positions,
    // since show() alone does not wait for the window to appear.
    bool ready() { return QTest::qWaitForWindowExposed(&window); }
    // The reference comes first and the long field second, and tests that loop over the pair treat
    // them in that order.
    QList<QWidget *> both() const { return {line, field}; }

    QWidget window;
    QLineEdit *line = nullptr;
    LongLineEdit *field = nullptr;
};

// The answer of a boundary call, to compare: "'text' [start, end)".
QString boundaryAnswer(QAccessibleTextInterface *text, int side, int offset, QAccessible::TextBoundaryType type)
{
    // The offsets start at -3 so that a call which leaves them unset shows up in the answer,
    // instead of passing for a real 0 or for the -1 an interface may report.
    int start = -3;
    int end = -3;
    const QString found = side < 0 ? text->textBeforeOffset(offset, type, &start, &end)
        : side == 0                ? text->textAtOffset(offset, type, &start, &end)
                                   : text->textAfterOffset(offset, type, &start, &end);
    return QString("'%1' [%2, %3)").arg(found).arg(start).arg(end);
}

// Qt 6.4's helper, and so QLineEdit, never returns from the word or sentence at the end of a text
// that ends with one, nor from the start of a text that does not start with one. The long field
// answers an empty item at the end, and at the start what QLineEdit answers from the next offset.
enum class Reference { Asked, Next, Empty };

// Says what to expect of the long field for one call: the line edit's answer at the same offset,
// its answer at offset 1, or an empty item at the end of the text. Calls before and after an
// offset, empty texts and the other boundary types are always compared at the same offset.
Reference reference(const QString &text, int side, int offset, QAccessible::TextBoundaryType type)
{
    if (side != 0 || text.isEmpty() || (type != QAccessible::WordBoundary && type != QAccessible::SentenceBoundary))
        return Reference::Asked;
    QTextBoundaryFinder finder(type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence, text);
    const auto itemBoundary = [&finder] {
        return bool(finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem));
    };
    // The offset -1 stands for the end of the text in these calls, so it is judged like the size.
    // "Plugin name, version 2. Second one!  It ends" has 44 characters and ends with a word, so 44
    // and -1 both expect '' [44, 44). A text ending in blanks has no word ending there and keeps
    // the line edit's own answer.
    if (offset == text.size() || offset == -1) {
        finder.toEnd();
        return itemBoundary() ? Reference::Empty : Reference::Asked;
    }
    // The finder still stands at 0, where it was constructed, so this looks at the start of the
    // text. Offsets further in, and texts that begin with a word or sentence, need no substitute.
    if (offset != 0 || itemBoundary())
        return Reference::Asked;
    // In "   two words   " no word starts at 0 or at 1, so the line edit is asked from 1 instead.
    // In " ab" a word starts right at 1, so its answer there would describe that word and not the
    // blank. Empty is returned for such a text, and readsTheText() rejects it for offset 0.
    finder.setPosition(1);
    return itemBoundary() ? Reference::Empty : Reference::Next;
}

const char *boundaryName(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::CharBoundary:
        return "char";
    case QAccessible::WordBoundary:
        return "word";
    case QAccessible::SentenceBoundary:
        return "sentence";
    case QAccessible::ParagraphBoundary:
        return "paragraph";
    case QAccessible::LineBoundary:
        return "line";
    case QAccessible::NoBoundary:
        return "none";
    }
    return "?";
}

// The caret and selection of a text interface and of its widget, to compare.
QString caretAndSelection(QAccessibleTextInterface *text, int cursor, const QString &selected)
{
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    int secondStart = 0;
    int secondEnd = 0;
    // The index 1 is asked as well, so both fields must also answer alike for a selection beyond
    // the first.
    text->selection(1, &secondStart, &secondEnd);
    // The interface's view and the widget's own stand in one string, so a disagreement between
    // them shows even when the interfaces agree. The selected text is filled in last, so a percent
    // sign in it is not read as a placeholder.
    return QString("caret %1, %2 selected [%3, %4) [%5, %6); field: caret %7, '%8'")
        .arg(text->cursorPosition())
        .arg(text->selectionCount())
        .arg(start)
        .arg(end)
        .arg(secondStart)
        .arg(secondEnd)
        .arg(cursor)
        .arg(selected);
}

} // namespace

// A screen reader reads and edits the long field as it does a QLineEdit, and hears of its changes
// as of a QLineEdit's.
class TestLongLineEditAccessible : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls initTestCase() before the tests and runs these in the order declared. A slot
    // whose name ends in _data fills the rows for the test of the same name.
    void initTestCase();
    void answersAsALineEdit();
    void readsTheText_data();
    void readsTheText();
    void movesTheCaretAndSelection_data();
    void movesTheCaretAndSelection();
    void editsAsTheUserEdits_data();
    void editsAsTheUserEdits();
    void refusedEditIsNotMade();
    void pointsAndCharacterRects();
    void tellsItsChanges_data();
    void tellsItsChanges();
    void answersOnALongValue();
};

void TestLongLineEditAccessible::initTestCase()
{
    QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
    QVERIFY(platform && platform->accessibility());
    // With a handler installed, Qt hands updates to record() in place of the platform's bridge.
    // Updates are dropped while accessibility is inactive, so without the activation below
    // tellsItsChanges() would compare two records that hold no events. If a check here fails,
    // QTest runs none of the tests.
    QAccessible::installUpdateHandler(record);
    platform->accessibility()->setActive(true);
    QVERIFY(QAccessible::isActive());
}

// Role, states, name and value as a QLineEdit's, and the text and editing interfaces.
void TestLongLineEditAccessible::answersAsALineEdit()
{
    Fields fields(QStringLiteral("Plugin value"));
    // The labels live on the stack but have the window as parent. Declared after fields, they are
    // destroyed before the window, which would otherwise try to delete them itself.
    QLabel lineLabel(QStringLiteral("&Plugin Name"), &fields.window);
    QLabel fieldLabel(QStringLiteral("&Plugin Name"), &fields.window);
    lineLabel.setBuddy(fields.line);
    fieldLabel.setBuddy(fields.field);
    QVERIFY(fields.ready());
    QAccessibleInterface *line = accessible(fields.line);
    QAccessibleInterface *field = accessible(fields.field);
    QVERIFY(line && field);
    QCOMPARE(line->role(), QAccessible::EditableText);
    QCOMPARE(field->role(), line->role());
    QVERIFY(field->textInterface());
    QVERIFY(field->editableTextInterface());

    // The states are compared twice, with the focus on either field. The focused flag is left out
    // of the string because it must differ between the two, and is checked by itself below.
    for (QWidget *focused : fields.both()) {
        focused->activateWindow();
        focused->setFocus();
        // The window system may grant activation and focus later, so this waits for the focus
        // instead of testing it once.
        QTRY_VERIFY(focused->hasFocus());
        const auto flags = [](const QAccessible::State &s) {
            return QString("editable %1 readOnly %2 focusable %3 selectableText %4 multiLine %5 passwordEdit %6 "
                           "disabled %7 invisible %8")
                .arg(s.editable)
                .arg(s.readOnly)
                .arg(s.focusable)
                .arg(s.selectableText)
                .arg(s.multiLine)
                .arg(s.passwordEdit)
                .arg(s.disabled)
                .arg(s.invisible);
        };
        QCOMPARE(flags(field->state()), flags(line->state()));
        // Equality with the line edit would also hold if both reported the same wrong state, so
        // the expected flags are spelled out once.
        QCOMPARE(flags(field->state()), QStringLiteral("editable 1 readOnly 0 focusable 1 selectableText 1 "
                                                       "multiLine 0 passwordEdit 0 disabled 0 invisible 0"));
        QCOMPARE(bool(field->state().focused), focused == fields.field);
        QCOMPARE(bool(line->state().focused), focused == fields.line);
    }

    for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Value, QAccessible::Description}) {
        QCOMPARE(field->text(t), line->text(t));
    }
    // The name comes from the label whose buddy the field is, without the ampersand that marks the
    // shortcut.
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Plugin Name"));
    QCOMPARE(field->text(QAccessible::Value), QStringLiteral("Plugin value"));
    fields.line->setAccessibleName(QStringLiteral("Value of the plugin"));
    fields.field->setAccessibleName(QStringLiteral("Value of the plugin"));
    QCOMPARE(field->text(QAccessible::Name), line->text(QAccessible::Name));
    fields.line->clear();
    fields.field->clear();
    QCOMPARE(field->text(QAccessible::Value), line->text(QAccessible::Value));

    line->setText(QAccessible::Value, QStringLiteral("Set by a reader"));
    field->setText(QAccessible::Value, QStringLiteral("Set by a reader"));
    QCOMPARE(fields.field->text(), fields.line->text());
}

void TestLongLineEditAccessible::readsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII words and sentences") << QStringLiteral("Plugin name, version 2. Second one!  It ends");
    QTest::newRow("composed accents") << QStringLiteral("Café crème brûlée. Ça va? Très bien.");
    // Each accent here is a letter followed by a combining mark, so one visible character spans
    // two offsets and some of the offsets asked about fall between the two.
    QTest::newRow("decomposed accents") << QStringLiteral("Cafe\u0301 cre\u0300me. A\u0308pfel");
    QTest::newRow("emoji, pairs of surrogates") << QString("Hi %1 there %2 ok. %3 family %4 flags").arg(kSmile, kThumb, kFamily, kFlags);
    QTest::newRow("CJK") << QStringLiteral("日本語のテキスト。中文句子很好。한국어 문장.");
    QTest::newRow("Hebrew") << QStringLiteral("שלום עולם. מה שלומך? טוב");
    QTest::newRow("mixed directions") << QStringLiteral("abc שלום 123 def, עולם x");
    QTest::newRow("line break and tab") << QStringLiteral("first line\nsecond\tline. third");
    QTest::newRow("blanks first and last") << QStringLiteral("   two words   ");
    QTest::newRow("empty") << QString();
    // Longer than the stretch the long field looks at around an offset.
    QTest::newRow("a few thousand characters")
        << repeated(1500, QStringLiteral("Sentence %1 has words. ")) + kFlags.repeated(200)
            + repeated(1500, QStringLiteral("w%1 ")) + QString("x").repeated(700) + QStringLiteral(" end");
}

// The characters, and the characters, words, sentences and lines before, at and after every offset.
void TestLongLineEditAccessible::readsTheText()
{
    QFETCH(QString, text);
    Fields fields(text);
    QVERIFY(fields.ready());
    // The offset -2 stands for the caret in the boundary calls, so both carets must be at the same
    // place before the answers are compared. The middle also keeps that case apart from the two
    // ends.
    fields.line->setCursorPosition(int(text.size() / 2));
    fields.field->setCursorPosition(int(text.size() / 2));
    QAccessibleTextInterface *line = accessible(fields.line)->textInterface();
    QAccessibleTextInterface *field = accessible(fields.field)->textInterface();
    QVERIFY(line);
    QVERIFY(field);
    QCOMPARE(field->characterCount(), line->characterCount());
    const int size = line->characterCount();
    // The ranges are the whole text, a piece inside it, one running past the end, one with its
    // ends swapped and one starting before the text.
    for (const auto &[start, end] : QList<std::pair<int, int>>{{0, size}, {1, 3}, {size - 2, size + 5}, {3, 1}, {-2, 2}})
        QCOMPARE(field->text(start, end), line->text(start, end));

    // A long text is sampled at every 29th offset to keep the number of calls down. As 29 is odd,
    // the samples in the run of flags still fall on all eight positions within a pair of flags,
    // including the middle of a surrogate pair.
    const int step = size > 1000 ? 29 : 1;
    QStringList differences;
    for (const QAccessible::TextBoundaryType type :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
        // The list holds the two special offsets, then the text from 0 to one past its end. The
        // size is appended because steps of 29 may jump over it; with steps of 1 it is merely
        // asked twice.
        QList<int> offsets{-2, -1};
        for (int offset = 0; offset <= size + 1; offset += step)
            offsets.append(offset);
        offsets.append(size);
        for (const int offset : std::as_const(offsets)) {
            for (const int side : {-1, 0, 1}) {
                const Reference asked = reference(text, side, offset, type);
                // The expected string below places an empty item at the size of the text, which
                // would be wrong for offset 0, so a row that leads there stops the test instead of
                // being compared.
                QVERIFY2(asked != Reference::Empty || offset != 0, "no reference from the start");
                const QString expected = asked == Reference::Empty ? QString("'' [%1, %1)").arg(size)
                    : boundaryAnswer(line, side, asked == Reference::Next ? 1 : offset, type);
                const QString answer = boundaryAnswer(field, side, offset, type);
                // Differences are collected rather than ending the test at the first, so the
                // failure message can give their number and show five of them, with each answer
                // cut to 80 characters.
                if (answer != expected)
                    differences.append(QString("%1 %2 %3: %4, expected %5")
                                           .arg(side < 0 ? "before" : side == 0 ? "at" : "after", boundaryName(type))
                                           .arg(offset)
                                           .arg(answer.left(80), expected.left(80)));
            }
        }
    }
    QVERIFY2(differences.isEmpty(), qPrintable(QString("%1 differences, first: %2")
                                                   .arg(differences.size())
                                                   .arg(differences.mid(0, 5).join("; "))));
}

void TestLongLineEditAccessible::movesTheCaretAndSelection_data()
{
    QTest::addColumn<QStringList>("steps");
    // The text of this test has 22 characters, so 22 is its very end, while 99 and -3 lie outside
    // it.
    QTest::newRow("caret") << QStringList{"caret 3", "caret 0", "caret 22", "caret 99", "caret -3"};
    QTest::newRow("selection forwards and backwards") << QStringList{"select 2 6", "select 6 2", "select 4 4", "select 1 99"};
    // The first step makes a selection, so the ranges after it show what becomes of an existing
    // one.
    QTest::newRow("selection from outside the text") << QStringList{"select 5 9", "select 30 32", "select -1 3"};
    QTest::newRow("added, removed") << QStringList{"add 1 4", "remove 1", "remove 0", "add 7 3", "caret 5"};
    QTest::newRow("second selection") << QStringList{"select 2 5", "second 8 9", "remove 1"};
    QTest::newRow("scrolled to") << QStringList{"scroll 4 9", "scroll 12 2"};
}

// The caret and the selection set through the text interface, and read back through it.
void TestLongLineEditAccessible::movesTheCaretAndSelection()
{
    QFETCH(QStringList, steps);
    Fields fields(QStringLiteral("Plugin name, version 2"));
    QVERIFY(fields.ready());
    QAccessibleTextInterface *line = accessible(fields.line)->textInterface();
    QAccessibleTextInterface *field = accessible(fields.field)->textInterface();
    QVERIFY(line);
    QVERIFY(field);
    for (const QString &step : std::as_const(steps)) {
        // A step is a verb and up to two numbers, and a missing number reads as 0: "remove 1"
        // gives 1 and 0. A new verb needs its own branch below, since an unknown one changes
        // neither field and the comparison would still hold.
        const QStringList words = step.split(' ');
        const int a = words.value(1).toInt();
        const int b = words.value(2).toInt();
        for (QAccessibleTextInterface *text : {line, field}) {
            if (words[0] == "caret")
                text->setCursorPosition(a);
            else if (words[0] == "select")
                text->setSelection(0, a, b);
            else if (words[0] == "second")
                text->setSelection(1, a, b);
            else if (words[0] == "add")
                text->addSelection(a, b);
            else if (words[0] == "remove")
                text->removeSelection(a);
            else if (words[0] == "scroll")
                text->scrollToSubstring(a, b);
        }
        // Compared after each step, not just at the end, so a difference that a later step would
        // cover up is still seen.
        QCOMPARE(caretAndSelection(field, fields.field->cursorPosition(), fields.field->selectedText()),
                 caretAndSelection(line, fields.line->cursorPosition(), fields.line->selectedText()));
    }
}

void TestLongLineEditAccessible::editsAsTheUserEdits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    // A trailing blank is part of the text: "insert 0 My " splits into four words, the last one
    // empty, and joining from the third gives "My " again. The text grows from 11 characters to 12
    // and then 15, so the insertion at 15 is at the very end.
    QTest::newRow("inserted") << "Plugin name" << QStringList{"insert 6 _", "insert 0 My ", "insert 15 !"};
    // After the first deletion come an empty range, a range running past the end and one with its
    // ends swapped.
    QTest::newRow("deleted") << "Plugin name" << QStringList{"delete 0 2", "delete 3 3", "delete 4 99", "delete 3 1"};
    QTest::newRow("replaced") << "Plugin name" << QStringList{"replace 0 6 Widget", "replace 2 2 --", "replace 7 99 end"};
    QTest::newRow("value set") << "Plugin name" << QStringList{"value Another name", "value "};
    QTest::newRow("with a selection") << "Plugin name" << QStringList{"select 1 4", "insert 9 x", "select 0 2", "delete 5 7"};
    // Offsets count UTF-16 units: the text is a, a pair at 1 and 2, and b at 3. Inserting at 3
    // lands right behind the pair, and deleting from 1 to 3 takes out exactly that pair.
    QTest::newRow("astral characters") << QString("a%1b").arg(kSmile) << QStringList{"insert 3 " + kFamily, "delete 1 3"};
}

// Inserted, deleted and replaced text, and the value set, as in a QLineEdit; the long field takes
// each as an edit of the user, which undo takes back.
void TestLongLineEditAccessible::editsAsTheUserEdits()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    Fields fields(text);
    QVERIFY(fields.ready());
    QAccessibleInterface *line = accessible(fields.line);
    QAccessibleInterface *field = accessible(fields.field);
    QVERIFY(field->editableTextInterface());
    // Turns true once the text has differed from the first one after some step, and stays so.
    // Steps that just select or delete nothing leave it false, and then no undo may be available.
    bool edited = false;
    for (const QString &step : std::as_const(steps)) {
        const QStringList words = step.split(' ');
        const int a = words.value(1).toInt();
        const int b = words.value(2).toInt();
        for (QAccessibleInterface *iface : {line, field}) {
            QAccessibleEditableTextInterface *edit = iface->editableTextInterface();
            if (words[0] == "insert")
                edit->insertText(a, words.mid(2).join(' '));
            else if (words[0] == "delete")
                edit->deleteText(a, b);
            else if (words[0] == "replace")
                edit->replaceText(a, b, words.mid(3).join(' '));
            else if (words[0] == "value")
                iface->setText(QAccessible::Value, words.mid(1).join(' '));
            else if (words[0] == "select")
                iface->textInterface()->setSelection(0, a, b);
        }
        QCOMPARE(fields.field->text(), fields.line->text());
        edited = edited || fields.field->text() != text;
    }
    // Meant difference: QLineEdit sets its whole text anew and forgets its undo; the long field's
    // undo takes the edits back to the text it had.
    QCOMPARE(fields.field->isUndoAvailable(), edited);
    // The limit of 20 ends the loop even if the field went on offering an undo. It is well above
    // the number of steps in a row, so a new row must stay below it.
    for (int undos = 0; fields.field->isUndoAvailable() && undos < 20; ++undos)
        fields.field->undo();
    QCOMPARE(fields.field->text(), text);
}

// An edit that the field's input rule refuses is not made, and the caret and selection stay.
void TestLongLineEditAccessible::refusedEditIsNotMade()
{
    LongLineEdit field;
    field.setText(QStringLiteral("abc def"));
    // The rule looks at the inserted text alone and refuses it if any character is a digit. For an
    // empty insertion none_of() is true, so deletions pass.
    field.setInputRule([](const QString &, qsizetype, qsizetype, const QString &inserted) {
        return std::none_of(inserted.begin(), inserted.end(), [](QChar c) { return c.isDigit(); });
    });
    // A negative length selects backwards from 5 and leaves the caret at 2, the left end. The
    // selected characters 2 to 4 are "c d", and the checks after the refused edits look for
    // exactly this state.
    field.setSelection(5, -3);
    QAccessibleInterface *iface = accessible(&field);
    QVERIFY(iface->editableTextInterface());
    iface->editableTextInterface()->insertText(1, QStringLiteral("7"));
    // The x alone would be allowed, but the edit counts as a whole: neither the x is inserted nor
    // the range 0 to 3 removed.
    iface->editableTextInterface()->replaceText(0, 3, QStringLiteral("x1"));
    iface->setText(QAccessible::Value, QStringLiteral("42"));
    QCOMPARE(field.text(), QStringLiteral("abc def"));
    QCOMPARE(field.selectionStart(), 2);
    QCOMPARE(field.selectedText(), QStringLiteral("c d"));
    QCOMPARE(field.cursorPosition(), 2);
    QVERIFY(!field.isUndoAvailable());

    // Edits without digits still go through under the same rule, which shows that the refusals
    // came from the rule and not from an interface that does nothing. The deletion then takes "
    // def", the characters 3 to 6.
    iface->editableTextInterface()->replaceText(0, 3, QStringLiteral("xyz"));
    QCOMPARE(field.text(), QStringLiteral("xyz def"));
    iface->editableTextInterface()->deleteText(3, 7);
    QCOMPARE(field.text(), QStringLiteral("xyz"));
}

// A point falls on the offset that a QLineEdit gives it; each character's rectangle covers where
// the long field shows it: from its left edge a point gives its offset, from its right edge the next.
void TestLongLineEditAccessible::pointsAndCharacterRects()
{
    const QString text = QStringLiteral("Wide and thin: MWil1 ") + kSmile + QStringLiteral(" é");
    Fields fields(text);
    QVERIFY(fields.ready());
    QAccessibleTextInterface *line = accessible(fields.line)->textInterface();
    QAccessibleTextInterface *field = accessible(fields.field)->textInterface();
    QVERIFY(field);
    const int middle = fields.line->height() / 2;
    // The sweep begins left of the field and ends right of it, so points outside the text are
    // compared too. Each widget maps the point itself, because the same x and y inside them are
    // different places on the screen.
    for (int x = -3; x < fields.line->width() + 3; x += 2) {
        const int expected = line->offsetAtPoint(fields.line->mapToGlobal(QPoint(x, middle)));
        QCOMPARE(field->offsetAtPoint(fields.field->mapToGlobal(QPoint(x, middle))), expected);
    }
    for (int offset = 0; offset < text.size(); ++offset) {
        // The second half of a surrogate pair is no character of its own. The emoji sits at 21 and
        // 22, so 22 is skipped, and from 21 the next offset is 23.
        if (text.at(offset).isLowSurrogate())
            continue;
        const QRect rect = field->characterRect(offset);
        QVERIFY2(!rect.isEmpty(), qPrintable(QString::number(offset)));
        QCOMPARE(rect.height(), line->characterRect(offset).height());
        QVERIFY(fields.field->rect().contains(fields.field->mapFromGlobal(rect.center())));
        const int next = offset + (text.at(offset).isHighSurrogate() ? 2 : 1);
        QCOMPARE(field->offsetAtPoint(rect.topLeft()), offset);
        // topRight() of a QRect is still the last column inside it, so one pixel is added to reach
        // the first point beyond the character.
        QCOMPARE(field->offsetAtPoint(rect.topRight() + QPoint(1, 0)), next);
    }
    // The offset at the end is a valid caret position, but no character stands there, so there is
    // nothing to give a rectangle for.
    QVERIFY(field->characterRect(int(text.size())).isNull());
    QVERIFY(line->characterRect(int(text.size())).isNull());
    QVERIFY(field->characterRect(-1).isNull());

    // A character out of view has no rectangle.
    fields.field->setText(repeated(5000, QStringLiteral("word%1 ")));
    QVERIFY(!field->characterRect(0).isNull());
    QVERIFY(field->characterRect(4000).isNull());
}

void TestLongLineEditAccessible::tellsItsChanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    // Steps that change nothing, such as setting the same text again, are included so that silence
    // is compared as well as the events.
    QTest::newRow("set text") << "" << QStringList{"set abc", "set abc", "set xy", "set "};
    QTest::newRow("caret") << "hello world" << QStringList{"caret 3", "caret 3", "caret 11", "Home", "End", "Left"};
    // Here "select" takes a start and a length, unlike the tables above, where it takes two ends.
    // "caret 3" after "select 0 3" drops the selection without moving the caret, and the last four
    // keys grow a selection leftwards and shrink it to nothing again.
    QTest::newRow("selection") << "hello world" << QStringList{"select 2 4", "select 2 4", "caret 5", "select 0 3", "caret 3", "S-Left", "S-Left", "S-Right", "S-Right"};
    QTest::newRow("select all, deselect") << "hello world" << QStringList{"C-A", "deselect", "caret 4", "C-A", "caret 4"};
    QTest::newRow("typing") << "hello world" << QStringList{"caret 5", "'x", "'yz", "BS", "Home", "Del"};
    // Typing Y over "hello" leaves "Y world" with 7 characters, so the selection of 4 from offset
    // 6 has just one character left to take.
    QTest::newRow("typing over a selection") << "hello world" << QStringList{"select 0 5", "'Y", "select 6 4", "BS"};
    QTest::newRow("insert, cut and paste") << "hello world" << QStringList{"select 6 5", "insert AB", "C-A", "C-X", "C-V"};
    QTest::newRow("set over a selection") << "hello world" << QStringList{"select 1 3", "set new", "select 3 -2", "set "};
}

// One step of a row on either field: "set TEXT", "caret N", "select START LENGTH", "deselect",
// "insert TEXT", "'TEXT" typed, or keys ("S-Left", "C-A", "BS", "Del").
void perform(QWidget *widget, const QString &step)
{
    // One of the two casts gives null, and that decides which widget each branch calls, so the
    // widget must be one of these two types. Keys are rewritten into Qt's names, "S-Left" into
    // "Shift+Left" and "C-A" into "Ctrl+A", while "Home" is used as it stands.
    auto *line = qobject_cast<QLineEdit *>(widget);
    auto *field = qobject_cast<LongLineEdit *>(widget);
    const QStringList words = step.split(' ');
    const int a = words.value(1).toInt();
    const int b = words.value(2).toInt();
    // Texts are cut from the step itself and not from the split words, so blanks in them survive:
    // "set " sets an empty text, with 4 characters for the verb and its blank.
    if (words[0] == "set")
        line ? line->setText(step.mid(4)) : field->setText(step.mid(4));
    else if (words[0] == "caret")
        line ? line->setCursorPosition(a) : field->setCursorPosition(a);
    else if (words[0] == "select")
        line ? line->setSelection(a, b) : field->setSelection(a, b);
    else if (words[0] == "deselect")
        line ? line->deselect() : field->deselect();
    else if (words[0] == "insert")
        line ? line->insert(step.mid(7)) : field->insert(step.mid(7));
    else if (step.startsWith('\''))
        QTest::keyClicks(widget, step.mid(1));
    else
        QTest::keySequence(widget, QKeySequence(step == "BS" ? "Backspace" : step == "Del" ? "Delete"
                                                : QString(step).replace("S-", "Shift+").replace("C-", "Ctrl+")));
}

// The insertions, removals, caret moves and selections a screen reader hears of, for the same
// steps on both fields.
void TestLongLineEditAccessible::tellsItsChanges()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    Fields fields(text);
    QVERIFY(fields.ready());
    QCOMPARE(accessible(fields.field)->role(), QAccessible::EditableText);
    QGuiApplication::clipboard()->clear();
    QHash<QWidget *, QStringList> heard;
    // The fields take turns, each going through all steps while it has the focus, because key
    // presses and the focus belong to one widget at a time.
    for (QWidget *widget : fields.both()) {
        widget->activateWindow();
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
        // Cleared after the focus has arrived, so nothing told while the field was being filled or
        // focused gets into the record.
        told().clear();
        for (const QString &step : std::as_const(steps)) {
            // The step is written into the same list as the events, so an event told during the
            // wrong step counts as a difference and the failure shows which step it followed.
            told()[widget].append("- " + step);
            perform(widget, step);
        }
        // Copied out here because the next round clears the whole table.
        heard[widget] = told().value(widget);
    }
    QCOMPARE(heard[fields.field].join('\n'), heard[fields.line].join('\n'));
}

// On a value of two million characters the calls answer from around the offset they ask about.
void TestLongLineEditAccessible::answersOnALongValue()
{
    const QString value = repeated(2000000, QStringLiteral("Word%1 of a long value. "));
    LongLineEdit edit;
    edit.resize(300, edit.sizeHint().height());
    edit.setText(value);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QAccessibleInterface *iface = accessible(&edit);
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 2000000);
    QCOMPARE(iface->text(QAccessible::Value).size(), 2000000);

    // The word, sentence and line around the middle, and their neighbours.
    const int sentence = int(value.lastIndexOf(QStringLiteral("Word"), 1000000));
    // The sentence begins with "Word" and a number, so 4 characters on is the first digit. That
    // offset lies inside the word, and the calls below have to find the word's start to the left
    // as well as its end to the right.
    const int word = sentence + 4;
    const int wordEnd = int(value.indexOf(QLatin1Char(' '), word));
    const QString number = value.mid(sentence, wordEnd - sentence);
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(word + 1, QAccessible::WordBoundary, &start, &end), number);
    QCOMPARE(std::pair(start, end), std::pair(sentence, wordEnd));
    // After and before a word, Qt's helpers give what lies between it and the next word.
    QCOMPARE(text->textAfterOffset(word + 1, QAccessible::WordBoundary, &start, &end), QStringLiteral(" "));
    QCOMPARE(std::pair(start, end), std::pair(wordEnd, wordEnd + 1));
    QCOMPARE(text->textAfterOffset(wordEnd, QAccessible::WordBoundary, &start, &end), QStringLiteral("of"));
    QCOMPARE(std::pair(start, end), std::pair(wordEnd + 1, wordEnd + 3));
    QCOMPARE(text->textBeforeOffset(sentence, QAccessible::WordBoundary, &start, &end), QStringLiteral(". "));
    // The sentence before ends in "value. ", so going back from this one, the stop and blank take
    // 2 characters and "value" the 5 before them, from sentence - 7 to sentence - 2.
    QCOMPARE(std::pair(start, end), std::pair(sentence - 2, sentence));
    QCOMPARE(text->textBeforeOffset(sentence - 2, QAccessible::WordBoundary, &start, &end), QStringLiteral("value"));
    QCOMPARE(std::pair(start, end), std::pair(sentence - 7, sentence - 2));
    const QString whole = number + QStringLiteral(" of a long value. ");
    QCOMPARE(text->textAtOffset(word, QAccessible::SentenceBoundary, &start, &end), whole);
    QCOMPARE(std::pair(start, end), std::pair(sentence, sentence + int(whole.size())));
    QCOMPARE(text->textAtOffset(word, QAccessible::CharBoundary, &start, &end), value.mid(word, 1));
    // The field has a single line, so the line around any offset is the whole value.
    QCOMPARE(text->textAtOffset(word, QAccessible::LineBoundary, &start, &end).size(), 2000000);
    QCOMPARE(std::pair(start, end), std::pair(0, 2000000));
    QCOMPARE(text->text(word, word + 10), value.mid(word, 10));

    // The caret, the selection and an edit in the middle.
    text->setCursorPosition(word);
    // The caret was just set to this word, so -2 must find the same word as its offset did.
    QCOMPARE(text->textAtOffset(-2, QAccessible::WordBoundary, &start, &end), number);
    // The field shows the characters around the caret, not those far from it.
    QVERIFY(!text->characterRect(word).isEmpty());
    QVERIFY(text->characterRect(word + 10000).isNull());
    QVERIFY(text->characterRect(0).isNull());
    text->setSelection(0, 10, 1999990);
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(10, 1999990));
    // A selection of nearly the whole value stands while this is inserted. The count growing by
    // exactly one shows that the insertion went to its offset and did not replace the selection.
    iface->editableTextInterface()->insertText(word, QStringLiteral("X"));
    QCOMPARE(text->characterCount(), 2000001);
    // The character before the offset is the d of "Word" and the one after the X is the first
    // digit, which moved up by one.
    QCOMPARE(text->text(word - 1, word + 2), QStringLiteral("dX") + value.at(word));
    iface->editableTextInterface()->deleteText(word, word + 1);
    // QVERIFY prints just the expression when it fails, not the two values of two million
    // characters.
    QVERIFY(edit.text() == value);
}

// The test class is declared in a source file and not in a header, so the moc output has to be
// included here for its slots to be known to QTest.
QTEST_MAIN(TestLongLineEditAccessible)
#include "tst_longlineeditaccessible.moc"
