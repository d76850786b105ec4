/*
 * Drives a main window's lists, and the value editors opened from them, with simulated keys and
 * clicks, then checks the variable lists, the settings written as markup and the window's modified
 * flag. A test builds its window, opens an editor from a list row with pressEdit and fetches it
 * from the window registry rather than from a return value. Messages to the user go to one shared
 * recorder, which is reset before each test and holds the answers queued in advance. Editors and
 * windows stay on the heap until cleanup, which runs after each test, so one test's editors are
 * not counted in the next.
 */
#include "wndmainfixture.h"

#include "bundle/widgetinfoxml.h"
#include "catalogue/pluginproperties.h"
#include "lists/listfixture.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "lists/popcontrollist.h"
#include "lists/valueeditors.h"
#include "model/econtroltype.h"
#include "valueeditor/wndvalueeditor.h"

#include "codeeditor/graffitisyntaxeditor.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QStyleOptionViewItem>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

// Real value editors opened from a main window's lists: their variables follow the window's
// controls, and saving a value that did not change leaves the window unchanged.
class TestWNDMainValueEditors : public QObject
{
    Q_OBJECT

    RecordingInteraction m_user;

    // Null stands for no editor as well as for several, so a QVERIFY on the result also proves
    // that exactly one is registered.
    static WNDValueEditor *onlyEditor()
    {
        const QList<WNDValueEditor *> editors = WindowRegistry::windowsOf<WNDValueEditor>();
        return editors.size() == 1 ? editors.first() : nullptr;
    }

    // Names come in display order, so comparing the result checks the order of the variables as
    // well as their presence.
    static QStringList variablesOf(const WNDValueEditor *editor)
    {
        QStringList names;
        for (int row = 0; row < editor->LSTVariables()->topLevelItemCount(); ++row)
            names << editor->LSTVariables()->topLevelItem(row)->text(0);
        return names;
    }

    // Takes the setting's display name and looks up the property from it. The value goes into
    // column 1 of the last row, which is the new setting only because it was added just before. An
    // empty value writes nothing and leaves the cell as the list made it.
    static void addSetting(WNDMain &window, const QString &name, const QString &value = QString())
    {
        cLSTMainProperties *settings = window.LSTPluginProps();
        settings->AddNewPropery(mWidgetControlHelper::GetPluginPropertyFromDisplayName(name));
        if (!value.isEmpty())
            settings->setCell(settings->LastIndex(), 1, value);
    }

    // The control is in no list yet; the caller hands it to AddControl. Its optionName is the text
    // expected later among an editor's variables.
    static std::shared_ptr<cWidgetControl> named(qint64 type, const QString &optionName)
    {
        auto control = mWidgetControlHelper::CreateControl(type);
        control->SetPropertyValue(QStringLiteral("optionName"), optionName);
        return control;
    }

    // Types the text over a cell of the list, as the designer does, and commits it with Return.
    static bool typeIntoCell(MegaListbox *list, int row, int column, const QString &text)
    {
        list->EditCell(row, column);
        // No active cell means the edit did not open. The helper reports that as false, since
        // QVERIFY returns without a value and can't be used in a function returning bool; callers
        // wrap the call in QVERIFY instead.
        LongLineEdit *cell = list->ActiveCell();
        if (!cell)
            return false;
        // With the old text selected, the first key typed replaces it; otherwise the new text
        // would be mixed with the old.
        cell->selectAll();
        QTest::keyClicks(cell, text);
        QTest::keyClick(cell, Qt::Key_Return);
        return true;
    }

private slots:
    void initTestCase()
    {
        // Set once for the whole run, so m_user must stay at this address; init resets it by
        // assignment and does not replace the object.
        setUserInteraction(&m_user);
        mWidgetControlHelper::LoadControlTypes();
    }
    void init()
    {
        // Drops the calls recorded and the answers left over from the previous test.
        m_user = RecordingInteraction();
        WNDValueEditor::install();
    }
    void cleanup()
    {
        // Removes the factory that init installs, then deletes the editors before the main windows
        // whose lists they were opened from.
        ValueEditors::setFactory(nullptr);
        for (WNDValueEditor *editor : WindowRegistry::windowsOf<WNDValueEditor>()) {
            editor->setWindowModified(false);
            delete editor;
        }
        deleteMainWindows();
    }

    // One editor stays open while controls are added, renamed and deleted, so each comparison
    // shows the same list brought up to date and not a freshly built one.
    void variablesFollowTheControlList()
    {
        auto *window = new WNDMain;
        addSetting(*window, QStringLiteral("HTML Code"), QStringLiteral("<p></p>"));
        cLSTControlEditor *controls = window->LSTControls();
        QVERIFY(controls->AddControl(named(eControlType::TextField, QStringLiteral("title")), -1));
        QVERIFY(controls->AddControl(named(eControlType::Slider, QStringLiteral("speed")), -1));
        pressEdit(window->LSTPluginProps(), 0);
        WNDValueEditor *editor = onlyEditor();
        QVERIFY(editor);
        QCOMPARE(variablesOf(editor), (QStringList{"title", "speed"}));
        // Selects "speed" so that the later steps can tell whether the selection survives a
        // refresh, and what becomes of it when that control is deleted.
        editor->LSTVariables()->setCurrentItem(editor->LSTVariables()->topLevelItem(1));

        // Added with the Controls tab's chooser and button: the list names it.
        window->popControls()->setCurrentIndex(window->popControls()->findText(QStringLiteral("Checkbox")));
        QTest::mouseClick(window->PBAddControl(), Qt::LeftButton);
        QCOMPARE(controls->GetAllControls().size(), 3);
        // The new control gets its name from the program, so the test reads it back and requires
        // only that it is not empty.
        const QString added = controls->controlAt(2)->GetPropertyByInternalName(QStringLiteral("optionName"))->value;
        QVERIFY(!added.isEmpty());
        QCoreApplication::processEvents(); // the lists follow once the change is complete
        QCOMPARE(variablesOf(editor), (QStringList{"title", "speed", added}));
        // The selected name stays selected.
        QCOMPARE(editor->LSTVariables()->currentItem()->text(0), QStringLiteral("speed"));
        controls->setExpanded(2, false);

        // Renamed in its cell: the list shows the name the control list accepted.
        const int optionRow = openedPropertyRow(controls, 0, QStringLiteral("optionName"));
        // Row 0 belongs to the control itself, so a property row found below it must be greater
        // than 0.
        QVERIFY(optionRow > 0);
        QVERIFY(typeIntoCell(controls, optionRow, 1, QStringLiteral("heading")));
        QCOMPARE(controls->controlAt(0)->GetPropertyByInternalName(QStringLiteral("optionName"))->value,
                 QStringLiteral("heading"));
        QCoreApplication::processEvents(); // the lists follow once the change is complete
        QCOMPARE(variablesOf(editor), (QStringList{"heading", "speed", added}));

        // Deleted with the Delete key, once confirmed.
        controls->setExpanded(0, false);
        // The row is looked up from the control because opened property rows count as list rows
        // too, so a control's index need not be its row.
        const int speedRow = controls->GetRowByControl(controls->GetAllControls().at(1));
        controls->setListIndex(speedRow);
        controls->setFocus();
        // The answer must be queued before the key press, as the question is asked while the key
        // is being handled. Answer 0 lets the deletion go ahead: three controls become two.
        m_user.messageAnswers << 0;
        QTest::keyClick(controls, Qt::Key_Delete);
        QCOMPARE(m_user.messageTexts(), QStringList{"Are you sure you want to delete this control?"});
        QCOMPARE(controls->GetAllControls().size(), 2);
        QCoreApplication::processEvents(); // the lists follow once the change is complete
        QCOMPARE(variablesOf(editor), (QStringList{"heading", added}));
        // The deleted name was the selected one. Another item may become current, but it must not
        // appear selected in its place.
        QVERIFY(!editor->LSTVariables()->currentItem() || !editor->LSTVariables()->currentItem()->isSelected());

        // A double-click inserts the name as it now stands.
        editor->LSTVariables()->setCurrentItem(editor->LSTVariables()->topLevelItem(0));
        emit editor->LSTVariables()->doubleClicked(editor->LSTVariables()->currentIndex());
        // The name is wrapped in its markers and lands before the existing text: "heading" and
        // "<p></p>" give "{!-heading-!}<p></p>".
        QCOMPARE(editor->gseHTMLCode()->Content(), QStringLiteral("{!-heading-!}<p></p>"));
    }

    // Editors of another window keep their lists.
    void otherWindowsEditorsKeepTheirVariables()
    {
        auto *window = new WNDMain;
        auto *other = new WNDMain;
        addSetting(*other, QStringLiteral("CSS Code"));
        QVERIFY(other->LSTControls()->AddControl(named(eControlType::TextField, QStringLiteral("mine")), -1));
        pressEdit(other->LSTPluginProps(), 0);
        WNDValueEditor *editor = onlyEditor();
        QVERIFY(editor);
        QVERIFY(window->LSTControls()->AddControl(named(eControlType::Slider, QStringLiteral("theirs")), -1));
        // Gives a wrongly sent update time to arrive; without this the comparison could pass
        // before a delayed refresh had run.
        QCoreApplication::processEvents();
        QCOMPARE(variablesOf(editor), QStringList{"mine"});
    }

    void okWithoutAChangeLeavesTheWindowUnchanged_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("edit");
        // Four openers, each untouched and edited, make eight rows. The test compares these texts
        // literally, so a renamed opener must be changed there too; one it doesn't recognise falls
        // through to the control's helpText.
        for (const char *opener : {"text setting", "check-box setting", "control property", "collapsed control"}) {
            QTest::addRow("%s, untouched", opener) << QString(opener) << false;
            QTest::addRow("%s, edited", opener) << QString(opener) << true;
        }
    }

    void okWithoutAChangeLeavesTheWindowUnchanged()
    {
        QFETCH(QString, opener);
        QFETCH(bool, edit);
        auto *window = new WNDMain;
        cLSTControlEditor *controls = window->LSTControls();
        QVERIFY(controls->AddControl(named(eControlType::Slider, QStringLiteral("speed")), -1));
        if (opener == "text setting") {
            addSetting(*window, QStringLiteral("Default Width"), QStringLiteral("320"));
            pressEdit(window->LSTPluginProps(), 0);
        } else if (opener == "check-box setting") {
            addSetting(*window, QStringLiteral("Can Be Full Width"));
            // The box starts ticked, so the edited row unticks it; that is why the final check
            // expects the opposite of edit.
            window->LSTPluginProps()->setCellCheck(0, 1, true);
            pressEdit(window->LSTPluginProps(), 0);
        } else {
            const int row = openedPropertyRow(controls, 0, QStringLiteral("helpText"));
            QVERIFY(row > 0);
            pressEdit(controls, row);
        }
        WNDValueEditor *editor = onlyEditor();
        QVERIFY(editor);
        // Collapsing after the editor has opened means OK has to work while the property's row is
        // no longer shown.
        if (opener == "collapsed control")
            controls->setExpanded(0, false);
        // Cleared only after the setup, so that the flag checked at the end reflects the editing
        // and OK alone.
        window->setWindowModified(false);
        QVERIFY(bringForward(editor));

        // Nothing is selected first, so keys add to what is there: "0" typed after 320 gives 3200,
        // while "!" goes into an empty helpText.
        if (edit) {
            if (opener == "check-box setting")
                QTest::keyClick(editor->chkBooleanValue(), Qt::Key_Space);
            else if (opener == "text setting")
                QTest::keyClicks(editor->txtIntValue(), QStringLiteral("0"));
            else
                QTest::keyClicks(editor->TXTStringValue(), QStringLiteral("!"));
        }
        QTest::mouseClick(editor->PBOk(), Qt::LeftButton);

        QVERIFY(!editor->isVisible());
        QCOMPARE(window->isWindowModified(), edit);
        // Neither the untouched nor the edited case may put a message or question to the user.
        QVERIFY(m_user.calls.isEmpty());
        if (opener == "text setting")
            QCOMPARE(window->LSTPluginProps()->Cell(0, 1), edit ? QStringLiteral("3200") : QStringLiteral("320"));
        if (opener == "check-box setting")
            QCOMPARE(window->LSTPluginProps()->CellCheck(0, 1), !edit);
        if (opener.contains("control"))
            QCOMPARE(controls->controlAt(0)->GetPropertyByInternalName(QStringLiteral("helpText"))->value,
                     edit ? QStringLiteral("!") : QString());
    }

    // A setting kept as the file held it gives way to a value given by any route, an emptied one
    // too; a cell left as it was and an editor closed with OK untouched give nothing.
    void keptSettingGivesWayToAGivenValue_data()
    {
        QTest::addColumn<QString>("held");  // the text setting's item in the file
        QTest::addColumn<QString>("route"); // the steps, ", " between two
        QTest::addColumn<QString>("saved"); // the item as the save writes it, "" when as the file held it
        // Two held forms are tried: a string element with a nested element inside it, and an
        // element other than string in the value's place.
        const QString markup = "<key>Plugin Name</key><string>a<b>bold</b>c</string>";
        const QString unknown = "<key>Plugin Name</key><note>n</note>";
        const QString gallery = "<key>Plugin Name</key><string>Gallery</string>";
        const QString empty = "<key>Plugin Name</key><string></string>";
        QTest::newRow("cell, a value") << markup << "cell value" << gallery;
        QTest::newRow("cell, emptied") << markup << "cell emptied" << empty;
        QTest::newRow("cell, a value then emptied") << markup << "cell value, cell emptied" << empty;
        // The null string marks an item expected back exactly as held. The test asks isNull, so an
        // empty literal would not do here.
        QTest::newRow("cell left as it was") << markup << "cell untouched" << QString();
        QTest::newRow("cell, a value pasted") << markup << "cell pasted value" << gallery;
        QTest::newRow("value editor, a value") << markup << "editor value" << gallery;
        QTest::newRow("value editor, emptied") << markup << "editor emptied" << empty;
        QTest::newRow("value editor, a value then emptied") << markup << "editor value, editor emptied" << empty;
        QTest::newRow("value editor, OK untouched") << markup << "editor untouched" << QString();
        QTest::newRow("element kept, cell, a value then emptied") << unknown << "cell value, cell emptied" << empty;
        QTest::newRow("element kept, value editor, a value then emptied")
            << unknown << "editor value, editor emptied" << empty;
        QTest::newRow("element kept, value editor, OK untouched") << unknown << "editor untouched" << QString();
    }
    // Runs the steps of the route in order on the same window. For "cell value, cell emptied", the
    // first step types Gallery and the second deletes it, and the item must end as an empty string
    // element, not return to the held markup.
    void keptSettingGivesWayToAGivenValue()
    {
        QFETCH(QString, held);
        QFETCH(QString, route);
        QFETCH(QString, saved);
        auto *window = new WNDMain;
        window->loadMainPluginProperties(
            WidgetInfoXML::parse("<widget><dict><item>" + held + "</item></dict></widget>").settings);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        cLSTMainProperties *settings = window->LSTPluginProps();
        // Establishes the starting point: before any step, the loaded item is written back just as
        // it was held.
        QCOMPARE(settings->AsCode(false), "<dict><item>" + held + "</item></dict>");

        for (const QString &step : route.split(", ")) {
            // "cell value", "cell pasted value" and "editor value" all end in "value" and give
            // Gallery; emptied and untouched steps get a null string.
            const QString value = step.endsWith("value") ? QStringLiteral("Gallery") : QString();
            if (step.startsWith("cell")) {
                settings->EditCell(0, 1);
                LongLineEdit *cell = settings->ActiveCell();
                QVERIFY(cell);
                if (step.contains("pasted")) {
                    QGuiApplication::clipboard()->setText(value);
                    cell->selectAll();
                    QTest::keySequence(cell, QKeySequence::Paste);
                } else if (!step.endsWith("untouched")) {
                    // Backspace does the clearing, because an emptied step types no characters
                    // afterwards and the selected text would otherwise remain.
                    cell->selectAll();
                    QTest::keyClick(cell, Qt::Key_Backspace);
                    QTest::keyClicks(cell, value);
                }
                QTest::keyClick(cell, Qt::Key_Return);
                // Waits until the cell has closed, so that a following step does not pick up the
                // old one from ActiveCell.
                QTRY_VERIFY(!settings->ActiveCell());
            } else {
                pressEdit(settings, 0);
                WNDValueEditor *editor = onlyEditor();
                QVERIFY(editor);
                QVERIFY(bringForward(editor));
                if (!step.endsWith("untouched")) {
                    editor->TXTStringValue()->selectAll();
                    QTest::keyClick(editor->TXTStringValue(), Qt::Key_Backspace);
                    QTest::keyClicks(editor->TXTStringValue(), value);
                }
                QTest::mouseClick(editor->PBOk(), Qt::LeftButton);
                QTRY_VERIFY(!onlyEditor() || !onlyEditor()->isVisible());
                // A hidden editor can still be registered. Left there, it would make two with the
                // next step's editor, and onlyEditor would return null.
                for (WNDValueEditor *closed : WindowRegistry::windowsOf<WNDValueEditor>())
                    delete closed;
            }
        }
        // A null saved means the held text must come back unchanged, and the next check then also
        // expects an unmodified window.
        QCOMPARE(settings->AsCode(false), "<dict><item>" + (saved.isNull() ? held : saved) + "</item></dict>");
        QCOMPARE(window->isWindowModified(), !saved.isNull());
    }

    // A kept boolean gives way to a click on its box.
    void keptCheckBoxGivesWayToAClick()
    {
        auto *window = new WNDMain;
        window->loadMainPluginProperties(
            WidgetInfoXML::parse("<widget><dict><item><key>FullWidth</key><boolean>yes</boolean></item></dict></widget>")
                .settings);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        cLSTMainProperties *settings = window->LSTPluginProps();
        // The held "yes" is written back as it stands until the click, after which the same item
        // is written with 1.
        QCOMPARE(settings->AsCode(false), "<dict><item><key>FullWidth</key><boolean>yes</boolean></item></dict>");
        QStyleOptionViewItem option;
        option.initFrom(settings->viewport());
        // The click goes to the viewport, so the cell's rectangle is shifted by the viewport's
        // position within the list: with the viewport at y 24, a cell at y 24 becomes y 0.
        option.rect = settings->cellRect(0, 1).translated(-settings->viewport()->pos());
        // The style needs the check indicator feature to work out where the box lies; the click
        // then hits the box's centre and not merely the cell.
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QPoint box = settings->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, settings).center();
        QTest::mouseClick(settings->viewport(), Qt::LeftButton, {}, box);
        QVERIFY(settings->CellCheck(0, 1));
        QCOMPARE(settings->AsCode(false), "<dict><item><key>FullWidth</key><boolean>1</boolean></item></dict>");
        QVERIFY(window->isWindowModified());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source and not in
// a header.
QTEST_MAIN(TestWNDMainValueEditors)
#include "tst_wndmainvalueeditors.moc"
