#include "repeatedtext.h"
#include "platform/digitfieldvalidator.h"
#include "platform/longlineedit.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// The most characters of a long value an input method is told.
constexpr qsizetype kToldMost = 4096;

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

// The rule a number cell's editor is given.
LongLineEdit::InputRule numberRule()
{
    return [](const QString &before, qsizetype from, qsizetype removed, const QString &inserted) {
        return DigitFieldValidator::acceptsEdit(before, from, removed, inserted, DigitFieldValidator::kNumberDigits);
    };
}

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
    void redoLeavesNothingSelected_data();
    void redoLeavesNothingSelected();
    void ruleJudgesAllAnInputMethodChanges_data();
    void ruleJudgesAllAnInputMethodChanges();
    void replacementRangesOutsideTheTextAreCut_data();
    void replacementRangesOutsideTheTextAreCut();
    void dropLeavesTheCaretAfterTheText_data();
    void dropLeavesTheCaretAfterTheText();
    void inputMethodIsToldAStretchAroundTheCaret_data();
    void inputMethodIsToldAStretchAroundTheCaret();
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
    // An input method is told the stretch before the caret, not megabytes at every key.
    const QString told = field.inputMethodQuery(Qt::ImSurroundingText).toString();
    QVERIFY(told.size() <= kToldMost && value.endsWith(told));
    QCOMPARE(field.inputMethodQuery(Qt::ImCursorPosition).toInt(), int(told.size()));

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
    cell->setInputRule(numberRule());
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

void TestLongLineEdit::redoLeavesNothingSelected_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursor");
    const QStringList toO{"Home", "Right", "Right", "Right", "Right", "Right"};
    QTest::newRow("one character typed over, the caret at its start")
        << (toO + QStringList{"S-Left", "'X", "C-Z", "C-S-Z"}) << "hellX world" << 5;
    QTest::newRow("three characters typed over, the caret at their start")
        << (toO + QStringList{"S-Left", "S-Left", "S-Left", "'X", "C-Z", "C-S-Z"}) << "heX world" << 3;
    QTest::newRow("one character deleted, the caret at its start")
        << (toO + QStringList{"S-Left", "Del", "C-Z", "C-S-Z"}) << "hell world" << 4;
    QTest::newRow("one character deleted, the caret at its end")
        << (toO + QStringList{"S-Right", "Del", "C-Z", "C-S-Z"}) << "helloworld" << 5;
}

// After redo nothing is selected and the caret stands after what was redone: the next key takes
// nothing away, and undo still reaches the value the field opened with. (A line edit selects the
// first character there.)
void TestLongLineEdit::redoLeavesNothingSelected()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);
    QFETCH(int, cursor);
    ShownField shown;
    QVERIFY(shown.ready());
    LongLineEdit &field = shown.field;
    field.setText(QStringLiteral("hello world"));
    for (const QString &step : std::as_const(steps))
        press(&field, step);
    QCOMPARE(field.text(), expected);
    QCOMPARE(field.selectedText(), QString());
    QCOMPARE(field.cursorPosition(), cursor);
    press(&field, QStringLiteral("'Y"));
    QCOMPARE(field.text(), QString(expected).insert(cursor, QLatin1Char('Y')));
    while (field.isUndoAvailable())
        field.undo();
    QCOMPARE(field.text(), QStringLiteral("hello world"));
}

void TestLongLineEdit::ruleJudgesAllAnInputMethodChanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength"); // the caret at the selection's start when negative
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replaceFrom");
    QTest::addColumn<int>("replaceLength");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("selected");
    QTest::newRow("a commit placed before the sign, over a selection")
        << "-12" << 3 << -1 << "4" << -2 << 0 << "" << "-12" << "2";
    QTest::newRow("a commit placed before the sign") << "-12" << 3 << 0 << "4" << -3 << 0 << "" << "-12" << "";
    QTest::newRow("a commit replacing the sign") << "-12" << 3 << 0 << "4" << -3 << 1 << "" << "412" << "";
    QTest::newRow("a commit replacing the digit before a selection")
        << "123" << 3 << -1 << "9" << -1 << 1 << "" << "19" << "";
    QTest::newRow("a letter with a preedit, over a selection")
        << "12" << 0 << 2 << "a" << 0 << 0 << "b" << "12" << "12";
    QTest::newRow("a digit with a preedit, over a selection") << "12" << 0 << 2 << "7" << 0 << 0 << "b" << "7" << "";
    QTest::newRow("a replacement range putting letters between digits")
        << "1234" << 2 << 0 << "x" << 0 << 1 << "" << "1234" << "";
}

// The input rule of a number cell judges everything an input method's event changes: the selection
// it removes, its replacement range and its commit. Refused, nothing changes.
void TestLongLineEdit::ruleJudgesAllAnInputMethodChanges()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, commit);
    QFETCH(int, replaceFrom);
    QFETCH(int, replaceLength);
    QFETCH(QString, preedit);
    QFETCH(QString, expected);
    QFETCH(QString, selected);
    LongLineEdit field;
    field.setInputRule(numberRule());
    field.setText(text);
    field.setSelection(selStart, selLength);
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit, replaceFrom, replaceLength);
    QApplication::sendEvent(&field, &event);
    QCOMPARE(field.text(), expected);
    QCOMPARE(field.selectedText(), selected);
}

void TestLongLineEdit::replacementRangesOutsideTheTextAreCut_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("replaceFrom");
    QTest::addColumn<int>("replaceLength");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursor");
    const struct
    {
        const char *where;
        int caret;
    } places[] = {{"at the start", 0}, {"in the middle", 1}, {"at the end", 3}};
    for (const auto &place : places) {
        const int c = place.caret;
        const QString before = QStringLiteral("abc").left(c);
        QTest::addRow("longer than the text after the caret, %s", place.where)
            << c << 0 << 5 << before + "Z" << c + 1;
        QTest::addRow("starting past the end, %s", place.where) << c << 5 - c << 0 << "abcZ" << 4;
        QTest::addRow("starting past the end, with a length, %s", place.where) << c << 4 - c << 2 << "abcZ" << 4;
        QTest::addRow("starting before the start, %s", place.where) << c << -c - 2 << 0 << "Zabc" << 1;
        // Only what lies in the text goes: the characters before the caret that the range reaches.
        QTest::addRow("starting before the start, with a length, %s", place.where)
            << c << -c - 2 << c + 2 << "Z" + QStringLiteral("abc").mid(c) << 1;
        QTest::addRow("starting before the start, reaching past the end, %s", place.where)
            << c << -c - 2 << 10 << "Z" << 1;
    }
}

// A commit whose replacement range reaches outside the text replaces what of it lies in the text,
// and the committed text is never lost.
void TestLongLineEdit::replacementRangesOutsideTheTextAreCut()
{
    QFETCH(int, caret);
    QFETCH(int, replaceFrom);
    QFETCH(int, replaceLength);
    QFETCH(QString, expected);
    QFETCH(int, cursor);
    LongLineEdit field;
    field.setText(QStringLiteral("abc"));
    field.setCursorPosition(caret);
    QInputMethodEvent event(QString(), {});
    event.setCommitString(QStringLiteral("Z"), replaceFrom, replaceLength);
    QApplication::sendEvent(&field, &event);
    QCOMPARE(field.text(), expected);
    QCOMPARE(field.cursorPosition(), cursor);
    QCOMPARE(field.selectedText(), QString());
}

void TestLongLineEdit::dropLeavesTheCaretAfterTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("digitsOnly");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursor"); // -1: where it was
    QTest::newRow("text from another program") << "abcd" << "XY" << false << "aXYbcd" << 3;
    QTest::newRow("digits into a number") << "12" << "34" << true << "1342" << 3;
    QTest::newRow("letters into a number, refused") << "12" << "ab" << true << "12" << -1;
}

// Text dropped from another program goes in before the character dropped at, with the caret after it
// and nothing selected, as in a line edit: the next key adds to it. A drop the input rule refuses
// changes nothing and is not taken, so that a program moving the text keeps it.
void TestLongLineEdit::dropLeavesTheCaretAfterTheText()
{
    QFETCH(QString, text);
    QFETCH(QString, dropped);
    QFETCH(bool, digitsOnly);
    QFETCH(QString, expected);
    QFETCH(int, cursor);
    ShownField shown;
    QVERIFY(shown.ready());
    LongLineEdit &field = shown.field;
    if (digitsOnly)
        field.setInputRule(numberRule());
    field.setText(text);
    field.setSelection(0, int(text.size()));
    const QPointF at(field.positionRect(1).center().x(), field.height() / 2);
    QMimeData data;
    data.setText(dropped);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the field: the application passes drag events only to the target of a drag of
    // its own.
    QObject *target = &field;
    target->event(&move);
    const int overAt = field.cursorPosition(); // a drag over the field shows where it would go
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    target->event(&drop);
    QCOMPARE(field.text(), expected);
    QCOMPARE(field.selectedText(), QString());
    QCOMPARE(field.cursorPosition(), cursor < 0 ? overAt : cursor);
    QCOMPARE(drop.isAccepted(), cursor >= 0);
    press(&field, QStringLiteral("'5"));
    QCOMPARE(field.text().size(), expected.size() + 1);
}

void TestLongLineEdit::inputMethodIsToldAStretchAroundTheCaret_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("anchor");
    const QString uri = QStringLiteral("data:image/png;base64,") + QString(2000000, QLatin1Char('Q'));
    const QString smile = QString::fromUcs4(U"\U0001F600", 1);
    QString pairs;
    for (int n = 0; n < 1000000; ++n)
        pairs += smile;
    QTest::newRow("2 MB, caret at the start") << uri << 0 << 0;
    QTest::newRow("2 MB, caret in the middle") << uri << 1000000 << 1000000;
    QTest::newRow("2 MB, caret at the end") << uri << int(uri.size()) << int(uri.size());
    QTest::newRow("2 MB, a selection within the stretch") << uri << 1000000 << 999000;
    QTest::newRow("2 MB, all selected") << uri << int(uri.size()) << 0;
    QTest::newRow("pairs of surrogates, cut between pairs") << pairs << 1000000 << 1000000;
    QTest::newRow("pairs of surrogates, the stretch's edges shifted") << pairs << 1000001 << 1000001;
    QTest::newRow("short, told whole") << QStringLiteral("hello world") << 5 << 2;
    QTest::newRow("4096 characters, told whole") << QString(kToldMost, QLatin1Char('w')) << 100 << 100;
}

// An input method is told a stretch of a few thousand characters around the caret whatever the
// value's length, cut between characters, with the caret and the anchor given within it; the rest
// of what it is told agrees. A short text is told whole.
void TestLongLineEdit::inputMethodIsToldAStretchAroundTheCaret()
{
    QFETCH(QString, value);
    QFETCH(int, caret);
    QFETCH(int, anchor);
    LongLineEdit field;
    field.setText(value);
    field.setSelection(anchor, caret - anchor);
    QCOMPARE(field.cursorPosition(), caret);
    const QString told = field.inputMethodQuery(Qt::ImSurroundingText).toString();
    const int cursor = field.inputMethodQuery(Qt::ImCursorPosition).toInt();
    const int absolute = field.inputMethodQuery(Qt::ImAbsolutePosition).toInt();
    QCOMPARE(absolute, caret);
    const int from = absolute - cursor;
    if (value.size() <= kToldMost) {
        QCOMPARE(told, value);
        QCOMPARE(from, 0);
    } else {
        QVERIFY2(told.size() <= kToldMost && told.size() >= kToldMost - 2, qPrintable(QString::number(told.size())));
    }
    QVERIFY(from >= 0 && cursor >= 0 && cursor <= told.size());
    QVERIFY(told == QStringView(value).mid(from, told.size()));
    QVERIFY2(!told.isEmpty() || value.isEmpty(), "the stretch holds the caret's neighbours");
    QVERIFY(!told.front().isLowSurrogate() && !told.back().isHighSurrogate());
    const int toldAnchor = field.inputMethodQuery(Qt::ImAnchorPosition).toInt();
    QCOMPARE(toldAnchor, std::clamp(anchor - from, 0, int(told.size())));
    QCOMPARE(field.inputMethodQuery(Qt::ImTextBeforeCursor).toString(), told.left(cursor));
    QCOMPARE(field.inputMethodQuery(Qt::ImTextAfterCursor).toString(), told.mid(cursor));
    QCOMPARE(field.inputMethodQuery(Qt::ImCurrentSelection).toString(),
             told.mid(std::min(cursor, toldAnchor), std::abs(cursor - toldAnchor)));
}

QTEST_MAIN(TestLongLineEdit)
#include "tst_longlineedit.moc"
