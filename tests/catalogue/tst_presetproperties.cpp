/*
 * Checks the table of 44 preset property definitions: its order, the stored fields of each entry,
 * lookup in different letter cases, and how a control built from it copies and writes them. init()
 * replaces the global table before each test function and each data row, so edits do not carry
 * over. definition() compares the entries one by one, while the other tests look at the table as a
 * whole, at its use through cWidgetControl and at reloading. Definitions are held by shared
 * pointer, so writing to one changes the table's own entry.
 */
#include "catalogue/presetproperties.h"
#include "model/ccontrolproperty.h"
#include "model/cwidgetcontrol.h"
#include "model/mwidgetcontrolhelper.h"

#include <QSet>
#include <QTest>

using mWidgetControlHelper::pPresetProperties;

namespace {

// Takes a zero-terminated UTF-16 literal. With the curly apostrophe written as an escape, the
// expected text does not depend on the encoding of the source file.
QString S(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

class TestPresetProperties : public QObject
{
    Q_OBJECT

private slots:
    // Also runs before each of the 44 rows of definition(). That test renames an entry for a
    // moment, and a failed comparison there returns before the name is put back; the next load
    // discards the altered table.
    void init() { mWidgetControlHelper::LoadDefaultProperties(); }
    // Releases the last table here instead of leaving it to the destruction of static objects at
    // program exit.
    void cleanupTestCase() { pPresetProperties.reset(); }

    // Counting 44 keys again after case folding shows that no two differ just in letter case. That
    // matters because lookup ignores case and could not tell such a pair apart. Positions count
    // from 0, so the last entry is at 43.
    void holdsFortyFourDefinitionsInTableOrder()
    {
        QVERIFY(pPresetProperties);
        QCOMPARE(pPresetProperties->count(), 44);
        QSet<QString> folded;
        for (const auto &[key, property] : *pPresetProperties) {
            QCOMPARE(key, property->internalName);
            folded.insert(key.toCaseFolded());
        }
        QCOMPARE(folded.size(), 44);
        QCOMPARE(pPresetProperties->keyAt(0), QStringLiteral("optionName"));
        QCOMPARE(pPresetProperties->keyAt(43), QStringLiteral("Event_Add"));
    }

    // The rows follow table order and their tags count from 1, but definition() looks up by key,
    // so the number is a label and is not compared with the position. The description column is
    // exact, spelling and punctuation included.
    void definition_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("displayName");
        // Qt Test requires a streamed value to have exactly the column's type. The rows therefore
        // write qint64(0); a plain 0 is an int and would trip its assertion.
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("required");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("minVersion");
        QTest::addColumn<QString>("description");
        QTest::newRow("1 optionName") << S(u"optionName") << S(u"Variable Option Name") << qint64(0) << true
            << S(u"") << S(u"")
            << S(u"An internal control name that is used to reference the user inputed data and replace variables within the HTML, CSS, etc.. code of our widget.");
        // Holds a curly apostrophe, U+2019. tableWideFacts() expects one from this description,
        // two from processingCode and one from helpURL, so a change to one of them has to be made
        // there too.
        QTest::newRow("2 displayName") << S(u"displayName") << S(u"Control Label") << qint64(0) << true
            << S(u"") << S(u"")
            << S(u"The actual control label displayed in Quorvel\u2019s Inspector");
        QTest::newRow("3 defaultValue") << S(u"defaultValue") << S(u"Default Value") << qint64(0) << false
            << S(u"") << S(u"")
            << S(u"The default value of any control.");
        QTest::newRow("4 optionDescription") << S(u"optionDescription") << S(u"Control Description") << qint64(0) << false
            << S(u"") << S(u"")
            << S(u"Specify a description for the control. For drop down menu controls this is used to specify the menu options separated by a | character. So to add 3 menu options you would enter: One|Two|Three");
        QTest::newRow("5 controlWidth") << S(u"controlWidth") << S(u"Control Width") << qint64(1) << false
            << S(u"") << S(u"")
            << S(u"If you want to modify the width of a control you can specify a custom width here.");
        QTest::newRow("6 labelWidth") << S(u"labelWidth") << S(u"Label Width") << qint64(1) << false
            << S(u"") << S(u"")
            << S(u"Specify a custom width for the label for the control.");
        QTest::newRow("7 OnNewLine") << S(u"OnNewLine") << S(u"On New Line") << qint64(2) << false
            << S(u"") << S(u"")
            << S(u"Places the control underneath the label on a new line allowing for more room for the control width.");
        QTest::newRow("8 controlMask") << S(u"controlMask") << S(u"Text Input Mask") << qint64(0) << false
            << S(u"") << S(u"")
            << S(u"Specifies a Text Input Restriction for a single line text field to only allow input of certain characters. For example ### will allow only integers up to 3 numbers long.");
        // A doubled backslash in the literal is a single one in the text, so the expected
        // description contains \d+ with one backslash.
        QTest::newRow("9 regexMatch") << S(u"regexMatch") << S(u"RegEx Search String") << qint64(0) << false
            << S(u"") << S(u"")
            << S(u"A regular expression search pattern to be used on the data entered into a single line text field. For example, to only get the numbers inputted you would use \\d+ Encode value as base64 to use this property");
        // With the escapes resolved, the sample pattern in the stored text is .*\/(\d+) and its
        // first group is the bracketed digits, which is what the value 1 in the description refers
        // to.
        QTest::newRow("10 regexMatchSubExpression") << S(u"regexMatchSubExpression") << S(u"RegEx Search Pattern") << qint64(1) << false
            << S(u"") << S(u"")
            << S(u"Default is 0 but from here you can use this with the regexMatch property to do more advanced searching and filtering of data. For example get all digits after the first / you could enter this for regexMatch; .*\\/(\\d+) And for regexMatchSubExpression you could enter 1. This would return all digits after the first / in a single line text field.");
        QTest::newRow("11 isBold") << S(u"isBold") << S(u"Bold Label") << qint64(2) << false
            << S(u"") << S(u"")
            << S(u"Whether to make the label for the control bold or not. Default is FALSE");
        QTest::newRow("12 processingCode") << S(u"processingCode") << S(u"Processing Code") << qint64(4) << false
            << S(u"") << S(u"")
            << S(u"The real power of Quorvel\u2019s widgets comes from this property. Here you can specify code that is executed on the user inputed value of the control and manipulate it using Quorvel\u2019s runtime interpreting engine. More details can be found in the manual.");
        QTest::newRow("13 processingRowCode") << S(u"processingRowCode") << S(u"Row Processing Code") << qint64(4) << false
            << S(u"") << S(u"")
            << S(u"Scripting code that is called for each value in a row of an Asset List control.");
        QTest::newRow("14 videoURL") << S(u"videoURL") << S(u"Help Video") << qint64(0) << false
            << S(u"") << S(u"")
            << S(u"Puts a ? Button next to the control that when pressed will open the specified youtube video.");
        QTest::newRow("15 helpURL") << S(u"helpURL") << S(u"Help URL") << qint64(0) << false
            << S(u"") << S(u"")
            << S(u"Puts a ? Button next to the control that when pressed will open a link to the specified page in the user\u2019s web browser.");
        QTest::newRow("16 helpText") << S(u"helpText") << S(u"Help Text") << qint64(0) << false
            << S(u"") << S(u"")
            << S(u"Puts a ? Button next to the control that when pressed will open a dialog with help text for the control.");
        QTest::newRow("17 textsize") << S(u"textsize") << S(u"Label Text Size") << qint64(0) << false
            << S(u"") << S(u"")
            << S(u"Text Size of the label for the control");
        QTest::newRow("18 rowTags") << S(u"rowTags") << S(u"Controls") << qint64(3) << false
            << S(u"") << S(u"")
            << S(u"Add controls to the Assets list");
        QTest::newRow("19 resourceFilter") << S(u"resourceFilter") << S(u"Asset Filter") << qint64(1) << false
            << S(u"") << S(u"")
            << S(u"Set this to 0 for all files and 1 for only images");
        QTest::newRow("20 textFieldMaxLength") << S(u"textFieldMaxLength") << S(u"Maximum Text Length") << qint64(1) << false
            << S(u"") << S(u"")
            << S(u"Set the maximum ammout of characters allowed to be entered this field.");
        QTest::newRow("21 maxValue") << S(u"maxValue") << S(u"Maximum Value") << qint64(1) << false
            << S(u"") << S(u"")
            << S(u"Set the maximum numerical value that can be entered in this field.");
        QTest::newRow("22 minValue") << S(u"minValue") << S(u"Minimum Value") << qint64(1) << false
            << S(u"") << S(u"")
            << S(u"Set the minumum numerical value that can be entered in this field.");
        // Required, yet not a common property: in the control catalogue just Text Area, Assets
        // List and Styled Text Editor have it.
        QTest::newRow("23 height") << S(u"height") << S(u"Height") << qint64(1) << true
            << S(u"") << S(u"")
            << S(u"Set the desired height for the Assets List and it's controls.");
        QTest::newRow("24 preventAnchorEdit") << S(u"preventAnchorEdit") << S(u"Don't Allow Anchor Field") << qint64(2) << false
            << S(u"") << S(u"")
            << S(u"For a Link Control this option will disable the Anchor Text field in the Popup Window");
        QTest::newRow("25 duplicateButton") << S(u"duplicateButton") << S(u"Show Duplicate Button") << qint64(2) << false
            << S(u"") << S(u"")
            << S(u"Show a duplicate button for the Assets List.");
        // The apostrophe in this row is the plain ASCII one. The comparison tells it from U+2019,
        // and tableWideFacts() would report this key if it became a curly one.
        QTest::newRow("26 listType") << S(u"listType") << S(u"Asset List Type") << qint64(0) << false
            << S(u"") << S(u"")
            << S(u"The type of list you want. Enter Assets to only allow adding assets from Quorvel's asset list or other images. Anything else will make a list that can have rows added to it.");
        QTest::newRow("27 asRGB") << S(u"asRGB") << S(u"Export As RGB") << qint64(2) << false
            << S(u"") << S(u"")
            << S(u"Export the color as RGB instead of HEX");
        QTest::newRow("28 styleControls") << S(u"styleControls") << S(u"Styled Text Field Controls") << qint64(0) << false
            << S(u"") << S(u"")
            << S(u"Specify the text styling controls for the Styled Text Editor seperated by a comma. Possible values include; TextFont,TextStyle,TextColors,Align,FullScreen,RemoveFormatting,Lists,Links,Indent");
        // The one preset that is both required and tied to a minimum version. That version is 3.0,
        // where the other versioned presets have 3.1.
        QTest::newRow("29 dateStorage") << S(u"dateStorage") << S(u"Date/Time Format") << qint64(0) << true
            << S(u"") << S(u"3.0")
            << S(u"The format for the date or time controls. Example: '%Y-%m-%d' would be '2019-29-07'. There are many options check the manual for further details.");
        QTest::newRow("30 replacementStrings") << S(u"replacementStrings") << S(u"Replacement Strings") << qint64(0) << false
            << S(u"") << S(u"3.1")
            << S(u"Specify a search and replacement string list to quickly replace a control's value when the widget HTML code is generated. Example shows a list of search strings that are replaced with 'replace' strings: search1=replace1;search2=replace2;search3=replace3");
        // The stored key starts with a capital U, although the catalogue asks for "updateUI". The
        // starting value is the text TRUE, so a control that was never edited already writes this
        // property.
        QTest::newRow("31 UpdateUI") << S(u"UpdateUI") << S(u"Update Widget UI") << qint64(2) << false
            << S(u"TRUE") << S(u"3.1")
            << S(u"Set to on if modifying this property would cause a visual appearance changed within Quorvel's Design Canvas. Settings for mouse over, slide shows etc... that won't preview within Quorvel should set this to false.");
        // FALSE is a non-empty string and so counts as a starting value in tableWideFacts(),
        // unlike isBold, which has the same type number but starts empty.
        QTest::newRow("32 doTrim") << S(u"doTrim") << S(u"Trim Whitespace Around Value") << qint64(2) << false
            << S(u"FALSE") << S(u"3.1")
            << S(u"Automatically remove any spaces or return characters around the inputted value into this control");
        QTest::newRow("33 doLowercase") << S(u"doLowercase") << S(u"Make Value Lowercase") << qint64(2) << false
            << S(u"FALSE") << S(u"3.1")
            << S(u"Automatically make the control value lowercase");
        QTest::newRow("34 ValueIfEmpty") << S(u"ValueIfEmpty") << S(u"Value If Empty") << qint64(0) << false
            << S(u"") << S(u"3.1")
            << S(u"Specify a value to use for this control if nothing is entered");
        QTest::newRow("35 Event_Change") << S(u"Event_Change") << S(u"Event Change") << qint64(4) << false
            << S(u"") << S(u"")
            << S(u"Called when there is a change in a drop down menu");
        QTest::newRow("36 Event_UserSelected") << S(u"Event_UserSelected") << S(u"Event User Selected") << qint64(4) << false
            << S(u"") << S(u"")
            << S(u"Called when the user selects something from the list of options.");
        QTest::newRow("37 Event_Action") << S(u"Event_Action") << S(u"Event Action") << qint64(4) << false
            << S(u"") << S(u"")
            << S(u"Called when a checkbox is checked/unchecked, a pushbutton is pressed or the user selects something from an Asset list or Regular List");
        QTest::newRow("38 Event_Open") << S(u"Event_Open") << S(u"Event Open") << qint64(4) << false
            << S(u"") << S(u"")
            << S(u"Called when the Shape is selected and the control loads in the Inspector. Perfect for setting initial advanced settings.");
        QTest::newRow("39 Event_DoubleClick") << S(u"Event_DoubleClick") << S(u"Event Doubleclick") << qint64(4) << false
            << S(u"") << S(u"")
            << S(u"Called when the user double clicks.");
        QTest::newRow("40 Event_DragReorderRows") << S(u"Event_DragReorderRows") << S(u"Event Reorder Rows") << qint64(4) << false
            << S(u"") << S(u"")
            << S(u"Called when an item is dragged from the list to be re-ordered.");
        QTest::newRow("41 Event_CellAction") << S(u"Event_CellAction") << S(u"Event Cell Action") << qint64(4) << false
            << S(u"") << S(u"")
            << S(u"Called when a row in the list is edited by the user.");
        QTest::newRow("42 Event_KeyDown") << S(u"Event_KeyDown") << S(u"Event KeyDown") << qint64(4) << false
            << S(u"") << S(u"")
            << S(u"Called when a key is pressed by the user.");
        QTest::newRow("43 Event_LastSelectedRow") << S(u"Event_LastSelectedRow") << S(u"Event Last Selected Row") << qint64(4) << false
            << S(u"") << S(u"")
            << S(u"Called when changing rows in a list.");
        QTest::newRow("44 Event_Add") << S(u"Event_Add") << S(u"Event Asset Added") << qint64(4) << false
            << S(u"") << S(u"3.1")
            << S(u"Called when an asset is added to the Asset List.");
    }
    void definition()
    {
        QFETCH(QString, key);
        QFETCH(QString, displayName);
        QFETCH(qint64, type);
        QFETCH(bool, required);
        QFETCH(QString, value);
        QFETCH(QString, minVersion);
        QFETCH(QString, description);

        const auto property = pPresetProperties->value(key);
        // Stops the row on a null result, since the comparisons below dereference the pointer.
        QVERIFY(property);
        QCOMPARE(property->internalName, key);
        QCOMPARE(property->displayName(), displayName);
        QCOMPARE(property->Type, type);
        QCOMPARE(property->Required, required);
        QCOMPARE(property->value, value);
        QCOMPARE(property->MinVersion, minVersion);
        QCOMPARE(property->description, description);
        QCOMPARE(property->description.toUtf8(), description.toUtf8());
        // This member is separate from the preset whose key is "defaultValue". It is empty in all
        // 44 definitions and therefore has no column.
        QVERIFY(property->defaultValue.isEmpty());
        // The count is really the last index, so -1 means that there are no sub-properties.
        QCOMPARE(property->GetPropertyCount(), qint64(-1));
        // The label is stored, not borrowed from the internal name.
        property->internalName = QStringLiteral("x");
        QCOMPARE(property->displayName(), displayName);
        // The rename wrote to the table's own object, so it is undone before the entry is looked
        // up again.
        property->internalName = key;

        // Found in any letter case, always the same object.
        QCOMPARE(pPresetProperties->value(key.toUpper()), property);
        QCOMPARE(pPresetProperties->value(key.toLower()), property);
    }

    // Collects keys in iteration order, so the comparisons fix relative order as well as
    // membership: height, the 23rd entry, has to come before dateStorage, the 29th. A new preset
    // that is required, has a starting value or has a minimum version must be added to the
    // matching list at its place in the table.
    void tableWideFacts()
    {
        QStringList required, withValue, withVersion;
        QString nonAscii;
        for (const auto &[key, property] : *pPresetProperties) {
            if (property->Required)
                required << key;
            if (!property->value.isEmpty())
                withValue << key;
            if (!property->MinVersion.isEmpty())
                withVersion << key + QLatin1Char('=') + property->MinVersion;
            // Adds one "key:character" piece per non-ASCII code unit, so a key with two of them
            // appears twice, as processingCode does. Descriptions and display names are scanned;
            // keys and values are not.
            for (QChar c : property->description + property->displayName())
                if (c.unicode() > 127)
                    nonAscii += key + QLatin1Char(':') + c;
        }
        QCOMPARE(required, QStringList({"optionName", "displayName", "height", "dateStorage"}));
        QCOMPARE(withValue, QStringList({"UpdateUI", "doTrim", "doLowercase"}));
        QCOMPARE(withVersion, QStringList({"dateStorage=3.0", "replacementStrings=3.1", "UpdateUI=3.1",
                                           "doTrim=3.1", "doLowercase=3.1", "ValueIfEmpty=3.1",
                                           "Event_Add=3.1"}));
        // Only the typographic apostrophes, in three descriptions.
        QCOMPARE(nonAscii, S(u"displayName:\u2019processingCode:\u2019processingCode:\u2019helpURL:\u2019"));
    }

    // value() has to give the same object for both spellings, and storedKey() returns the spelling
    // the table holds. That stored spelling is also the tag name a control writes, as the next
    // test shows.
    void updateUIFoundAsAskedByTheCatalogue()
    {
        const auto asked = pPresetProperties->value(QStringLiteral("updateUI"));
        QCOMPARE(asked, pPresetProperties->value(QStringLiteral("UPDATEUI")));
        QCOMPARE(asked->internalName, QStringLiteral("UpdateUI"));
        QCOMPARE(asked->value, QStringLiteral("TRUE"));
        QCOMPARE(pPresetProperties->storedKey(QStringLiteral("updateui")), QStringLiteral("UpdateUI"));
    }

    // Follows the presets into a control: the prototype holds the table's own objects, its copy
    // holds new ones, and an edit to the copy must leave the table unchanged.
    // AddDefaultProperties() takes the definitions from the global table, so it depends on the
    // load in init().
    void controlOfTheCommonKeysCopiesDeeply()
    {
        cWidgetControl prototype;
        prototype.internalID = 1;
        prototype.AddDefaultProperties();
        // 15 is the last index of the 16 common properties. By the same counting, index 12 below
        // is the 13th of them, UpdateUI.
        QCOMPARE(prototype.GetPropertyCount(), qint64(15));
        QCOMPARE(prototype.GetProperty(12), pPresetProperties->value(QStringLiteral("UpdateUI")));

        const auto copy = prototype.Copy();
        // The bound is inclusive because GetPropertyCount() gives a last index; with < the 16th
        // property would go unchecked.
        for (qint64 i = 0; i <= copy->GetPropertyCount(); ++i) {
            QVERIFY(copy->GetProperty(i) != prototype.GetProperty(i));
            QCOMPARE(copy->GetProperty(i)->displayName(), prototype.GetProperty(i)->displayName());
            QCOMPARE(copy->GetProperty(i)->Required, prototype.GetProperty(i)->Required);
        }
        copy->SetPropertyValue(QStringLiteral("updateui"), QStringLiteral("FALSE"));
        // Would read FALSE if the copy shared its definition object with the table. The edited
        // copy keeps its FALSE, so the output check below starts from a new copy.
        QCOMPARE(pPresetProperties->value(QStringLiteral("UpdateUI"))->value, QStringLiteral("TRUE"));

        // A fresh control writes only the preset that starts with a value, under its stored name.
        QCOMPARE(prototype.Copy()->AsCode(),
                 QStringLiteral("<option>\n\t\t<controlType>1</controlType>\n\t\t<UpdateUI>TRUE</UpdateUI>\n\t</option>"));
    }

    // LoadDefaultProperties() builds a new table on a repeated call, unlike LoadControlTypes(),
    // which leaves a complete catalogue as it is. A definition held from before stays usable
    // through its shared pointer, but it is no longer the object the table hands out, so code that
    // relies on identity must fetch it again after a load.
    void reloadMakesNewObjectsAndLeavesHeldOnesAlone()
    {
        const auto held = pPresetProperties->value(QStringLiteral("maxValue"));
        // Holding the old table keeps its address in use, so the new one cannot land there and the
        // pointer comparison below is conclusive.
        const auto oldTable = pPresetProperties;
        mWidgetControlHelper::LoadDefaultProperties();
        QVERIFY(pPresetProperties != oldTable);
        QCOMPARE(pPresetProperties->count(), 44);
        const auto fresh = pPresetProperties->value(QStringLiteral("maxValue"));
        QVERIFY(fresh != held);
        QCOMPARE(held->displayName(), QStringLiteral("Maximum Value"));
        QCOMPARE(fresh->displayName(), QStringLiteral("Maximum Value"));
    }
};

// Generates a main() for this class, so these tests run as a program separate from the control
// type tests and share none of their global tables.
QTEST_MAIN(TestPresetProperties)
#include "tst_presetproperties.moc"
