/*
 * Drives the control list, a cLSTControlEditor held by a ListWindow, through its public calls and
 * checks the rows, cells, XML and log entries that result. A control takes one row; expanding it
 * puts its property rows directly below, so row numbers after an expanded control shift. AsCode()
 * turns the controls into option elements and FromCode() reads such text and appends rows, which
 * lets several tests feed the output of one list into another. Each test makes its own ListWindow,
 * so no rows carry over between tests. The debug log of RuntimeExceptionPlus is shared by all of
 * them, with its newest entry at index 0, so log checks look at the newest entries or compare with
 * a state taken beforehand.
 */
#include "listfixture.h"

#include "model/epropertytype.h"
#include "model/runtimeexceptionplus.h"

#include <QSignalSpy>
#include <QtTest>

// The settings the list gives itself when it opens, whatever its holder set before.
static void verifyOpeningSettings(const cLSTControlEditor &list)
{
    // A failing QCOMPARE or QVERIFY returns from this helper only, not from the test that called
    // it. Each caller therefore has to ask QTest::currentTestFailed() afterwards, or it would go
    // on with a list already known to be wrong.
    QCOMPARE(list.ColumnCount(), 2);
    QVERIFY(list.HasHeading());
    QCOMPARE(list.Heading(0), QString("Control Name"));
    QCOMPARE(list.Heading(1), QString("Value"));
    QCOMPARE(list.DefaultRowHeight(), 24);
    QVERIFY(list.EnableDragReorder());
    QVERIFY(list.EnableTabColumns);
    // Columns count from zero, so 1 is the column headed "Value".
    QCOMPARE(list.ButtonColumn, 1);
}

// Structure, row queries and the control XML of the control list.
class tst_ControlList : public QObject
{
    Q_OBJECT
private slots:
    // Checks the settings without calling show(), so they have to hold as soon as the fixture has
    // made the list.
    void newListHasItsColumnsAndButton()
    {
        ListWindow w;
        verifyOpeningSettings(*w.list);
        if (QTest::currentTestFailed())
            return;
        // The size comes first because a failure here ends the test before first() is called on an
        // empty list.
        QCOMPARE(w.list->Buts.size(), 1);
        QCOMPARE(w.list->Buts.first()->Caption, QString("Edit..."));
        QCOMPARE(w.list->Buts.first()->Tag.toString(), QString("Edit Value"));
        QVERIFY(!w.list->Buts.first()->Beveled);
        // No row exists yet, and the caption given for row 0 is still "edit", which differs from
        // the "Edit..." that the button itself carries.
        QCOMPARE(w.list->GetButtonCaption(0), QString("edit"));
    }

    // Gives the list settings that contradict what verifyOpeningSettings() expects, then shows the
    // window. Only values that the list sets again on opening can pass the second half.
    void openingWinsOverTheHoldersListSettings()
    {
        // A holding window's layout made the list with one column, no heading and no dragging.
        ListWindow w;
        // A row is read before the settings change, so that the row count at the end tells whether
        // opening keeps the rows already there.
        w.list->FromCode("<option><controlType>2</controlType><optionName>a</optionName></option>");
        w.list->setColumnCount(1);
        w.list->setHasHeading(false);
        w.list->setDefaultRowHeight(-1);
        w.list->setEnableDragReorder(false);
        w.list->EnableTabColumns = false;
        w.list->ButtonColumn = 0;
        w.show();
        // Waits until the window is on screen, so that the events of showing it have been handled
        // before the settings are read.
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        verifyOpeningSettings(*w.list);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(w.list->Buts.size(), 1); // one button, not one per opening
        // The control read before the window opened is still listed: opening resets settings, not
        // content.
        QCOMPARE(w.list->ListCount(), 1);
    }

    // Row 0 is the control itself and property i of its list stands on row i + 1 at depth 1. The
    // loop holds each row against the property at that index, which pins the order as well as the
    // content.
    void expandedSliderShowsItsPropertiesInOrder()
    {
        ListWindow w;
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        QCOMPARE(w.list->ListCount(), 1);
        QVERIFY(w.list->RowIsFolder(0));
        QVERIFY(!w.list->Expanded(0));
        const auto control = w.list->controlAt(0);
        QVERIFY(control);

        w.list->setExpanded(0, true);
        // QCOMPARE wants both sides to have the same type, hence the cast of the size to int.
        QCOMPARE(w.list->ListCount(), 1 + int(control->properties.size()));
        // Both kinds are counted so that the minimum checks after the loop prove that each branch
        // really ran.
        int checkBoxes = 0, editable = 0;
        for (int i = 0; i < control->properties.size(); ++i) {
            const int row = i + 1;
            const auto &property = control->properties.at(i);
            QCOMPARE(w.list->RowDepth(row), 1);
            QCOMPARE(w.list->propertyAt(row), property); // the control's own object
            QCOMPARE(w.list->Cell(row, 0), property->displayName());
            // The name column must not become editable on any property row, whatever the
            // property's type.
            QVERIFY(w.list->effectiveCellType(row, 0) != MegaListbox::TypeEditable);
            if (property->Type == ePropertyType::Boolean) {
                ++checkBoxes;
                QCOMPARE(w.list->effectiveCellType(row, 1), int(MegaListbox::TypeCheckbox));
                // A Boolean shows its state through the check box alone, so the cell's text has to
                // stay empty or the raw value would stand beside the box.
                QCOMPARE(w.list->Cell(row, 1), QString());
            } else {
                ++editable;
                QCOMPARE(w.list->effectiveCellType(row, 1), int(MegaListbox::TypeEditable));
                QCOMPARE(w.list->Cell(row, 1), property->value);
            }
        }
        // The slider's first property is its option name, which starts as "slider". Other tests
        // here lean on that default when they look controls up by name.
        QCOMPARE(w.list->Cell(1, 0), QString("Variable Option Name"));
        QCOMPARE(w.list->Cell(1, 1), QString("slider"));
        QVERIFY(checkBoxes >= 3);
        QVERIFY(editable >= 10);

        // Collapsing removes the property rows; expanding builds them again from the values.
        w.list->setExpanded(0, false);
        QCOMPARE(w.list->ListCount(), 1);
        // The value changes while no row shows it, so the new text on row 1 can only have come
        // from the property object.
        control->properties.first()->value = "speed";
        w.list->setExpanded(0, true);
        QCOMPARE(w.list->Cell(1, 1), QString("speed"));
    }

    // Looks up the row whose property has the type ControlList instead of naming a row number, so
    // the test does not depend on where the Assets List control keeps that property.
    void controlListPropertiesAreNotEditableInPlace()
    {
        ListWindow w;
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::AssetsList), -1);
        w.list->setExpanded(0, true);
        // Stays -1 if no such property is found, and the check below then fails instead of testing
        // the wrong row. The search starts at row 1 because row 0 is the control and not a
        // property.
        int row = -1;
        for (int r = 1; r < w.list->ListCount(); ++r)
            if (w.list->propertyAt(r)->Type == ePropertyType::ControlList)
                row = r;
        QVERIFY(row > 0);
        // Neither way of changing a value directly in the cell may be offered for a nested list:
        // no text editing and no check box.
        QVERIFY(w.list->effectiveCellType(row, 1) != MegaListbox::TypeEditable);
        QVERIFY(w.list->effectiveCellType(row, 1) != MegaListbox::TypeCheckbox);
    }

    // With no rows, 0 and -1 are both out of range. The queries must answer with their empty
    // result, which is -1 for a row, 0 for a count and an empty string for a text.
    void rowQueriesOnAnEmptyList()
    {
        ListWindow w;
        // This control is never added, so a search by type and a search by identity both have to
        // come back empty-handed.
        const auto slider = mWidgetControlHelper::CreateControl(eControlType::Slider);
        QVERIFY(w.list->GetAllControls().isEmpty());
        QCOMPARE(w.list->GetControlNumberOfType(slider), 0);
        QCOMPARE(w.list->GetRowByControl(slider), -1);
        QVERIFY(!w.list->HasOptionName("slider"));
        QCOMPARE(w.list->GetRowDescription(0), QString());
        QCOMPARE(w.list->GetRowDescription(-1), QString());
        QCOMPARE(w.list->GetRowByInternalName("optionName"), -1);
        QVERIFY(!w.list->isControl(0));
        QVERIFY(!w.list->isControlProperty(-1));
    }

    // Mixes collapsed and expanded controls so that a control's index and its row differ. The
    // third control has index 2 in GetAllControls(), while its row lies behind all the properties
    // of the second.
    void rowQueriesFindControlsExpandedOrNot()
    {
        ListWindow w;
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->setExpanded(1, true); // the text field's properties now stand between
        // With n property rows under the text field the list has n + 3 rows, and the last one, n +
        // 2, is the third control, which stays collapsed.
        const int lastRow = w.list->ListCount() - 1;
        QVERIFY(w.list->isControl(0));
        QVERIFY(!w.list->isControlProperty(0));
        QVERIFY(w.list->isControlProperty(2));
        QVERIFY(!w.list->isControl(2));

        const auto controls = w.list->GetAllControls();
        // One entry per control: the property rows between the second and the third are not
        // counted.
        QCOMPARE(controls.size(), 3);
        QCOMPARE(controls.at(0), w.list->controlAt(0));
        QCOMPARE(controls.at(2), w.list->controlAt(lastRow));
        // The argument only supplies the type. It is a new control that is not in the list, and
        // the two listed sliders are still counted.
        QCOMPARE(w.list->GetControlNumberOfType(mWidgetControlHelper::CreateControl(eControlType::Slider)), 2);
        QCOMPARE(w.list->GetControlNumberOfType(mWidgetControlHelper::CreateControl(eControlType::Checkbox)), 0);

        // The first slider already holds the name "slider", so the second was listed as "slider2".
        // The search ignores letter case, and "slider3" below shows that it does not match on a
        // common beginning.
        QVERIFY(w.list->HasOptionName("SLIDER2"));
        QVERIFY(w.list->HasOptionName("textfield"));
        QVERIFY(!w.list->HasOptionName("slider3"));

        // Found by identity: the listed object, even under another letter case, never a copy.
        const auto last = w.list->controlAt(lastRow);
        QCOMPARE(w.list->GetRowByControl(last), lastRow);
        last->displayName = last->displayName.toUpper();
        QCOMPARE(w.list->GetRowByControl(last), lastRow);
        // The copy has the same type and texts as the listed control, so a search that compared
        // contents would wrongly find it.
        QCOMPARE(w.list->GetRowByControl(last->Copy()), -1);

        w.list->controlAt(0)->description = "first";
        QCOMPARE(w.list->GetRowDescription(0), QString("first"));
        // Row 2 is a property row, so its description comes from the property and not from the
        // control above it.
        QCOMPARE(w.list->GetRowDescription(2), w.list->propertyAt(2)->description);
        // ListCount() is one past the last row and has to give an empty text, as a negative row
        // does.
        QCOMPARE(w.list->GetRowDescription(w.list->ListCount()), QString());
    }

    // ---- AsCode ----

    void asCodeWritesTheControlsInRowOrder()
    {
        // An empty list writes an empty string, not an empty enclosing element.
        ListWindow w;
        QCOMPARE(w.list->AsCode(), QString());
        w.list->AddControl(ListWindow::bareControl(eControlType::Slider, {{"optionName", "speed"}, {"minValue", "4"}}), -1);
        // The help text holds a "<", which would break the XML if it were written out as it is.
        // The expected text below has it in a CDATA section, while plain values stand bare.
        w.list->AddControl(ListWindow::bareControl(eControlType::Checkbox, {{"optionName", "on"}, {"helpText", "a<b"}}), -1);
        // With the first control expanded, its property rows lie between the two controls. They
        // must not show up in the text as items of their own.
        w.list->setExpanded(0, true);
        // An added control carries the name its row shows.
        const QString slider = "<option>\n\t\t<controlType>2</controlType>\n\t\t<optionName>speed</optionName>\n"
                               "\t\t<displayName>Slider</displayName>\n\t\t<minValue>4</minValue>\n\t</option>";
        const QString box = "<option>\n\t\t<controlType>4</controlType>\n\t\t<optionName>on</optionName>\n"
                            "\t\t<displayName>Checkbox</displayName>\n"
                            "\t\t<helpText><![CDATA[a<b]]></helpText>\n\t</option>";
        // The items are joined by one line break, with none before the first or after the last,
        // and no options element encloses them.
        QCOMPARE(w.list->AsCode(), slider + "\n" + box);
        QCOMPARE(w.list->controlAt(0)->AsCode(), slider);

        // A control with no value gives an empty item.
        ListWindow empty;
        empty.list->FromCode("<option><controlType>7</controlType></option>");
        // The values are cleared after reading because the control needs its type in the text to
        // be made at all. What remains is a listed control with nothing to write.
        for (const auto &p : empty.list->controlAt(0)->properties)
            p->value.clear();
        empty.list->AddControl(ListWindow::bareControl(eControlType::Slider, {{"optionName", "s"}}), -1);
        // The empty item keeps its place in the join: an empty string, the line break, then the
        // slider's option. That is why the text starts with a line break.
        QVERIFY(empty.list->AsCode().startsWith("\n<option>"));
    }

    // Uses the text of one list as a property value in another, then reads it back on both levels.
    void asCodeOfNestedControlLists()
    {
        ListWindow inner;
        inner.list->AddControl(ListWindow::bareControl(eControlType::TextField, {{"optionName", "title"}}), -1);
        inner.list->AddControl(ListWindow::bareControl(eControlType::Checkbox, {{"optionName", "shown"}}), -1);

        ListWindow outer;
        outer.list->AddControl(ListWindow::bareControl(eControlType::AssetsList,
                                                       {{"optionName", "assets"}, {"rowTags", inner.list->AsCode()}}),
                               -1);
        // A value that is a list of controls is written as markup inside an options element, not
        // as CDATA. Its inner lines keep the indentation they already had and are not moved
        // further in.
        const QString expected = "<option>\n\t\t<controlType>8</controlType>\n\t\t<optionName>assets</optionName>\n"
                                 "\t\t<displayName>Assets List</displayName>\n\t\t<rowTags>\n<options>\n\t" + inner.list->AsCode() + "\n</options></rowTags>\n"
                                 "\t</option>";
        QCOMPARE(outer.list->AsCode(), expected);

        // Read back, the nested list is the value it was written from and reads into its own list.
        ListWindow back;
        back.list->FromCode(outer.list->AsCode());
        const QString nested = back.list->controlAt(0)->GetPropertyByInternalName("rowTags")->value;
        // The options element and the line breaks around the nested text were added while writing.
        // They have to be gone after reading, or each round of writing and reading would wrap the
        // value once more.
        QCOMPARE(nested, inner.list->AsCode());
        ListWindow nestedList;
        nestedList.list->FromCode(nested);
        QCOMPARE(nestedList.optionNames(), QStringList({"title", "shown"}));
        // Only the outer control becomes a row here; the nested options stay inside the value of
        // rowTags.
        QCOMPARE(back.optionNames(), QStringList({"assets"}));
    }

    // ---- FromCode ----

    void fromCodeReadsBackWhatAsCodeWrote()
    {
        ListWindow w;
        // The values are chosen to be awkward: "]]>" would end a CDATA section early, the help
        // text has a line break and markup characters, and the default value is nothing but three
        // blanks that must not be trimmed away.
        w.list->AddControl(ListWindow::bareControl(eControlType::Slider,
                                                   {{"optionName", "speed"}, {"displayName", "Speed"}, {"UpdateUI", "TRUE"},
                                                    {"helpText", "a ]]> b\nline & <tag>"}, {"defaultValue", "   "}}),
                           -1);
        // No display name is given, so this control is expected back under its type's name,
        // "Select Color".
        w.list->AddControl(ListWindow::bareControl(eControlType::SelectColor,
                                                   {{"optionName", "tint"}, {"defaultValue", "#FF0000"}, {"UpdateUI", "FALSE"}}),
                           -1);
        const QString code = w.list->AsCode();

        ListWindow back;
        // The spy has to be attached before the text is read, because it records only signals
        // raised from then on.
        QSignalSpy windowOptions(back.list, &cLSTControlEditor::ParseWindowOption);
        back.list->FromCode(code);
        QCOMPARE(back.list->ListCount(), 2);
        QCOMPARE(back.rowNames(), QStringList({"Speed", "Select Color"}));
        QCOMPARE(back.optionNames(), QStringList({"speed", "tint"}));
        const auto slider = back.list->controlAt(0);
        QCOMPARE(slider->internalID, qint64(eControlType::Slider));
        QCOMPARE(slider->displayName, QString("Speed"));
        QCOMPARE(slider->GetPropertyByInternalName("helpText")->value, QString("a ]]> b\nline & <tag>"));
        QCOMPARE(slider->GetPropertyByInternalName("defaultValue")->value, QString("   "));
        QCOMPARE(back.list->controlAt(1)->GetPropertyByInternalName("defaultValue")->value, QString("#FF0000"));
        // Controls that were read arrive collapsed, and their names cannot be edited in the cell.
        QVERIFY(!back.list->Expanded(0));
        QVERIFY(back.list->effectiveCellType(0, 0) != MegaListbox::TypeEditable);
        // Writing the list that was read gives the very same text, so saving and loading
        // repeatedly does not let the XML drift.
        QCOMPARE(back.list->AsCode(), code);
        // The text has no windowOption element, so the signal must not be raised. Reading also
        // leaves the window unmodified, since loading is not a change by the user.
        QCOMPARE(windowOptions.count(), 0);
        QVERIFY(!back.window.isWindowModified());

        // Reading appends: the same text twice gives every control twice.
        back.list->FromCode(code);
        QCOMPARE(back.list->ListCount(), 4);
    }

    // Each row gives a text, the option names and types expected from it in order, and the number
    // of rows already listed when the window options are raised.
    void fromCodeForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("optionNames");
        QTest::addColumn<QList<qint64>>("types");
        QTest::addColumn<int>("windowOptionsBeforeRow"); // -1: none raised

        const QString a = "<option><controlType>2</controlType><optionName>a</optionName></option>";
        // Here the type follows the name, so the rows using this text show that an option's type
        // is found wherever it stands among the option's children.
        const QString b = "<option><optionName>b</optionName><controlType>4</controlType></option>";
        QTest::newRow("empty") << QString() << QStringList() << QList<qint64>() << -1;
        QTest::newRow("one option") << a << QStringList({"a"}) << QList<qint64>({2}) << -1;
        QTest::newRow("capital tag wrapped") << "<OPTION><controlType>2</controlType><optionName>a</optionName></OPTION>"
                                             << QStringList({"a"}) << QList<qint64>({2}) << -1;
        QTest::newRow("line break before one option") << "\n" + a << QStringList({"a"}) << QList<qint64>({2}) << -1;
        QTest::newRow("two options, type last") << a + b << QStringList({"a", "b"}) << QList<qint64>({2, 4}) << -1;
        // A list's text is read as an element's content, not as one document.
        QTest::newRow("two options after a line break") << "\n" + a + b << QStringList({"a", "b"})
                                                        << QList<qint64>({2, 4}) << -1;
        // Two blocks on one level make a text without a single root. Both are read, the comment
        // and the foreign element between them are passed over, and the tag name matches in
        // capitals.
        QTest::newRow("options blocks side by side, a comment and another element between")
            << "<options>" + a + "</options><!-- c --><other/>\n<OPTIONS>" + b + "</OPTIONS>" << QStringList({"a", "b"})
            << QList<qint64>({2, 4}) << -1;
        QTest::newRow("blanks only") << " \n\t" << QStringList() << QList<qint64>() << -1;
        // The window options stand behind both controls, so two rows are listed by the time the
        // signal comes.
        QTest::newRow("options then windowOption")
            << "<options>" + a + b + "<windowOption><applyButton>TRUE</applyButton></windowOption></options>"
            << QStringList({"a", "b"}) << QList<qint64>({2, 4}) << 2;
        // Even an empty windowOption raises the signal. It comes in document order, before the
        // control, so no row is listed yet.
        QTest::newRow("windowOption first")
            << "<Options><windowOption/>" + a + "</Options>" << QStringList({"a"}) << QList<qint64>({2}) << 0;
        // The name was read between the two types and must survive the second one. The control is
        // made as type 2, not 3.
        QTest::newRow("later controlType wins")
            << "<option><controlType>3</controlType><optionName>c</optionName><controlType>2</controlType></option>"
            << QStringList({"c"}) << QList<qint64>({2}) << -1;
        QTest::newRow("type on a line of its own")
            << "<option><controlType>\n\t2\r\n</controlType><optionName>a</optionName></option>" << QStringList({"a"})
            << QList<qint64>({2}) << -1;
        // The fraction is cut off and not rounded: 4.9 gives type 4, where rounding would give 5.
        QTest::newRow("type truncated") << "<option><controlType>4.9</controlType><optionName>d</optionName></option>"
                                        << QStringList({"d"}) << QList<qint64>({4}) << -1;
        QTest::newRow("name in other case")
            << "<option><controlType>2</controlType><OPTIONNAME>e</OPTIONNAME></option>" << QStringList({"e"})
            << QList<qint64>({2}) << -1;
        // Unreadable input adds nothing and does not end the program.
        QTest::newRow("not well-formed") << "<options><option><controlType>2</controlType>" << QStringList()
                                         << QList<qint64>() << -1;
        // The option inside is complete, but it sits in an element that is not an options block,
        // so it must not be picked up.
        QTest::newRow("other root") << "<widget><option><controlType>2</controlType></option></widget>"
                                    << QStringList() << QList<qint64>() << -1;
        QTest::newRow("plain text") << "hello" << QStringList() << QList<qint64>() << -1;
        // An option that makes no control is skipped; the others stay.
        QTest::newRow("no controlType") << "<options><option><optionName>x</optionName></option>" + a + "</options>"
                                        << QStringList({"a"}) << QList<qint64>({2}) << -1;
        QTest::newRow("unknown type") << "<options><option><controlType>99</controlType></option>" + b + "</options>"
                                      << QStringList({"b"}) << QList<qint64>({4}) << -1;
        // A type with no text and one that is no number both make no control, and the valid option
        // after them is still read.
        QTest::newRow("empty type") << "<options><option><controlType/></option><option><controlType>abc</controlType>"
                                       "</option>" + a + "</options>"
                                    << QStringList({"a"}) << QList<qint64>({2}) << -1;
    }
    void fromCodeForms()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, optionNames);
        QFETCH(QList<qint64>, types);
        QFETCH(int, windowOptionsBeforeRow);
        ListWindow w;
        QList<int> rowsAtWindowOption;
        QString windowOptions;
        // The list and the handler live in one thread, so the handler runs in the middle of
        // FromCode(). ListCount() at that moment tells how many controls were added before the
        // signal.
        connect(w.list, &cLSTControlEditor::ParseWindowOption, w.list, [&](const WindowOptions &options) {
            rowsAtWindowOption << w.list->ListCount();
            windowOptions = described(options);
        });
        w.list->FromCode(text);
        QCOMPARE(w.optionNames(), optionNames);
        QList<qint64> listed;
        for (const auto &c : w.list->GetAllControls())
            listed << c->internalID;
        QCOMPARE(listed, types);
        if (windowOptionsBeforeRow < 0) {
            QVERIFY(rowsAtWindowOption.isEmpty());
        } else {
            // One entry is expected, so the signal has to come exactly once as well as at the
            // right point.
            QCOMPARE(rowsAtWindowOption, QList<int>({windowOptionsBeforeRow}));
            // Only the data row that expects 2 sets a window option, the apply button, which shows
            // as the leading 1. The other one reads an empty windowOption, where all three parts
            // stay "-".
            QCOMPARE(windowOptions, QString(windowOptionsBeforeRow == 2 ? "1|-|-" : "-|-|-"));
        }
    }

    // Covers the return value of FromCode(), which is true only if nothing had to be left out. It
    // is separate from the row count: a text can be reported as incomplete and still have added
    // rows.
    void fromCodeReportsWhatItCouldNotRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("rows");
        const QString a = "<option><controlType>2</controlType><optionName>a</optionName></option>";
        // An empty text has nothing that could be missed, so it counts as read whole.
        QTest::newRow("empty") << QString() << true << 0;
        QTest::newRow("read whole") << "<options>" + a + "<windowOption/></options>" << true << 1;
        // The option itself is complete, yet no row is added, because the text around it never
        // ends. Compare the skipped options below, where the rest of a well-formed text still
        // arrives.
        QTest::newRow("not well-formed") << "<options>" + a << false << 0;
        QTest::newRow("other root") << "<widget>" + a + "</widget>" << false << 0;
        QTest::newRow("unknown type skipped") << "<options>" + a + "<option><controlType>99</controlType></option></options>"
                                              << false << 1;
        QTest::newRow("no type skipped") << "<options><option><optionName>x</optionName></option>" + a + "</options>"
                                         << false << 1;
    }
    void fromCodeReportsWhatItCouldNotRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QFETCH(int, rows);
        ListWindow w;
        QCOMPARE(w.list->FromCode(text), whole);
        QCOMPARE(w.list->ListCount(), rows);
        // The next text is judged on its own.
        QVERIFY(w.list->FromCode(QString()));
    }

    void fromCodeValuesAndExtraProperties()
    {
        ListWindow w;
        // Taken before reading, to tell afterwards whether the unknown property was logged.
        const int logged = RuntimeExceptionPlus::mDebugLog().size();
        // The help text uses two CDATA sections to carry "]]>": the first ends in "]]" and the
        // second starts with ">", so joined they give "a]]>b".
        w.list->FromCode("<option><controlType>2</controlType><displayName/><optionName>s</optionName>"
                         "<myExtra>hello</myExtra><helpText><![CDATA[a]]]]><![CDATA[>b]]></helpText></option>");
        const auto control = w.list->controlAt(0);
        QVERIFY(control);
        // An empty displayName element counts as a given value. It replaces the name the type
        // would supply, and the row's cell is blank.
        QCOMPARE(control->displayName, QString());
        QCOMPARE(w.list->Cell(0, 0), QString());
        // An element the control type does not know is kept as an extra property behind the known
        // ones, so its value is not lost.
        QCOMPARE(control->properties.last()->internalName, QString("myExtra"));
        QCOMPARE(control->properties.last()->value, QString("hello"));
        QCOMPARE(control->GetPropertyByInternalName("helpText")->value, QString("a]]>b"));
        QCOMPARE(control->GetPropertyByInternalName("optionName")->internalName, QString("optionName"));
        // The log holds at most kDebugLogSize entries. Once it is full, a new entry no longer
        // makes it longer, so an unchanged size is accepted only in that case.
        QVERIFY(RuntimeExceptionPlus::mDebugLog().size() > logged || logged == RuntimeExceptionPlus::kDebugLogSize);
    }

    void fromCodeRefusesDeepText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("optionNames");
        // options > option > rowTags > (options > option > rowTags)*: three levels per nested list.
        const auto nestedLists = [](int lists) {
            // The outer list takes three levels and each nested one three more, so 84 nested lists
            // reach 3 + 252 = 255. One element around the "x" makes 256, and two make 257. No tag
            // name contains an "x", so replace() touches only the innermost text.
            QString text = "<options><option><controlType>8</controlType><optionName>outer</optionName><rowTags>";
            for (int i = 0; i < lists; ++i)
                text += "<options><option><controlType>1</controlType><rowTags>";
            text += "x";
            for (int i = 0; i < lists; ++i)
                text += "</rowTags></option></options>";
            return text + "</rowTags></option></options>";
        };
        QTest::newRow("256 levels") << nestedLists(84).replace("x", "<b>x</b>") << QStringList({"outer"});
        QTest::newRow("257 levels") << nestedLists(84).replace("x", "<b><c>x</c></b>") << QStringList();
        // A nested value of 4,200 elements overflowed the stack when it was written out again.
        QTest::newRow("4,200 levels in a value")
            << "<option><controlType>8</controlType><optionName>outer</optionName><rowTags>"
                   + QString("<a>").repeated(4200) + QString("</a>").repeated(4200) + "</rowTags></option>"
            << QStringList();
    }
    // Reads a small text first and the deep one second, so that a refusal can be seen to leave the
    // rows already listed untouched.
    void fromCodeRefusesDeepText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, optionNames);
        ListWindow w;
        w.list->FromCode("<option><controlType>2</controlType><optionName>before</optionName></option>");
        w.list->FromCode(text);
        QCOMPARE(w.optionNames(), QStringList({"before"}) + optionNames);
        // A refused text adds no control at all, not even the outer one, and the reason is the
        // newest entry in the log.
        if (optionNames.isEmpty()) {
            QVERIFY2(RuntimeExceptionPlus::mDebugLog().value(0).contains("Control XML not read: Elements are nested "
                                                                        "deeper than 256 levels"),
                     qPrintable(RuntimeExceptionPlus::mDebugLog().value(0)));
            return;
        }
        // At the limit the nested value reads back into a list of its own, one level less deep.
        const QString nested = w.list->controlAt(1)->GetPropertyByInternalName("rowTags")->value;
        // The value keeps the markup of the nested lists as it stood in the text.
        QVERIFY(nested.startsWith("<options><option><controlType>1</controlType><rowTags><options>"));
        ListWindow inner;
        inner.list->FromCode(nested);
        QCOMPARE(inner.list->ListCount(), 1);
    }

    void fromCodeRefusesTextOverTheSizeLimit()
    {
        // Far above any widget's controls; a DOM of it took about 155 times its size.
        const QString option = "<option><controlType>2</controlType><optionName>big</optionName></option>";
        // The filler alone is 16 MB, so the option and the enclosing tags push the text over the
        // limit. Apart from its size the text is valid.
        QString text = "<options>" + option + QString(16 * 1024 * 1024, QLatin1Char(' ')) + "</options>";
        ListWindow w;
        w.list->FromCode(text);
        QCOMPARE(w.list->ListCount(), 0);
        // section() drops the part of the entry up to the first "] ", so only the message itself
        // is compared.
        QCOMPARE(RuntimeExceptionPlus::mDebugLog().value(0).section("] ", 1),
                 QString("Control XML not read: The text is larger than 16 MB"));
        // The 9 is the length of "<options>", so the cut starts right behind the option and takes
        // only blanks. The option has 73 characters and the tags 19, so 92 blanks go and exactly
        // 16 * 1024 * 1024 characters remain.
        text.remove(9 + option.size(), text.size() - 16 * 1024 * 1024); // exactly at the limit
        w.list->FromCode(text);
        QCOMPARE(w.optionNames(), QStringList({"big"}));
    }

    void fromCodeKeepsEveryCharacter()
    {
        // A CR travels as a character reference between CDATA sections; the nested list keeps
        // it when it is written out again.
        const QString text = "<options><option><controlType>1</controlType><optionName>t</optionName>"
                             "<helpText><![CDATA[a<b>]]>&#13;<![CDATA[\nc]]></helpText>"
                             "<defaultValue><![CDATA[  ]]></defaultValue><optionDescription>\n\t</optionDescription>"
                             "</option><option><controlType>8</controlType><optionName>list</optionName><rowTags>\n"
                             "<options><option><controlType>1</controlType><helpText><![CDATA[x]]>&#13;<![CDATA[y]]>"
                             "</helpText><displayName>p &amp; q</displayName></option></options>\n</rowTags></option></options>";
        ListWindow w;
        w.list->FromCode(text);
        QCOMPARE(w.list->ListCount(), 2);
        const auto field = w.list->controlAt(0);
        // The CR comes from the character reference and the line feed from the CDATA section after
        // it. An XML reader turns a bare CR LF into a single line feed, so the pair survives only
        // in this form.
        QCOMPARE(field->GetPropertyByInternalName("helpText")->value, QString("a<b>\r\nc"));
        // Blanks inside a CDATA section are a value and stay, unlike the bare line break and tab
        // of the description checked next.
        QCOMPARE(field->GetPropertyByInternalName("defaultValue")->value, QString("  "));
        QCOMPARE(field->GetPropertyByInternalName("optionDescription")->value, QString()); // layout only
        const QString nested = w.list->controlAt(1)->GetPropertyByInternalName("rowTags")->value;
        ListWindow inner;
        inner.list->FromCode(nested);
        QCOMPARE(inner.list->controlAt(0)->GetPropertyByInternalName("helpText")->value, QString("x\ry"));
        QCOMPARE(inner.list->controlAt(0)->displayName, QString("p & q"));

        // What the list writes, CRs and all, it reads back.
        ListWindow source;
        // Puts CRs where they are easily lost: at the start, before a line feed, at the end, and
        // as the only character of a value.
        source.list->AddControl(ListWindow::bareControl(eControlType::TextField, {{"optionName", "t"},
                                                                                 {"helpText", "\ra\r\nb\r"},
                                                                                 {"defaultValue", "\r"}}),
                                -1);
        ListWindow back;
        back.list->FromCode(source.list->AsCode());
        QCOMPARE(back.list->controlAt(0)->GetPropertyByInternalName("helpText")->value, QString("\ra\r\nb\r"));
        QCOMPARE(back.list->controlAt(0)->GetPropertyByInternalName("defaultValue")->value, QString("\r"));
    }

    // Gives a slider 30 unknown properties, repeats one of them in capitals and adds an element
    // named Value, then reads that option twice in one text.
    void unknownPropertiesAreLoggedOncePerOption()
    {
        QString option = "<option><controlType>2</controlType><optionName>s</optionName>";
        for (int i = 0; i < 30; ++i)
            option += QString("<extra%1>v%1</extra%1>").arg(i);
        option += "<EXTRA3>again</EXTRA3><Value>quiet</Value></option>";
        ListWindow w;
        const QString before = RuntimeExceptionPlus::mDebugLog().value(0);
        w.list->FromCode(option + option);
        const QStringList &log = RuntimeExceptionPlus::mDebugLog();
        // The entry that was newest before is now the third, so the two options made exactly one
        // entry each. This also holds if the log was empty or already full.
        QCOMPARE(log.value(2), before);
        for (int i = 0; i < 2; ++i)
            QVERIFY2(log.value(i).endsWith("] Can't find property: extra0, extra1, extra2, extra3, extra4, extra5, "
                                           "extra6, extra7, extra8, extra9 and 20 more for Slider"),
                     qPrintable(log.value(i)));
        // Each extra once, in the order first met, with the last value given for it in any case.
        const auto control = w.list->controlAt(0);
        auto &properties = control->properties;
        // The 31 are extra0 to extra29 and Value. EXTRA3 adds none, since it only overwrites the
        // value of extra3. The log counts ten names and 20 more, which makes 30: Value is kept
        // without being reported.
        QCOMPARE(properties.size(), mWidgetControlHelper::CreateControl(2)->properties.size() + 31);
        QCOMPARE(properties.at(properties.size() - 31)->internalName, QString("extra0"));
        QCOMPARE(control->GetPropertyByInternalName("extra3")->value, QString("again"));
        QCOMPARE(properties.last()->internalName, QString("Value"));
        QCOMPARE(properties.last()->value, QString("quiet"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
QTEST_MAIN(tst_ControlList)
#include "tst_controllist.moc"
