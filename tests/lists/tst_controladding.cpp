/*
 * Checks how the control list adds and duplicates controls: the number in the row name, the unique
 * option name derived from it, the place of the new row and the name editor that opens on it. The
 * tests build a ListWindow first, because its constructor loads the control types that
 * CreateControl needs. Its recording double takes the messages the list would show, and the tests
 * read them back from w.user. Rows and controls are not the same count: an expanded control adds
 * its properties as rows below it, so row numbers depend on what is open.
 */
#include "listfixture.h"

#include "platform/menurouter.h"

#include <QLineEdit>
#include <QtTest>

// Adding, numbering, uniquely naming and duplicating controls.
class tst_ControlAdding : public QObject
{
    Q_OBJECT
private slots:
    void adding_data()
    {
        // Each case adds the listed types in order (an option name after ':' comes with the control);
        // the last one is checked.
        QTest::addColumn<QStringList>("adds");
        // Row names carry the number after a space, while option names are the row name in lower
        // case without spaces: "Slider 2" becomes "slider2".
        QTest::addColumn<QStringList>("rowNames");
        QTest::addColumn<QStringList>("optionNames");
        QTest::addColumn<bool>("lastEdited");
        QTest::addColumn<QString>("message");

        QTest::newRow("first slider") << QStringList({"2"}) << QStringList({"Slider"}) << QStringList({"slider"})
                                      << true << QString();
        QTest::newRow("second slider") << QStringList({"2", "2"}) << QStringList({"Slider", "Slider 2"})
                                       << QStringList({"slider", "slider2"}) << true << QString();
        QTest::newRow("third text field") << QStringList({"1", "1", "1"})
                                          << QStringList({"Text Field", "Text Field 2", "Text Field 3"})
                                          << QStringList({"textfield", "textfield2", "textfield3"}) << true << QString();
        QTest::newRow("several words") << QStringList({"3"}) << QStringList({"Drop Down Menu"})
                                       << QStringList({"dropdownmenu"}) << true << QString();
        // The base "slider" is already used by the text field, so a suffix counted from 1 is
        // appended, giving "slider1". The row name stays "Slider", as it is the first control of
        // its type.
        QTest::newRow("name taken by another type") << QStringList({"1:slider", "2"})
                                                    << QStringList({"Text Field", "Slider"})
                                                    << QStringList({"slider", "slider1"}) << true << QString();
        // A control that arrives with an option name keeps it even when it is a duplicate, and its
        // name cell is not opened.
        QTest::newRow("quick control keeps its name") << QStringList({"2", "2:slider"})
                                                      << QStringList({"Slider", "Slider 2"})
                                                      << QStringList({"slider", "slider"}) << false << QString();
        QTest::newRow("one assets list") << QStringList({"8"}) << QStringList({"Assets List"})
                                         << QStringList({"assetslist"}) << true << QString();
        // The second one is refused with a message, so the last row is still the first one, with
        // its name editor open.
        QTest::newRow("second assets list") << QStringList({"8", "8"}) << QStringList({"Assets List"})
                                            << QStringList({"assetslist"}) << true // the first one's edit
                                            << "You can only have one Asset List per Widget";
    }
    void adding()
    {
        QFETCH(QStringList, adds);
        QFETCH(QStringList, rowNames);
        QFETCH(QStringList, optionNames);
        QFETCH(bool, lastEdited);
        QFETCH(QString, message);
        ListWindow w;
        w.show();
        for (const QString &add : adds) {
            const QStringList parts = add.split(':');
            auto control = mWidgetControlHelper::CreateControl(parts.first().toLongLong());
            const QString before = ListWindow::optionNameOf(control);
            // Stands for a control that was given its option name before it reached the list.
            if (parts.size() > 1)
                control->SetPropertyValue("optionName", parts.at(1));
            const int rows = w.list->ListCount();
            // Added exactly when a row came.
            const bool added = w.list->AddControl(control, -1);
            QCOMPARE(added, w.list->ListCount() == rows + 1);
            QCOMPARE(ListWindow::optionNameOf(control), parts.size() > 1 ? parts.at(1) : before); // caller's unchanged
        }
        QCOMPARE(w.rowNames(), rowNames);
        QCOMPARE(w.optionNames(), optionNames);
        const int last = w.list->ListCount() - 1;
        QCOMPARE(w.list->effectiveCellType(last, 0), int(MegaListbox::TypeEditable));
        QVERIFY(!w.list->Expanded(last));
        // Both parts are needed: after the quick control an editor may be open, but it must not be
        // on the last row.
        QCOMPARE(w.list->isEditing() && w.list->editingRow() == last, lastEdited);
        QCOMPARE(w.user.messageTexts().isEmpty() ? QString() : w.user.messages.last().message, message);
        // Holds for the refused Assets List as well, because the first add had already marked the
        // window.
        QVERIFY(w.window.isWindowModified());
        // The control holds the (numbered) name its row shows.
        QCOMPARE(w.list->controlAt(last)->displayName, rowNames.last());
        QCOMPARE(w.list->controlAt(last)->GetPropertyByInternalName("displayName")->value, rowNames.last());
    }

    void numberedNameStaysEverywhere_data()
    {
        QTest::addColumn<bool>("duplicate"); // the second Text Field duplicated from the first, not added
        QTest::addColumn<QString>("typed");  // typed into the opened name; "" commits it by a click elsewhere
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("changed");   // the window marked changed by the commit
        QTest::newRow("added, left as it is") << false << "" << "Text Field 2" << false;
        QTest::newRow("added, typed") << false << "Second" << "Second" << true;
        QTest::newRow("duplicated, left as it is") << true << "" << "Text Field 2" << false;
        QTest::newRow("duplicated, typed") << true << "Second" << "Second" << true;
    }
    void numberedNameStaysEverywhere()
    {
        QFETCH(bool, duplicate);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, changed);
        ListWindow w;
        w.show();
        // The typed name and the clicks depend on focus, so the window has to be active before the
        // first editor opens.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // The cell's rectangle is moved by the viewport's position because mouseClick expects a
        // point relative to the widget it is given. With a viewport starting at y 20, a centre at
        // y 30 is clicked at y 10.
        const auto clickRow = [&w](int row) {
            const QRect cell = w.list->cellRect(row, 0).translated(-w.list->viewport()->pos());
            QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, cell.center());
        };

        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
        // Commits the first control's name, so that the editor examined later belongs to the
        // second one.
        QTest::keyClick(w.list->ActiveCell(), Qt::Key_Return);
        QVERIFY(!w.list->isEditing());
        if (duplicate) {
            // DuplicateControl works on the selected row, so the first control is selected before
            // the call.
            clickRow(0);
            QVERIFY(w.list->DuplicateControl());
        } else {
            w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
        }
        QCOMPARE(w.list->editingRow(), 1);

        // The first painting keeps the numbered name in the cell and in the open editor, whose text
        // stays selected so that typing replaces it.
        w.list->viewport()->repaint();
        LongLineEdit *editor = w.list->ActiveCell();
        QVERIFY(editor);
        QCOMPARE(w.list->Cell(1, 0), QString("Text Field 2"));
        QCOMPARE(editor->text(), QString("Text Field 2"));
        QCOMPARE(editor->selectedText(), QString("Text Field 2"));
        QCOMPARE(w.list->controlAt(1)->displayName, QString("Text Field 2"));

        // Cleared so that the mark read further down comes from the commit alone: a name left as
        // it is must not set it, a typed one must.
        w.window.setWindowModified(false);
        if (typed.isEmpty()) {
            clickRow(0); // the next selection change commits the name
        } else {
            QTest::keyClicks(editor, typed);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QVERIFY(!w.list->isEditing());
        w.list->viewport()->repaint();
        QCOMPARE(w.list->Cell(1, 0), name);
        QCOMPARE(w.list->controlAt(1)->displayName, name);
        QCOMPARE(w.window.isWindowModified(), changed);

        // The saved controls read back under the same names.
        ListWindow reread;
        // A second, empty list reads the written code, so the names it shows can only come from
        // that code.
        QVERIFY(reread.list->FromCode(w.list->AsCode()));
        QCOMPARE(reread.rowNames(), QStringList({"Text Field", name}));
    }

    void numberingCountsTheControlsLeft()
    {
        ListWindow w;
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->RemoveRow(0);
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        // The number is the count of controls of the type still present plus one, not the highest
        // number used. One slider is left after the removal, so the new one is the second and
        // "Slider 2" appears twice.
        QCOMPARE(w.rowNames(), QStringList({"Slider 2", "Slider 2"}));
        // Row names may repeat, option names made by the list may not: "slider2" is taken, so the
        // suffix 1 is appended and gives "slider21".
        QCOMPARE(w.optionNames(), QStringList({"slider2", "slider21"}));
    }

    void generatedNamesRunOut_data()
    {
        // Generated suffixes end at 99: the first case leaves exactly that one free, the second
        // leaves none.
        QTest::addColumn<bool>("lastFree");
        QTest::newRow("base99 free") << true;
        QTest::newRow("all taken") << false;
    }
    void generatedNamesRunOut()
    {
        QFETCH(bool, lastFree);
        ListWindow w;
        // The plain name is taken too. With lastFree the list runs from "slider" to "slider98",
        // which is 99 names; otherwise it also holds "slider99".
        QStringList taken({"slider"});
        for (int i = 1; i <= (lastFree ? 98 : 99); ++i)
            taken << "slider" + QString::number(i);
        QString code;
        // The loaded controls are of type 1, not sliders, so the slider added later gets no number
        // and its base stays "slider".
        for (const QString &name : taken)
            code += "<option><controlType>1</controlType><optionName>" + name + "</optionName></option>";
        w.list->FromCode(code);
        const int before = w.list->ListCount();
        const auto slider = mWidgetControlHelper::CreateControl(eControlType::Slider);
        QCOMPARE(w.list->AddControl(slider, -1), lastFree);
        if (lastFree) {
            QCOMPARE(w.list->ListCount(), before + 1);
            QCOMPARE(w.optionNames().last(), QString("slider99"));
            QVERIFY(w.user.messages.isEmpty());
        } else {
            // A refused add changes nothing: the row count, the caller's control and the window's
            // mark stay as they were, and one message tells the user.
            QCOMPARE(w.list->ListCount(), before);
            QCOMPARE(w.user.messageTexts().size(), 1);
            QCOMPARE(w.user.messages.first().message,
                     QString("Can't make unique option name so the control can't be added."));
            QCOMPARE(ListWindow::optionNameOf(slider), QString());
            QVERIFY(!w.window.isWindowModified());
        }
    }

    void addingAtAPosition()
    {
        ListWindow w;
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Checkbox), -1);
        // A position is the row the new control takes: 1 pushes the Checkbox down, and 0 below
        // puts the Text Area on top. The -1 used above appends.
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), 1);
        QCOMPARE(w.rowNames(), QStringList({"Slider", "Text Field", "Checkbox"}));
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextArea), 0);
        QCOMPARE(w.rowNames().first(), QString("Text Area"));
        // A null control is not ignored, as AddNewPropery does with a null definition, but throws.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, w.list->AddControl(nullptr, -1));
    }

    void editingFollowsTheOpenEditor_data()
    {
        QTest::addColumn<int>("change"); // 0: a row removed above, 1: a row inserted above, 2: a folder opened above
        QTest::newRow("removed above") << 0;
        QTest::newRow("inserted above") << 1;
        QTest::newRow("opened above") << 2;
    }
    void editingFollowsTheOpenEditor()
    {
        QFETCH(int, change);
        ListWindow w;
        w.show();
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Checkbox), -1);
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
        QVERIFY(w.list->isEditing());
        QCOMPARE(w.list->editingRow(), 2);
        // Kept to compare by pointer later: the same editor has to stay open, not a new one on the
        // moved row.
        LongLineEdit *editor = w.list->ActiveCell();
        QVERIFY(editor);
        if (change == 0)
            w.list->RemoveRow(0);
        else if (change == 1)
            w.list->InsertFolder(0, QStringLiteral("above"), 0);
        else
            w.list->setExpanded(0, true);
        // The editor is still open on the same row, wherever that row now stands.
        QVERIFY(w.list->isEditing());
        QCOMPARE(w.list->ActiveCell(), editor);
        // The edited row starts at 2. Removing a row above gives 1 and inserting one gives 3.
        // Opening row 0 adds its property rows; as the parent is row 0, the index of its last
        // child equals their number, so five properties would give 7.
        const int expected = change == 0 ? 1 : change == 1 ? 3 : 2 + w.list->GetLastChildOfRow(0);
        QCOMPARE(w.list->editingRow(), expected);
        // Adding a control then opens the new control's name cell.
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextArea), -1);
        QVERIFY(w.list->isEditing());
        // The open editor moves on to the row just appended instead of staying on the Text Field.
        QCOMPARE(w.list->editingRow(), w.list->ListCount() - 1);
        QCOMPARE(w.list->editingColumn(), 0);
    }

    void duplicating_data()
    {
        QTest::addColumn<QString>("name");      // the selected control's name
        QTest::addColumn<bool>("expanded");     // its row expanded first
        QTest::addColumn<int>("selected");      // which control is selected (0 or 1)
        QTest::addColumn<QStringList>("rowNames");
        QTest::addColumn<QString>("optionName"); // of the duplicate
        QTest::newRow("named slider") << "My Slider" << false << 0
                                      << QStringList({"My Slider", "My Slider 2", "Checkbox"}) << "myslider2";
        QTest::newRow("expanded") << "Slider" << true << 0 << QStringList({"Slider", "Slider 2", "Checkbox"})
                                  << "slider2";
        // The commas, exclamation marks and spaces of "Big, Bold! 2" are dropped and the letters
        // lowered, which leaves "bigbold2".
        QTest::newRow("punctuation filtered") << "Big, Bold!" << false << 0
                                              << QStringList({"Big, Bold!", "Big, Bold! 2", "Checkbox"}) << "bigbold2";
        QTest::newRow("last row") << "Slider" << false << 1 << QStringList({"Slider", "Checkbox", "Checkbox 2"})
                                  << "checkbox2";
    }
    void duplicating()
    {
        QFETCH(QString, name);
        QFETCH(bool, expanded);
        QFETCH(int, selected);
        QFETCH(QStringList, rowNames);
        QFETCH(QString, optionName);
        ListWindow w;
        w.show();
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Checkbox), -1);
        // The name is held both in the control and in its cell, so the two are set together to
        // keep them in agreement.
        w.list->controlAt(0)->displayName = name;
        w.list->setCell(0, 0, name);
        // The two adds have marked the window; clearing it lets the final check show that
        // duplicating marks it by itself.
        w.window.setWindowModified(false);
        const int row = selected == 0 ? 0 : 1;
        if (expanded)
            w.list->setExpanded(0, true);
        w.list->setListIndex(row);
        QVERIFY(w.list->DuplicateControl());
        QVERIFY(!w.list->Expanded(row));
        // Three rows also prove that the expanded original was closed, since its open properties
        // would count as rows.
        QCOMPARE(w.list->ListCount(), 3);
        QCOMPARE(w.rowNames(), rowNames);
        // The copy stands directly below its original, even when another control follows.
        QCOMPARE(ListWindow::optionNameOf(w.list->controlAt(row + 1)), optionName);
        // The copy is an object of its own, so an edit to it does not reach the original.
        QVERIFY(w.list->controlAt(row + 1) != w.list->controlAt(row));
        QVERIFY(w.list->isEditing());
        QCOMPARE(w.list->editingRow(), row + 1);
        QVERIFY(w.window.isWindowModified());
    }

    void duplicatingNeedsASelectedControl()
    {
        ListWindow w;
        // With an empty list nothing is selected, and the call reports false.
        QVERIFY(!w.list->DuplicateControl());
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->setExpanded(0, true);
        // Row 0 is expanded, so row 1 is its first property and not a control.
        w.list->setListIndex(1);
        QVERIFY(!w.list->_EditDuplicate_Action());
        // The count is the control plus its property rows: nothing was added, and the refusal did
        // not close the control.
        QCOMPARE(w.list->ListCount(), 1 + int(w.list->controlAt(0)->properties.size()));

        // The only Assets List can be duplicated only into the message.
        ListWindow a;
        a.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::AssetsList), -1);
        a.list->setExpanded(0, true);
        a.list->setListIndex(0);
        // Returns true although no copy is made: the action counts as handled once a control is
        // selected, and the limit is reported by message.
        QVERIFY(a.list->_EditDuplicate_Action());
        QCOMPARE(a.list->ListCount(), 1);
        QVERIFY(!a.list->Expanded(0));
        QCOMPARE(a.user.messages.last().message, QString("You can only have one Asset List per Widget"));
    }

    void duplicateThroughTheMenu()
    {
        ListWindow w;
        w.show();
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->setListIndex(0);
        QVERIFY(MenuRouter::dispatch("EditDuplicate", w.list));
        QCOMPARE(w.list->ListCount(), 2);
        // Opening the first control puts its properties between it and the copy, so row 1, the
        // copy until now, becomes a property row.
        w.list->setExpanded(0, true);
        w.list->setListIndex(1);
        QVERIFY(!MenuRouter::dispatch("editduplicate", w.list)); // a property row: not handled
    }
};

QTEST_MAIN(tst_ControlAdding)
#include "tst_controladding.moc"
