/*
 * Exercises changing controls inside the list: typing into cells, ticking check boxes, deleting
 * with the keyboard and moving rows. Controls are loaded as XML through FromCode or added with
 * AddControl, a control is expanded where its property rows are needed, and the change is then
 * made with simulated keys and clicks or by calling the list's own entry points. Results are read
 * from the property objects and the cells, along with the modified flag and the messages recorded
 * in w.user. Expanding inserts rows, so row numbers hold only for the expansion state at that
 * moment.
 */
#include "listfixture.h"

#include <QLineEdit>
#include <QtTest>

// Editing cells in place, deleting with the Delete key and reordering by dragging.
class tst_ControlEditing : public QObject
{
    Q_OBJECT

    // Types the text into the cell as the designer does and commits it with Return.
    static void typeInto(ListWindow &w, int row, int column, const QString &text)
    {
        w.list->EditCell(row, column);
        // The editor may appear only after the event loop has run, so its pointer is fetched after
        // this wait.
        QTRY_VERIFY(w.list->ActiveCell());
        LongLineEdit *editor = w.list->ActiveCell();
        // Selecting everything makes the typed text replace the old value instead of being added
        // to it.
        editor->selectAll();
        // Clicking the keys of an empty text would send nothing and leave the old value, so the
        // selection is removed with Backspace.
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // Two sliders named "speed" and "other", the first one expanded.
    static void twoSliders(ListWindow &w)
    {
        // The window is shown first because the editing tests send key events to an editor inside
        // it.
        w.show();
        w.list->FromCode("<option><controlType>2</controlType><optionName>speed</optionName>"
                         "<displayName>Speed</displayName><helpText>Drag it</helpText></option>"
                         "<option><controlType>2</controlType><optionName>other</optionName></option>");
        // Puts the property rows of "speed" between the two sliders, so "other" is no longer row
        // 1.
        w.list->setExpanded(0, true);
    }

private slots:
    void longValuesKeepEveryCharacter_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("typed"); // at the end of the value
        QTest::addColumn<QString>("stored");
        QString script;
        // Grows line by line until it reaches 290 * 1024 = 296,960 characters; the last line is
        // kept whole, so the result can be slightly longer.
        for (int n = 0; script.size() < 290 * 1024; ++n)
            script += QStringLiteral("var n%1 = %1;\n").arg(n);
        QString help;
        // The lines end in CR LF, so the round trip through the editor must preserve both
        // characters as well as the length.
        for (int n = 0; help.size() < 2000000; ++n)
            help += QStringLiteral("Help line %1.\r\n").arg(n);
        QTest::newRow("290 KB script") << "processingCode" << script << "" << script;
        QTest::newRow("290 KB script, typed at the end") << "processingCode" << script << ";" << script + ";";
        QTest::newRow("2 MB help text") << "helpText" << help << "" << help;
        QTest::newRow("2 MB help text, typed at the end") << "helpText" << help << "!" << help + "!";
        // The keys go in after the existing "2": the three zeros are taken and the "x" is refused,
        // which gives "2000".
        QTest::newRow("number, letters refused") << "minValue" << "2" << "000x" << "2000";
        QTest::newRow("number, negative") << "minValue" << "" << "-20" << "-20";
        // A lone sign in an empty cell leaves the value empty.
        QTest::newRow("number, a lone minus sign") << "minValue" << "" << "-" << "";
        QTest::newRow("number, a second minus sign refused") << "minValue" << "" << "--5" << "-5";
        QTest::newRow("number, a minus sign after a digit refused") << "minValue" << "" << "5-" << "5";
        // The sign does not use up one of the seven digits: "-12345678" loses only its eighth
        // digit and becomes "-1234567".
        QTest::newRow("number, seven digits after the sign") << "minValue" << "" << "-12345678" << "-1234567";
        // "--5" could not be typed, but as a loaded value it survives opening and closing the cell
        // unchanged.
        QTest::newRow("number, a loaded value kept") << "minValue" << "--5" << "" << "--5";
    }
    // The designer clicks the selected value cell, may type at the end, and clicks another row:
    // the property keeps every character, and a number cell takes what the number field takes.
    void longValuesKeepEveryCharacter()
    {
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ListWindow w;
        w.show();
        // Clicks and keys depend on focus, so the test waits until the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.list->FromCode("<option><controlType>1</controlType><optionName>name</optionName></option>");
        w.list->setExpanded(0, true);
        const int row = w.propertyRow(0, property);
        // Row 0 is the control itself, so a property that was found has a row above 0.
        QVERIFY(row > 0);
        // The value is put straight into both the property and its cell, past the typing rules.
        // Both are needed: the editor opens with the cell's text, while the final checks read the
        // property.
        w.list->propertyAt(row)->value = value;
        w.list->setCell(row, 1, value);
        // Editing starts from a click on a row that is already selected, so the row is selected
        // before the click.
        w.list->setListIndex(row);
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.list->cellRect(row, 1).topLeft() + QPoint(8, 4));
        QTRY_VERIFY(w.list->isEditing());
        // QVERIFY prints only the expression on failure, not two texts of up to two million
        // characters. Further down, the sizes are compared first because those numbers are short
        // and useful.
        QVERIFY(w.list->ActiveCell()->text() == value);
        QTest::keyClick(w.list->ActiveCell(), Qt::Key_End);
        QTest::keyClicks(w.list->ActiveCell(), typed);
        // Clicking the control's name cell ends the edit without Return, so this covers committing
        // by leaving the cell.
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, w.list->cellRect(0, 0).center());
        QTRY_VERIFY(!w.list->isEditing());
        QCOMPARE(w.list->propertyAt(row)->value.size(), stored.size());
        QVERIFY(w.list->propertyAt(row)->value == stored);
    }

    void valueEdits_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // the value afterwards
        QTest::addColumn<QString>("message");  // "" when accepted
        // Spaces and hyphens are dropped from an option name, so "my Option-2" is stored as
        // "myOption2".
        QTest::newRow("filtered option name") << "optionName" << "my Option-2" << "myOption2" << QString();
        // Uniqueness ignores case but looks at the other controls only, so a control may change
        // the capitals of its own name, while "OTHER" clashes with "other" below.
        QTest::newRow("own name in capitals") << "optionName" << "SPEED" << "SPEED" << QString();
        // Filtering leaves nothing of "-", so this counts as an empty value in a required property
        // and "speed" stays.
        QTest::newRow("lone hyphen") << "optionName" << "-" << "speed" << "This property requires a value.";
        QTest::newRow("only disallowed") << "optionName" << "-- !" << "speed" << "This property requires a value.";
        QTest::newRow("taken in other case") << "optionName" << "OTHER" << "speed"
                                             << "The Option Name must be unique among all controls.";
        QTest::newRow("required emptied") << "displayName" << "" << "Speed" << "This property requires a value.";
        QTest::newRow("label renamed") << "displayName" << "Fast" << "Fast" << QString();
        QTest::newRow("optional emptied") << "helpText" << "" << "" << QString();
        QTest::newRow("optional text") << "minValue" << "5" << "5" << QString();
    }
    void valueEdits()
    {
        QFETCH(QString, property);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        ListWindow w;
        twoSliders(w);
        const int row = w.propertyRow(0, property);
        QVERIFY(row > 0);
        // Cleared just before typing, so the flag reflects this edit and not the preparation.
        w.window.setWindowModified(false);
        typeInto(w, row, 1, typed);
        const auto control = w.list->controlAt(0);
        QCOMPARE(control->GetPropertyByInternalName(property)->value, stored);
        if (message.isEmpty()) {
            QVERIFY(w.user.messages.isEmpty());
            QVERIFY(w.window.isWindowModified());
            // The label is held twice, in the property and in the control's own displayName, and
            // an edit must update both.
            if (property == "displayName")
                QCOMPARE(control->displayName, stored);
        } else {
            // A refused edit gives exactly one message, whose explanation depends on whether the
            // name was taken or the value was missing.
            QCOMPARE(w.user.messages.size(), 1);
            QCOMPARE(w.user.messages.first().message, message);
            QCOMPARE(w.user.messages.first().explanation, message.startsWith("The Option")
                                                              ? QString("Please enter a new option name.")
                                                              : QString("Please enter a new value."));
            QVERIFY(!w.window.isWindowModified());
            QCOMPARE(w.list->Cell(row, 1), stored); // the old value back
            QTRY_VERIFY(w.list->isEditing());       // and the cell open again
            QCOMPARE(w.list->editingRow(), row);
            QCOMPARE(w.list->editingColumn(), 1);
        }
    }

    void loneSignIsNoNumber_data()
    {
        // The test data must have exactly the column's type, which is why the enum values are
        // converted to qint64 in the rows.
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("message"); // "" when the value is kept without one
        // An optional property could be empty, yet "-" does not empty it: the value 120 stays and
        // nothing is said.
        QTest::newRow("optional number") << qint64(eControlType::Slider) << "maxValue" << QString();
        QTest::newRow("required number") << qint64(eControlType::TextArea) << "height" << "This property requires a value.";
    }
    // A "-" without digits committed in a number cell is no number: the property keeps its value,
    // and a required one says so and opens the cell again.
    void loneSignIsNoNumber()
    {
        QFETCH(qint64, type);
        QFETCH(QString, property);
        QFETCH(QString, message);
        ListWindow w;
        w.show();
        // %2 occurs in both the start and the end tag, and a single arg call fills both. For the
        // slider the value element becomes <maxValue>120</maxValue>.
        w.list->FromCode(QStringLiteral("<option><controlType>%1</controlType><optionName>a</optionName><%2>120</%2></option>")
                             .arg(type)
                             .arg(property));
        w.list->setExpanded(0, true);
        const int row = w.propertyRow(0, property);
        QVERIFY(row > 0);
        QCOMPARE(w.list->propertyAt(row)->value, QString("120"));
        w.window.setWindowModified(false);
        typeInto(w, row, 1, "-");
        QCOMPARE(w.list->propertyAt(row)->value, QString("120"));
        QCOMPARE(w.list->Cell(row, 1), QString("120"));
        QVERIFY(!w.window.isWindowModified());
        // The required property is the one that complains; both cases keep 120 in the property and
        // in the cell.
        QCOMPARE(w.user.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(w.user.messages.first().message, message);
            QTRY_VERIFY(w.list->isEditing());
            QCOMPARE(w.list->editingRow(), row);
        }
    }

    void checkBoxesStoreTrueAndFalse()
    {
        ListWindow w;
        twoSliders(w);
        const int row = w.propertyRow(0, "isBold");
        w.window.setWindowModified(false);
        // CellAction carries only the row and the column, so the check state has to be set before
        // the signal is emitted.
        w.list->setCellCheck(row, 1, true);
        emit w.list->CellAction(row, 1);
        QCOMPARE(w.list->propertyAt(row)->value, QString("TRUE"));
        QVERIFY(w.window.isWindowModified());
        w.list->setCellCheck(row, 1, false);
        emit w.list->CellAction(row, 1);
        // Read through the control this time, which shows that the row's property and the
        // control's property agree.
        QCOMPARE(w.list->controlAt(0)->GetPropertyByInternalName("isBold")->value, QString("FALSE"));
    }

    void renamingInTheNameCell()
    {
        ListWindow w;
        w.show();
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        // Nothing here asks for editing: adding the control opens its name cell by itself, and the
        // typed text replaces the default name.
        QTRY_VERIFY(w.list->isEditing());
        QTest::keyClicks(w.list->ActiveCell(), "Volume");
        QTest::keyClick(w.list->ActiveCell(), Qt::Key_Return);
        QTRY_VERIFY(!w.list->isEditing());
        const auto control = w.list->controlAt(0);
        QCOMPARE(control->displayName, QString("Volume"));
        QCOMPARE(control->GetPropertyByInternalName("displayName")->value, QString("Volume"));
        QVERIFY(w.window.isWindowModified());

        // An emptied name changes nothing; the next painting shows the name again.
        w.window.setWindowModified(false);
        typeInto(w, 0, 0, QString());
        QCOMPARE(control->displayName, QString("Volume"));
        QVERIFY(!w.window.isWindowModified());
        QTRY_VERIFY(!w.list->isEditing());
        // grab() renders the list at once, which triggers the painting that puts the stored name
        // back into the cell.
        w.list->grab();
        QCOMPARE(w.list->Cell(0, 0), QString("Volume"));
    }

    void deleteKey_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("answer"); // 0 Yes, 1 No
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selectedAfter");
        QTest::addColumn<bool>("asked");
        // With "a" gone, the selection stays at index 0, which is now "b". Deleting the last row
        // instead moves the selection up to the new last one, from 2 to 1.
        QTest::newRow("yes") << 0 << 0 << QStringList({"b", "c"}) << 0 << true;
        QTest::newRow("no") << 0 << 1 << QStringList({"a", "b", "c"}) << 0 << true;
        QTest::newRow("last row") << 2 << 0 << QStringList({"a", "b"}) << 1 << true;
        // Row 3 is the first property of "c", which is expanded for this case. The key does
        // nothing on a property row and asks no question.
        QTest::newRow("property row") << 3 << 0 << QStringList({"a", "b", "c"}) << 3 << false;
        QTest::newRow("nothing selected") << -1 << 0 << QStringList({"a", "b", "c"}) << -1 << false;
    }
    void deleteKey()
    {
        QFETCH(int, selected);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        QFETCH(int, selectedAfter);
        QFETCH(bool, asked);
        ListWindow w;
        w.show();
        // Each FromCode call adds to what is already there, so three calls give three controls.
        for (const QString name : {"a", "b", "c"})
            w.list->FromCode("<option><controlType>1</controlType><optionName>" + name + "</optionName></option>");
        if (selected == 3)
            w.list->setExpanded(2, true);
        if (selected == 0 && answer == 0)
            w.list->setExpanded(0, true); // an expanded control goes with its properties
        w.list->setListIndex(selected);
        // The answer is queued before the key is pressed, because the question is asked while the
        // key is being handled. Cases without a question leave it unused.
        w.user.messageAnswers << answer;
        w.list->setFocus();
        // The key labelled Delete on a Mac keyboard arrives as Key_Backspace.
        QTest::keyClick(w.list, Qt::Key_Backspace);
        QCOMPARE(w.optionNames(), left);
        QCOMPARE(w.list->ListIndex(), selectedAfter);
        QCOMPARE(w.user.messages.size(), asked ? 1 : 0);
        if (asked) {
            const MessageBoxRequest &m = w.user.messages.first();
            QCOMPARE(m.message, QString("Are you sure you want to delete this control?"));
            QCOMPARE(m.explanation, QString("This action cannot be undone"));
            QCOMPARE(m.buttons, QStringList({"Yes", "No"}));
        }
        // Loading does not mark the window, so only a control that was really removed may do so.
        QCOMPARE(w.window.isWindowModified(), left.size() < 3);
        // Rows below the top level must still be control properties, which would catch rows left
        // behind when an expanded control is deleted.
        for (int r = 0; r < w.list->ListCount(); ++r)
            QVERIFY(w.list->RowDepth(r) == 0 || w.list->isControlProperty(r));
    }

    void dragReorder_data()
    {
        QTest::addColumn<int>("expand");   // the control expanded first (-1: none)
        QTest::addColumn<int>("dragged");  // row
        // Positions count gaps in the rows as they are before the move, so 2 means in front of row
        // 2 and 4 means after the last of four collapsed rows.
        QTest::addColumn<int>("position"); // as the list box reports it
        QTest::addColumn<int>("parent");
        QTest::addColumn<QStringList>("order");
        const QStringList same({"a", "b", "c", "d"});
        QTest::newRow("down before c") << -1 << 0 << 2 << -1 << QStringList({"b", "a", "c", "d"});
        QTest::newRow("down to the end") << -1 << 0 << 4 << -1 << QStringList({"b", "c", "d", "a"});
        QTest::newRow("last to the top") << -1 << 3 << 0 << -1 << QStringList({"d", "a", "b", "c"});
        QTest::newRow("up one") << -1 << 2 << 1 << -1 << QStringList({"a", "c", "b", "d"});
        // A drop onto a control puts the dragged one directly after it: "d" dropped on "a" gives
        // a, d, b, c.
        QTest::newRow("onto a collapsed control") << -1 << 3 << 0 << 0 << QStringList({"a", "d", "b", "c"});
        QTest::newRow("down onto a control") << -1 << 0 << 3 << 2 << QStringList({"b", "c", "a", "d"});
        QTest::newRow("onto the last control") << -1 << 1 << 4 << 3 << QStringList({"a", "c", "d", "b"});
        QTest::newRow("own place") << -1 << 1 << 1 << -1 << same;
        // For row 1, the gaps at 1 and 2 are the ones directly above and below it, so neither
        // moves anything.
        QTest::newRow("just below itself") << -1 << 1 << 2 << -1 << same;
        QTest::newRow("onto the control above") << -1 << 1 << 1 << 0 << same;
        // "b" is expanded and the drop falls between its properties, so the order stays as it is.
        QTest::newRow("among expanded properties") << 1 << 0 << 3 << 1 << same;
        // A slider here shows 18 properties. With "a" expanded they fill rows 1 to 18, "b" is 19,
        // "c" 20 and "d" 21, so position 21 means in front of "d".
        QTest::newRow("expanded one down") << 0 << 0 << 21 << -1 << QStringList({"b", "c", "a", "d"});
        // Now "b" is row 1 with its properties in rows 2 to 19, which again makes "c" row 20 and
        // "d" row 21.
        QTest::newRow("past an expanded one") << 1 << 0 << 21 << -1 << QStringList({"b", "c", "a", "d"});
        // With "a" expanded, row 20 is "c", and it moves above "a" and all of its properties.
        QTest::newRow("up past an expanded one") << 0 << 20 << 0 << -1 << QStringList({"c", "a", "b", "d"});
        QTest::newRow("a property row") << 0 << 1 << 5 << -1 << same;
    }
    void dragReorder()
    {
        QFETCH(int, expand);
        QFETCH(int, dragged);
        QFETCH(int, position);
        QFETCH(int, parent);
        QFETCH(QStringList, order);
        ListWindow w;
        for (const QString name : {"a", "b", "c", "d"})
            w.list->FromCode("<option><controlType>2</controlType><optionName>" + name + "</optionName></option>");
        // Expansion comes before anything uses the dragged row, since the data counts rows with
        // the properties showing.
        if (expand >= 0)
            w.list->setExpanded(expand, true);
        // Stays empty for a property row, which has no place in the order of controls; the last
        // check is then skipped.
        const QString draggedName = w.list->isControl(dragged) ? ListWindow::optionNameOf(w.list->controlAt(dragged))
                                                                : QString();
        const bool draggedWasExpanded = w.list->Expanded(dragged);
        w.list->setListIndex(dragged);
        w.window.setWindowModified(false);

        QVERIFY(w.list->DragReorderRows(position, parent)); // the list never moves rows itself
        QCOMPARE(w.optionNames(), order);
        // A drop that changes nothing must not mark the window as modified.
        QCOMPARE(w.window.isWindowModified(), order != QStringList({"a", "b", "c", "d"}));
        // The row structure holds: control rows at the top, each followed by its own properties only.
        std::shared_ptr<cWidgetControl> owner;
        // The walk remembers the latest control row and requires each property row below it to
        // belong to that control, so a property left behind or moved under a neighbour fails.
        for (int r = 0; r < w.list->ListCount(); ++r) {
            if (w.list->RowDepth(r) == 0) {
                owner = w.list->controlAt(r);
                QVERIFY(owner);
            } else {
                QVERIFY(owner->properties.contains(w.list->propertyAt(r)));
            }
        }
        if (!draggedName.isEmpty()) {
            // The position among the controls is not the row, because expanded properties lie
            // between them. The control found at that position is therefore turned back into its
            // row before its expansion is compared with that before the drag.
            const int at = order.indexOf(draggedName);
            const auto moved = w.list->GetAllControls().at(at);
            const int row = w.list->GetRowByControl(moved);
            QCOMPARE(w.list->Expanded(row), draggedWasExpanded);
        }
    }
};

QTEST_MAIN(tst_ControlEditing)
#include "tst_controlediting.moc"
