/*
 * Checks the control type catalogue against hand-written tables: the 19 prototypes, the preset
 * definitions they share, lookup by id and the independence of copies. The tables supply both the
 * data rows and the expected values, with small helpers that join common and own keys. All tests
 * work on global tables, which initTestCase() first sees empty and then fills. Qt Test runs the
 * slots in declaration order, so the later ones rely on that load. The last two damage the tables
 * and load again before they end.
 */
#include "catalogue/controltypes.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/exceptions.h"

#include <QtTest>
#include <array>
#include <limits>

using namespace mWidgetControlHelper;

namespace {

// ownKeys holds just the keys after the 16 common ones, so the full property count is 16 plus the
// non-null entries: Slider has 2 own keys and 18 properties. Assets List fills all 10 places; a
// type with an 11th own key needs a larger array before the table compiles.
struct ExpectedType
{
    qint64 id;
    const char16_t *displayName;
    const char16_t *description;
    std::array<const char16_t *, 10> ownKeys; // unused places are nullptr
};

// A definition is stated once here although several prototypes can contain it, so a changed preset
// means one changed row. Descriptions are left out; tst_presetproperties.cpp compares those.
struct ExpectedProperty
{
    const char16_t *internalName; // as stored, which is how controls write it
    const char16_t *displayName;
    qint64 type;
    bool required;
    // An empty literal matches a null QString as well as an empty one, because QString's == treats
    // them as equal.
    const char16_t *value;
    const char16_t *minVersion;
};

// The keys every prototype starts with, as the catalogue asks for them.
const char16_t *const kCommonKeys[16] = {
    u"optionName", u"displayName", u"optionDescription", u"controlWidth",
    u"defaultValue", u"labelWidth", u"OnNewLine", u"isBold",
    u"videoURL", u"helpURL", u"helpText", u"processingCode",
    u"updateUI", u"replacementStrings", u"textsize", u"Event_Open",
};

// Row order matters: expectedType() finds a row by position, so id n must stand at index n - 1.
// Texts are compared exactly, so the double spaces in a few descriptions, such as the ListBox one,
// are part of what is expected.
const ExpectedType kTypes[] = {
        {1, u"Text Field",
         u"One line text control field for entering text",
         {u"textFieldMaxLength", u"minValue", u"maxValue", u"controlMask", u"doTrim", u"doLowercase", u"ValueIfEmpty"}},
        {2, u"Slider",
         u"Slider control for number selection between ranges",
         {u"minValue", u"maxValue"}},
        {3, u"Drop Down Menu",
         u"Single selection drop down menu",
         {u"Event_Change", u"Event_UserSelected", u"doTrim", u"doLowercase"}},
        {4, u"Checkbox",
         u"On/off check selection",
         {u"Event_Action"}},
        {5, u"Select Color",
         u"Select a color button",
         {u"asRGB"}},
        {6, u"Text Area",
         u"Multiline text area with no styling",
         {u"height"}},
        {7, u"Control Label",
         u"A UI Label to help separate and organize options",
         {}},
        {8, u"Assets List",
         u"List of assets users can add to with their own options specified for each asset",
         {u"listType", u"height", u"duplicateButton", u"maxValue", u"resourceFilter", u"rowTags", u"processingRowCode", u"Event_Change", u"Event_Add", u"Event_DoubleClick"}},
        {9, u"Single Asset Selection",
         u"Select a single asset",
         {u"resourceFilter", u"Event_Action"}},
        {10, u"ListBox",
         u"List of items that you can  add/remove entries to",
         {u"Event_Change", u"Event_KeyDown", u"Event_LastSelectedRow", u"Event_CellAction", u"Event_DragReorderRows", u"Event_DoubleClick"}},
        {11, u"Push Button",
         u"Regular pushbutton control",
         {u"Event_Action"}},
        {12, u"Separator",
         u"UI Element to draw a Separator line to better layout controls and options",
         {}},
        {13, u"Page Selection Drop Down Menu",
         u"Drop down menu allowing selection of internal pages in your Quorvel site",
         {}},
        {14, u"Blog Selection Drop Down Menu",
         u"Drop down menu for selecting an Quorvel blog",
         {}},
        {15, u"Select Font",
         u"Open the Font window and select font settings",
         {}},
        {16, u"Styled Text Editor",
         u"Styled Text Editor control  for entering multi line, styled text",
         {u"height", u"styleControls"}},
        {17, u"Link Window",
         u"Button to open the link window to link  to external URLS, internal pages or files.",
         {u"preventAnchorEdit"}},
        {18, u"Select Date",
         u"A control to select a date.",
         {u"dateStorage"}},
        {19, u"Select Time",
         u"A control to select a time.",
         {u"dateStorage"}},
};

// What the preset definitions that the prototypes use hold.
const ExpectedProperty kProperties[] = {
        {u"optionName", u"Variable Option Name", 0, true, u"", u""},
        {u"displayName", u"Control Label", 0, true, u"", u""},
        {u"optionDescription", u"Control Description", 0, false, u"", u""},
        {u"controlWidth", u"Control Width", 1, false, u"", u""},
        {u"defaultValue", u"Default Value", 0, false, u"", u""},
        {u"labelWidth", u"Label Width", 1, false, u"", u""},
        {u"OnNewLine", u"On New Line", 2, false, u"", u""},
        {u"isBold", u"Bold Label", 2, false, u"", u""},
        {u"videoURL", u"Help Video", 0, false, u"", u""},
        {u"helpURL", u"Help URL", 0, false, u"", u""},
        {u"helpText", u"Help Text", 0, false, u"", u""},
        {u"processingCode", u"Processing Code", 4, false, u"", u""},
        {u"UpdateUI", u"Update Widget UI", 2, false, u"TRUE", u"3.1"},
        {u"replacementStrings", u"Replacement Strings", 0, false, u"", u"3.1"},
        {u"textsize", u"Label Text Size", 0, false, u"", u""},
        {u"Event_Open", u"Event Open", 4, false, u"", u""},
        {u"textFieldMaxLength", u"Maximum Text Length", 1, false, u"", u""},
        {u"minValue", u"Minimum Value", 1, false, u"", u""},
        {u"maxValue", u"Maximum Value", 1, false, u"", u""},
        {u"controlMask", u"Text Input Mask", 0, false, u"", u""},
        {u"doTrim", u"Trim Whitespace Around Value", 2, false, u"FALSE", u"3.1"},
        {u"doLowercase", u"Make Value Lowercase", 2, false, u"FALSE", u"3.1"},
        {u"ValueIfEmpty", u"Value If Empty", 0, false, u"", u"3.1"},
        {u"Event_Change", u"Event Change", 4, false, u"", u""},
        {u"Event_UserSelected", u"Event User Selected", 4, false, u"", u""},
        {u"Event_Action", u"Event Action", 4, false, u"", u""},
        {u"asRGB", u"Export As RGB", 2, false, u"", u""},
        {u"height", u"Height", 1, true, u"", u""},
        {u"listType", u"Asset List Type", 0, false, u"", u""},
        {u"duplicateButton", u"Show Duplicate Button", 2, false, u"", u""},
        {u"resourceFilter", u"Asset Filter", 1, false, u"", u""},
        {u"rowTags", u"Controls", 3, false, u"", u""},
        {u"processingRowCode", u"Row Processing Code", 4, false, u"", u""},
        {u"Event_Add", u"Event Asset Added", 4, false, u"", u"3.1"},
        {u"Event_DoubleClick", u"Event Doubleclick", 4, false, u"", u""},
        {u"Event_KeyDown", u"Event KeyDown", 4, false, u"", u""},
        {u"Event_LastSelectedRow", u"Event Last Selected Row", 4, false, u"", u""},
        {u"Event_CellAction", u"Event Cell Action", 4, false, u"", u""},
        {u"Event_DragReorderRows", u"Event Reorder Rows", 4, false, u"", u""},
        {u"styleControls", u"Styled Text Field Controls", 0, false, u"", u""},
        {u"preventAnchorEdit", u"Don't Allow Anchor Field", 2, false, u"", u""},
        {u"dateStorage", u"Date/Time Format", 0, true, u"", u"3.0"},
};

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// The keys of a prototype's properties in list order.
QStringList expectedKeys(const ExpectedType &type)
{
    QStringList keys;
    for (const char16_t *key : kCommonKeys)
        keys << text(key);
    // Places a row does not fill become nullptr through aggregate initialisation. Drop Down Menu
    // fills 4 and skips 6, which gives 16 + 4 = 20 keys.
    for (const char16_t *key : type.ownKeys)
        if (key)
            keys << text(key);
    return keys;
}

// Ignores letter case because the catalogue asks for "updateUI" while the stored name is
// "UpdateUI"; an exact comparison would find no row for that common key. A key without a row gives
// nullptr, which prototype() reports together with the key.
const ExpectedProperty *expectedProperty(const QString &key)
{
    for (const ExpectedProperty &property : kProperties)
        if (text(property.internalName).compare(key, Qt::CaseInsensitive) == 0)
            return &property;
    return nullptr;
}

// Does no range check, so pass just ids that occur in kTypes, 1 to 19. Id 8 gives index 7, the
// Assets List row.
const ExpectedType &expectedType(qint64 id)
{
    return kTypes[id - 1];
}

} // namespace

// A slot named x_data supplies the rows for slot x, which then runs once per row: 19 times for
// prototype, 24 for lookupByID and 38 for copiesAreIndependent.
class tst_ControlTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadFillsEveryTable();
    void secondLoadChangesNothing();
    void prototype_data();
    void prototype();
    void lookupByID_data();
    void lookupByID();
    void copiesAreIndependent_data();
    void copiesAreIndependent();
    void missingDefinitionKeepsEarlierPrototypes();
    void missingPresetTableBuildsNothing();
};

// The checks must come before the load, while the globals are untouched. They fix that lookups in
// an empty catalogue give a null control and an empty name. If a check fails, the function returns
// without loading and Qt Test skips the remaining test functions.
void tst_ControlTypes::initTestCase()
{
    QVERIFY(pControlTypes.isEmpty());
    QVERIFY(!pPresetProperties);
    QVERIFY(!pPluginProperties);
    QCOMPARE(CreateControl(1), nullptr);
    QCOMPARE(GetControlTypeString(1), QString());

    LoadControlTypes();
}

// The 44 presets are two more than kProperties lists, because no prototype uses regexMatch or
// regexMatchSubExpression. The loop fixes that id n sits at index n - 1, which other tests rely on
// when they call pControlTypes.at(id - 1).
void tst_ControlTypes::loadFillsEveryTable()
{
    QVERIFY(pPresetProperties);
    QCOMPARE(pPresetProperties->count(), 44);
    QVERIFY(pPluginProperties);
    QCOMPARE(pPluginProperties->count(), 27);
    QCOMPARE(pControlTypes.size(), 19);
    for (int i = 0; i < pControlTypes.size(); ++i)
        QCOMPARE(pControlTypes.at(i)->internalID, qint64(i + 1));
}

// Compares identity, not contents, since == on shared pointers compares addresses. The pointers
// held here also keep the old objects alive, so replacements could not pass by landing on a freed
// address.
void tst_ControlTypes::secondLoadChangesNothing()
{
    const auto presets = pPresetProperties;
    const auto settings = pPluginProperties;
    const auto prototypes = pControlTypes;
    // One flat list over all prototypes: 19 x 16 common entries plus 40 own ones, 344 in total. It
    // catches a load that keeps the prototype objects but adds to or swaps their properties, which
    // comparing the prototypes alone would miss.
    QList<std::shared_ptr<cControlProperty>> properties;
    for (const auto &prototype : prototypes)
        properties += prototype->properties;

    LoadControlTypes();

    QCOMPARE(pPresetProperties, presets);
    QCOMPARE(pPluginProperties, settings);
    QCOMPARE(pControlTypes, prototypes);
    QList<std::shared_ptr<cControlProperty>> after;
    for (const auto &prototype : pControlTypes)
        after += prototype->properties;
    QCOMPARE(after, properties);
}

void tst_ControlTypes::prototype_data()
{
    QTest::addColumn<qint64>("id");
    for (const ExpectedType &type : kTypes)
        QTest::addRow("%lld %s", type.id, qPrintable(text(type.displayName))) << type.id;
}

void tst_ControlTypes::prototype()
{
    QFETCH(qint64, id);
    const ExpectedType &expected = expectedType(id);
    const QStringList keys = expectedKeys(expected);

    const std::shared_ptr<cWidgetControl> prototype = pControlTypes.at(id - 1);
    QCOMPARE(prototype->internalID, id);
    QCOMPARE(prototype->displayName, text(expected.displayName));
    QCOMPARE(prototype->description, text(expected.description));
    // Must come before the loop, which walks both lists by the same index and so checks order as
    // well as content.
    QCOMPARE(prototype->properties.size(), keys.size());

    for (int i = 0; i < keys.size(); ++i) {
        const std::shared_ptr<cControlProperty> &property = prototype->properties.at(i);
        // The very definition object, shared with the table and every other prototype that has it.
        QCOMPARE(property, pPresetProperties->value(keys.at(i)));
        const ExpectedProperty *want = expectedProperty(keys.at(i));
        QVERIFY2(want, qPrintable(keys.at(i)));
        QCOMPARE(property->internalName, text(want->internalName));
        QCOMPARE(property->displayName(), text(want->displayName));
        QCOMPARE(property->Type, want->type);
        QCOMPARE(property->Required, want->required);
        QCOMPARE(property->value, text(want->value));
        QCOMPARE(property->MinVersion, text(want->minVersion));
        QCOMPARE(property->defaultValue, QString());
        QVERIFY(property->properties.isEmpty());
    }
    // The common part is one set of objects at the same positions in all 19 prototypes.
    QCOMPARE(prototype->properties.mid(0, 16), pControlTypes.first()->properties.mid(0, 16));
}

void tst_ControlTypes::lookupByID_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("typeName"); // "" when no type has the id

    for (const ExpectedType &type : kTypes)
        QTest::addRow("%lld", type.id) << type.id << text(type.displayName);
    QTest::newRow("zero") << qint64(0) << QString();
    QTest::newRow("one past the last") << qint64(20) << QString();
    QTest::newRow("negative") << qint64(-1) << QString();
    // Ids compare as whole 64-bit numbers: the low 32 bits of this one are 2.
    QTest::newRow("2^32 + 2") << (qint64(1) << 32) + 2 << QString();
    QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << QString();
}

void tst_ControlTypes::lookupByID()
{
    QFETCH(qint64, id);
    QFETCH(QString, typeName);

    QCOMPARE(GetControlTypeString(id), typeName);
    const std::shared_ptr<cWidgetControl> control = CreateControl(id);
    // An empty name marks an unknown id. The test has to stop here, because id - 1 below would be
    // index -1 for id 0, index 19 in a list of 19 for id 20, and would overflow for the lowest id.
    if (typeName.isEmpty()) {
        QCOMPARE(control, nullptr);
        return;
    }
    QVERIFY(control);
    const std::shared_ptr<cWidgetControl> prototype = pControlTypes.at(id - 1);
    QVERIFY(control != prototype);
    QCOMPARE(control->internalID, id);
    QCOMPARE(control->displayName, typeName);
    QCOMPARE(control->description, prototype->description);
    QCOMPARE(control->properties.size(), prototype->properties.size());
}

void tst_ControlTypes::copiesAreIndependent_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("byName");
    for (const ExpectedType &type : kTypes) {
        QTest::addRow("%lld by id", type.id) << type.id << false;
        QTest::addRow("%lld by name", type.id) << type.id << true;
    }
}

void tst_ControlTypes::copiesAreIndependent()
{
    QFETCH(qint64, id);
    QFETCH(bool, byName);

    const QString typeName = text(expectedType(id).displayName);
    auto make = [&]() -> std::shared_ptr<cWidgetControl> {
        if (!byName)
            return CreateControl(id);
        // The lower-case name has to find the type too: "drop down menu" stands for "Drop Down
        // Menu". This path copies explicitly, whereas CreateControl() already hands out a copy.
        const auto prototype = cWidgetControl::GetControlObjectbyDisplayName(typeName.toLower());
        return prototype ? prototype->Copy() : nullptr;
    };
    const std::shared_ptr<cWidgetControl> first = make();
    const std::shared_ptr<cWidgetControl> second = make();
    QVERIFY(first && second && first != second);
    const std::shared_ptr<cWidgetControl> prototype = pControlTypes.at(id - 1);
    QCOMPARE(first->internalID, id);
    QCOMPARE(first->properties.size(), prototype->properties.size());

    for (int i = 0; i < prototype->properties.size(); ++i) {
        const auto &original = prototype->properties.at(i);
        const auto &copy = first->properties.at(i);
        QVERIFY(copy != original);
        // contains() compares pointers, so this fails when both copies hold one property object,
        // while equal contents are fine.
        QVERIFY(!second->properties.contains(copy));
        QCOMPARE(copy->internalName, original->internalName);
        QCOMPARE(copy->displayName(), original->displayName());
        QCOMPARE(copy->description, original->description);
        QCOMPARE(copy->value, original->value);
        QCOMPARE(copy->Type, original->Type);
        QCOMPARE(copy->Required, original->Required);
        // Copies carry neither the minimum version nor sub-properties of the definition.
        QCOMPARE(copy->MinVersion, QString());
        QVERIFY(copy->properties.isEmpty());
    }

    // Editing a copy touches neither the catalogue nor another copy.
    first->GetPropertyByInternalName(u"optionName"_qs)->value = u"edited"_qs;
    first->GetPropertyByInternalName(u"UpdateUI"_qs)->value = u"FALSE"_qs;
    first->displayName = u"Renamed"_qs;
    first->description = u"Changed"_qs;
    // Shortens the copy's list, so a list shared with the prototype would show in the size check
    // below: the Checkbox prototype must still have 17 entries.
    first->properties.removeLast();

    QCOMPARE(pPresetProperties->value(u"optionName"_qs)->value, QString());
    QCOMPARE(pPresetProperties->value(u"UpdateUI"_qs)->value, u"TRUE"_qs);
    QCOMPARE(second->GetPropertyByInternalName(u"optionName"_qs)->value, QString());
    QCOMPARE(prototype->properties.size(), expectedKeys(expectedType(id)).size());
    QCOMPARE(prototype->displayName, typeName);
    QCOMPARE(GetControlTypeString(id), typeName);
    QCOMPARE(prototype->description, text(expectedType(id).description));
    // Looks at new controls of all types, not just the edited one, because the common definitions
    // are shared: an edit that leaked into optionName would reach all 19.
    for (qint64 other = 1; other <= 19; ++other) {
        const auto fresh = CreateControl(other);
        QCOMPARE(fresh->GetPropertyByInternalName(u"optionName"_qs)->value, QString());
        QCOMPARE(fresh->GetPropertyByInternalName(u"updateui"_qs)->value, u"TRUE"_qs);
    }
}

// Type 18, Select Date, is the first to need dateStorage, so the build stops there. Types 1 to 17
// are already in the list when the exception leaves buildControlTypePrototypes() and must stay
// complete, while type 18 must not be left half built.
void tst_ControlTypes::missingDefinitionKeepsEarlierPrototypes()
{
    // Without this the 19 loaded prototypes would still be listed, and the size check could not
    // show what the failing call built.
    pControlTypes.clear();
    QVERIFY(pPresetProperties->remove(u"dateStorage"_qs));

    QVERIFY_THROWS_EXCEPTION(KeyNotFoundException, buildControlTypePrototypes());
    QCOMPARE(pControlTypes.size(), 17);
    for (int i = 0; i < 17; ++i) {
        QCOMPARE(pControlTypes.at(i)->internalID, qint64(i + 1));
        QCOMPARE(pControlTypes.at(i)->properties.size(), expectedKeys(kTypes[i]).size());
    }
    QCOMPARE(GetControlTypeString(18), QString());

    // A later load rebuilds a whole catalogue on fresh definitions instead of adding to the rest.
    LoadControlTypes();
    QCOMPARE(pControlTypes.size(), 19);
    QVERIFY(pPresetProperties->hasKey(u"dateStorage"_qs));
    QCOMPARE(pControlTypes.at(18)->properties.last(), pPresetProperties->value(u"dateStorage"_qs));
    // Type 1 survived the failed build, so this shows that the load replaced it as well instead of
    // just adding types 18 and 19.
    QCOMPARE(pControlTypes.at(0)->properties.first(), pPresetProperties->value(u"optionName"_qs));
}

// A missing table is a different error from a missing key: NilObjectException instead of
// KeyNotFoundException, with no prototype built. The load at the end shows that the catalogue
// recovers from a null table.
void tst_ControlTypes::missingPresetTableBuildsNothing()
{
    pControlTypes.clear();
    pPresetProperties.reset();

    QVERIFY_THROWS_EXCEPTION(NilObjectException, buildControlTypePrototypes());
    QVERIFY(pControlTypes.isEmpty());
    QCOMPARE(CreateControl(1), nullptr);

    LoadControlTypes();
    QCOMPARE(pControlTypes.size(), 19);
    QCOMPARE(GetControlTypeString(19), u"Select Time"_qs);
}

// The Q_OBJECT class is defined in a source file, so its moc output has to be included below the
// class definition.
QTEST_MAIN(tst_ControlTypes)
#include "tst_controltypes.moc"
