/*
 * Fills a cLSTMainProperties list, edits its cells by simulated keys, and compares the cells, the
 * window's modified mark and the XML text from AsCode. Rows come from a catalogue definition
 * through AddNewPropery, from a held value through AddStoredSetting, or as a bare name through
 * AddRow; AsCode turns them back into one dict block. Tests that need a list build their own
 * Window, so rows and the modified mark do not carry over from one to the next. The catalogue
 * definitions are treated as shared by the whole run and are put back after a change.
 */
#include "lists/clstmainproperties.h"

#include "catalogue/controltypes.h"
#include "catalogue/pluginproperties.h"
#include "typedvalues/transportablearray.h"
#include "typedvalues/transportableboolean.h"
#include "typedvalues/transportableinteger.h"
#include "typedvalues/transportablestring.h"

#include <QDomDocument>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// The widget settings list and its settings block.
class tst_cLSTMainProperties : public QObject
{
    Q_OBJECT

    struct Window
    {
        Window()
        {
            // Qt puts its modified marker where "[*]" stands in the title, and warns when a window
            // without that placeholder is marked modified.
            window.setWindowTitle("Widget[*]");
            auto *layout = new QVBoxLayout(&window);
            list = new cLSTMainProperties(&window);
            layout->addWidget(list);
        }
        // The list is a child of this window and is deleted with it, so the pointer below needs no
        // delete and is valid only as long as the Window.
        QWidget window;
        cLSTMainProperties *list = nullptr;
    };

    // The result is a shared pointer, so a test restores a field it changes on it or changes a
    // copy instead.
    static std::shared_ptr<cPluginProperty> setting(const QString &displayName)
    {
        return mWidgetControlHelper::GetPluginPropertyFromDisplayName(displayName);
    }

private slots:
    // QtTest runs this once before the first test function, so the catalogue is loaded before
    // setting() looks anything up.
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }

    // TypeDefault in the cellType column means the cell has no type of its own and is expected to
    // report its column's type. The check box rows expect an empty text, because their value is in
    // the checked column.
    void addingGivesTheRightCell_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("defaultValue"); // replaces the definition's for the test
        QTest::addColumn<int>("cellType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("checked");
        QTest::newRow("text") << "Plugin Name" << "My New Widget" << int(MegaListbox::TypeEditable) << "My New Widget"
                              << false;
        QTest::newRow("integer") << "Default Height" << "300" << int(MegaListbox::TypeEditable) << "300" << false;
        QTest::newRow("boolean true") << "Can Be Full Width" << "TRUE" << int(MegaListbox::TypeCheckbox) << "" << true;
        QTest::newRow("boolean false") << "Use jQuery" << "FALSE" << int(MegaListbox::TypeCheckbox) << "" << false;
        // An empty default still gives a check box, and it starts unticked.
        QTest::newRow("boolean empty") << "Don't Export HTML Code If Blank" << "" << int(MegaListbox::TypeCheckbox) << ""
                                       << false;
        QTest::newRow("html") << "HTML Code" << "" << int(MegaListbox::TypeDefault) << "" << false;
        QTest::newRow("file list") << "External Javascript Files/Links" << "a.js" << int(MegaListbox::TypeDefault)
                                   << "a.js" << false;
    }
    void addingGivesTheRightCell()
    {
        QFETCH(QString, name);
        QFETCH(QString, defaultValue);
        QFETCH(int, cellType);
        QFETCH(QString, text);
        QFETCH(bool, checked);
        Window w;
        auto definition = setting(name);
        QVERIFY(definition);
        // The default is put back before the first comparison below: a failing QCOMPARE returns
        // from the function at once and would otherwise leave the changed default for later tests.
        const QString saved = definition->defaultValue;
        definition->defaultValue = defaultValue;
        w.list->AddNewPropery(definition);
        definition->defaultValue = saved;
        QCOMPARE(w.list->ListCount(), 1);
        QCOMPARE(w.list->Cell(0, 0), name);
        QCOMPARE(w.list->effectiveCellType(0, 1), cellType == MegaListbox::TypeDefault ? w.list->ColumnType(1) : cellType);
        QCOMPARE(w.list->Cell(0, 1), text);
        QCOMPARE(w.list->CellCheck(0, 1), checked);
        // Adding a new row neither selects it nor marks the window as changed.
        QCOMPARE(w.list->ListIndex(), -1);
        QVERIFY(!w.window.isWindowModified());
    }

    void anExistingRowIsSelectedInstead()
    {
        Window w;
        w.list->AddNewPropery(setting("Plugin Name"));
        w.list->AddNewPropery(setting("Default Height"));
        w.list->setCell(1, 1, "12");
        // A copy, so that the catalogue's definition keeps its own spelling. The name in capitals
        // must still find row 1, whose entered "12" stays instead of giving way to the default.
        auto renamed = std::make_shared<cPluginProperty>(*setting("Default Height"));
        renamed->setDisplayName("DEFAULT HEIGHT");
        w.list->AddNewPropery(renamed);
        QCOMPARE(w.list->ListCount(), 2);
        QCOMPARE(w.list->ListIndex(), 1);
        QCOMPARE(w.list->Cell(1, 1), QString("12"));
        // A null definition adds no row and does not throw.
        w.list->AddNewPropery(nullptr);
        QCOMPARE(w.list->ListCount(), 2);
    }

    void editingInPlaceMarksTheWindow()
    {
        Window w;
        w.window.show();
        w.list->AddNewPropery(setting("Plugin Name"));
        w.list->AddNewPropery(setting("Use jQuery"));
        w.list->EditCell(0, 1);
        QTRY_VERIFY(w.list->ActiveCell());
        QTest::keyClicks(w.list->ActiveCell(), "Gallery");
        QTest::keyClick(w.list->ActiveCell(), Qt::Key_Return);
        QTRY_VERIFY(w.window.isWindowModified());
        QCOMPARE(w.list->Cell(0, 1), QString("Gallery"));
        // Cleared so that the last check can only pass through the check box, not through the text
        // typed before it.
        w.window.setWindowModified(false);
        // Ticking the box from code and emitting CellAction by hand together stand for the user's
        // click.
        w.list->setCellCheck(1, 1, true);
        emit w.list->CellAction(1, 1);
        QVERIFY(w.window.isWindowModified());
    }

    // A value kept as the file held it gives way to what the designer enters, an empty value too;
    // a cell opened and left as it was keeps it.
    void keptValueGivesWayToAnEnteredOne()
    {
        Window w;
        w.window.show();
        // The row has no text, no check state and no typed value; what it holds is the kept XML,
        // which AsCode must write until the cell is really edited.
        w.list->AddStoredSetting("Plugin Name", QString(), std::nullopt, nullptr,
                                 KeptSetting{"<key>Plugin Name</key><note>as held</note>"});
        // Presses the key sequences first, then types, then commits with Return. Waiting for the
        // editor to close makes sure the cell has its new value before the caller reads AsCode.
        const auto enter = [&w](const QList<QKeySequence> &keys, const QString &typed) {
            w.list->EditCell(0, 1);
            QTRY_VERIFY(w.list->ActiveCell());
            for (const QKeySequence &key : keys)
                QTest::keySequence(w.list->ActiveCell(), key);
            QTest::keyClicks(w.list->ActiveCell(), typed);
            QTest::keyClick(w.list->ActiveCell(), Qt::Key_Return);
            QTRY_VERIFY(!w.list->ActiveCell());
        };
        enter({}, QString());
        QVERIFY(w.list->AsCode(false).contains("as held"));
        enter({}, QStringLiteral("Gallery"));
        QVERIFY(w.list->AsCode(false).contains("Gallery"));
        // The cell holds "Gallery" by now, so this commit changes it to empty. Without clearing
        // text first, an empty commit would be the untouched case from above.
        enter({QKeySequence::SelectAll, QKeySequence(Qt::Key_Backspace)}, QString());
        QCOMPARE(w.list->Cell(0, 1), QString());
        QVERIFY(!w.list->AsCode(false).contains("as held"));
    }

    void editorsInPlaceKeepValuesAndTakeNumbersAsTheNumberField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("typed"); // at the end
        QTest::addColumn<QString>("stored");
        QString big;
        // The loop ends once the text has reached two million characters; its line feeds also
        // check that editing in place keeps line breaks.
        for (int n = 0; big.size() < 2000000; ++n)
            big += QStringLiteral("<div id=\"card%1\">\n</div>\n").arg(n);
        QTest::newRow("2 MB text, unchanged") << "Plugin Name" << big << "" << big;
        QTest::newRow("2 MB text, typed at the end") << "Plugin Name" << big << "!" << big + "!";
        // One character more than the 32767 that a QLineEdit takes by default, so the usual limit
        // would cut the value and lose the "!".
        QTest::newRow("32768 characters") << "Plugin Name" << big.left(32768) << "!" << big.left(32768) + "!";
        // The three zeros are appended to "2" and the "x" is dropped, which gives "2000".
        QTest::newRow("number, letters refused") << "Preview Delay" << "2" << "000x" << "2000";
        // "300" takes 1, 2, 3 and 4 to reach seven digits; the 5 would be the eighth and is
        // refused.
        QTest::newRow("number, eight digits refused") << "Default Height" << "300" << "12345" << "3001234";
        QTest::newRow("number, negative") << "Preview Delay" << "" << "-20" << "-20";
        // The cell was empty before, so refusing the sign on commit leaves it empty.
        QTest::newRow("number, a lone minus sign") << "Preview Delay" << "" << "-" << "";
        QTest::newRow("number, a second minus sign refused") << "Preview Delay" << "" << "--5" << "-5";
        QTest::newRow("number, a minus sign after a digit refused") << "Preview Delay" << "" << "5-" << "5";
        // The sign does not count towards the seven digits: 1 to 7 are taken after it and the 8 is
        // refused.
        QTest::newRow("number, seven digits after the sign") << "Default Height" << "" << "-12345678" << "-1234567";
    }
    void editorsInPlaceKeepValuesAndTakeNumbersAsTheNumberField()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Window w;
        w.window.show();
        w.list->AddNewPropery(setting(name));
        w.list->setCell(0, 1, value);
        w.list->EditCell(0, 1);
        QTRY_VERIFY(w.list->ActiveCell());
        // End moves the cursor behind the existing value and drops a selection, so the typed keys
        // are appended instead of replacing the value.
        QTest::keyClick(w.list->ActiveCell(), Qt::Key_End);
        QTest::keyClicks(w.list->ActiveCell(), typed);
        QTest::keyClick(w.list->ActiveCell(), Qt::Key_Return);
        QTRY_VERIFY(!w.list->isEditing());
        // The lengths are compared first because they make a short failure report; the QVERIFY
        // below then checks the content without printing the long strings.
        QCOMPARE(w.list->Cell(0, 1).size(), stored.size());
        QVERIFY(w.list->Cell(0, 1) == stored);
    }

    // A "-" without digits committed in a number cell is no number: the cell keeps its value.
    void loneSignIsNoNumber()
    {
        Window w;
        w.window.show();
        w.list->AddNewPropery(setting("Preview Delay"));
        w.list->setCell(0, 1, "250");
        w.list->EditCell(0, 1);
        QTRY_VERIFY(w.list->ActiveCell());
        // With the old number selected, the "-" replaces it, and the editor holds nothing but the
        // sign when Return is pressed.
        w.list->ActiveCell()->selectAll();
        QTest::keyClicks(w.list->ActiveCell(), "-");
        // The editor has to accept a lone sign, since a negative number begins with it; the
        // refusal comes at the commit.
        QCOMPARE(w.list->ActiveCell()->text(), QString("-"));
        QTest::keyClick(w.list->ActiveCell(), Qt::Key_Return);
        QTRY_VERIFY(!w.list->isEditing());
        QCOMPARE(w.list->Cell(0, 1), QString("250"));
        QVERIFY(!w.window.isWindowModified());
        QVERIFY(w.list->AsCode(false).contains("250"));
    }

    void settingsBlock_data()
    {
        QTest::addColumn<QStringList>("rows"); // name=value; "name=?" is a check box ticked, "name=!" unticked
        QTest::addColumn<bool>("oldHost");
        QTest::addColumn<QString>("block");
        // A list without rows still gives a dict element, not an empty string.
        QTest::newRow("empty") << QStringList() << false << "<dict></dict>";
        QTest::newRow("text") << QStringList({"Plugin Name=Gallery"}) << false
                              << "<dict><item><key>Plugin Name</key><string>Gallery</string></item></dict>";
        // Fractions are cut towards zero, so 12.9 gives 12 and -3.7 gives -3, while text that is
        // no number and an empty cell both give 0. The keys are the definitions' own, not the row
        // names.
        QTest::newRow("numbers") << QStringList({"Default Height=12.9", "Default Width=-3.7", "Minumum Width=abc",
                                                 "Minumum Height="})
                                 << false
                                 << "<dict><item><key>DefaultHeight</key><integer>12</integer></item>"
                                    "<item><key>DefaultWidth</key><integer>-3</integer></item>"
                                    "<item><key>MinWidth</key><integer>0</integer></item>"
                                    "<item><key>MinHeight</key><integer>0</integer></item></dict>";
        // The first two rows are read from their check boxes, the last two from their text, where
        // "yes" gives 1 and "no" gives 0.
        QTest::newRow("booleans") << QStringList({"Can Be Full Width=?", "Use jQuery=!", "Accept Drag Items=yes",
                                                  "Unique Footer Code=no"})
                                  << false
                                  << "<dict><item><key>FullWidth</key><boolean>1</boolean></item>"
                                     "<item><key>useJquery</key><boolean>0</boolean></item>"
                                     "<item><key>acceptDragItems</key><boolean>1</boolean></item>"
                                     "<item><key>UniqueFooterCode</key><boolean>0</boolean></item></dict>";
        QTest::newRow("unique head code new host") << QStringList({"Unique Head Coder=?"}) << false
                                                   << "<dict><item><key>UniqueHeadCode</key><boolean>1</boolean></item>"
                                                      "</dict>";
        // For the old host this one setting becomes the string TRUE; the other boolean in the same
        // block stays a boolean.
        QTest::newRow("unique head code old host") << QStringList({"Unique Head Coder=?", "Use jQuery=?"}) << true
                                                   << "<dict><item><key>UniqueHeadCode</key><string>TRUE</string>"
                                                      "</item><item><key>useJquery</key><boolean>1</boolean></item>"
                                                      "</dict>";
        QTest::newRow("unknown row left out") << QStringList({"Not A Setting=1", "Plugin Name=W"}) << false
                                              << "<dict><item><key>Plugin Name</key><string>W</string></item></dict>";
        // The value contains element tags itself, and CDATA carries them through as plain text.
        QTest::newRow("code keeps its tags") << QStringList({"HTML Code=<dictionary>x</dictionary>"}) << false
                                             << "<dict><item><key>HTMLCode</key><string><![CDATA[<dictionary>x"
                                                "</dictionary>]]></string></item></dict>";
        QTest::newRow("file list") << QStringList({"External Javascript Files/Links=file:///Users/me/My%20Scripts/a%20b.js\n"
                                                   "\nhttps://example.com/x.js\nfile:///\nfile:///tmp/../lib/"})
                                   << false
                                   << "<dict><item><key>Javascript</key><array><string>a b.js</string><string></string>"
                                      "<string>https://example.com/x.js</string><string>lib</string></array></item>"
                                      "</dict>";
    }
    void settingsBlock()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, oldHost);
        QFETCH(QString, block);
        Window w;
        for (const QString &row : rows) {
            const QString name = row.section('=', 0, 0);
            // Takes everything after the first "=", so a value may contain further equals signs.
            const QString value = row.section('=', 1);
            // The row gets a name but no definition, so AsCode has to find key and kind from the
            // name in column 0.
            w.list->AddRow(name);
            const int r = w.list->LastIndex();
            if (value == "?" || value == "!") {
                w.list->setCellType(r, 1, MegaListbox::TypeCheckbox);
                w.list->setCellCheck(r, 1, value == "?");
            } else {
                w.list->setCell(r, 1, value);
            }
        }
        const QString text = w.list->AsCode(oldHost);
        QCOMPARE(text, block);
        // Writing the block leaves the rows alone: one that the block omits is still in the list.
        QCOMPARE(w.list->ListCount(), rows.size());
    }

    // A stored setting that no definition names comes back under its own key with its own kind;
    // the rows of known settings follow their definitions as usual.
    void storedSettingsWrittenBack()
    {
        Window w;
        auto array = std::make_shared<TransportableArray>();
        array->Append(std::make_shared<TransportableString>("a"));
        array->Append(std::make_shared<TransportableInteger>(7));
        w.list->AddStoredSetting("futureNumber", "42", std::nullopt, std::make_shared<TransportableInteger>(42));
        // The held value is false while the check state passed in is true. The held value settles
        // the kind, the box settles what is written, so the result is boolean 1.
        w.list->AddStoredSetting("futureFlag", QString(), true, std::make_shared<TransportableBoolean>(false));
        // The cell shows just "a", yet the block must contain both elements with their kinds, so
        // they come from the array and not from the text.
        w.list->AddStoredSetting("futureList", "a", std::nullopt, array);
        // With no text, check state or held value there is nothing to write: the row counts among
        // the five, but the block has no item for it.
        w.list->AddStoredSetting("futureNothing", QString(), std::nullopt, nullptr);
        // A definition exists for this name, so it outranks the held string "x": the cell's 12 is
        // written as an integer under DefaultWidth.
        w.list->AddStoredSetting("Default Width", "12", std::nullopt, std::make_shared<TransportableString>("x"));
        QCOMPARE(w.list->ListCount(), 5);
        QCOMPARE(w.list->effectiveCellType(1, 1), int(MegaListbox::TypeCheckbox));
        QVERIFY(w.list->CellCheck(1, 1));
        QCOMPARE(w.list->Cell(0, 1), "42");
        QCOMPARE(w.list->effectiveCellType(0, 1), w.list->ColumnType(1));
        QVERIFY(!w.window.isWindowModified());

        // The box was ticked after loading: its state is what goes back.
        QCOMPARE(w.list->AsCode(false),
                 "<dict><item><key>futureNumber</key><integer>42</integer></item>"
                 "<item><key>futureFlag</key><boolean>1</boolean></item>"
                 "<item><key>futureList</key><array><string>a</string><integer>7</integer></array></item>"
                 "<item><key>DefaultWidth</key><integer>12</integer></item></dict>");
    }

    void fileListEntries_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("entry");
        QTest::newRow("local file") << "file:///a/b/c.js" << "c.js";
        QTest::newRow("capitals") << "FILE:///a/b/c.js" << "c.js";
        // A trailing slash does not give an empty name; the last folder's name is taken.
        QTest::newRow("folder") << "file:///a/b/" << "b";
        QTest::newRow("root") << "file:///" << "";
        // The parent of the root is the root again, which has no name, so the entry is empty.
        QTest::newRow("parent") << "file:///.." << "";
        QTest::newRow("web") << "https://x.org/a.js" << "https://x.org/a.js";
        QTest::newRow("bare name") << "a.js" << "a.js";
        QTest::newRow("empty") << "" << "";
    }
    void fileListEntries()
    {
        QFETCH(QString, line);
        QFETCH(QString, entry);
        QCOMPARE(cLSTMainProperties::fileListEntry(line), entry);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(tst_cLSTMainProperties)
#include "tst_clstmainproperties.moc"
