#include "repeatedtext.h"
#include "platform/digitfieldvalidator.h"
#include "platform/longlineedit.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// One step of a row: "'text" types text; otherwise a key, "S-" for Shift, "C-" for Control.
void press(QWidget *field, const QString &step)
{
    if (step.startsWith(QLatin1Char('\''))) {
        QTest::keyClicks(field, step.mid(1));
        return;
    }
    Qt::KeyboardModifiers modifiers;
    QString key = step;
    for (;;) {
        if (key.startsWith(QLatin1String("S-")))
            modifiers |= Qt::ShiftModifier;
        else if (key.startsWith(QLatin1String("C-")))
            modifiers |= Qt::ControlModifier;
        else
            break;
        key = key.mid(2);
    }
    static const QHash<QString, Qt::Key> keys{
        {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}, {"Home", Qt::Key_Home}, {"End", Qt::Key_End},
        {"BS", Qt::Key_Backspace}, {"Del", Qt::Key_Delete}, {"A", Qt::Key_A}, {"C", Qt::Key_C},
        {"V", Qt::Key_V}, {"X", Qt::Key_X}, {"Z", Qt::Key_Z}, {"Y", Qt::Key_Y},
    };
    QVERIFY2(keys.contains(key), qPrintable(step));
    QTest::keyClick(field, keys.value(key), modifiers);
}

// A field shown alone and focused, `width` pixels wide.
struct ShownField
{
    explicit ShownField(int width = 300)
    {
        field.resize(width, field.sizeHint().height());
        field.show();
        field.activateWindow();
        field.setFocus();
    }
    bool ready() { return QTest::qWaitForWindowActive(&field) && QTest::qWaitFor([this] { return field.hasFocus(); }); }
    LongLineEdit field;
};

QImage picture(QWidget &widget)
{
    return widget.grab().toImage();
}

} // namespace

// The one-line field that keeps values of any length whole.
class TestLongLineEdit : public QObject
{
    Q_OBJECT
private slots:
    void keepsEveryCharacter_data();
    void keepsEveryCharacter();
    void editsAsALineEdit_data();
    void editsAsALineEdit();
    void showsTheTextFromItsStartAndFollowsTheCaret_data();
    void showsTheTextFromItsStartAndFollowsTheCaret();
    void mouseSetsTheCaretAndSelects();
    void undoReachesTheOpenedValue();
    void inputMethodsCompose();
    void keysTypeEveryCharacter();
    void rightToLeftTextLiesAndMovesAsInALineEdit_data();
    void rightToLeftTextLiesAndMovesAsInALineEdit();
    void digitRuleTakesWhatANumberFieldTakes_data();
    void digitRuleTakesWhatANumberFieldTakes();
};

void TestLongLineEdit::keepsEveryCharacter_data()
{
    QTest::addColumn<QString>("value");
    const QString astral = QString::fromUcs4(U"\U0001F600", 1);
    for (const qsizetype size : {32768, 100000, 2000000}) {
        QTest::addRow("%lld, lines", qlonglong(size)) << repeated(size, QStringLiteral("var a%1 = 1;\n"));
        QTest::addRow("%lld, CRLF", qlonglong(size)) << repeated(size, QStringLiteral("<p>%1</p>\r\n"));
        QTest::addRow("%lld, one line", qlonglong(size)) << repeated(size, QStringLiteral("Lorem %1 ipsum ")) + astral;
    }
}

// Set, edited at its end and read back: not one character is lost, line breaks included.
void TestLongLineEdit::keepsEveryCharacter()
{
    QFETCH(QString, value);
    ShownField shown;
    QVERIFY(shown.ready());
    LongLineEdit &field = shown.field;
    QSignalSpy changed(&field, &LongLineEdit::textChanged);
    field.setText(value);
    QCOMPARE(field.text(), value);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!field.isModified());

    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClicks(&field, QStringLiteral("x"));
    QCOMPARE(field.text().size(), value.size() + 1);
    QVERIFY(field.text() == value + QLatin1Char('x'));
    QVERIFY(field.isModified());
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(field.text() == value);
    QVERIFY(!field.isModified());
}

void TestLongLineEdit::editsAsALineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("selected");

    const QString smile = QString::fromUcs4(U"\U0001F600", 1);
    QTest::newRow("types at the caret") << "abc" << QStringList{"Home", "Right", "'xy"} << "axybc" << "";
    QTest::newRow("set text: typing appends") << "abc" << QStringList{"'d"} << "abcd" << "";
    QTest::newRow("Backspace takes a pair of surrogates whole")
        << QStringLiteral("a") + smile << QStringList{"End", "BS"} << "a" << "";
    QTest::newRow("Backspace takes an added mark alone") << QStringLiteral("e\u0301") << QStringList{"End", "BS"} << "e" << "";
    QTest::newRow("Delete takes a letter with its mark") << QStringLiteral("e\u0301x") << QStringList{"Home", "Del"} << "x" << "";
    QTest::newRow("Right steps over a letter with its mark")
        << QStringLiteral("e\u0301x") << QStringList{"Home", "Right", "'-"} << QStringLiteral("e\u0301-x") << "";
    QTest::newRow("Shift+Left selects, typing replaces") << "abcd" << QStringList{"End", "S-Left", "S-Left", "'Z"} << "abZ" << "";
    QTest::newRow("Shift+Home selects to the start") << "abcd" << QStringList{"End", "Left", "S-Home"} << "abcd" << "abc";
    // As a line edit: X11's keys end a selection at its edge, Windows' step from the caret.
    QTest::newRow("Left after a selection")
        << "abcd" << QStringList{"End", "S-Left", "S-Left", "Left", "'-"}
        << (QKeySequence::keyBindings(QKeySequence::DeleteCompleteLine).isEmpty() ? "a-bcd" : "ab-cd") << "";
    QTest::newRow("Select All, then typing replaces all") << "abc" << QStringList{"C-A", "'q"} << "q" << "";
    QTest::newRow("Control+Right moves by words") << "one two three" << QStringList{"Home", "C-Right", "C-Right", "'X"} << "one two Xthree" << "";
    QTest::newRow("Control+Backspace deletes a word") << "one two" << QStringList{"End", "C-BS"} << "one " << "";
    QTest::newRow("undo takes back typing, redo brings it back")
        << "ab" << QStringList{"End", "'cd", "C-Z", "C-S-Z"} << "abcd" << "";
    QTest::newRow("undo twice") << "ab" << QStringList{"End", "'cd", "Home", "'x", "C-Z", "C-Z"} << "ab" << "";
    QTest::newRow("cut and paste") << "hello world" << QStringList{"Home", "S-C-Right", "C-X", "End", "C-V"} << "worldhello " << "";
    QTest::newRow("copy leaves the text") << "abc" << QStringList{"C-A", "C-C", "End", "C-V"} << "abcabc" << "";
    QTest::newRow("line breaks stay") << "a\nb\r\nc" << QStringList{"End", "'!"} << "a\nb\r\nc!" << "";
}

void TestLongLineEdit::editsAsALineEdit()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    QFETCH(QString, selected);
    ShownField shown;
    QVERIFY(shown.ready());
    shown.field.setText(text);
    QSignalSpy edited(&shown.field, &LongLineEdit::textEdited);
    for (const QString &step : std::as_const(steps))
        press(&shown.field, step);
    QCOMPARE(shown.field.text(), expected);
    QCOMPARE(shown.field.selectedText(), selected);
    QCOMPARE(edited.isEmpty(), steps.filter(QRegularExpression("^'|BS|Del|C-[XVZ]")).isEmpty());
}

void TestLongLineEdit::showsTheTextFromItsStartAndFollowsTheCaret_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("lines") << repeated(2000000, QStringLiteral("var a%1 = 1;\n"));
    QTest::newRow("one line") << repeated(2000000, QStringLiteral("Lorem %1 ipsum "));
}

// A field of a long value looks as one of its first characters; the caret taken to its end comes
// into view with the characters before it, and back at the start the field looks as at first.
void TestLongLineEdit::showsTheTextFromItsStartAndFollowsTheCaret()
{
    QFETCH(QString, value);
    ShownField shown;
    QVERIFY(shown.ready());
    LongLineEdit &field = shown.field;
    LongLineEdit head;
    head.resize(field.size());
    head.setText(value.left(500));
    field.setText(value);
    field.clearFocus();
    QCOMPARE(picture(field), picture(head));

    field.setFocus();
    QTest::keyClick(&field, Qt::Key_End);
    QCOMPARE(field.cursorPosition(), int(value.size()));
    const QRect caret = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY(field.rect().contains(caret));
    QVERIFY2(caret.x() > field.width() / 2, "the characters before the caret fill the view");
    QVERIFY(field.inputMethodQuery(Qt::ImSurroundingText).toString() == value);
    QCOMPARE(field.inputMethodQuery(Qt::ImCursorPosition).toInt(), int(value.size()));

    QTest::keyClick(&field, Qt::Key_Home);
    field.clearFocus();
    QCOMPARE(picture(field), picture(head));
    QVERIFY(field.text() == value);
}

void TestLongLineEdit::mouseSetsTheCaretAndSelects()
{
    ShownField shown;
    QVERIFY(shown.ready());
    LongLineEdit &field = shown.field;
    field.setText(QStringLiteral("alpha beta gamma"));
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(1, field.height() / 2));
    QCOMPARE(field.cursorPosition(), 0);
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(field.width() - 2, field.height() / 2));
    QCOMPARE(field.cursorPosition(), int(field.text().size()));
    const int betaX = field.fontMetrics().horizontalAdvance(QStringLiteral("alpha be"));
    QTest::mouseDClick(&field, Qt::LeftButton, {}, QPoint(betaX, field.height() / 2));
    QCOMPARE(field.selectedText(), QStringLiteral("beta"));
    QTest::mouseClick(&field, Qt::LeftButton, Qt::ShiftModifier, QPoint(field.width() - 2, field.height() / 2));
    QCOMPARE(field.selectedText(), QStringLiteral("beta gamma"));
}

// Undo goes back to the value the field opened with, however many steps and however big the
// values that replaced each other; a run of typing or of Backspace is one step, as in a line edit.
void TestLongLineEdit::undoReachesTheOpenedValue()
{
    LongLineEdit field;
    field.setText(QStringLiteral("start"));
    for (int n = 0; n < 150; ++n) {
        field.setCursorPosition(0); // apart from the step before, so not joined to it
        field.insert(QStringLiteral("x"));
    }
    int undos = 0;
    for (; field.isUndoAvailable(); ++undos)
        field.undo();
    QCOMPARE(undos, 150);
    QCOMPARE(field.text(), QStringLiteral("start"));
    QVERIFY(!field.isModified());

    ShownField shown;
    QVERIFY(shown.ready());
    shown.field.setText(QString());
    for (int n = 0; n < 300; ++n)
        QTest::keyClick(&shown.field, Qt::Key_X);
    for (int n = 0; n < 150; ++n)
        QTest::keyClick(&shown.field, Qt::Key_Backspace);
    QTest::keyClick(&shown.field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown.field.text(), QString(300, QLatin1Char('x')));
    QTest::keyClick(&shown.field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown.field.text(), QString());

    // A selection replaced by typing comes back with one undo.
    shown.field.setText(QStringLiteral("hello"));
    QTest::keyClick(&shown.field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&shown.field, QStringLiteral("ab"));
    QTest::keyClick(&shown.field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown.field.text(), QStringLiteral("hello"));
    QVERIFY(!shown.field.isUndoAvailable());

    const QString opened(2000000, QLatin1Char('v'));
    field.setText(opened);
    QApplication::clipboard()->setText(QString(2000000, QLatin1Char('a')));
    for (int n = 0; n < 50; ++n) {
        field.selectAll();
        field.paste();
    }
    while (field.isUndoAvailable())
        field.undo();
    QVERIFY(field.text() == opened);
    field.redo();
    QVERIFY(field.text() == QString(2000000, QLatin1Char('a')));
}

// An input method's composition shows at the caret and ends in the text; a click ends it, as in
// a line edit. (Composing over a selection once crashed the program.)
void TestLongLineEdit::inputMethodsCompose()
{
    ShownField shown;
    QVERIFY(shown.ready());
    LongLineEdit &field = shown.field;
    LongLineEdit blank;
    blank.resize(field.size());
    field.setText(QStringLiteral("hello world"));
    field.selectAll();
    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QApplication::sendEvent(&field, &preedit);
    QCOMPARE(field.text(), QString()); // the selection goes when composing starts
    field.clearFocus();
    QVERIFY2(picture(field) != picture(blank), "the composition shows");
    field.setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你"));
    QApplication::sendEvent(&field, &commit);
    QCOMPARE(field.text(), QStringLiteral("你"));
    QCOMPARE(field.cursorPosition(), 1);

    // A replacement range redoes characters before the caret.
    QInputMethodEvent replace(QString(), {});
    replace.setCommitString(QStringLiteral("好"), -1, 1);
    QApplication::sendEvent(&field, &replace);
    QCOMPARE(field.text(), QStringLiteral("好"));

    QInputMethodEvent again(QStringLiteral("ma"), {});
    QApplication::sendEvent(&field, &again);
    QCOMPARE(field.inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);
    QCOMPARE(field.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("好"));
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(field.width() - 3, field.height() / 2));
    QCOMPARE(field.text(), QStringLiteral("好"));
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClicks(&field, QStringLiteral("!"));
    QCOMPARE(field.text(), QStringLiteral("好!"));
}

// Every character a key types is taken: beyond the first plane, joiners, direction marks, soft
// hyphens and private use, as a line edit takes them; Backspace then takes the last one only.
void TestLongLineEdit::keysTypeEveryCharacter()
{
    ShownField shown;
    QVERIFY(shown.ready());
    const QString typed = QStringLiteral(" é日本😀Z\u200D\u200F\u00AD\uE000👍🏽");
    for (const QString &unit : {QStringLiteral(" "), QStringLiteral("é"), QStringLiteral("日"), QStringLiteral("本"),
                                QStringLiteral("😀"), QStringLiteral("Z"), QStringLiteral("\u200D"),
                                QStringLiteral("\u200F"), QStringLiteral("\u00AD"), QStringLiteral("\uE000"),
                                QStringLiteral("👍🏽")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, unit);
        QApplication::sendEvent(&shown.field, &press);
    }
    QCOMPARE(shown.field.text(), typed);
    QTest::keyClick(&shown.field, Qt::Key_Backspace);
    QCOMPARE(shown.field.text(), typed.chopped(2)); // the skin tone, a pair of surrogates
}

void TestLongLineEdit::rightToLeftTextLiesAndMovesAsInALineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("Hebrew, End, Right") << QStringLiteral("שלום עולם") << QStringList{"End", "Right", "Right"};
    QTest::newRow("Arabic, Home, Left") << QStringLiteral("مرحبا بالعالم") << QStringList{"Home", "Left", "Left", "C-Left"};
    QTest::newRow("Hebrew with Latin, words") << QStringLiteral("שלום abc עולם") << QStringList{"Home", "C-Left", "C-Left", "S-Left"};
    QTest::newRow("Latin with Hebrew") << QStringLiteral("abc שלום def") << QStringList{"Home", "C-Right", "Right", "S-Right"};
}

// Right-to-left text lies against the right edge in its reading order and the arrows move through
// it as in a line edit: the same caret, selection and pixels after every key.
void TestLongLineEdit::rightToLeftTextLiesAndMovesAsInALineEdit()
{
    QFETCH(QString, text);
    QFETCH(QStringList, steps);
    QWidget window;
    auto *reference = new QLineEdit(&window);
    auto *field = new LongLineEdit(&window);
    reference->setGeometry(0, 0, 300, field->sizeHint().height());
    field->setGeometry(0, 40, 300, field->sizeHint().height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    reference->setText(text);
    field->setText(text);
    field->clearFocus();
    reference->clearFocus();
    QCOMPARE(picture(*field), picture(*reference));
    // Each in turn, as leaving a field ends its selection.
    QList<std::pair<int, QString>> expected;
    reference->setFocus();
    for (const QString &step : std::as_const(steps)) {
        press(reference, step);
        expected.append({reference->cursorPosition(), reference->selectedText()});
    }
    field->setFocus();
    for (qsizetype n = 0; n < steps.size(); ++n) {
        press(field, steps.at(n));
        QCOMPARE(field->cursorPosition(), expected.at(n).first);
        QCOMPARE(field->selectedText(), expected.at(n).second);
    }
}

void TestLongLineEdit::digitRuleTakesWhatANumberFieldTakes_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("letters after digits") << "" << QStringList{"'2000x"};
    QTest::newRow("eight digits") << "12" << QStringList{"End", "'345678"};
    QTest::newRow("a sign") << "5" << QStringList{"Home", "'-"};
    QTest::newRow("all replaced by a digit") << "123" << QStringList{"C-A", "'9"};
    QTest::newRow("a loaded value outside the rule is cut down") << "12ab" << QStringList{"End", "BS", "'c"};
    QTest::newRow("pasted letters") << "1" << QStringList{"C-A", "C-X", "'7", "C-V"};
    QTest::newRow("a loaded value cut down by typing over a selection")
        << "12ab" << QStringList{"Home", "Right", "S-Right", "S-Right", "'a"};
    QTest::newRow("typing over a selection what it did not hold") << "12ab" << QStringList{"Home", "Right", "S-Right", "'z"};
    QTest::newRow("a digit before a loaded value outside the rule") << "12ab" << QStringList{"Home", "'3"};
    QTest::newRow("seven digits, the first typed over") << "1234567" << QStringList{"Home", "S-Right", "'8"};
    QTest::newRow("seven digits after a sign, the first typed over")
        << "-1234567" << QStringList{"Home", "Right", "S-Right", "'8"};
}

// The rule a cell editor is given for numbers takes exactly what the number field takes.
void TestLongLineEdit::digitRuleTakesWhatANumberFieldTakes()
{
    QFETCH(QString, loaded);
    QFETCH(QStringList, steps);
    QApplication::clipboard()->setText(QStringLiteral("4a"));
    QWidget window;
    auto *number = new QLineEdit(&window);
    new DigitFieldValidator(number, DigitFieldValidator::kNumberDigits);
    auto *cell = new LongLineEdit(&window);
    cell->move(0, 40);
    cell->setInputRule([](const QString &before, qsizetype from, qsizetype removed, const QString &inserted) {
        return DigitFieldValidator::acceptsEdit(before, from, removed, inserted, DigitFieldValidator::kNumberDigits);
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    number->setText(loaded);
    cell->setText(loaded);
    for (QWidget *field : {static_cast<QWidget *>(number), static_cast<QWidget *>(cell)}) {
        field->setFocus();
        for (const QString &step : std::as_const(steps))
            press(field, step);
    }
    QCOMPARE(cell->text(), number->text());
}

QTEST_MAIN(TestLongLineEdit)
#include "tst_longlineedit.moc"
