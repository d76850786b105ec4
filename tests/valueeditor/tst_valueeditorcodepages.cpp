/*
 * Exercises the script, HTML and CSS pages of the value editor, which are pages 4, 5 and 6, by
 * typing, clicking and dropping, and by sending signals where a real gesture would blur the case.
 * Tests open a window with openOnPage, or build a PageEditor themselves when the moment of loading
 * or creation matters, and then compare text, cursor, focus and the window's modified flag. That
 * flag is shared by the three editors, so it is cleared or checked around the step under test. The
 * soft wrap setting outlives a window through Preferences::MyDict, which is why it is reset around
 * each test.
 */
#include "valueeditorpagefixture.h"

#include "typedvalues/preferences.h"

#include <QCheckBox>
#include <QMimeData>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>
#include <Qsci/qsciscintilla.h>

namespace {

// The order is part of the contract: index 0, 1 and 2 stand for pages 4, 5 and 6, and the focus
// test computes the page from the index.
QList<GraffitiSyntaxEditor *> editorsOf(const WNDValueEditor &w)
{
    return {w.gseScriptCode(), w.gseHTMLCode(), w.gseCSSCode()};
}

// Near-black backgrounds with white text in the Window, Base and Button pairs, so that a look at
// any of these pairs finds a dark appearance.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x22));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(0x18, 0x18, 0x1A));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(0x30, 0x30, 0x32));
    p.setColor(QPalette::ButtonText, Qt::white);
    return p;
}

// The counterpart to darkPalette, with dark text on light backgrounds. The Button roles are not
// set here and stay as a new palette has them.
QPalette lightPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    return p;
}

// Selects characters [start, start + length) of an ASCII text.
void selectAscii(GraffitiSyntaxEditor *editor, int start, int length)
{
    // SCI_SETSEL counts bytes of the document, not characters, and the two agree for ASCII text
    // only. With start 10 and length 3 it selects from 10 to 13, which in "0123456789abcdef" is
    // "abc", and leaves the cursor at the end.
    editor->editor()->SendScintilla(QsciScintilla::SCI_SETSEL, start, start + length);
}

// Shows the variables list beside the editor as the HTML and CSS pages have it.
void showVariables(WNDValueEditor &w)
{
    QTreeWidget *list = w.LSTVariables();
    list->setGeometry(400, 52, 200, 282);
    list->show();
    // The rows need their final positions before a test asks for their rectangles, so the layout
    // is forced here instead of being left to a later paint.
    list->doItemsLayout();
    QCoreApplication::processEvents();
}

// An item view takes a double click as such only on the row it last saw pressed, so a single click
// goes first; it also makes the row current. The events go to the viewport because visualItemRect
// gives viewport coordinates.
void doubleClickRow(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// On the box's mark: a check box takes clicks on its mark and caption only.
void clickBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The marks add six characters, three on each side, so "c" becomes the seven characters of
// "{!-c-!}". The cursor checks below count on this length.
QString placeholder(const QString &name)
{
    return QStringLiteral("{!-") + name + QStringLiteral("-!}");
}

} // namespace

// The code pages: change tracking, theme, focus, soft wrap, variables and quick controls.
class tst_ValueEditorCodePages : public QObject
{
    Q_OBJECT

private slots:
    // Reset before the test as well as after it, so that a test starts without a stored soft wrap
    // whatever ran earlier.
    void init() { Preferences::MyDict.reset(); }
    void cleanup()
    {
        Preferences::MyDict.reset();
        // The theme test changes the palette of the whole application; an empty one gives the
        // default look back to the tests that follow.
        QApplication::setPalette(QPalette());
    }

    // ---- Change tracking ----

    void keystrokesAfterOpeningMarkTheWindowChanged_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("value");
        // Each page gets an empty value too, since loading nothing into an empty editor may raise
        // no change, and the first keystroke must count in that case as well.
        QTest::newRow("script, empty") << 4 << QString();
        QTest::newRow("script") << 4 << QStringLiteral("Sub Main()\nEnd Sub");
        QTest::newRow("html, empty") << 5 << QString();
        QTest::newRow("html") << 5 << QStringLiteral("<p>{!-title-!}</p>");
        QTest::newRow("css, empty") << 6 << QString();
        QTest::newRow("css") << 6 << QStringLiteral("a { color: red; }");
    }

    void keystrokesAfterOpeningMarkTheWindowChanged()
    {
        QFETCH(int, page);
        QFETCH(QString, value);
        // Built step by step instead of with openOnPage, so that the test itself decides when
        // JustOpened is raised, when the text is loaded and when the window is shown.
        auto w = std::make_unique<PageEditor>();
        GraffitiSyntaxEditor *editor = w->codeEditor(page);
        w->PagePanel1()->setCurrentIndex(page);
        // Opening raises the flag before it loads the value.
        w->JustOpened = true;
        w->loadCodeText(editor, value);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Cleared before the events run, not after: a change report still waiting from the load
        // would set the flag again and fail the check below.
        w->setWindowModified(false);
        QCoreApplication::processEvents();
        QCOMPARE(editor->Content(), value);
        QVERIFY(!w->isWindowModified()); // closing now asks nothing

        // The cursor stands at the start after loading, so the key lands in front of the text: "a
        // { color: red; }" becomes "xa { color: red; }".
        QTest::keyClick(editor->editor(), Qt::Key_X);
        QCOMPARE(editor->Content(), QStringLiteral("x") + value);
        QVERIFY(w->isWindowModified());

        // A second round shows that changes go on being noticed after a save, not just once after
        // opening.
        w->setWindowModified(false); // as saving leaves it
        QTest::keyClick(editor->editor(), Qt::Key_Y);
        QVERIFY(w->isWindowModified());
    }

    void firstKeystrokeCountsWhenTheLoadRaisesNoChange()
    {
        // An editor that reports nothing for the loaded text must not swallow the first edit.
        auto w = std::make_unique<PageEditor>();
        w->PagePanel1()->setCurrentIndex(5);
        w->JustOpened = true;
        {
            // Blocks the editor's own signals, its Change included, for the load only. The braces
            // end the block before the key is pressed; otherwise that edit would go unheard as
            // well.
            const QSignalBlocker quiet(w->gseHTMLCode());
            w->loadCodeText(w->gseHTMLCode(), QString());
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->setWindowModified(false);
        // The flag must come down without any help from Change. If it were still up here, the next
        // change would be taken for the load and the user's first edit would be lost.
        QVERIFY(!w->JustOpened);
        QTest::keyClick(w->gseHTMLCode()->editor(), Qt::Key_A);
        QVERIFY(w->isWindowModified());
    }

    void anyCodeEditorsChangeMarksTheWindow()
    {
        // One flag for all three: the HTML page's window notices an edit in the CSS editor too.
        auto w = openOnPage(5, QStringLiteral("<b>"));
        // The CSS page is not the one shown, and the text is set by code instead of typed; both
        // must count as an edit all the same.
        w->gseCSSCode()->setContent(QStringLiteral("b {}"));
        QVERIFY(w->isWindowModified());
    }

    void droppedFileChangesNeitherTextNorState()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("style.css"));
        QFile file(path);
        // Opening for writing creates the file, so the dropped URL names one that exists. It stays
        // empty, as the test is about the text already in the editor.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        auto w = openOnPage(6, QStringLiteral("a {}"));
        GraffitiSyntaxEditor *editor = w->gseCSSCode();
        QSignalSpy dropped(editor, &GraffitiSyntaxEditor::FileDropped);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        // The viewport is the widget under the mouse in a scrolling editor, so the drag events are
        // addressed to it.
        QWidget *target = editor->editor()->viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Qt hands a drop to the widget that accepted the drag enter before it, so without this
        // event the drop would reach nobody.
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);

        // The drop is reported through the signal once, while the text and the flag stay as they
        // were.
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(editor->Content(), QStringLiteral("a {}"));
        QVERIFY(!w->isWindowModified());
    }

    // ---- Theme and focus ----

    void themeFollowsTheAppearanceAtCreation_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("theme");
        QTest::newRow("light") << false << int(GraffitiSyntaxEditor::kThemeLight);
        QTest::newRow("dark") << true << int(GraffitiSyntaxEditor::kThemeDark);
    }

    void themeFollowsTheAppearanceAtCreation()
    {
        QFETCH(bool, dark);
        QFETCH(int, theme);
        // The palette has to be in place before the window is built, because the theme is chosen
        // at creation.
        QApplication::setPalette(dark ? darkPalette() : lightPalette());
        PageEditor w;
        QCoreApplication::processEvents(); // the editors open from the event loop
        for (GraffitiSyntaxEditor *editor : editorsOf(w))
            QCOMPARE(editor->Theme(), theme);

        // An open window keeps its theme when the appearance changes.
        QApplication::setPalette(dark ? lightPalette() : darkPalette());
        // Lets the palette change reach the widgets first; without this the check could pass
        // merely because nothing had been delivered yet.
        QCoreApplication::processEvents();
        for (GraffitiSyntaxEditor *editor : editorsOf(w))
            QCOMPARE(editor->Theme(), theme);
    }

    void shownPagesEditorTakesTheFocusOnceLoaded_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("script") << 4;
        QTest::newRow("html") << 5;
        QTest::newRow("css") << 6;
        QTest::newRow("text page: none") << 0;
    }

    void shownPagesEditorTakesTheFocusOnceLoaded()
    {
        QFETCH(int, page);
        auto w = openOnPage(page);
        // The editors load as the window opens; here they report it again with the focus elsewhere.
        w->PBOk()->setFocus();
        // QSignalSpy cannot be copied, which a QList needs of its elements, so the spies are held
        // through shared pointers.
        QList<std::shared_ptr<QSignalSpy>> gotFocus;
        for (GraffitiSyntaxEditor *editor : editorsOf(*w))
            gotFocus << std::make_shared<QSignalSpy>(editor, &GraffitiSyntaxEditor::GotFocus);
        // All three editors report, the hidden ones too, so the test can tell whether one of those
        // wrongly takes the focus.
        for (GraffitiSyntaxEditor *editor : editorsOf(*w))
            emit editor->ControlLoaded();

        // On the text page no code editor is shown, so the focus must stay on the OK button where
        // the test put it.
        QCOMPARE(w->PBOk()->hasFocus(), page == 0);
        for (int k = 0; k < 3; ++k) {
            GraffitiSyntaxEditor *editor = editorsOf(*w).at(k);
            // For page 5 this holds at k = 1 alone, the HTML editor's place in editorsOf. The
            // other two must neither have the focus nor have announced it.
            const bool shown = k + 4 == page;
            QCOMPARE(editor->editor()->hasFocus(), shown);
            QCOMPARE(gotFocus.at(k)->count(), shown ? 1 : 0);
        }
    }

    // ---- Soft wrap ----

    void withNoPreferenceTheBoxIsClear()
    {
        auto w = openOnPage(4);
        // init has emptied the preferences, so this is the state a user sees who has never touched
        // the box.
        QVERIFY(!w->chkSoftWrap()->isChecked());
        for (GraffitiSyntaxEditor *editor : editorsOf(*w))
            QVERIFY(!editor->WordWrap());
    }

    void tickingSoftWrapWrapsAllThreeEditors_data()
    {
        QTest::addColumn<bool>("changedBefore");
        QTest::newRow("no unsaved changes") << false;
        QTest::newRow("unsaved changes") << true;
    }

    void tickingSoftWrapWrapsAllThreeEditors()
    {
        QFETCH(bool, changedBefore);
        auto w = openOnPage(5);
        w->chkSoftWrap()->show();
        // Run with the flag both clear and set, because ticking the box must neither mark the
        // window as changed nor wipe out the mark of a real edit.
        w->setWindowModified(changedBefore);

        clickBox(w->chkSoftWrap());
        QVERIFY(w->chkSoftWrap()->isChecked());
        for (GraffitiSyntaxEditor *editor : editorsOf(*w))
            QVERIFY(editor->WordWrap());
        // The fallback is the opposite of what is expected, here and after the second click. A
        // setting that was never stored would return the fallback and fail the check.
        QVERIFY(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), false));
        QCOMPARE(w->isWindowModified(), changedBefore);

        clickBox(w->chkSoftWrap());
        for (GraffitiSyntaxEditor *editor : editorsOf(*w))
            QVERIFY(!editor->WordWrap());
        QVERIFY(!Preferences::BooleanValue(QStringLiteral("softwrap_editor"), true));
        QCOMPARE(w->isWindowModified(), changedBefore);
    }

    void nextEditorOpensWithTheLastSoftWrap()
    {
        auto first = openOnPage(4);
        // Opened before the box is ticked, so it shows that the setting is read when a window
        // opens and is not pushed to the others.
        auto alreadyOpen = openOnPage(6);
        first->chkSoftWrap()->show();
        clickBox(first->chkSoftWrap());

        // Editors already open keep their state.
        QVERIFY(!alreadyOpen->chkSoftWrap()->isChecked());
        for (GraffitiSyntaxEditor *editor : editorsOf(*alreadyOpen))
            QVERIFY(!editor->WordWrap());

        auto next = openOnPage(5);
        QVERIFY(next->chkSoftWrap()->isChecked());
        for (GraffitiSyntaxEditor *editor : editorsOf(*next))
            QVERIFY(editor->WordWrap());
        // Applying the stored wrap during opening must not look like an edit, or closing the
        // untouched window would raise a question.
        QVERIFY(!next->isWindowModified());
    }

    // ---- Variables ----

    void doubleClickInsertsThePlaceholder_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length"); // selected characters (ASCII code only)
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("cursor");
        const QString code = QStringLiteral("0123456789abcdef");
        // The cursor ends behind the inserted text: 10 characters of name plus 6 of marks, started
        // at 10, gives 26. The next row replaces "abc" and ends at 26 too, since the length of the
        // selection plays no part.
        QTest::newRow("html, at the cursor") << 5 << code << 10 << 0 << QStringLiteral("newControl")
                                             << QStringLiteral("0123456789{!-newControl-!}abcdef") << 26;
        QTest::newRow("html, over a selection") << 5 << code << 10 << 3 << QStringLiteral("newControl")
                                                << QStringLiteral("0123456789{!-newControl-!}def") << 26;
        QTest::newRow("css, at the cursor") << 6 << code << 4 << 0 << QStringLiteral("c")
                                            << QStringLiteral("0123{!-c-!}456789abcdef") << 11;
        QTest::newRow("css, over a selection") << 6 << code << 0 << 16 << QStringLiteral("Größe")
                                               << QStringLiteral("{!-Größe-!}") << 11;
        // Positions count characters: "äöüß<p>€" has 8, and 5 of name plus 6 of marks lead to 19.
        // In UTF-8 the same stretch takes 14 bytes, so a mix-up of the two units would show here.
        QTest::newRow("non-ASCII code and name") << 5 << QStringLiteral("äöüß<p>€</p>") << 8 << 0
                                                 << QStringLiteral("größe") << QStringLiteral("äöüß<p>€{!-größe-!}</p>")
                                                 << 19;
        // Spaces at the ends of a name belong to it and must not be trimmed: 5 characters plus 6
        // gives 11.
        QTest::newRow("name kept as listed") << 5 << QString() << 0 << 0 << QStringLiteral(" a b ")
                                             << QStringLiteral("{!- a b -!}") << 11;
    }

    void doubleClickInsertsThePlaceholder()
    {
        QFETCH(int, page);
        QFETCH(QString, code);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(int, cursor);
        auto w = openOnPage(page, code);
        GraffitiSyntaxEditor *editor = w->codeEditor(page);
        // A row ahead of the tested one, so that taking the first row instead of the chosen one
        // would insert the wrong name.
        w->AddVariable(QStringLiteral("other"));
        w->AddVariable(name);
        showVariables(*w);
        // selectAscii works in bytes, so it serves the rows with a selection, whose code is ASCII.
        // A bare cursor is set in characters, which suits the non-ASCII row.
        if (length > 0)
            selectAscii(editor, start, length);
        else
            editor->setSelStart(start);
        // Moves the focus away first, so that the check below proves the double click brought it
        // back to the editor.
        w->PBOk()->setFocus();

        doubleClickRow(w->LSTVariables(), 1);
        QCOMPARE(editor->Content(), expected);
        QCOMPARE(editor->SelStart(), cursor);
        QCOMPARE(editor->SelLength(), 0);
        QVERIFY(editor->editor()->hasFocus());
        QVERIFY(w->isWindowModified());

        // The row stays selected: a second double-click inserts again, behind the first.
        QCOMPARE(w->LSTVariables()->currentItem(), w->LSTVariables()->topLevelItem(1));
        // No single click is needed this time, as the row was the last one pressed.
        QTest::mouseDClick(w->LSTVariables()->viewport(), Qt::LeftButton, {},
                           w->LSTVariables()->visualItemRect(w->LSTVariables()->topLevelItem(1)).center());
        // The second placeholder goes in at the cursor, so the first row now reads
        // "0123456789{!-newControl-!}{!-newControl-!}abcdef" and its cursor moves from 26 to 42.
        QCOMPARE(editor->Content(), expected.left(cursor) + placeholder(name) + expected.mid(cursor));
        QCOMPARE(editor->SelStart(), cursor + int(name.size()) + 6);
    }

    void doubleClickChangesNothingWithoutARowOrOffTheCodePages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("selectRow");
        // The code pages come without a selected row and the other pages with one, so that in each
        // row one condition alone stands against inserting.
        QTest::newRow("html, no row selected") << 5 << false;
        QTest::newRow("css, no row selected") << 6 << false;
        QTest::newRow("script page") << 4 << true;
        QTest::newRow("text page") << 0 << true;
        QTest::newRow("file page") << 7 << true;
    }

    void doubleClickChangesNothingWithoutARowOrOffTheCodePages()
    {
        QFETCH(int, page);
        QFETCH(bool, selectRow);
        auto w = openOnPage(page);
        for (GraffitiSyntaxEditor *editor : editorsOf(*w)) {
            // Signals are held back while the text is prepared, so the window stays unmodified.
            // The cursor at 1 differs from the start position, so a stray move to the start would
            // be noticed.
            const QSignalBlocker quiet(editor);
            editor->setContent(QStringLiteral("abc"));
            editor->setSelStart(1);
        }
        w->AddVariable(QStringLiteral("newControl"));
        QTreeWidget *list = w->LSTVariables();
        if (selectRow)
            list->setCurrentItem(list->topLevelItem(0));
        w->PBOk()->setFocus();
        // Sent as a signal because a real double click would select the row first. The index is a
        // valid one even when no row is selected, so the handler has to go by the selection.
        emit list->doubleClicked(list->model()->index(0, 0));

        for (GraffitiSyntaxEditor *editor : editorsOf(*w)) {
            QCOMPARE(editor->Content(), QStringLiteral("abc"));
            QCOMPARE(editor->SelStart(), 1);
        }
        QVERIFY(w->PBOk()->hasFocus());
        QVERIFY(!w->isWindowModified());
    }

    void addVariableAppendsARowOnEveryPage_data()
    {
        QTest::addColumn<int>("page");
        for (int page : {0, 3, 4, 5, 6, 7, 9})
            QTest::newRow(qPrintable(QStringLiteral("page %1").arg(page))) << page;
    }

    void addVariableAppendsARowOnEveryPage()
    {
        QFETCH(int, page);
        auto w = openOnPage(page);
        QTreeWidget *list = w->LSTVariables();
        w->AddVariable(QStringLiteral("b"));
        w->AddVariable(QStringLiteral("a"));
        // Selected between the additions, so that the later ones can show they leave the selection
        // alone.
        list->setCurrentItem(list->topLevelItem(0));
        w->AddVariable(QStringLiteral("b"));
        w->AddVariable(QString());
        // Names are kept in the order they were added, neither sorted nor merged: the repeated "b"
        // and the empty name each have a row of their own.
        QCOMPARE(list->topLevelItemCount(), 4);
        const QStringList expected{"b", "a", "b", ""};
        for (int row = 0; row < 4; ++row)
            QCOMPARE(list->topLevelItem(row)->text(0), expected.at(row));
        QCOMPARE(list->selectedItems(), QList<QTreeWidgetItem *>{list->topLevelItem(0)});
        QVERIFY(!w->isWindowModified());
        QVERIFY(!w->WaitingForNewControl);
    }

    // ---- Quick controls ----

    void createQuickControlSendsOneRequest_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("defaultValue");
        QTest::newRow("html, selection") << 5 << 5 << QStringLiteral("Hello");
        QTest::newRow("html, no selection") << 5 << 0 << QString();
        // Position 3 of "<b>Hello</b>" is the H, so a length of 3 gives "Hel" and a length of 5
        // gives "Hello".
        QTest::newRow("css, selection") << 6 << 3 << QStringLiteral("Hel");
    }

    void createQuickControlSendsOneRequest()
    {
        QFETCH(int, page);
        QFETCH(int, length);
        QFETCH(QString, defaultValue);
        auto w = openOnPage(page, QStringLiteral("<b>Hello</b>"));
        GraffitiSyntaxEditor *editor = w->codeEditor(page);
        RecordingOpener opener;
        // Stands in for the opener that a window normally gets through ShowMe.
        w->mcaller = CallBackRef(&opener);
        if (length > 0)
            selectAscii(editor, 3, length);
        else
            editor->setSelStart(3);
        // Created after the selection is set, so it counts only what the button click causes.
        QSignalSpy changes(editor, &GraffitiSyntaxEditor::Change);
        w->PBCreateQuickControl()->show();

        QTest::mouseClick(w->PBCreateQuickControl(), Qt::LeftButton);
        QVERIFY(w->WaitingForNewControl);
        QCOMPARE(opener.messages.size(), 1);
        QCOMPARE(opener.messages.at(0).name, QStringLiteral("CreateQuickControl"));
        const auto request = opener.messages.at(0).payload.value<CallBackDictionary>();
        QCOMPARE(request.count(), 2);
        QVERIFY(request.hasKey(QStringLiteral("defaultValue")));
        QCOMPARE(request.value(QStringLiteral("defaultValue")).toString(), defaultValue);
        // The requester must be readable both as a pointer to the editor's own class and as a
        // plain QObject, for receivers that do not know that class.
        const QVariant requester = request.value(QStringLiteral("Requester"));
        QCOMPARE(requester.value<QPointer<WNDValueEditor>>().data(), static_cast<WNDValueEditor *>(w.get()));
        QCOMPARE(qvariant_cast<QObject *>(requester), static_cast<QObject *>(w.get()));

        // A request alone changes nothing. The selection in particular must survive, because the
        // placeholder later replaces it.
        QCOMPARE(editor->Content(), QStringLiteral("<b>Hello</b>"));
        QCOMPARE(editor->SelStart(), 3);
        QCOMPARE(editor->SelLength(), length);
        QCOMPARE(changes.count(), 0);
        QVERIFY(!w->isWindowModified());
    }

    void createQuickControlWithoutAnOpenerSendsNothing()
    {
        auto w = openOnPage(5, QStringLiteral("<b>x</b>"));
        auto opener = std::make_unique<RecordingOpener>();
        w->mcaller = CallBackRef(opener.get());
        // mcaller still refers to the destroyed opener at this point, so the click must find out
        // that it is gone instead of calling it. The window starts waiting all the same.
        opener.reset(); // the opener has closed
        w->PBCreateQuickControl()->show();
        QTest::mouseClick(w->PBCreateQuickControl(), Qt::LeftButton);
        QVERIFY(w->WaitingForNewControl);
        QCOMPARE(w->gseHTMLCode()->Content(), QStringLiteral("<b>x</b>"));
        QVERIFY(!w->isWindowModified());

        // Here mcaller was never set by the test, the other way to be without an opener.
        auto none = openOnPage(6);
        none->PBCreateQuickControl()->show();
        QTest::mouseClick(none->PBCreateQuickControl(), Qt::LeftButton);
        QVERIFY(none->WaitingForNewControl);
        QVERIFY(!none->isWindowModified());
    }

    void newControlsPlaceholderReplacesTheSelection_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("html, selection") << 5 << 5 << QStringLiteral("<b>{!-newControl-!}</b>");
        QTest::newRow("css, selection") << 6 << 5 << QStringLiteral("<b>{!-newControl-!}</b>");
        // With no selection the placeholder goes in at 3, in front of "Hello", and nothing is
        // removed.
        QTest::newRow("html, cursor") << 5 << 0 << QStringLiteral("<b>{!-newControl-!}Hello</b>");
    }

    void newControlsPlaceholderReplacesTheSelection()
    {
        QFETCH(int, page);
        QFETCH(int, length);
        QFETCH(QString, expected);
        auto w = openOnPage(page, QStringLiteral("<b>Hello</b>"));
        GraffitiSyntaxEditor *editor = w->codeEditor(page);
        if (length > 0)
            selectAscii(editor, 3, length);
        else
            editor->setSelStart(3);
        w->PBCreateQuickControl()->show();
        QTest::mouseClick(w->PBCreateQuickControl(), Qt::LeftButton);
        QVERIFY(w->WaitingForNewControl);

        // Plays the part of the opener answering the request: the new control is listed as a
        // variable first, then its placeholder goes into the editor.
        w->AddVariable(QStringLiteral("newControl"));
        w->SetSelectionOfEditorWithVariable(QStringLiteral("newControl"));
        QCOMPARE(editor->Content(), expected);
        QVERIFY(!w->WaitingForNewControl);
        QVERIFY(w->isWindowModified()); // through the editor's Change
        // Inserting the placeholder must not list the name again, so the one row from AddVariable
        // is all there is.
        QCOMPARE(w->LSTVariables()->topLevelItemCount(), 1);
    }
};

// Supplies a main function with a QApplication, which the windows, the palette and the focus
// checks depend on.
QTEST_MAIN(tst_ValueEditorCodePages)
#include "tst_valueeditorcodepages.moc"
