/*
 * Drives value editor windows as a user would, with keys, menu commands and closes, and checks
 * what they ask, what they report to their opener and whether they go away. Windows are mostly
 * opened through OpenedEditor, which takes scripted answers in user.messageAnswers and records the
 * questions in user.messages and the reports in opener.messages. Where editors have to come from a
 * control list, the test installs the window's own factory and uses pressEdit. Answers must be
 * queued before the close that needs them, and processDeletes must run before a test checks that a
 * window has been destroyed.
 */
#include "valueeditorbehaviour.h"

#include "lists/listfixture.h"
#include "lists/valueeditors.h"
#include "platform/menurouter.h"
#include "platform/windowregistry.h"

#include <functional>

// The close guard, File > Close and File > Save, the openers' queries, and editors opened from an
// editor's own control list.
class tst_ValueEditorClosing : public QObject
{
    Q_OBJECT

    static QList<WNDValueEditor *> openEditors()
    {
        // Not a slot, so Qt Test does not run it as a test. The search covers the whole
        // application and so finds editors that a list opened by itself. Hidden ones are left out:
        // an editor that has closed but still awaits deletion does not count as open.
        QList<WNDValueEditor *> list;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<WNDValueEditor *>(w); e && e->isVisible())
                list << e;
        return list;
    }

private slots:
    // Qt Test runs this once, ahead of the first test, so the control types are loaded before any
    // test calls CreateControl.
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }
    void cleanup()
    {
        // The factory is set for the whole program, so one installed by a test would still be in
        // force in the next.
        ValueEditors::setFactory(nullptr);
        // A failed check leaves its test at once, perhaps with edited windows still open. With the
        // flag cleared they have no unsaved changes left to ask about.
        for (WNDValueEditor *e : openEditors()) {
            e->setWindowModified(false);
            delete e;
        }
    }

    void theCloseGuard_data()
    {
        QTest::addColumn<QString>("closer");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer"); // index into {"Save", "Cancel", "Don't Save"}
        // Four ways to close times four cases make 16 rows. An answer of -1 goes with an unchanged
        // window, where no question is expected and no answer is queued.
        for (const char *closer : {"close box", "File Close", "quit", "Escape"}) {
            QTest::addRow("%s, unchanged", closer) << QString(closer) << false << -1;
            QTest::addRow("%s, Save", closer) << QString(closer) << true << 0;
            QTest::addRow("%s, Cancel", closer) << QString(closer) << true << 1;
            QTest::addRow("%s, Don't Save", closer) << QString(closer) << true << 2;
        }
    }
    // The outcome hangs on the answer alone: 0 saves and closes, 1 keeps the window, 2 and -1
    // close it with the property untouched. The way of closing must make no difference, so the
    // four branches share one set of checks.
    void theCloseGuard()
    {
        QFETCH(QString, closer);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        OpenedEditor o;
        const auto property = makeProperty("value", 0, "old");
        WNDValueEditor *w = o.open(property);
        // The keys go in behind the loaded "old", which makes "older", the value the Save rows
        // look for.
        if (edited)
            QTest::keyClicks(w->TXTStringValue(), "er");
        // The question is put and answered while the closing call runs, so the answer has to be
        // waiting by then.
        if (answer >= 0)
            o.user.messageAnswers << answer;

        if (closer == "close box") {
            w->close();
        } else if (closer == "File Close") {
            // Handled whether or not the window closed.
            QVERIFY(MenuRouter::dispatch("FileClose", w->TXTStringValue()));
        } else if (closer == "Escape") {
            QTest::keyClick(w->TXTStringValue(), Qt::Key_Escape);
        } else {
            QApplication::closeAllWindows();
        }

        const bool staysOpen = answer == 1;
        QCOMPARE(o.user.messages.size(), edited ? 1 : 0);
        if (edited) {
            const MessageBoxRequest &q = o.user.messages.first();
            QCOMPARE(q.icon, MessageBoxRequest::Icon::Caution);
            QVERIFY(q.sheet);
            QCOMPARE(q.parent.data(), static_cast<QWidget *>(w));
            QCOMPARE(q.buttons, QStringList({"Save", "Cancel", "Don't Save"}));
            QCOMPARE(q.message, QString("Do you want to save changes to this Property before closing?"));
            QCOMPARE(q.explanation, QString("If you don't save, your changes will be lost. "));
        }
        // Saving through the guard reports "ValueSet" alone, whereas File > Save, tested below,
        // sends "doSave" as well.
        QCOMPARE(o.opener.names(), answer == 0 ? QStringList({"ValueSet"}) : QStringList());
        QCOMPARE(property->value, answer == 0 ? QString("older") : QString("old"));
        if (staysOpen) {
            QVERIFY(w->isVisible());
            QVERIFY(w->isWindowModified());
            // Asked again on the next close, until it is unchanged.
            w->close();
            // Nothing was queued for this second question, yet the window is expected to be gone
            // below, so the reply to an unscripted question has to be one that lets it close.
            QCOMPARE(o.user.messages.size(), 2);
        }
        // The pointer in o.editor turns null when the window is destroyed, not when it closes, so
        // pending deletions are run first.
        processDeletes();
        QVERIFY(o.editor.isNull());
    }

    void fileSaveKeepsTheWindowOpen()
    {
        OpenedEditor o;
        const auto property = makeProperty("value", 0, "a");
        WNDValueEditor *w = o.open(property);
        // Unchanged: still saved and reported, twice with the same object.
        QVERIFY(MenuRouter::dispatch("FileSave", w->TXTStringValue()));
        QVERIFY(MenuRouter::dispatch("FileSave", w->TXTStringValue()));
        // Two saves give four messages, so index 2 below is the second "ValueSet".
        QCOMPARE(o.opener.names(), QStringList({"ValueSet", "doSave", "ValueSet", "doSave"}));
        QCOMPARE(RecordingOpener::property(o.opener.messages.at(2)), property);
        processDeletes();
        QVERIFY(w->isVisible());
        QVERIFY(!w->isWindowModified());
        QVERIFY(w->close()); // nothing to ask
        QVERIFY(o.user.messages.isEmpty());
    }

    void isEditingAndCalledMyWindow()
    {
        // A match takes the same parent window, the same control object and the same property
        // name. The checks start from a full match and then change one part at a time. The
        // property object itself does not matter: asked is a separate one spelled HELPTEXT, and it
        // still matches helpText.
        OpenedEditor o;
        QWidget otherWindow;
        const auto control = mWidgetControlHelper::CreateControl(eControlType::Slider);
        control->SetPropertyValue("optionName", "speed");
        const auto twin = control->Copy(); // same option name text, its own objects
        const auto property = control->GetPropertyByInternalName("helpText");
        WNDValueEditor *w = o.open(property, control);
        const auto asked = makeProperty("HELPTEXT", 0, "");

        QVERIFY(w->isEditing(&o.parentWindow, control, property));
        QVERIFY(w->isEditing(&o.parentWindow, control, asked)); // names in any case
        QVERIFY(!w->isEditing(&o.parentWindow, control, makeProperty("label", 0, "")));
        QVERIFY(!w->isEditing(&otherWindow, control, property));
        QVERIFY(!w->isEditing(&o.parentWindow, twin, property));
        QVERIFY(!w->isEditing(&o.parentWindow, nullptr, property)); // a setting of the same name
        QVERIFY(!w->isEditing(nullptr, control, property));
        QVERIFY(w->CalledMyWindow(&o.parentWindow));
        QVERIFY(!w->CalledMyWindow(&otherWindow));
        QVERIFY(!w->CalledMyWindow(nullptr));

        // A widget setting's editor.
        OpenedEditor s;
        WNDValueEditor *setting = s.open(makeProperty("helpText", 0, ""));
        QVERIFY(setting->isEditing(&s.parentWindow, nullptr, asked));
        QVERIFY(!setting->isEditing(&s.parentWindow, control, property));
    }

    void aClosedParentNeverMatchesANewWindow()
    {
        RecordingInteraction user;
        ScopedInteraction scope(&user);
        RecordingOpener opener;
        // Built by hand rather than through OpenedEditor, because the parent has to be destroyed
        // while the editor lives on.
        auto *parent = new QWidget;
        const auto property = makeProperty("value", 0, "");
        auto *w = new WNDValueEditor;
        w->ShowMe(&opener, parent, property, nullptr, {});
        QVERIFY(w->CalledMyWindow(parent));
        delete parent;
        auto *newcomer = new QWidget; // may well take the same address
        // A comparison with a remembered bare address would say yes whenever the new widget lands
        // where the old one was. In the isEditing check the property and the null control do
        // match, so only the window can make it refuse.
        QVERIFY(!w->CalledMyWindow(newcomer));
        QVERIFY(!w->isEditing(newcomer, nullptr, property));
        delete newcomer;
        delete w;
    }

    void editOpensARealEditorThatUpdatesTheRow()
    {
        WNDValueEditor::install();
        ListWindow host;
        host.show();
        host.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        // Cleared after adding the control, so that the flag checked after the click on OK can
        // only come from the editor's save.
        host.window.setWindowModified(false);
        const int row = openedPropertyRow(host.list, 0, "helpText");
        pressEdit(host.list, row);
        QCOMPARE(openEditors().size(), 1);
        WNDValueEditor *w = openEditors().first();
        QCOMPARE(w->LBLLabel()->text(), "Edit " + host.list->propertyAt(row)->displayName() + " for " +
                                            host.list->controlAt(0)->displayName);
        QVERIFY(w->CalledMyWindow(&host.window));
        pressEdit(host.list, row); // the open one comes to the front
        QCOMPARE(openEditors().size(), 1);

        w->TXTStringValue()->setText("Some help");
        QTest::mouseClick(w->PBOk(), Qt::LeftButton);
        // One click on OK has to reach the property, the text shown in column 1 of its row and the
        // host window's modified flag.
        QCOMPARE(host.list->propertyAt(row)->value, QString("Some help"));
        QCOMPARE(host.list->Cell(row, 1), QString("Some help"));
        QVERIFY(host.window.isWindowModified());
        processDeletes();
        QVERIFY(openEditors().isEmpty());
        QVERIFY(host.user.messages.isEmpty());
    }

    void editorsOpenedFromAnEditorCloseWithIt_data()
    {
        // The answers are button indexes as in theCloseGuard: 0 is Save, 1 is Cancel, 2 is Don't
        // Save.
        QTest::addColumn<QList<int>>("answers");   // in the order the questions come
        QTest::addColumn<QStringList>("askedFor"); // whose question, in order
        QTest::addColumn<QStringList>("stillOpen");
        QTest::newRow("don't save all") << QList<int>{2, 2} << QStringList{"help", "label"} << QStringList{};
        QTest::newRow("cancel in the last opened") << QList<int>{1} << QStringList{"help"}
                                                   << QStringList{"parent", "label", "help"};
        // Help is asked first, gets 2 and closes; label then gets 1, which stops the close, so
        // label and the parent remain while help stays closed.
        QTest::newRow("cancel in the first opened") << QList<int>{2, 1} << QStringList{"help", "label"}
                                                    << QStringList{"parent", "label"};
        // A child's Save lands in the parent's list, which marks the parent changed: it asks too.
        QTest::newRow("save a child") << QList<int>{0, 2, 2} << QStringList{"help", "label", "parent"} << QStringList{};
    }
    void editorsOpenedFromAnEditorCloseWithIt()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, askedFor);
        QFETCH(QStringList, stillOpen);
        WNDValueEditor::install();
        OpenedEditor o;
        const auto property = makeProperty("rowTags", 3, "<option><controlType>2</controlType><optionName>s</optionName></option>");
        // Held in QPointers because these windows may be destroyed before the last checks look at
        // them.
        QPointer<WNDValueEditor> parent = o.open(property, mWidgetControlHelper::CreateControl(eControlType::AssetsList));
        cLSTControlEditor *list = parent->LSTControls();
        // Recognises the new window by its being unmodified, so each child must get its text
        // before the next one is opened. Otherwise an older child could be returned in place of
        // the new one.
        const auto opened = [&]() -> QPointer<WNDValueEditor> {
            for (WNDValueEditor *e : openEditors())
                if (e != parent && !e->isWindowModified())
                    return e;
            return nullptr;
        };
        pressEdit(list, openedPropertyRow(list, 0, "displayName"));
        QPointer<WNDValueEditor> label = opened();
        QVERIFY(label);
        label->TXTStringValue()->setText("label typed");
        pressEdit(list, openedPropertyRow(list, 0, "helpText"));
        QPointer<WNDValueEditor> help = opened();
        QVERIFY(help && help != label);
        help->TXTStringValue()->setText("typed");
        QVERIFY(label->CalledMyWindow(parent) && help->CalledMyWindow(parent));
        QVERIFY(!label->CalledMyWindow(&o.parentWindow)); // not the main window's to close
        // Text typed in a child does not touch the parent until it is saved, so the parent asks a
        // question of its own only in the row that saves a child.
        QVERIFY(!parent->isWindowModified());

        o.user.messageAnswers = answers;
        parent->close();
        QStringList asked;
        for (const MessageBoxRequest &q : o.user.messages)
            asked << (q.parent == help ? "help" : q.parent == label ? "label" : q.parent == parent ? "parent" : "?");
        QCOMPARE(asked, askedFor);
        processDeletes();
        QStringList open;
        for (const auto &[name, e] : {std::pair{QString("parent"), parent}, {"label", label}, {"help", help}})
            if (e && e->isVisible())
                open << name;
        QCOMPARE(open, stillOpen);
        // Only the parent editor reports to the opener of the whole, and it was not saved.
        QVERIFY(o.opener.messages.isEmpty());
    }
};

QTEST_MAIN(tst_ValueEditorClosing)
#include "tst_valueeditorclosing.moc"
