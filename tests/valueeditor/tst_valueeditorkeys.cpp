/*
 * Opens value editor windows on properties of several types, sends them real key events and checks
 * which widget takes each key. A test opens the editor, activates its window, waits for the focus
 * to arrive and then types; that order matters, since a widget in an inactive window does not
 * report the focus. A spy on the OK button counts presses, while the recorded opener messages and
 * user questions show whether a value was sent or the user was asked. Closing is checked last,
 * after pending deletions have been processed.
 */
#include "valueeditorbehaviour.h"

#include "lists/clstcontroleditor.h"

#include <Qsci/qsciscintilla.h>

#include <QSignalSpy>

// Return, Enter and Escape in an opened value editor: the code editor's find bar, the lists and
// the code editors keep Return from the default OK button; Escape closes the find bar first, then
// the window through its close guard.
class tst_ValueEditorKeys : public QObject
{
    Q_OBJECT

    static bool activate(WNDValueEditor *w)
    {
        // The focus checks in the tests rely on this: hasFocus() is true only in the active
        // window, so activation comes before setFocus() and its wait.
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    // Searches the whole child tree by object name and gives null when there is no such field.
    static QLineEdit *findField(GraffitiSyntaxEditor *editor)
    {
        return editor->findChild<QLineEdit *>(QStringLiteral("findText"));
    }

    // Builds a two-row control list value: the code of a text field and of a checkbox, joined by a
    // line end.
    static QString twoControls()
    {
        const auto first = mWidgetControlHelper::CreateControl(eControlType::TextField);
        first->SetPropertyValue(QStringLiteral("optionName"), QStringLiteral("title"));
        const auto second = mWidgetControlHelper::CreateControl(eControlType::Checkbox);
        second->SetPropertyValue(QStringLiteral("optionName"), QStringLiteral("shown"));
        return first->AsCode() + QLatin1Char('\n') + second->AsCode();
    }

private slots:
    // Runs once before the first test, so the types are loaded before any CreateControl() call.
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }

    void findBarKeysMoveTheMatchAndKeepTheEditorOpen()
    {
        OpenedEditor o;
        WNDValueEditor *w = o.open(makeProperty("htmlCode", ePropertyType::Html, "a x b x c x"));
        QVERIFY(activate(w));
        GraffitiSyntaxEditor *code = w->gseHTMLCode();
        QTRY_VERIFY(code->editor()->hasFocus());
        // Counts every press of OK, including one that Return or Enter triggers through the
        // dialog's default button.
        QSignalSpy ok(w->PBOk(), &QPushButton::clicked);

        code->ShowFind();
        QLineEdit *field = findField(code);
        QTRY_VERIFY(field->hasFocus());
        // In "a x b x c x" the matches start at offsets 2, 6 and 10, which are the numbers in the
        // table below.
        QTest::keyClicks(field, QStringLiteral("x"));

        // Each key and where the selected match then starts.
        const QList<std::tuple<Qt::Key, Qt::KeyboardModifiers, int>> steps{
            {Qt::Key_Return, Qt::NoModifier, 2},   {Qt::Key_Return, Qt::NoModifier, 6},
            {Qt::Key_Return, Qt::ShiftModifier, 2}, {Qt::Key_Enter, Qt::KeypadModifier, 6},
            {Qt::Key_Enter, Qt::KeypadModifier, 10}, {Qt::Key_Return, Qt::NoModifier, 2}, // wraps to the top
            {Qt::Key_Return, Qt::ShiftModifier, 10}, // and back to the bottom
        };
        // The steps build on one another: each starts from the match the previous one selected,
        // and the field must keep the focus because the next key goes to it.
        for (const auto &[key, modifiers, start] : steps) {
            QTest::keyClick(field, key, modifiers);
            QCOMPARE(code->SelStart(), start);
            QCOMPARE(code->SelText(), QStringLiteral("x"));
            QVERIFY(field->hasFocus());
        }
        QCOMPARE(ok.count(), 0);
        QVERIFY(w->isVisible());
        QVERIFY(o.opener.messages.isEmpty());
        QVERIFY(o.user.calls.isEmpty());

        // Escape closes the bar, keeps the selection and gives the code the focus back...
        QTest::keyClick(field, Qt::Key_Escape);
        // The bar is hidden within the key event, while the focus change is waited for.
        QVERIFY(!field->isVisible());
        QTRY_VERIFY(code->editor()->hasFocus());
        QVERIFY(w->isVisible());
        // Offset 10 is where the last step, Shift+Return from the match at 2, wrapped to.
        QCOMPARE(code->SelStart(), 10);
        QCOMPARE(code->Content(), QStringLiteral("a x b x c x"));
        QVERIFY(!w->isWindowModified());

        // ...and the next Escape, the bar being closed, closes the unchanged editor without asking.
        QTest::keyClick(code->editor(), Qt::Key_Escape);
        // No answer was queued for a question, and the empty call list below shows that none was
        // asked.
        QVERIFY(!w->isVisible());
        QVERIFY(o.user.calls.isEmpty());
        QVERIFY(o.opener.messages.isEmpty());
        // Closing posts a deferred delete, so the pointer turns null only once that event has been
        // handled.
        processDeletes();
        QVERIFY(o.editor.isNull());
    }

    // Escape in the code while the bar is open closes the bar, not the window.
    void escapeInTheCodeClosesAnOpenFindBarFirst()
    {
        OpenedEditor o;
        WNDValueEditor *w = o.open(makeProperty("cssCode", ePropertyType::Css, "a { color: red; }"));
        QVERIFY(activate(w));
        GraffitiSyntaxEditor *code = w->gseCSSCode();
        code->ShowFind();
        // ShowFind() moves the focus into the find field, so it is put back by hand to have Escape
        // arrive in the code.
        code->editor()->setFocus();
        QTRY_VERIFY(code->editor()->hasFocus());
        // Losing the focus must not have closed the bar already, or the Escape below would test
        // the window instead.
        QVERIFY(findField(code)->isVisible());
        QTest::keyClick(code->editor(), Qt::Key_Escape);
        QVERIFY(!findField(code)->isVisible());
        QVERIFY(code->editor()->hasFocus());
        QVERIFY(w->isVisible());
    }

    // The strings are matched by the test's if chain; a string it does not know ends up in the
    // code editor branch.
    void returnInAListOrCodeEditorLeavesOkAlone_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("control row of the control list") << "control row";
        QTest::newRow("property row of the control list") << "property row";
        QTest::newRow("file list row") << "file row";
        QTest::newRow("variables list row") << "variable row";
        QTest::newRow("code editor") << "code";
    }

    // Picks a page and a focus target by name, sends Return and keypad Enter, and compares the
    // page's value text before and after. In the lists it must stay the same; in the code editor
    // both keys become text.
    void returnInAListOrCodeEditorLeavesOkAlone()
    {
        QFETCH(QString, where);
        OpenedEditor o;
        WNDValueEditor *w = nullptr;
        QWidget *target = nullptr;
        if (where == "control row" || where == "property row") {
            w = o.open(makeProperty("rowTags", ePropertyType::ControlList, twoControls()));
            cLSTControlEditor *list = w->LSTControls();
            QCOMPARE(list->ListCount(), 2);
            if (where == "property row") {
                // Rows 0 and 1 are the two controls. Expanding row 1 puts its properties below it,
                // so row 2 is the first property of the second control.
                list->setExpanded(1, true);
                list->setListIndex(2);
                QVERIFY(list->isControlProperty(2));
            } else {
                list->setListIndex(1);
            }
            target = list;
        } else if (where == "file row") {
            w = o.open(makeProperty("jsFiles", ePropertyType::FileList, "https://example.com/a.js"));
            w->LSTArrayValues()->setListIndex(0);
            target = w->LSTArrayValues();
        } else if (where == "variable row") {
            // Two variable names are passed so that the list has an item with index 1 to select.
            w = o.open(makeProperty("htmlCode", ePropertyType::Html, "<p></p>"), nullptr,
                       {QStringLiteral("speed"), QStringLiteral("title")});
            w->LSTVariables()->setCurrentItem(w->LSTVariables()->topLevelItem(1));
            target = w->LSTVariables();
        } else {
            w = o.open(makeProperty("htmlCode", ePropertyType::Html, "<p></p>"));
            target = w->gseHTMLCode()->editor();
        }
        QVERIFY(activate(w));
        QSignalSpy ok(w->PBOk(), &QPushButton::clicked);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        // Taken after the rows are expanded and selected, so a difference later can come only from
        // the keys.
        const QString before = w->pageValueText();

        QTest::keyClick(target, Qt::Key_Return);
        // Goes to whichever widget has the focus after Return, which need not be the target any
        // more.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);

        QCOMPARE(ok.count(), 0);
        QVERIFY(w->isVisible());
        QVERIFY(o.opener.messages.isEmpty());
        if (where == "code") {
            // The code took both keys as line ends.
            QCOMPARE(w->gseHTMLCode()->Content(), QStringLiteral("\n\n<p></p>"));
            QVERIFY(w->isWindowModified());
        } else {
            QCOMPARE(w->pageValueText(), before);
        }
        // OK itself still saves and closes.
        QTest::mouseClick(w->PBOk(), Qt::LeftButton);
        // The list cases changed no value, yet OK still sends exactly one ValueSet.
        QCOMPARE(o.opener.names(), QStringList{"ValueSet"});
        QVERIFY(!w->isVisible());
    }

    void escapeClosesThroughTheCloseGuard_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer"); // index into {"Save", "Cancel", "Don't Save"}; -1 none asked
        // Two places times four outcomes give eight rows; the unchanged ones carry -1, as no
        // question is expected.
        for (const char *where : {"code editor", "control list"}) {
            QTest::addRow("%s, unchanged", where) << QString(where) << false << -1;
            QTest::addRow("%s, Save", where) << QString(where) << true << 0;
            QTest::addRow("%s, Cancel", where) << QString(where) << true << 1;
            QTest::addRow("%s, Don't Save", where) << QString(where) << true << 2;
        }
    }

    // The answer decides the outcome: 0 sends the value and closes, 1 leaves the window open and
    // modified, 2 closes without sending, and -1 closes without a question.
    void escapeClosesThroughTheCloseGuard()
    {
        QFETCH(QString, where);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        OpenedEditor o;
        const bool code = where == "code editor";
        const auto property = code ? makeProperty("scriptCode", ePropertyType::Script, "Dim a As Integer")
                                   : makeProperty("rowTags", ePropertyType::ControlList, twoControls());
        WNDValueEditor *w = o.open(property);
        QVERIFY(activate(w));
        // The cast gives both arms of the conditional a common type, since the two widgets are of
        // different classes.
        QWidget *target = code ? static_cast<QWidget *>(w->gseScriptCode()->editor()) : w->LSTControls();
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        if (edited) {
            if (code)
                QTest::keyClicks(target, QStringLiteral("x"));
            else
                w->LSTControls()->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
            // Marks the window as edited in both branches, whether or not the direct AddControl()
            // call did so itself.
            w->setWindowModified(true);
        }
        const QString edit = w->pageValueText();
        // Must be queued before Escape, because the question is asked and answered inside the key
        // event.
        if (answer >= 0)
            o.user.messageAnswers << answer;

        QTest::keyClick(target, Qt::Key_Escape);

        QCOMPARE(o.user.messageTexts(),
                 edited ? QStringList{"Do you want to save changes to this Property before closing?"} : QStringList());
        QCOMPARE(o.opener.names(), answer == 0 ? QStringList{"ValueSet"} : QStringList());
        QCOMPARE(w->isVisible(), answer == 1);
        // The stored value has to equal the text read from the page before Escape.
        if (answer == 0)
            QCOMPARE(property->value, edit);
        if (answer == 1)
            QVERIFY(w->isWindowModified());
        processDeletes();
        // Cancel is the one answer that leaves the window alive after the pending deletes.
        QCOMPARE(o.editor.isNull(), answer != 1);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output is included below rather
// than compiled from a header.
QTEST_MAIN(tst_ValueEditorKeys)
#include "tst_valueeditorkeys.moc"
