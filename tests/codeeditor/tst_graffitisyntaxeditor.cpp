/*
 * Drives a GraffitiSyntaxEditor through its public calls and through synthetic keys, clicks and
 * drag events, then checks the text, the selection, the raised signals, the styling and the find
 * bar. The editor speaks in characters with plain line feeds, while the QsciScintilla inside it
 * counts UTF-8 bytes, so many checks read both sides and compare them. Helpers wrap raw Scintilla
 * messages, and a small window fixture supplies the focus and painting that some behaviour depends
 * on. Tests that must stay silent install a recording interaction and look at its list of calls at
 * the end. Signals are counted again after the event queue has run, so that a late duplicate is
 * caught too.
 */
#include "codeeditor/graffitisyntaxeditor.h"
#include "codeeditor/scriptlexer.h"
#include "codeeditor/syntaxeditortheme.h"
#include "platform/menubar1.h"
#include "platform/menurouter.h"
#include "platform/recordinginteraction.h"

#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

// Passes w and l as plain numbers and defaults both to 0, so that the messages below that take no
// arguments or just one stay short. Text arguments do not fit through it.
long send(QsciScintilla *sci, unsigned int message, unsigned long w = 0, long l = 0)
{
    return sci->SendScintilla(message, w, l);
}

// Column is a byte offset from the start of the line, so it equals the character column just on
// lines of plain ASCII. Scintilla returns the style stored for that byte, which means something
// after styling has reached it: call styleAll first.
int styleAt(QsciScintilla *sci, int line, int column)
{
    const long position = send(sci, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + column;
    return int(send(sci, QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
}

// The end position -1 stands for the end of the document. Scintilla styles lazily, as text comes
// to be painted, so a test that reads styles or fold levels has to ask for the pass itself.
void styleAll(QsciScintilla *sci) { send(sci, QsciScintillaBase::SCI_COLOURISE, 0, -1); }

// Styles what is not styled yet, as painting does.
void styleNeeded(QsciScintilla *sci)
{
    // Starting at the end of the styled part, not at 0, leaves the starting point to what the last
    // edit made stale. The test of incremental styling depends on that, since a pass from 0 would
    // hide where restyling has to begin.
    send(sci, QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(send(sci, QsciScintillaBase::SCI_GETENDSTYLED)), -1);
}

// Message is one of the style getters, for the text or the paper colour. Scintilla packs red in
// the lowest byte and blue in the third, the reverse of a QRgb: 0x0000ff comes back as QColor(255,
// 0, 0), so the bytes are taken apart by hand.
QColor styleColour(QsciScintilla *sci, unsigned int message, int style)
{
    const long bgr = send(sci, message, static_cast<unsigned long>(style));
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// Selects count characters to the right of the cursor, as the designer does with Shift+Right.
void selectRight(GraffitiSyntaxEditor &editor, int count)
{
    // Each key press extends the selection by a whole character, whatever its length in bytes, and
    // leaves the anchor where the cursor stood. SelStart therefore keeps its value while SelLength
    // grows to count.
    for (int i = 0; i < count; ++i)
        QTest::keyClick(editor.editor(), Qt::Key_Right, Qt::ShiftModifier);
}

// A window holding an editor and a plain field, shown and active.
struct Shown
{
    // Owns the other two: the layout makes them children of the window, which deletes them when
    // the struct goes out of scope. The pointers are valid for the life of the struct and must not
    // be deleted by a test.
    QWidget window;
    GraffitiSyntaxEditor *editor;
    QLineEdit *other;
    Shown() : editor(new GraffitiSyntaxEditor), other(new QLineEdit)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        layout->addWidget(other);
        window.resize(600, 400);
        window.show();
        window.activateWindow();
    }
    // Waits for the window to become active first, because a widget in an inactive window does not
    // get the keyboard focus. The focus is requested on the outer editor but awaited on the
    // Scintilla widget inside, so this also checks that it is handed on. Returns false on a
    // timeout, which callers turn into a failure with QVERIFY.
    bool focusEditor()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        editor->setFocus();
        return QTest::qWaitFor([this] { return editor->editor()->hasFocus(); });
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake, which then runs once per row. The class has no fields, so each test builds its own
// editor and does not lean on an earlier one. The clipboard is shared by the whole process, so a
// test fills it before it pastes.
class TestGraffitiSyntaxEditor : public QObject
{
    Q_OBJECT
private slots:
    void modesCarryLexerAndSettings_data();
    void modesCarryLexerAndSettings();
    void openThenControlLoadedOnceQueued();
    void characterPositionsAndInsertion_data();
    void characterPositionsAndInsertion();
    void contentAssignmentRaisesOneChangeAndReadsLineFeeds_data();
    void contentAssignmentRaisesOneChangeAndReadsLineFeeds();
    void userEditsRaiseOneChangeEach();
    void focusAndSelectionEvents();
    void scriptLexerStylesAndFolds();
    void scriptLexerRestylesFromTheChangedLine();
    void htmlAndCssGetTheirLexersStyles();
    void everyStyleReadableInBothThemes_data();
    void everyStyleReadableInBothThemes();
    void wordWrapSwitchesWrapping();
    void menuItemsRunTheEditorsCommands();
    void ctrlDLeavesTheTextToEditDuplicate();
    void findBarFindsAndReplaces();
    void findMatchesAPlainSearchOfTheWholeText_data();
    void findMatchesAPlainSearchOfTheWholeText();
    void findSelectsWhatQScintillaFinds_data();
    void findSelectsWhatQScintillaFinds();
    void gotoLineMovesToTheLineStart();
    void foundRangeIsWhollyInView_data();
    void foundRangeIsWhollyInView();
    void droppedFileIsReportedNotInserted();
    void droppedTextIsInserted();
    void redoKeys_data();
    void redoKeys();
    void findBarKeepsItsKeysFromTheDefaultButton_data();
    void findBarKeepsItsKeysFromTheDefaultButton();
    void escapeInTheCodeGoesToTheWindowUnlessTheBarIsOpen();
    void textIsStyledWhereShownInItsFinalColours_data();
    void textIsStyledWhereShownInItsFinalColours();
};

void TestGraffitiSyntaxEditor::modesCarryLexerAndSettings_data()
{
    // QFETCH looks a column up by name and type, so these strings and types must match the ones in
    // the test body.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("language");
    QTest::newRow("script") << GraffitiSyntaxEditor::kModeScript << "Script";
    QTest::newRow("html") << GraffitiSyntaxEditor::kModeHTML << "HTML";
    QTest::newRow("css") << GraffitiSyntaxEditor::kModeCSS << "CSS";
}

void TestGraffitiSyntaxEditor::modesCarryLexerAndSettings()
{
    QFETCH(int, mode);
    QFETCH(QString, language);
    GraffitiSyntaxEditor editor;
    // Away and back, so a mode change builds its lexer whatever the starting mode.
    editor.setMode(mode == GraffitiSyntaxEditor::kModeCSS ? GraffitiSyntaxEditor::kModeHTML : GraffitiSyntaxEditor::kModeCSS);
    editor.setMode(mode);
    // Each setting is checked twice from here on: through the editor's property and on the
    // Scintilla widget. The mode change has just installed a new lexer, so this also shows that
    // the settings hold after a lexer is swapped in.
    QsciScintilla *sci = editor.editor();
    QCOMPARE(editor.Mode(), mode);
    QVERIFY(sci->lexer());
    QCOMPARE(QString::fromLatin1(sci->lexer()->language()), language);

    QCOMPARE(editor.Content(), QString());
    QCOMPARE(editor.SelStart(), 0);
    QCOMPARE(editor.SelLength(), 0);
    QCOMPARE(editor.SelText(), QString());
    QCOMPARE(editor.Theme(), GraffitiSyntaxEditor::kThemeDark);

    QCOMPARE(editor.FontSize(), 12);
    // The size is read from the default style and from style 0, one of the numbers a lexer styles
    // text with. A size that reached just the default style would leave the text itself in another
    // size.
    QCOMPARE(send(sci, QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_DEFAULT), 12L);
    QCOMPARE(send(sci, QsciScintillaBase::SCI_STYLEGETSIZE, 0), 12L);
    QCOMPARE(editor.TabSize(), 4);
    QCOMPARE(sci->tabWidth(), 4);
    QVERIFY(editor.UseSoftTabs());
    QVERIFY(!sci->indentationsUseTabs());
    // The margin column is set to 80 even while the line is hidden, so that showing it later needs
    // no new column.
    QCOMPARE(editor.PrintMarginColumn(), 80);
    QCOMPARE(sci->edgeColumn(), 80);
    QVERIFY(!editor.ShowPrintMargin());
    QCOMPARE(sci->edgeMode(), QsciScintilla::EdgeNone);
    QVERIFY(editor.ShowFoldWidgets());
    QVERIFY(sci->folding() != QsciScintilla::NoFoldStyle);
    // Margin 2 is where QScintilla puts the fold markers by default. A fold style alone is not
    // enough, since a margin of width 0 would leave nothing to click.
    QVERIFY(send(sci, QsciScintillaBase::SCI_GETMARGINWIDTHN, 2) > 0);
    QVERIFY(editor.DisplayIndentGuides());
    QVERIFY(sci->indentationGuides());
    QVERIFY(editor.AutoMatching());
    QVERIFY(sci->braceMatching() != QsciScintilla::NoBraceMatch);
    QVERIFY(!editor.ShowInvisibles());
    QCOMPARE(sci->whitespaceVisibility(), QsciScintilla::WsInvisible);
    QVERIFY(!sci->eolVisibility());
    QVERIFY(!editor.WordWrap());
    QCOMPARE(sci->wrapMode(), QsciScintilla::WrapNone);

    // Soft tabs: Tab indents with four spaces.
    QTest::keyClick(sci, Qt::Key_Tab);
    QCOMPARE(editor.Content(), QStringLiteral("    "));
}

void TestGraffitiSyntaxEditor::openThenControlLoadedOnceQueued()
{
    GraffitiSyntaxEditor editor;
    QStringList order;
    connect(&editor, &GraffitiSyntaxEditor::Open, &editor, [&] { order << "Open"; });
    connect(&editor, &GraffitiSyntaxEditor::ControlLoaded, &editor, [&] { order << "ControlLoaded"; });
    // Nothing may have been raised by the constructor itself: a handler can be connected only once
    // the object exists, so an immediate signal would be lost. Both arrive from the event queue
    // instead.
    QVERIFY(order.isEmpty());
    QCoreApplication::processEvents();
    // The second round gives a repeated signal the chance to show up, in which case the list would
    // hold more than the two names.
    QCoreApplication::processEvents();
    QCOMPARE(order, (QStringList{"Open", "ControlLoaded"}));
}

void TestGraffitiSyntaxEditor::characterPositionsAndInsertion_data()
{
    // Start and length count UTF-16 units, as QString does. In the German text the "J" is
    // character 7 but byte 9, because "ü" and "ß" take two bytes each, so an editor that passed
    // byte positions through would fail these rows.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("bySelText");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("result");
    const QString grusse = QStringLiteral("Grüße, Jürgen\nÜber Straße");
    QTest::newRow("insert at the cursor") << grusse << 7 << 0 << "" << false << "ß" << QStringLiteral("Grüße, ßJürgen\nÜber Straße");
    QTest::newRow("replace a selection") << grusse << 2 << 3 << "üße" << false << "ss" << QStringLiteral("Grss, Jürgen\nÜber Straße");
    QTest::newRow("SelText replaces a selection") << grusse << 14 << 4 << "Über" << true << "Unter" << QStringLiteral("Grüße, Jürgen\nUnter Straße");
    QTest::newRow("SelText inserts at the cursor") << grusse << 19 << 0 << "" << true << "ä" << QStringLiteral("Grüße, Jürgen\nÜber äStraße");
    // The line end counts as one character: positions 12 to 14 are "n", the line feed and "Ü", and
    // replacing them joins the two lines.
    QTest::newRow("selection across a line end") << grusse << 12 << 3 << "n\nÜ" << false << "-" << QStringLiteral("Grüße, Jürge-ber Straße");
    // The emoji takes two UTF-16 units but one cursor step and four bytes. With the space after
    // it, "ä" stands at 3, not at 2 or 5.
    QTest::newRow("after a character outside the BMP") << QStringLiteral("😀 äbc") << 3 << 2 << "äb" << true << "x" << QStringLiteral("😀 xc");
}

void TestGraffitiSyntaxEditor::characterPositionsAndInsertion()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, selected);
    QFETCH(bool, bySelText);
    QFETCH(QString, inserted);
    QFETCH(QString, result);
    GraffitiSyntaxEditor editor;
    editor.setContent(text);
    editor.setSelStart(start);
    QCOMPARE(editor.SelStart(), start);
    // The selection is made with keys, so the positions read back come from the widget's own state
    // and not from a value that setSelStart stored.
    selectRight(editor, length);
    QCOMPARE(editor.SelStart(), start);
    QCOMPARE(editor.SelLength(), length);
    QCOMPARE(editor.SelText(), selected);
    // Positions agree with the text as read back.
    QCOMPARE(editor.Content().mid(editor.SelStart(), editor.SelLength()), selected);

    // The spy starts after the cursor moves, so it counts just the insertion. Replacing a
    // selection is a deletion and an insertion to Scintilla, two modifications, yet the editor has
    // to raise one Change for the pair.
    QSignalSpy changes(&editor, &GraffitiSyntaxEditor::Change);
    if (bySelText)
        editor.setSelText(inserted);
    else
        editor.InsertText(inserted);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(editor.Content(), result);
    // Running the queue shows that the one Change was not followed by a second, posted one.
    QCoreApplication::processEvents();
    QCOMPARE(changes.count(), 1);

    // The caller places the cursor after the insertion itself.
    editor.setSelStart(start + int(inserted.size()));
    QCOMPARE(editor.SelStart(), start + int(inserted.size()));
    QCOMPARE(editor.SelLength(), 0);
}

void TestGraffitiSyntaxEditor::contentAssignmentRaisesOneChangeAndReadsLineFeeds_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("assigned");
    QTest::addColumn<QString>("read");
    // Assigning counts as a change even when the text stays the same, as in this row and in "same
    // text again". Code that compares old and new text to skip the signal would break both.
    QTest::newRow("empty into empty") << "" << "" << "";
    QTest::newRow("text into empty") << "" << "abc" << "abc";
    QTest::newRow("text over text") << "abc" << "xyz" << "xyz";
    QTest::newRow("empty over text") << "abc" << "" << "";
    QTest::newRow("same text again") << "abc" << "abc" << "abc";
    // Each of the two foreign line ends is read back as a single line feed: "\r\n" loses a
    // character, and a lone "\r" is swapped for "\n".
    QTest::newRow("CRLF and CR") << "" << "a\r\nb\rc\r\n" << "a\nb\nc\n";
}

void TestGraffitiSyntaxEditor::contentAssignmentRaisesOneChangeAndReadsLineFeeds()
{
    QFETCH(QString, before);
    QFETCH(QString, assigned);
    QFETCH(QString, read);
    GraffitiSyntaxEditor editor;
    // For an empty start the editor is left as constructed, so those rows also cover the very
    // first assignment to a new editor.
    if (!before.isEmpty())
        editor.setContent(before);
    // Lets anything still queued from construction and from the first assignment run before the
    // spy exists. Otherwise it could be counted against the assignment under test.
    QCoreApplication::processEvents();
    QSignalSpy changes(&editor, &GraffitiSyntaxEditor::Change);
    editor.setContent(assigned);
    QCOMPARE(changes.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(editor.Content(), read);
    QCOMPARE(editor.SelStart(), 0);
    // A loaded text is not an edit that Undo takes back.
    editor.Undo();
    QCOMPARE(editor.Content(), read);
}

void TestGraffitiSyntaxEditor::userEditsRaiseOneChangeEach()
{
    RecordingInteraction recording;
    // Takes the recording object's address, so recording is declared first and is destroyed last.
    // The same pair in other tests has to keep this order.
    ScopedInteraction scoped(&recording);
    GraffitiSyntaxEditor editor;
    QsciScintilla *sci = editor.editor();
    editor.setContent(QStringLiteral("abc"));
    QSignalSpy changes(&editor, &GraffitiSyntaxEditor::Change);
    // Checks and resets the counter between steps, so that each step starts from zero. It returns
    // a bool because QVERIFY leaves the function it stands in: used at the call, it ends the test
    // and reports the line of the failing step. The warning adds the actual count, which QVERIFY
    // would not print.
    auto expectOne = [&](const char *what) {
        QCoreApplication::processEvents();
        if (changes.count() != 1)
            qWarning() << what << changes.count();
        const bool one = changes.count() == 1;
        changes.clear();
        return one;
    };

    editor.setSelStart(3);
    QTest::keyClick(sci, Qt::Key_D);
    QVERIFY(expectOne("typing"));
    QCOMPARE(editor.Content(), QStringLiteral("abcd"));

    // Typing over a selection removes and inserts, and both together must count as one change.
    QTest::keyClick(sci, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(sci, Qt::Key_X);
    QVERIFY(expectOne("typing over a selection"));
    QCOMPARE(editor.Content(), QStringLiteral("x"));

    QTest::keyClick(sci, Qt::Key_Backspace);
    QVERIFY(expectOne("backspace"));
    QCOMPARE(editor.Content(), QString());

    // Backspace in an empty text has nothing to delete, so it must raise no Change at all.
    QTest::keyClick(sci, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QCOMPARE(changes.count(), 0);

    // The clipboard text has a CRLF line end, and the paste below is read back with a plain line
    // feed, so pasted text follows the same rule as assigned text.
    QApplication::clipboard()->setText(QStringLiteral("one\r\ntwo"));
    editor.setContent(QStringLiteral("xyz"));
    // The assignment just above raised a Change of its own, which must not count towards the
    // paste.
    changes.clear();
    editor.SelectAll();
    editor.Paste();
    QVERIFY(expectOne("paste over a selection"));
    QCOMPARE(editor.Content(), QStringLiteral("one\ntwo"));

    // One Undo brings "xyz" back whole, so the removal of the selection and the inserted text form
    // a single undo step. Redo puts the same pair back with one Change.
    editor.Undo();
    QVERIFY(expectOne("undo"));
    QCOMPARE(editor.Content(), QStringLiteral("xyz"));
    editor.Redo();
    QVERIFY(expectOne("redo"));
    QCOMPARE(editor.Content(), QStringLiteral("one\ntwo"));

    editor.SelectAll();
    // Copying reads the text without altering it, so the counter has to stay at 0 until the Cut
    // that follows.
    editor.Copy();
    QCoreApplication::processEvents();
    QCOMPARE(changes.count(), 0);
    editor.Cut();
    QVERIFY(expectOne("cut"));
    QCOMPARE(editor.Content(), QString());
    // The text leaves the editor with plain line feeds, although it came in with CRLF.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("one\ntwo"));
    QVERIFY(recording.calls.isEmpty());
}

void TestGraffitiSyntaxEditor::focusAndSelectionEvents()
{
    Shown shown;
    GraffitiSyntaxEditor *editor = shown.editor;
    editor->setContent(QStringLiteral("line one\nline two"));
    // The spies are attached before the editor gets the focus, so that the first GotFocus is
    // counted.
    QSignalSpy got(editor, &GraffitiSyntaxEditor::GotFocus);
    QSignalSpy lost(editor, &GraffitiSyntaxEditor::LostFocus);
    QSignalSpy selections(editor, &GraffitiSyntaxEditor::SelChange);
    QVERIFY(shown.focusEditor());
    QCOMPARE(got.count(), 1);
    QCOMPARE(lost.count(), 0);

    // SelChange covers a plain cursor move, an extended selection and a move made by code alike.
    // Position 9 is the start of "line two", since "line one" and its line feed take 9 characters.
    QTest::keyClick(editor->editor(), Qt::Key_Right);
    QCOMPARE(selections.count(), 1);
    QTest::keyClick(editor->editor(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(selections.count(), 2);
    editor->setSelStart(9);
    QCOMPARE(selections.count(), 3);

    // The editor's own find bar is part of it.
    editor->ShowFind();
    QTRY_VERIFY(editor->findChild<QLineEdit *>(QStringLiteral("findText"))->hasFocus());
    QCOMPARE(lost.count(), 0);
    // Focus moving to a widget outside the editor is what raises LostFocus. Since the trip into
    // the find field counted as staying inside, GotFocus is still at 1.
    shown.other->setFocus();
    QTRY_COMPARE(lost.count(), 1);
    QCOMPARE(got.count(), 1);
}

void TestGraffitiSyntaxEditor::scriptLexerStylesAndFolds()
{
    GraffitiSyntaxEditor editor;
    editor.setMode(GraffitiSyntaxEditor::kModeScript);
    // The line numbers at the right are the indexes used by the tables below, which must be kept
    // in step when a line is added or moved. Keywords appear in mixed case on purpose, as in "End
    // if", "FOR" and "next", because the lexer has to ignore case.
    const QStringList lines = {
        "' a comment line",                                   // 0
        "Dim s As String = \"say \"\"hi\"\" // no comment\"", // 1
        "If x > &hFF Then // trailing",                       // 2
        "  x = 12.5e3 + y2",                                  // 3
        "End if",                                             // 4
        "sub Foo()",                                          // 5
        "  FOR i = 1 To 10",                                  // 6
        "    WHILE true",                                     // 7
        "    Wend",                                           // 8
        "  next",                                             // 9
        "End Sub",                                            // 10
        "If a Then b = 1",                                    // 11
        "Private Function F() As Integer",                    // 12
        "  Exit Function",                                    // 13
        "End Function",                                       // 14
        "s = \"unclosed",                                     // 15
    };
    editor.setContent(lines.join(QLatin1Char('\n')));
    QsciScintilla *sci = editor.editor();
    styleAll(sci);

    // Line and column count from 0. The lines are plain ASCII, so a column is also the byte offset
    // that styleAt wants.
    struct Expect { int line, column, style; };
    const Expect expected[] = {
        {0, 0, ScriptLexer::Comment}, {0, 10, ScriptLexer::Comment},
        {1, 0, ScriptLexer::Keyword}, {1, 4, ScriptLexer::Default}, {1, 6, ScriptLexer::Keyword},
        {1, 9, ScriptLexer::Keyword}, {1, 16, ScriptLexer::Operator}, {1, 18, ScriptLexer::String},
        {1, 24, ScriptLexer::String}, {1, 33, ScriptLexer::String}, {1, 43, ScriptLexer::String},
        {2, 0, ScriptLexer::Keyword}, {2, 3, ScriptLexer::Default}, {2, 5, ScriptLexer::Operator},
        {2, 7, ScriptLexer::Number}, {2, 10, ScriptLexer::Number}, {2, 12, ScriptLexer::Keyword},
        {2, 17, ScriptLexer::Comment}, {2, 27, ScriptLexer::Comment},
        {3, 6, ScriptLexer::Number}, {3, 11, ScriptLexer::Number}, {3, 15, ScriptLexer::Default},
        {3, 16, ScriptLexer::Default},
        {4, 0, ScriptLexer::Keyword}, {4, 4, ScriptLexer::Keyword},
        {5, 0, ScriptLexer::Keyword}, {5, 4, ScriptLexer::Default},
        {6, 2, ScriptLexer::Keyword}, {6, 12, ScriptLexer::Keyword}, {6, 15, ScriptLexer::Number},
        {7, 4, ScriptLexer::Keyword}, {7, 10, ScriptLexer::Keyword},
        {8, 4, ScriptLexer::Keyword}, {9, 2, ScriptLexer::Keyword},
        {15, 4, ScriptLexer::String}, {15, 12, ScriptLexer::String},
    };
    for (const Expect &e : expected)
        QVERIFY2(styleAt(sci, e.line, e.column) == e.style,
                 qPrintable(QStringLiteral("line %1 column %2: style %3, expected %4")
                                .arg(e.line).arg(e.column).arg(styleAt(sci, e.line, e.column)).arg(e.style)));

    // Depth at each line's start, and whether the line opens a block.
    const int depth[] = {0, 0, 0, 1, 1, 0, 1, 2, 3, 2, 1, 0, 0, 1, 1, 0};
    const bool header[] = {false, false, true, false, false, true, true, true, false, false, false, false, true, false, false, false};
    for (int line = 0; line < lines.size(); ++line) {
        const long level = send(sci, QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line));
        QVERIFY2((level & QsciScintillaBase::SC_FOLDLEVELNUMBERMASK) - QsciScintillaBase::SC_FOLDLEVELBASE == depth[line],
                 qPrintable(QStringLiteral("line %1 level %2").arg(line).arg(level, 0, 16)));
        QCOMPARE(bool(level & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG), header[line]);
    }

    // The fold widgets work: folding the Sub hides its body up to End Sub.
    sci->foldLine(5);
    QVERIFY(!send(sci, QsciScintillaBase::SCI_GETLINEVISIBLE, 6));
    QVERIFY(!send(sci, QsciScintillaBase::SCI_GETLINEVISIBLE, 10));
    QVERIFY(send(sci, QsciScintillaBase::SCI_GETLINEVISIBLE, 11));
}

namespace {
// Records where each styling pass starts.
class RecordingScriptLexer : public ScriptLexer
{
public:
    using ScriptLexer::ScriptLexer;
    // Byte positions, in the order of the passes. The test clears the list before each edit it
    // wants to observe.
    QList<int> starts;
    // Notes the start and passes both ends on unchanged, so the text is styled just as the plain
    // lexer would do it.
    void styleText(int start, int end) override
    {
        starts << start;
        ScriptLexer::styleText(start, end);
    }
};
} // namespace

void TestGraffitiSyntaxEditor::scriptLexerRestylesFromTheChangedLine()
{
    // A bare widget is used here instead of the full editor, so that the recording lexer can be
    // installed in place of the normal one.
    QsciScintilla sci;
    // The widget is the lexer's parent and deletes it. setLexer does not take ownership, so
    // without a parent the lexer would leak.
    auto *lexer = new RecordingScriptLexer(&sci);
    sci.setLexer(lexer);
    QStringList lines;
    // Gives 600 lines in blocks of three, each back at depth 0 after its "End Sub". The text is
    // long enough that a pass from the top is plainly different from a pass over one line.
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("Sub S%1()").arg(i) << QStringLiteral("  x = \"text\" ' note") << QStringLiteral("End Sub");
    sci.setText(lines.join(QLatin1Char('\n')));
    styleAll(&sci);
    QCOMPARE(lexer->starts.value(0), 0);

    // A keystroke on the last line restyles from that line.
    const long lastLine = send(&sci, QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    // Taken before the key press. The character is typed at the end of the last line, so the start
    // of that line does not move.
    const long lastLineStart = send(&sci, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine));
    lexer->starts.clear();
    sci.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(send(&sci, QsciScintillaBase::SCI_GETLENGTH)));
    QTest::keyClick(&sci, Qt::Key_X);
    styleNeeded(&sci);
    QVERIFY(!lexer->starts.isEmpty());
    // Each pass is checked, not just the first, since one further pass from an earlier line would
    // already make typing slow in a long text.
    for (int start : lexer->starts)
        QCOMPARE(start, int(lastLineStart));

    // An opener typed in the middle carries its depth to the lines after it.
    lexer->starts.clear();
    const int middle = 300;
    const long middleStart = send(&sci, QsciScintillaBase::SCI_POSITIONFROMLINE, middle);
    sci.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(middleStart));
    sci.insert(QStringLiteral("While a\n"));
    styleNeeded(&sci);
    // Just the first start is compared, because the new depth has to travel down the text and
    // further passes may follow from later lines.
    QCOMPARE(lexer->starts.value(0), int(middleStart));
    const long opener = send(&sci, QsciScintillaBase::SCI_GETFOLDLEVEL, middle);
    QVERIFY(opener & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG);
    const long after = send(&sci, QsciScintillaBase::SCI_GETFOLDLEVEL, middle + 1);
    QCOMPARE((after & QsciScintillaBase::SC_FOLDLEVELNUMBERMASK) - QsciScintillaBase::SC_FOLDLEVELBASE, 1L);
    // The insertion added a line, so the former last line is now at lastLine + 1. It was at depth
    // 1 inside its own Sub, and the open While above lifts it to 2, which shows that the new depth
    // reached the end of the text.
    const long last = send(&sci, QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(lastLine + 1));
    QCOMPARE((last & QsciScintillaBase::SC_FOLDLEVELNUMBERMASK) - QsciScintillaBase::SC_FOLDLEVELBASE, 2L);
}

void TestGraffitiSyntaxEditor::htmlAndCssGetTheirLexersStyles()
{
    GraffitiSyntaxEditor html;
    html.setMode(GraffitiSyntaxEditor::kModeHTML);
    html.setContent(QStringLiteral("<p class=\"x\">Hi &amp; <!-- note --></p>\n<script>var n = 42; // c\n</script>"));
    styleAll(html.editor());
    QCOMPARE(styleAt(html.editor(), 0, 1), int(QsciLexerHTML::Tag));
    QCOMPARE(styleAt(html.editor(), 0, 3), int(QsciLexerHTML::Attribute));
    QCOMPARE(styleAt(html.editor(), 0, 9), int(QsciLexerHTML::HTMLDoubleQuotedString));
    QCOMPARE(styleAt(html.editor(), 0, 17), int(QsciLexerHTML::Entity));
    QCOMPARE(styleAt(html.editor(), 0, 24), int(QsciLexerHTML::HTMLComment));
    QCOMPARE(styleAt(html.editor(), 1, 8), int(QsciLexerHTML::JavaScriptKeyword));
    QCOMPARE(styleAt(html.editor(), 1, 16), int(QsciLexerHTML::JavaScriptNumber));
    QCOMPARE(styleAt(html.editor(), 1, 21), int(QsciLexerHTML::JavaScriptCommentLine));

    GraffitiSyntaxEditor css;
    css.setMode(GraffitiSyntaxEditor::kModeCSS);
    css.setContent(QStringLiteral("a.note { color: red; } /* c */"));
    styleAll(css.editor());
    // Column 0 is the element name "a", 2 the class name after the dot, 9 the property "color", 16
    // its value "red", and 24 lies inside the comment.
    QCOMPARE(styleAt(css.editor(), 0, 0), int(QsciLexerCSS::Tag));
    QCOMPARE(styleAt(css.editor(), 0, 2), int(QsciLexerCSS::ClassSelector));
    QCOMPARE(styleAt(css.editor(), 0, 9), int(QsciLexerCSS::CSS1Property));
    QCOMPARE(styleAt(css.editor(), 0, 16), int(QsciLexerCSS::Value));
    QCOMPARE(styleAt(css.editor(), 0, 24), int(QsciLexerCSS::Comment));
}

void TestGraffitiSyntaxEditor::everyStyleReadableInBothThemes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("theme");
    // Two themes by three modes give six rows, each named by its numbers so that a failure tells
    // which combination it was.
    for (int theme : {GraffitiSyntaxEditor::kThemeDark, GraffitiSyntaxEditor::kThemeLight})
        for (int mode : {GraffitiSyntaxEditor::kModeScript, GraffitiSyntaxEditor::kModeHTML, GraffitiSyntaxEditor::kModeCSS})
            QTest::addRow("mode %d theme %d", mode, theme) << mode << theme;
}

void TestGraffitiSyntaxEditor::everyStyleReadableInBothThemes()
{
    QFETCH(int, mode);
    QFETCH(int, theme);
    GraffitiSyntaxEditor editor;
    // The other theme first, so that this one replaces every colour.
    editor.setTheme(theme == GraffitiSyntaxEditor::kThemeDark ? GraffitiSyntaxEditor::kThemeLight
                                                               : GraffitiSyntaxEditor::kThemeDark);
    editor.setMode(mode);
    editor.setTheme(theme);
    QsciScintilla *sci = editor.editor();
    const QsciLexer *lexer = sci->lexer();
    QVERIFY(lexer);

    const QColor background = styleColour(sci, QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_DEFAULT);
    // Lightness runs from 0 to 255, so 128 splits it in half: the paper must fall in the dark half
    // for the dark theme and in the light half for the light one.
    QCOMPARE(background.lightness() < 128, theme == GraffitiSyntaxEditor::kThemeDark);

    // Starts with the styles that Scintilla itself draws with, for plain text, line numbers and
    // matched or unmatched braces. A lexer does not list these, so the loop below would miss them.
    QList<int> styles{QsciScintillaBase::STYLE_DEFAULT, QsciScintillaBase::STYLE_LINENUMBER,
                      QsciScintillaBase::STYLE_BRACELIGHT, QsciScintillaBase::STYLE_BRACEBAD};
    int named = 0;
    // A QScintilla lexer returns an empty description for a style number it does not use, so this
    // finds the used ones without a list for each language.
    for (int style = 0; style <= int(QsciScintillaBase::STYLE_MAX); ++style)
        if (!lexer->description(style).isEmpty()) {
            styles << style;
            ++named;
        }
    // Guards the loop below: with few or no described styles, the contrast checks would pass
    // having looked at almost nothing.
    QVERIFY(named >= 6);
    QSet<QRgb> colours;
    for (int style : styles) {
        const QColor fore = styleColour(sci, QsciScintillaBase::SCI_STYLEGETFORE, style);
        const QColor back = styleColour(sci, QsciScintillaBase::SCI_STYLEGETBACK, style);
        const double ratio = SyntaxEditorTheme::contrastRatio(fore, back);
        // The message names the style and both colours, because a failing number alone would not
        // tell which entry of the theme to change.
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("style %1 (%2): %3 on %4, %5:1")
                                              .arg(style).arg(lexer->description(style), fore.name(), back.name())
                                              .arg(ratio, 0, 'f', 2)));
        // Styles outside the predefined range are those of the text, and they share the editor's
        // paper. A different one would show as a coloured patch behind the words. Predefined
        // styles, such as the line numbers, may have their own.
        if (style < int(QsciScintillaBase::STYLE_DEFAULT) || style > int(QsciScintillaBase::STYLE_LASTPREDEFINED))
            QCOMPARE(back, background);
        // A set keeps each colour once, so its size is the number of different text colours.
        colours.insert(fore.rgb());
    }
    // Highlighting, not one colour for all.
    QVERIFY(colours.size() >= 5);
    const QColor caret = QColor::fromRgb(QRgb(0));
    Q_UNUSED(caret);
    // The caret colour belongs to no style, so styleColour cannot fetch it. The value is packed
    // the same way, red lowest, and is unpacked alike.
    const long caretBgr = send(sci, QsciScintillaBase::SCI_GETCARETFORE);
    const QColor caretColour(int(caretBgr & 0xff), int((caretBgr >> 8) & 0xff), int((caretBgr >> 16) & 0xff));
    QVERIFY(SyntaxEditorTheme::contrastRatio(caretColour, background) >= 4.5);
}

void TestGraffitiSyntaxEditor::wordWrapSwitchesWrapping()
{
    Shown shown;
    GraffitiSyntaxEditor *editor = shown.editor;
    // Replacing each of 40 spaces with "word " gives one line of 200 characters, too long for the
    // window's 600 pixels, so that turning the wrapping on must break it.
    editor->setContent(QString(40, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("word ")));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QsciScintilla *sci = editor->editor();
    QCOMPARE(send(sci, QsciScintillaBase::SCI_WRAPCOUNT, 0), 1L);
    editor->setWordWrap(true);
    QVERIFY(editor->WordWrap());
    QCOMPARE(sci->wrapMode(), QsciScintilla::WrapWord);
    // Scintilla recomputes the wrapping when it next paints or is idle, not inside the setter, so
    // the count is polled here and again after switching back.
    QTRY_VERIFY(send(sci, QsciScintillaBase::SCI_WRAPCOUNT, 0) > 1);
    editor->setWordWrap(false);
    QVERIFY(!editor->WordWrap());
    QTRY_COMPARE(send(sci, QsciScintillaBase::SCI_WRAPCOUNT, 0), 1L);
}

void TestGraffitiSyntaxEditor::menuItemsRunTheEditorsCommands()
{
    RecordingInteraction recording;
    ScopedInteraction scoped(&recording);
    Shown shown;
    GraffitiSyntaxEditor *editor = shown.editor;
    editor->setContent(QStringLiteral("alpha beta"));
    // The dispatch calls below name no widget, and the same item acts on the code or on the find
    // field depending on which has the focus. The editor must therefore have it before the first
    // call.
    QVERIFY(shown.focusEditor());

    for (const char *item : {"EditCopy", "EditCut", "EditDelete", "EditFind", "EditGotoLine", "EditPaste",
                             "EditRedo", "EditReplace", "EditSelectAll", "EditUndo", "EditClear"})
        QVERIFY2(MenuRouter::hasHandler(editor, QString::fromLatin1(item)), item);
    // The editor has to leave these two items to others. If it handled EditDuplicate, the window's
    // own handler for that item would be cut off while the editor has the focus.
    QVERIFY(!MenuRouter::hasHandler(editor, QStringLiteral("EditDuplicate")));
    QVERIFY(!MenuRouter::hasHandler(editor, QStringLiteral("EditFindAgain")));

    QSignalSpy changes(editor, &GraffitiSyntaxEditor::Change);
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditSelectAll")));
    QCOMPARE(editor->SelLength(), 10);
    // Written in lower case on purpose: item names are matched without regard to case.
    QVERIFY(MenuRouter::dispatch(QStringLiteral("editcopy")));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("alpha beta"));
    // The menu's Delete item clears the selection.
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditClear")));
    QCOMPARE(editor->Content(), QString());
    QCOMPARE(changes.count(), 1);
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditUndo")));
    QCOMPARE(editor->Content(), QStringLiteral("alpha beta"));
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditRedo")));
    QCOMPARE(editor->Content(), QString());
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditUndo")));
    // EditClear, Undo, Redo and Undo again make four changes. Select All and Copy, which ran under
    // the same spy, added none.
    QCOMPARE(changes.count(), 4);

    editor->setSelStart(6);
    // The cursor is at 6, just before "beta", so Shift+End selects those four letters for the Cut.
    QTest::keyClick(editor->editor(), Qt::Key_End, Qt::ShiftModifier);
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditCut")));
    QCOMPARE(editor->Content(), QStringLiteral("alpha "));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("beta"));
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditPaste")));
    // The second paste lands after the first, giving "betabeta", because pasting leaves the cursor
    // behind the pasted text.
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditPaste")));
    QCOMPARE(editor->Content(), QStringLiteral("alpha betabeta"));
    editor->setSelStart(0);
    QTest::keyClick(editor->editor(), Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditDelete")));
    QCOMPARE(editor->Content(), QStringLiteral("lpha betabeta"));

    // The fields are looked up by object name and exist from the start, hidden, so they can be
    // fetched before the bar is first shown. Renaming one in the editor breaks these lookups, and
    // a missing field gives a null pointer.
    auto *findField = editor->findChild<QLineEdit *>(QStringLiteral("findText"));
    auto *replaceField = editor->findChild<QLineEdit *>(QStringLiteral("replaceText"));
    auto *lineField = editor->findChild<QLineEdit *>(QStringLiteral("lineNumber"));
    QVERIFY(findField && replaceField && lineField);
    QVERIFY(!findField->isVisible());
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditFind")));
    QVERIFY(findField->isVisible());
    QVERIFY(!replaceField->isVisible());
    QTRY_VERIFY(findField->hasFocus());
    // With the find field focused, Select All and Paste act on the field.
    QApplication::clipboard()->setText(QStringLiteral("beta"));
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditSelectAll")));
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditPaste")));
    QCOMPARE(findField->text(), QStringLiteral("beta"));
    // The text is unchanged from before the bar was opened, which shows that Select All and Paste
    // did not reach the code as well.
    QCOMPARE(editor->Content(), QStringLiteral("lpha betabeta"));
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditReplace")));
    QVERIFY(replaceField->isVisible());
    QVERIFY(MenuRouter::dispatch(QStringLiteral("EditGotoLine")));
    QVERIFY(lineField->isVisible());
    // The line field and the find field share the bar: opening one form hides the other.
    QVERIFY(!findField->isVisible());
    // The bar is part of the editor and opens no dialog, so the code stays usable while it is
    // shown.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(recording.calls.isEmpty());
}

void TestGraffitiSyntaxEditor::ctrlDLeavesTheTextToEditDuplicate()
{
    QMainWindow window;
    // The menu bar brings the shortcuts. Ctrl+D has a binding in Scintilla itself, which
    // duplicates the selection, so the test needs both in one window to see which of them gets the
    // key.
    MenuBar1::shared()->createMenuBar(&window);
    auto *editor = new GraffitiSyntaxEditor;
    window.setCentralWidget(editor);
    int duplicates = 0;
    // Stands in for a window that handles the item, and counts the calls. It is registered on the
    // window, not on the editor, so it is reached just when the editor does not take the item.
    MenuRouter::addHandler(&window, QStringLiteral("EditDuplicate"), [&] {
        ++duplicates;
        return true;
    });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    editor->setFocus();
    QTRY_VERIFY(editor->editor()->hasFocus());
    editor->setContent(QStringLiteral("one\ntwo"));
    // With "one" selected, Scintilla's own command would turn the text into "oneone" and raise a
    // Change, so an intercepted key shows up in both checks below.
    QTest::keyClick(editor->editor(), Qt::Key_End, Qt::ShiftModifier);
    QSignalSpy changes(editor, &GraffitiSyntaxEditor::Change);
    QTest::keyClick(editor->editor(), Qt::Key_D, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(editor->Content(), QStringLiteral("one\ntwo"));
    QCOMPARE(changes.count(), 0);
    // Exactly one call: the key was neither swallowed by the editor nor delivered twice.
    QCOMPARE(duplicates, 1);
}

void TestGraffitiSyntaxEditor::findBarFindsAndReplaces()
{
    RecordingInteraction recording;
    ScopedInteraction scoped(&recording);
    Shown shown;
    GraffitiSyntaxEditor *editor = shown.editor;
    editor->setContent(QStringLiteral("one Twö one\nTWÖ one"));
    QVERIFY(shown.focusEditor());
    editor->ShowFind();
    auto *findField = editor->findChild<QLineEdit *>(QStringLiteral("findText"));
    QTRY_VERIFY(findField->hasFocus());
    // The search text differs in case from both matches, "Twö" at 4 and "TWÖ" at 12. Finding the
    // second shows that letters beyond ASCII are folded too.
    findField->setText(QStringLiteral("twö"));
    auto *next = editor->findChild<QPushButton *>(QStringLiteral("findNext"));
    auto *previous = editor->findChild<QPushButton *>(QStringLiteral("findPrevious"));
    QVERIFY(next && previous);

    QTest::keyClick(findField, Qt::Key_Return);
    QCOMPARE(editor->SelStart(), 4);
    QCOMPARE(editor->SelText(), QStringLiteral("Twö"));
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(editor->SelStart(), 12);
    QCOMPARE(editor->SelText(), QStringLiteral("TWÖ"));
    QTest::mouseClick(next, Qt::LeftButton); // wraps to the top
    QCOMPARE(editor->SelStart(), 4);
    QTest::mouseClick(previous, Qt::LeftButton); // wraps to the bottom
    QCOMPARE(editor->SelStart(), 12);
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(editor->SelStart(), 4);
    // Wrapping around either end is silent. A beep is kept for a search that finds nothing, which
    // the next step produces.
    QVERIFY(recording.calls.isEmpty());

    findField->setText(QStringLiteral("zzz"));
    QTest::mouseClick(next, Qt::LeftButton);
    // A failed search leaves the earlier match selected and the cursor where it was.
    QCOMPARE(editor->SelStart(), 4);
    QCOMPARE(recording.beeps, 1);

    editor->ShowReplace();
    auto *replaceField = editor->findChild<QLineEdit *>(QStringLiteral("replaceText"));
    auto *replaceOne = editor->findChild<QPushButton *>(QStringLiteral("replaceOne"));
    auto *replaceAll = editor->findChild<QPushButton *>(QStringLiteral("replaceAll"));
    QVERIFY(replaceField->isVisible());
    findField->setText(QStringLiteral("ONE"));
    replaceField->setText(QStringLiteral("1"));
    QSignalSpy changes(editor, &GraffitiSyntaxEditor::Change);
    // Puts the cursor at the top with nothing selected, so that the first press of Replace has no
    // match to work on yet.
    editor->setSelStart(0);
    // First Replace selects the match, the second replaces it and moves on.
    QTest::mouseClick(replaceOne, Qt::LeftButton);
    QCOMPARE(editor->SelText(), QStringLiteral("one"));
    QCOMPARE(changes.count(), 0);
    QTest::mouseClick(replaceOne, Qt::LeftButton);
    QCOMPARE(editor->Content(), QStringLiteral("1 Twö one\nTWÖ one"));
    QCOMPARE(changes.count(), 1);
    // "1" is two characters shorter than "one", so the next match, formerly at 8, is now at 6.
    QCOMPARE(editor->SelStart(), 6);
    QCOMPARE(editor->SelText(), QStringLiteral("one"));

    // A replacement holding the search text is not replaced again.
    replaceField->setText(QStringLiteral("one-one"));
    QTest::mouseClick(replaceAll, Qt::LeftButton);
    // Both remaining matches were replaced, and the count went from 1 to 2: the whole run raises a
    // single Change however many matches it covers.
    QCOMPARE(editor->Content(), QStringLiteral("1 Twö one-one\nTWÖ one-one"));
    QCOMPARE(changes.count(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(changes.count(), 2);
    // One undo step.
    editor->Undo();
    QCOMPARE(editor->Content(), QStringLiteral("1 Twö one\nTWÖ one"));

    // Escape is sent to the find field, which closes the bar and gives the focus back to the code,
    // so that typing can go on there.
    QTest::keyClick(findField, Qt::Key_Escape);
    QVERIFY(!findField->isVisible());
    QTRY_VERIFY(editor->editor()->hasFocus());
    QVERIFY(!QApplication::activeModalWidget());
    // The beep of the failed search is the one entry for the whole test, so the replacing and
    // undoing asked for no message or sound.
    QCOMPARE(recording.calls, QStringList{"beep"});
}

void TestGraffitiSyntaxEditor::findMatchesAPlainSearchOfTheWholeText_data()
{
    QTest::addColumn<bool>("forward");
    QTest::newRow("Next") << true;
    QTest::newRow("Previous") << false;
}

// The search reads the text a stretch at a time from the selection: whatever the caret's place, it
// finds what a search of the whole text finds, a match across the seam of two stretches and a
// wrap around the ends included.
void TestGraffitiSyntaxEditor::findMatchesAPlainSearchOfTheWholeText()
{
    QFETCH(bool, forward);
    // Characters of one to four bytes, so that stretches end inside characters too.
    const QString block = QStringLiteral("añb€ ") + QString::fromUcs4(U"\U0001D11E", 1) + QStringLiteral("x\n");
    // 14 bytes for 9 UTF-16 units. A stretch of 65536 bytes holds 4681 blocks and 2 bytes more, so
    // one that starts at the top ends after the first byte of "ñ".
    const qsizetype blockBytes = block.toUtf8().size();
    QString text;
    for (qsizetype bytes = 0; bytes < 3 * 64 * 1024; bytes += blockBytes)
        text += block;
    const QString needle = QStringLiteral("néedlÉ");
    const QString match = QStringLiteral("NÉEDLé");
    // The number of characters in the first 65536 bytes. The cut-off "ñ" decodes to one
    // replacement character, so it still counts as one. The match inserted three characters
    // earlier starts at byte 65533 and is 8 bytes long, which puts it across byte 65536.
    const int seam = int(QString::fromUtf8(text.toUtf8().left(64 * 1024)).size());
    // More than a stretch apart, so that nothing else lies between a caret and the match it is for.
    const QList<int> matches{seam - 3, 2 * seam + 7};
    for (int at : matches) // in order, so that each stands where the list says
        text.insert(at, match);
    // Where each character starts in the editor's bytes.
    QList<qsizetype> byteOf{0};
    // A running sum with one entry per UTF-16 unit and a last one for the end of the text. Each
    // half of a surrogate pair is counted as 2, which makes 4 for the pair, since half a pair
    // cannot be encoded by itself.
    for (const QChar c : std::as_const(text))
        byteOf.append(byteOf.last() + (c.isSurrogate() ? 2 : QString(c).toUtf8().size()));
    // Finds the first character that starts beyond the byte and steps back one, which gives the
    // character holding it. A byte before the text gives -1, and one past the end gives the text's
    // length.
    const auto characterAtByte = [&](qsizetype byte) {
        return int(std::upper_bound(byteOf.cbegin(), byteOf.cend(), byte) - byteOf.cbegin()) - 1;
    };

    // Carets from which a stretch ends inside a match, at every byte of it; the ends; any place.
    constexpr int kStretch = 64 * 1024;
    // The two ends come first: from them the search has to start with an empty stretch on one
    // side, or wrap at once.
    QList<int> carets{0, int(text.size())};
    for (int at : matches)
        for (qsizetype k = 1; k < match.toUtf8().size(); ++k)
            carets.append(characterAtByte(byteOf.at(at) + k + (forward ? -kStretch : kStretch)));
    // A fixed seed makes the carets the same on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int n = 0; n < 20; ++n)
        carets.append(int(random.bounded(text.size())));

    RecordingInteraction recording;
    ScopedInteraction scoped(&recording);
    Shown shown;
    GraffitiSyntaxEditor *editor = shown.editor;
    editor->setContent(text);
    editor->ShowFind();
    editor->findChild<QLineEdit *>(QStringLiteral("findText"))->setText(needle);
    auto *button = editor->findChild<QPushButton *>(forward ? QStringLiteral("findNext") : QStringLiteral("findPrevious"));

    for (int caret : std::as_const(carets)) {
        // Going forward, a stretch before the first match can lie before the text: that match
        // starts at byte 65533, so k = 1 and 2 give -2 and -1, which characterAtByte turns into
        // -1.
        if (caret < 0)
            continue;
        // A caret cannot stand between the halves of a surrogate pair. Without the step back, the
        // expected search would start from a place where the editor's caret is not.
        if (caret > 0 && caret < text.size() && text.at(caret).isLowSurrogate())
            --caret;
        editor->setSelStart(caret);
        qsizetype expected = -1;
        if (forward) {
            // QString searches the whole text in one go, which makes it the plain yardstick for
            // the editor's piecewise search. When nothing follows the caret, it starts again from
            // the top.
            expected = text.indexOf(needle, caret, Qt::CaseInsensitive);
            if (expected < 0)
                expected = text.indexOf(needle, 0, Qt::CaseInsensitive);
        } else {
            // A match before the caret has to end at or before it, so it starts at caret minus 6
            // at the latest. The check for a negative value is needed because lastIndexOf counts a
            // negative start from the end: caret 0 would give -6 and search nearly the whole text.
            if (caret - needle.size() >= 0)
                expected = text.lastIndexOf(needle, caret - needle.size(), Qt::CaseInsensitive);
            if (expected < 0)
                expected = text.lastIndexOf(needle, -1, Qt::CaseInsensitive);
        }
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(editor->SelStart(), int(expected));
        // The selection must cover the whole match, also where it runs across a seam. The case
        // differs between the two, so they are compared without it.
        QCOMPARE(editor->SelText().compare(needle, Qt::CaseInsensitive), 0);
    }
    QVERIFY(recording.calls.isEmpty());
}

void TestGraffitiSyntaxEditor::findSelectsWhatQScintillaFinds_data()
{
    QTest::addColumn<QString>("text"); // empty for random texts
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("caret"); // in characters
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("selected");
    QTest::newRow("random texts, Next") << QString() << QString() << 0 << true << QString();
    QTest::newRow("random texts, Previous") << QString() << QString() << 0 << false << QString();
    // The caret is at character 7 but byte 14, right before "abc". Nothing precedes it that
    // matches, so the search has to come round from the end and find the text just after the
    // caret.
    QTest::newRow("Previous around the end, after two-byte characters")
        << QStringLiteral("ñññññññabc") << QStringLiteral("abc") << 7 << false << QStringLiteral("abc");
    // The match runs from character 3 to 5, across the caret at 4. It does not end before the
    // caret, so it can be reached just by wrapping around.
    QTest::newRow("Previous around the end, other letter case")
        << QStringLiteral("éσé é") << QStringLiteral(" É") << 4 << false << QStringLiteral(" é");
}

// From any caret, in texts of characters of one to four bytes, Find selects what QScintilla's own
// search selects from there, wrapping around the ends: whole characters, a whole match. QScintilla
// folds ASCII letters only, so it searches a case-folded copy of the text, in which each character
// keeps its bytes.
void TestGraffitiSyntaxEditor::findSelectsWhatQScintillaFinds()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, caret);
    QFETCH(bool, forward);
    QFETCH(QString, selected);

    struct Case
    {
        QString text;
        QString needle;
        // The caret is set by a Scintilla message in both widgets, which takes bytes, while the
        // test's own column counts characters. The conversion is done where the case is built.
        long caret; // in bytes
    };
    QList<Case> cases;
    constexpr quint32 seed = 20261218;
    if (text.isEmpty()) {
        // Letters whose other case is as long in UTF-8 as they are.
        static constexpr char32_t alphabet[] = {U'a', U'B', U' ', U'\n', U'\u00F1', U'\u00D1', U'\u03C3', U'\u03A3',
                                                U'\u00E9', U'\u20AC', U'\u4E2D', U'\U0001F600', U'\U00010400',
                                                U'\U00010428'};
        QRandomGenerator random(seed);
        const auto pick = [&] { return alphabet[random.bounded(int(std::size(alphabet)))]; };
        // Short texts from a small alphabet make matches, near misses and wraps frequent. Each has
        // 1 to 15 characters, the upper bound being exclusive.
        for (int n = 0; n < 1500; ++n) {
            QList<char32_t> characters(random.bounded(1, 16));
            std::generate(characters.begin(), characters.end(), pick);
            QList<char32_t> wanted;
            if (random.bounded(5) > 0) { // mostly a piece of the text, letters in either case
                const qsizetype from = random.bounded(int(characters.size()));
                // At most four characters, and no more than are left after from. The added 1 makes
                // up for the exclusive upper bound.
                const int count = random.bounded(1, int(std::min<qsizetype>(4, characters.size() - from)) + 1);
                for (const char32_t c : characters.mid(from, count))
                    wanted.append(random.bounded(2) ? QChar::toUpper(c) : QChar::toLower(c));
            } else {
                // In about one case in five, one to three characters are drawn freely, so that
                // searches without a match are likely to occur as well.
                wanted.resize(random.bounded(1, 4));
                std::generate(wanted.begin(), wanted.end(), pick);
            }
            // Runs up to the length itself, so the caret can stand at the very end. The index
            // counts whole code points, so the prefix encoded below cannot end inside a surrogate
            // pair.
            const qsizetype at = random.bounded(int(characters.size()) + 1);
            cases.append({QString::fromUcs4(characters.constData(), characters.size()),
                          QString::fromUcs4(wanted.constData(), wanted.size()),
                          long(QString::fromUcs4(characters.constData(), at).toUtf8().size())});
        }
    } else {
        cases.append({text, needle, long(text.left(caret).toUtf8().size())});
    }

    RecordingInteraction recording;
    ScopedInteraction scoped(&recording);
    Shown shown;
    GraffitiSyntaxEditor *editor = shown.editor;
    QsciScintilla *sci = editor->editor();
    editor->ShowFind();
    auto *field = editor->findChild<QLineEdit *>(QStringLiteral("findText"));
    auto *button = editor->findChild<QPushButton *>(forward ? QStringLiteral("findNext") : QStringLiteral("findPrevious"));
    QsciScintilla reference;
    // Without UTF-8 the reference would store other bytes, and its positions could not be compared
    // with the editor's.
    reference.setUtf8(true);
    int wrapped = 0, unwrapped = 0;
    for (qsizetype n = 0; n < cases.size(); ++n) {
        const Case &c = cases.at(n);
        // Holds all that is needed to repeat a failing case by itself. Line feeds are written out
        // as \n to keep the message on one line.
        const QString where = QStringLiteral("seed %1, case %2: %3 \"%4\" from byte %5 of \"%6\"")
                                  .arg(seed)
                                  .arg(n)
                                  .arg(forward ? "Next" : "Previous", c.needle)
                                  .arg(c.caret)
                                  .arg(QString(c.text).replace(QLatin1Char('\n'), QLatin1String("\\n")));
        reference.setText(c.text.toCaseFolded());
        // The positions found in the folded copy are compared with positions in the real text,
        // which makes sense just when folding has kept the number of bytes.
        QVERIFY2(reference.length() == c.text.toUtf8().size(), qPrintable(where));
        send(&reference, QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(c.caret));
        // A plain-text search that respects case, since both sides are already folded, and that
        // wraps around. The two -1 values let it start at the caret set just above.
        const bool found =
            reference.findFirst(c.needle.toCaseFolded(), false, true, false, true, forward, -1, -1, false);
        const long from = send(&reference, QsciScintillaBase::SCI_GETSELECTIONSTART);
        const long to = send(&reference, QsciScintillaBase::SCI_GETSELECTIONEND);

        // The text has to go in before the caret is set, because assigning it moves the caret to
        // 0.
        editor->setContent(c.text);
        send(sci, QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(c.caret));
        field->setText(c.needle);
        // Emptied for each case, so that the comparison below sees this search alone: one beep
        // when the reference found nothing, no call otherwise.
        recording.calls.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        const long start = send(sci, QsciScintillaBase::SCI_GETSELECTIONSTART);
        const long end = send(sci, QsciScintillaBase::SCI_GETSELECTIONEND);
        // Compared also when nothing was found, so a failed search must leave the same selection
        // as the reference has.
        QVERIFY2(start == from && end == to,
                 qPrintable(where + QStringLiteral(": bytes %1 to %2 selected, %3 to %4 found")
                                        .arg(start)
                                        .arg(end)
                                        .arg(from)
                                        .arg(to)));
        QVERIFY2(recording.calls == (found ? QStringList() : QStringList{"beep"}), qPrintable(where));
        // Going forward, a match that starts before the caret was reached by wrapping; going
        // backward, one that ends after it.
        if (found)
            ++((forward ? from < c.caret : to > c.caret) ? wrapped : unwrapped);
    }
    if (selected.isEmpty()) {
        // Makes sure that the random cases reached both kinds. Otherwise a change to the alphabet
        // or the lengths could empty one of them unnoticed.
        QVERIFY(wrapped > 0);
        QVERIFY(unwrapped > 0);
    } else {
        QCOMPARE(editor->SelText(), selected);
    }
}

void TestGraffitiSyntaxEditor::gotoLineMovesToTheLineStart()
{
    RecordingInteraction recording;
    ScopedInteraction scoped(&recording);
    Shown shown;
    GraffitiSyntaxEditor *editor = shown.editor;
    const QString text = QStringLiteral("Ünïcode first\nsecond ä\nthird\nfourth");
    editor->setContent(text);
    // Character 5 lies in the first line, so the field is expected to come up filled with "1", the
    // caret's line counted from 1.
    editor->setSelStart(5);
    QVERIFY(shown.focusEditor());
    editor->ShowGotoLine();
    auto *lineField = editor->findChild<QLineEdit *>(QStringLiteral("lineNumber"));
    QTRY_VERIFY(lineField->hasFocus());
    QCOMPARE(lineField->text(), QStringLiteral("1"));
    // Selects the number already in the field, so that the typed digit replaces it. Without this
    // the field would hold two digits.
    QTest::keyClick(lineField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(lineField, QStringLiteral("3"));
    QTest::keyClick(lineField, Qt::Key_Return);
    // "third" starts at character 23 but at byte 26, because "Ü", "ï" and "ä" take two bytes each,
    // so this catches a byte position returned as a character position.
    QCOMPARE(editor->SelStart(), int(text.indexOf(QStringLiteral("third"))));
    QCOMPARE(editor->SelLength(), 0);
    QVERIFY(!lineField->isVisible());
    QTRY_VERIFY(editor->editor()->hasFocus());

    editor->ShowGotoLine();
    QTest::keyClick(lineField, Qt::Key_A, Qt::ControlModifier);
    // There are 4 lines. A number past the end goes to the start of the last one, without a beep
    // or a message.
    QTest::keyClicks(lineField, QStringLiteral("99"));
    QTest::keyClick(lineField, Qt::Key_Return);
    QCOMPARE(editor->SelStart(), int(text.indexOf(QStringLiteral("fourth"))));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(recording.calls.isEmpty());
}

void TestGraffitiSyntaxEditor::foundRangeIsWhollyInView_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("line");   // where the range lands: the line
    QTest::addColumn<int>("column"); // and the column it starts at
    QTest::addColumn<int>("length");
    QTest::newRow("find next") << "find next" << 2 << 14 << 6;
    QTest::newRow("find previous") << "find previous" << 0 << 14 << 6;
    QTest::newRow("replace") << "replace" << 2 << 14 << 6;
    QTest::newRow("go to line") << "go to line" << 2 << 0 << 0;
}

// In a narrow editor scrolled to the right, the range a find, a replace or a go-to-line lands on to
// the left lies wholly in the text area, not only its end.
void TestGraffitiSyntaxEditor::foundRangeIsWhollyInView()
{
    QFETCH(QString, action);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, length);
    RecordingInteraction recording;
    ScopedInteraction scoped(&recording);
    Shown shown;
    shown.window.resize(320, 300);
    GraffitiSyntaxEditor *editor = shown.editor;
    QsciScintilla *sci = editor->editor();
    const QString pad = QStringLiteral("abcdefghij").repeated(12);
    // Matches at columns 14, 75 and 14 of lines far wider than the view.
    editor->setContent(pad.left(14) + "needle" + pad + '\n' + pad.left(75) + "needle" + pad.left(40) + '\n'
                       + pad.left(14) + "needle" + pad);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QVERIFY(shown.focusEditor());

    // From the match at column 75, with the view scrolled to show it.
    editor->setSelStart(int(editor->Content().indexOf('\n')) + 1 + 70);
    editor->ShowReplace();
    auto *findField = editor->findChild<QLineEdit *>(QStringLiteral("findText"));
    findField->setText(QStringLiteral("needle"));
    editor->findChild<QLineEdit *>(QStringLiteral("replaceText"))->setText(QStringLiteral("pin"));
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("findNext")), Qt::LeftButton);
    QCOMPARE(send(sci, QsciScintillaBase::SCI_LINEFROMPOSITION,
                  static_cast<unsigned long>(send(sci, QsciScintillaBase::SCI_GETSELECTIONSTART))), 1L);
    const long scrolled = send(sci, QsciScintillaBase::SCI_GETXOFFSET);
    // The test rests on this: in a view that had not scrolled, the later matches at column 14
    // would be visible anyway and the final check would prove nothing.
    QVERIFY2(scrolled > 0, "the view is not scrolled to the right");

    if (action == QLatin1String("find next")) {
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("findNext")), Qt::LeftButton);
    } else if (action == QLatin1String("find previous")) {
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("findPrevious")), Qt::LeftButton);
    } else if (action == QLatin1String("replace")) {
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("replaceOne")), Qt::LeftButton);
        QVERIFY(editor->Content().contains(QStringLiteral("pin")));
    } else {
        editor->ShowGotoLine();
        auto *lineField = editor->findChild<QLineEdit *>(QStringLiteral("lineNumber"));
        QTRY_VERIFY(lineField->hasFocus());
        QTest::keyClick(lineField, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(lineField, QString::number(line + 1));
        QTest::keyClick(lineField, Qt::Key_Return);
    }
    const long start = send(sci, QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = send(sci, QsciScintillaBase::SCI_GETSELECTIONEND);
    const long lineStart = send(sci, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The text is plain ASCII, so the column can be added to the byte position of the line's
    // start.
    QCOMPARE(start, lineStart + column);
    QCOMPARE(end - start, long(length));

    // The text area begins where a line's start stands unscrolled, right of the line numbers.
    const long xOffset = send(sci, QsciScintillaBase::SCI_GETXOFFSET);
    // Scrolling moves the line's start to the left by xOffset, so adding it back gives the place
    // where the text area begins.
    const long textLeft = send(sci, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, lineStart) + xOffset;
    const long width = sci->viewport()->width();
    const long startX = send(sci, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, start);
    const long endX = send(sci, QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, end);
    // Both ends are checked, since scrolling just far enough for the caret could leave the start
    // of the match hidden. For the go-to-line row both ends are column 0, so it passes just when
    // the view is scrolled all the way back.
    QVERIFY2(startX >= textLeft && endX <= width,
             qPrintable(QStringLiteral("range at x %1..%2, text area %3..%4 (scrolled by %5)")
                            .arg(startX).arg(endX).arg(textLeft).arg(width).arg(xOffset)));
    QVERIFY(recording.calls.isEmpty());
}

void TestGraffitiSyntaxEditor::droppedFileIsReportedNotInserted()
{
    Shown shown;
    GraffitiSyntaxEditor *editor = shown.editor;
    editor->setContent(QStringLiteral("kept"));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QSignalSpy dropped(editor, &GraffitiSyntaxEditor::FileDropped);
    QSignalSpy changes(editor, &GraffitiSyntaxEditor::Change);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/some file.css"))});
    // The data holds the file both as a URL and as text, so the editor has to look at the URL
    // first. Were the text taken, the address would end up in the code.
    mime.setText(QStringLiteral("file:///tmp/some%20file.css"));
    QWidget *viewport = editor->editor()->viewport();
    const QPoint at(20, 10);
    // The events go to the viewport, the part of a scroll area that receives drags, in the order
    // in which Qt delivers them: enter, move, drop. The enter has to be accepted, since a real
    // drag that is refused there brings no drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QCoreApplication::processEvents();
    QCOMPARE(dropped.count(), 1);
    // The signal carries a local path with the space decoded, not the URL with its %20.
    QCOMPARE(dropped.at(0).at(0).toString(), QStringLiteral("/tmp/some file.css"));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(editor->Content(), QStringLiteral("kept"));
}

void TestGraffitiSyntaxEditor::droppedTextIsInserted()
{
    Shown shown;
    GraffitiSyntaxEditor *editor = shown.editor;
    editor->setContent(QStringLiteral("kept"));
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QSignalSpy dropped(editor, &GraffitiSyntaxEditor::FileDropped);
    QSignalSpy changes(editor, &GraffitiSyntaxEditor::Change);
    QMimeData mime;
    mime.setText(QStringLiteral("new "));
    QWidget *viewport = editor->editor()->viewport();
    // Before the first character of the first line.
    const int x = int(send(editor->editor(), QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, 0));
    const int y = int(send(editor->editor(), QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, 0));
    // A few pixels into the first character, nearer to its left edge than to its right, so that
    // the drop falls at position 0 and the text goes in front of "kept".
    const QPoint at(x + 1, y + 4);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QCoreApplication::processEvents();
    // Text without a URL is an ordinary insertion: no file is reported, and one Change is raised.
    QCOMPARE(dropped.count(), 0);
    QCOMPARE(editor->Content(), QStringLiteral("new kept"));
    QCOMPARE(changes.count(), 1);
}

void TestGraffitiSyntaxEditor::redoKeys_data()
{
    // The modifiers are stored as an int, which QFETCH can read without registering the flag type.
    // They also decide which key goes with them.
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Y") << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::ControlModifier | Qt::ShiftModifier);
}

void TestGraffitiSyntaxEditor::redoKeys()
{
    QFETCH(int, modifiers);
    const Qt::Key key = modifiers & Qt::ShiftModifier ? Qt::Key_Z : Qt::Key_Y;
    Shown shown;
    GraffitiSyntaxEditor *editor = shown.editor;
    // An assigned text cannot be undone, so Ctrl+Z below takes back the typed "!" and stops at
    // "one".
    editor->setContent(QStringLiteral("one"));
    QVERIFY(shown.focusEditor());
    QTest::keyClick(editor->editor(), Qt::Key_End);
    QTest::keyClicks(editor->editor(), QStringLiteral("!"));
    QCOMPARE(editor->Content(), QStringLiteral("one!"));
    QTest::keyClick(editor->editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->Content(), QStringLiteral("one"));
    // Placed after the typing and the undo, so that the redo alone is counted.
    QSignalSpy changes(editor, &GraffitiSyntaxEditor::Change);
    QTest::keyClick(editor->editor(), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(editor->Content(), QStringLiteral("one!"));
    QCOMPARE(changes.count(), 1);
    // Nothing left to redo: the key changes nothing more.
    QTest::keyClick(editor->editor(), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(editor->Content(), QStringLiteral("one!"));
    QCOMPARE(changes.count(), 1);
}

void TestGraffitiSyntaxEditor::findBarKeepsItsKeysFromTheDefaultButton_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    // Three fields by three keys make nine rows. Return and Enter are different key codes in Qt,
    // the second being the one on the number pad, and both have to stay in the bar.
    for (const char *field : {"findText", "replaceText", "lineNumber"}) {
        QTest::addRow("%s, Return", field) << QString(field) << int(Qt::Key_Return);
        QTest::addRow("%s, Enter", field) << QString(field) << int(Qt::Key_Enter);
        QTest::addRow("%s, Escape", field) << QString(field) << int(Qt::Key_Escape);
    }
    // Here the focus is on a button of the bar, whose Return must press that button and not the
    // dialog's default one.
    QTest::addRow("Next button, Return") << "findNext" << int(Qt::Key_Return);
}

// In a dialog, Return or Escape that a field of the bar passed on would press the default button
// or reject the dialog.
void TestGraffitiSyntaxEditor::findBarKeepsItsKeysFromTheDefaultButton()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    RecordingInteraction recording;
    ScopedInteraction scoped(&recording);
    QDialog dialog;
    auto *editor = new GraffitiSyntaxEditor;
    auto *ok = new QPushButton(QStringLiteral("OK"));
    // In a QDialog, Return that no child accepts clicks the default button, and Escape rejects the
    // dialog. Both are watched by the spies below.
    ok->setDefault(true);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(editor);
    layout->addWidget(ok);
    QSignalSpy pressed(ok, &QPushButton::clicked);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    editor->setContent(QStringLiteral("a b a\nb"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    if (field == QLatin1String("lineNumber"))
        editor->ShowGotoLine();
    else if (field == QLatin1String("replaceText"))
        editor->ShowReplace();
    else
        editor->ShowFind();
    // Both fields are filled whichever form is shown, so that each row's key finds something to
    // do.
    editor->findChild<QLineEdit *>(QStringLiteral("findText"))->setText(QStringLiteral("b"));
    editor->findChild<QLineEdit *>(QStringLiteral("lineNumber"))->setText(QStringLiteral("2"));
    auto *target = editor->findChild<QWidget *>(field);
    QVERIFY(target);
    // Set explicitly, because opening a form need not put the focus on the field or button that
    // this row is about.
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());

    QTest::keyClick(target, Qt::Key(key));

    QCOMPARE(pressed.count(), 0);
    QCOMPARE(rejected.count(), 0);
    QVERIFY(dialog.isVisible());
    if (key == Qt::Key_Escape) {
        // Escape closes the bar and hands the focus back to the code.
        QVERIFY(!target->isVisible());
        QTRY_VERIFY(editor->editor()->hasFocus());
    } else if (field == QLatin1String("lineNumber")) {
        QCOMPARE(editor->SelStart(), 6); // the start of line 2
    } else {
        // Find, Replace (first selecting the match) and the Next button all select the first "b".
        QCOMPARE(editor->SelStart(), 2);
        QCOMPARE(editor->SelText(), QStringLiteral("b"));
    }
    QVERIFY(recording.calls.isEmpty());
}

void TestGraffitiSyntaxEditor::escapeInTheCodeGoesToTheWindowUnlessTheBarIsOpen()
{
    QDialog dialog;
    auto *editor = new GraffitiSyntaxEditor;
    (new QVBoxLayout(&dialog))->addWidget(editor);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    editor->setContent(QStringLiteral("text"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    editor->ShowFind();
    // Moves the focus from the find field back to the code while the bar stays open, the state in
    // which the first Escape has to close the bar.
    editor->editor()->setFocus();
    QTRY_VERIFY(editor->editor()->hasFocus());
    auto *findField = editor->findChild<QLineEdit *>(QStringLiteral("findText"));
    QTest::keyClick(editor->editor(), Qt::Key_Escape);
    QVERIFY(!findField->isVisible());
    // The first Escape was used up by closing the bar, so the dialog must not have seen it.
    QCOMPARE(rejected.count(), 0);
    QVERIFY(editor->editor()->hasFocus());
    QTest::keyClick(editor->editor(), Qt::Key_Escape);
    // With the bar closed the editor has no use for the key and lets it through to the dialog.
    // Swallowing it would leave the user unable to leave the dialog with Escape while in the code.
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(editor->Content(), QStringLiteral("text"));
}

void TestGraffitiSyntaxEditor::textIsStyledWhereShownInItsFinalColours_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("block");
    // The test reads 0 as false, so a mode whose constant is 0 could not be used in this column.
    QTest::addColumn<int>("loadedUnder"); // the mode the text was loaded and styled in first; 0 none
    QTest::newRow("html") << GraffitiSyntaxEditor::kModeHTML
                          << "<div class=\"card\"><!-- note -->\n  <a href=\"#x\">link &amp; more</a>\n"
                             "  <script>var n = 3; if (n > 2) { go(\"x\"); }</script>\n</div>\n" << 0;
    QTest::newRow("css") << GraffitiSyntaxEditor::kModeCSS
                         << "/* part */\n.card > h2:hover, #id .title {\n  color: #1a2b3c;\n  margin: 0 auto;\n}\n" << 0;
    QTest::newRow("css loaded as html") << GraffitiSyntaxEditor::kModeCSS
                                        << "/* part */\n.card > h2:hover { color: #1a2b3c; }\n"
                                        << GraffitiSyntaxEditor::kModeHTML;
    QTest::newRow("script") << GraffitiSyntaxEditor::kModeScript
                            << "' note\nSub Go(value As Integer)\n  If value > &hFF Then\n    Dim s As String = \"a\"\n"
                               "  End If\nEnd Sub\n" << 0;
    QTest::newRow("script loaded as css") << GraffitiSyntaxEditor::kModeScript
                                          << "' note\nSub Go()\n  Dim s As String = \"a\"\nEnd Sub\n"
                                          << GraffitiSyntaxEditor::kModeCSS;
}

// A loaded text is styled only as far as it is shown, also when the theme changes after loading,
// and what is shown has the colours that styling the whole text gives.
void TestGraffitiSyntaxEditor::textIsStyledWhereShownInItsFinalColours()
{
    QFETCH(int, mode);
    QFETCH(QString, block);
    QFETCH(int, loadedUnder);
    Shown shown;
    GraffitiSyntaxEditor *editor = shown.editor;
    QsciScintilla *sci = editor->editor();
    if (loadedUnder) {
        // A mode changed under a text styled in another one styles it anew, as it is shown.
        editor->setMode(loadedUnder);
        editor->setContent(block.repeated(2000));
        // Styles the whole text in the first mode, so that the change of mode below has to mark
        // all of it as unstyled. Stale styles would keep their old numbers and get the wrong
        // colours in the new mode.
        styleAll(sci);
        editor->setMode(mode);
    } else {
        editor->setMode(mode);
        // Two thousand copies make the text far longer than a window shows, so that styling a
        // screenful differs clearly from styling it all.
        editor->setContent(block.repeated(2000));
    }
    const long length = send(sci, QsciScintillaBase::SCI_GETLENGTH);
    // The end of the styled part is at 0: neither loading nor changing the mode has styled
    // anything ahead of painting.
    QCOMPARE(send(sci, QsciScintillaBase::SCI_GETENDSTYLED), 0L);
    editor->setTheme(GraffitiSyntaxEditor::kThemeLight);
    editor->setFontSize(13);
    // A new theme or font size has to change how styles look without running the lexer over the
    // whole text, which would make the change slow in a long one.
    QCOMPARE(send(sci, QsciScintillaBase::SCI_GETENDSTYLED), 0L);

    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // Grabbing paints the viewport, and painting is what styles the visible part. This picture
    // must be taken before styleAll, or there would be no difference left to test.
    const QImage shownFirst = sci->viewport()->grab().toImage();
    const long styled = send(sci, QsciScintillaBase::SCI_GETENDSTYLED);
    // Something was styled, but less than a tenth of the text. The value is printed on failure, as
    // it shows whether nothing or too much was done.
    QVERIFY2(styled > 0 && styled < length / 10, qPrintable(QString::number(styled)));

    styleAll(sci);
    QCOMPARE(send(sci, QsciScintillaBase::SCI_GETENDSTYLED), length);
    const QImage styledWhole = sci->viewport()->grab().toImage();
    // The same view, pixel by pixel: the part styled on demand already had its final colours, and
    // a longer pass changed nothing that was on screen.
    QCOMPARE(shownFirst, styledWhole);
    // The light theme's paper: the theme is in force.
    QVERIFY(QColor(shownFirst.pixel(shownFirst.width() - 2, shownFirst.height() - 2)).lightness() > 200);
}

// Creates the QApplication that widgets and the clipboard need, then runs the slots. The include
// after it is needed because a class with Q_OBJECT is defined in a source file, where its
// generated code has to be compiled in.
QTEST_MAIN(TestGraffitiSyntaxEditor)
#include "tst_graffitisyntaxeditor.moc"
