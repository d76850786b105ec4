/*
 * Builds controls out of a few properties, calls one cWidgetControl method at a time and compares
 * the property list, the control's own fields and the debug log with what is expected. Controls
 * hold their properties by shared pointer, so many checks compare pointers to tell a shared
 * property from a copied one. The catalogue behind mWidgetControlHelper is static and usable while
 * a CatalogueStandIn is in scope, so its place in a test matters. The debug log is static too and
 * outlives a single test, which is why sizes are taken before a call. GetPropertyCount gives the
 * last valid index, not a number of items.
 */
#include "model/cwidgetcontrol.h"
#include "model/mcallback.h"
#include "model/mwidgetcontrolhelper.h"
#include "model/runtimeexceptionplus.h"
#include "platform/exceptions.h"

#include "modelfixtures.h"

#include <QTest>

using ModelFixtures::CatalogueStandIn;
using ModelFixtures::makeProperty;

namespace {

// The order of the list becomes the index order in the control, and the control keeps the very
// pointers given. A test can therefore hold on to a property and see through it what the control
// changed.
std::shared_ptr<cWidgetControl> controlWith(const QList<std::shared_ptr<cControlProperty>> &properties)
{
    auto control = std::make_shared<cWidgetControl>();
    for (const auto &p : properties)
        control->addProperty(p);
    return control;
}

// Collects the names in index order, so one comparison checks both which properties are there and
// where they stand.
QStringList internalNames(cWidgetControl &control)
{
    QStringList names;
    // GetPropertyCount is the last index, hence "<=". For an empty control it is -1 and the loop
    // body does not run; for two properties it is 1 and the loop visits 0 and 1.
    for (qint64 i = 0; i <= control.GetPropertyCount(); ++i)
        names << control.GetProperty(i)->internalName;
    return names;
}

// New entries stand at the front of the log, so the first one is the latest. An empty log gives an
// empty string, which lets callers compare without testing for entries first.
QString latestLogEntry()
{
    const QStringList &log = RuntimeExceptionPlus::mDebugLog();
    return log.isEmpty() ? QString() : log.first();
}

// Receives like the windows do: names without regard to case, the payload taken apart.
class RecordingReceiver : public mCallBack
{
public:
    // The return value tells the sender whether the message was handled. The name is checked
    // before the payload is touched, so an unrelated message may carry any kind of payload.
    bool SendMessage(const QString &message, const QVariant &payload) override
    {
        if (message.compare(QStringLiteral("ValueSet"), Qt::CaseInsensitive) != 0)
            return false;
        const auto entries = payload.value<CallBackDictionary>();
        // The key's case differs here from the one the sender uses ("Control"), and "PROPERTY"
        // below differs likewise, so the lookup works only if CallBackDictionary ignores case. A
        // value of another type, or none, would give a null pointer.
        control = entries.value(QStringLiteral("control")).value<std::shared_ptr<cWidgetControl>>();
        property = entries.value(QStringLiteral("PROPERTY")).value<std::shared_ptr<cControlProperty>>();
        return true;
    }
    std::shared_ptr<cWidgetControl> control;
    std::shared_ptr<cControlProperty> property;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named with "_data"
// supplies the rows for the test of the same name. Static state left by one test is seen by the
// next.
class TestCWidgetControl : public QObject
{
    Q_OBJECT

private slots:
    void addDefaultPropertiesAppendsTheSharedDefinitions()
    {
        CatalogueStandIn catalogue;
        cWidgetControl control;
        // An empty control reports -1 because the count is the last index.
        QCOMPARE(control.GetPropertyCount(), qint64(-1));
        control.addProperty(makeProperty(QStringLiteral("own")));
        control.AddDefaultProperties();
        // "own" has index 0 and the 16 shared definitions follow at 1 to 16, so the last index is
        // 16 although the control holds 17 properties.
        QCOMPARE(control.GetPropertyCount(), qint64(16));
        QStringList expected = ModelFixtures::storedCommonKeys();
        expected.prepend(QStringLiteral("own"));
        QCOMPARE(internalNames(control), expected);
        // The definitions themselves, not copies ("updateUI" finds the one stored as "UpdateUI").
        for (qint64 i = 1; i <= control.GetPropertyCount(); ++i)
            QCOMPARE(control.GetProperty(i),
                     mWidgetControlHelper::pPresetProperties->value(control.GetProperty(i)->internalName));
    }

    void addDefaultPropertiesFailures()
    {
        {
            cWidgetControl control;
            QVERIFY(!mWidgetControlHelper::pPresetProperties);
            QVERIFY_THROWS_EXCEPTION(NilObjectException, control.AddDefaultProperties());
            QCOMPARE(control.GetPropertyCount(), qint64(-1));
        }
        QStringList keys = ModelFixtures::storedCommonKeys();
        keys.removeAll(QStringLiteral("helpText")); // the 11th key
        CatalogueStandIn catalogue(keys);
        cWidgetControl control;
        QVERIFY_THROWS_EXCEPTION(KeyNotFoundException, control.AddDefaultProperties());
        // The definitions are appended one after another and are not taken back on failure. With
        // the 11th key absent, the ten before it stay in the control when the exception leaves
        // AddDefaultProperties.
        QCOMPARE(internalNames(control), ModelFixtures::storedCommonKeys().mid(0, 10));
    }

    void copyIsDeep()
    {
        CatalogueStandIn catalogue;
        cWidgetControl prototype;
        prototype.internalID = 1;
        prototype.displayName = QStringLiteral("Text Field");
        prototype.description = QStringLiteral("One line text control field for entering text");
        prototype.minQuorvelVersion = QStringLiteral("3.1");
        prototype.AddDefaultProperties();
        // The 16 default properties take the indexes 0 to 15, so this one lands at 16, the index
        // used further down.
        prototype.addProperty(makeProperty(QStringLiteral("textFieldMaxLength"), 1, QStringLiteral("5")));

        const auto copy = prototype.Copy();
        QCOMPARE(copy->internalID, prototype.internalID);
        QCOMPARE(copy->displayName, prototype.displayName);
        QCOMPARE(copy->description, prototype.description);
        // The version is the one field set above that Copy does not carry over.
        QVERIFY(copy->minQuorvelVersion.isEmpty());
        QCOMPARE(internalNames(*copy), internalNames(prototype));
        for (qint64 i = 0; i <= prototype.GetPropertyCount(); ++i) {
            const auto mine = copy->GetProperty(i);
            const auto theirs = prototype.GetProperty(i);
            // Equal contents in a different object: a shared pointer here would let an edit of the
            // copy reach the prototype.
            QVERIFY(mine != theirs);
            QCOMPARE(mine->value, theirs->value);
            QCOMPARE(mine->Type, theirs->Type);
            QCOMPARE(mine->displayName(), theirs->displayName());
        }
        // AddDefaultProperties puts the catalogue's own objects into the prototype. If Copy shared
        // them, this one call would change the prototype, the catalogue entry and every other
        // control using that definition, so all of these are looked at afterwards.
        copy->SetPropertyValue(QStringLiteral("optionName"), QStringLiteral("greeting"));
        copy->GetProperty(16)->value = QStringLiteral("9");
        // "optionName" is the first of the shared definitions, hence index 0.
        QVERIFY(prototype.GetProperty(0)->value.isEmpty());
        QVERIFY(mWidgetControlHelper::pPresetProperties->value("optionName")->value.isEmpty());
        QCOMPARE(prototype.GetProperty(16)->value, QStringLiteral("5"));

        // A copy of a copy shares nothing with either.
        const auto second = copy->Copy();
        // The second copy starts from the present values of the first copy, not from those of the
        // prototype.
        QCOMPARE(second->GetProperty(0)->value, QStringLiteral("greeting"));
        QVERIFY(second->GetProperty(0) != copy->GetProperty(0));
    }

    void getPropertyOutOfRange()
    {
        // One property makes 0 the only valid index, so the two calls below probe one step past
        // each end. Here -1 is an error, unlike in HasInValue, where it means the start.
        const auto control = controlWith({makeProperty("a")});
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, control->GetProperty(1));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, control->GetProperty(-1));
    }

    // The path is written as indexes joined by a dot: "2.0" is the first sub-property of the
    // property at index 2.
    void getPropertyByInternalName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // the path of the property found, "" for none
        QTest::newRow("first level, other case") << "OPTIONNAME" << "0";
        // Both index 1 ("label") and index 4 ("LABEL") match when case is ignored; the lower index
        // wins.
        QTest::newRow("property before later sibling") << "label" << "1";
        // The search finishes a property's sub-properties before it moves to the next property.
        // "target" is therefore found under index 0, although index 3 carries the name at the
        // first level.
        QTest::newRow("sub-property of 0 before property 3") << "target" << "0.0";
        QTest::newRow("sub-property of 2") << "deep" << "2.0";
        // The search goes down one level only: "deeper" sits below "deep", which is itself a
        // sub-property, and so is not found.
        QTest::newRow("sub-sub-property not searched") << "deeper" << "";
        QTest::newRow("missing") << "nothing" << "";
    }
    void getPropertyByInternalName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        auto p0 = makeProperty("optionName");
        p0->properties.append(makeProperty("target"));
        auto p1 = makeProperty("label");
        auto p2 = makeProperty("gamma");
        auto deep = makeProperty("deep");
        deep->properties.append(makeProperty("deeper"));
        p2->properties.append(deep);
        auto p3 = makeProperty("target");
        auto p4 = makeProperty("LABEL");
        const auto control = controlWith({p0, p1, p2, p3, p4});
        const QHash<QString, std::shared_ptr<cControlProperty>> paths = {
            {"0", p0}, {"1", p1}, {"0.0", p0->properties.first()}, {"2.0", deep}};
        // No path is stored under the empty string, so value() returns a null pointer for it, and
        // the rows that expect no match thereby demand null from the lookup.
        QCOMPARE(control->GetPropertyByInternalName(name), paths.value(expected));
    }

    void hasInValue_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<int>("foundIndex"); // -1: no match

        // -1 is accepted as "from the beginning" and behaves like 0.
        QTest::newRow("start -1 is 0") << qint64(-1) << "hello" << false << 0;
        QTest::newRow("ignoring case") << qint64(0) << "HELLO" << false << 0;
        // With case respected, "HELLO" is not in "Hello World" at 0 nor in "un été" at 1, so the
        // search ends at 2 with "HELLO again". The text may be any part of the value.
        QTest::newRow("case counts") << qint64(0) << "HELLO" << true << 2;
        QTest::newRow("case counts, exact") << qint64(0) << "Hello" << true << 0;
        // The start index itself is searched: from 1 the match at 0 is passed over and the one at
        // 2 is found.
        QTest::newRow("from later start") << qint64(1) << "hello" << false << 2;
        QTest::newRow("start at the last index") << qint64(2) << "again" << false << 2;
        // Index 3 is one past the last property. That is simply no match, not an exception.
        QTest::newRow("start past the end") << qint64(3) << "hello" << false << -1;
        // Only the values of the first-level properties are searched. The word is put into each
        // other text of the property at 1 and into the value of its sub-property, so a wider
        // search would show up here.
        QTest::newRow("not in display, internal, default, description") << qint64(-1) << "secret" << false << -1;
        // Ignoring case has to work for accented letters as well; a comparison that folds only A
        // to Z would miss "un été".
        QTest::newRow("non-ASCII ignoring case") << qint64(0) << "ÉTÉ" << false << 1;
        QTest::newRow("non-ASCII, case counts") << qint64(0) << "ÉTÉ" << true << -1;
    }
    void hasInValue()
    {
        QFETCH(qint64, start);
        QFETCH(QString, text);
        QFETCH(bool, caseSensitive);
        QFETCH(int, foundIndex);
        auto p0 = makeProperty("p0", 0, "Hello World");
        auto p1 = makeProperty("secretName", 0, "un été", "secret label");
        p1->defaultValue = QStringLiteral("secret");
        p1->description = QStringLiteral("secret");
        p1->properties.append(makeProperty("sub", 0, "secret"));
        auto p2 = makeProperty("p2", 0, "HELLO again");
        const auto control = controlWith({p0, p1, p2});

        // The marker shows whether the out parameter was written. After a search without a match
        // it must still hold what the caller put in, which an initially null pointer could not
        // distinguish from being cleared.
        const auto marker = makeProperty("marker");
        std::shared_ptr<cControlProperty> found = marker;
        const bool result = control->HasInValue(start, text, caseSensitive, found);
        QCOMPARE(result, foundIndex >= 0);
        QCOMPARE(found, foundIndex >= 0 ? control->GetProperty(foundIndex) : marker);
    }

    void hasInValueEdges()
    {
        cWidgetControl empty;
        std::shared_ptr<cControlProperty> found;
        // Nothing to search gives false, even with -1 as start, and leaves the pointer null.
        QVERIFY(!empty.HasInValue(-1, "x", false, found));
        QVERIFY(!found);
        const auto control = controlWith({makeProperty("a", 0, "x")});
        // Only -1 has the special meaning; any lower start reaches the index check and throws,
        // although the control has a property.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, control->HasInValue(-2, "x", false, found));
    }

    void hasPropertyByDisplayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("own label, other case") << "CONTROL LABEL" << true;
        // A label replaces the internal name as display name, so the first property answers to
        // "Control Label" and no longer to "displayName".
        QTest::newRow("internal name hidden by label") << "displayName" << false;
        // Without a label the internal name serves as the display name.
        QTest::newRow("internal name when no label") << "OPTIONNAME" << true;
        QTest::newRow("missing") << "Variable" << false;
    }
    void hasPropertyByDisplayName()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        const auto control = controlWith(
            {makeProperty("displayName", 0, "", "Control Label"), makeProperty("optionName")});
        QCOMPARE(control->HasPropertyByDisplayName(name), expected);
    }

    void getDisplayName()
    {
        // The control's own field is empty at first, so the name comes from the value of the
        // property called "displayName" in any case. Once the field is set, it takes precedence
        // and the property's "Greeting" is no longer used.
        const auto control = controlWith({makeProperty("other", 0, "x"), makeProperty("DisplayName", 0, "Greeting")});
        QCOMPARE(control->GetDisplayName(), QStringLiteral("Greeting"));
        control->displayName = QStringLiteral("Text Field");
        QCOMPARE(control->GetDisplayName(), QStringLiteral("Text Field"));
        // With neither a field nor such a property the result is empty, not an error.
        QCOMPARE(cWidgetControl().GetDisplayName(), QString());
    }

    void setPropertyValueByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expectedDisplayName");
        QTest::addColumn<qint64>("expectedID");
        QTest::addColumn<QStringList>("expectedNames");
        QTest::addColumn<QStringList>("expectedValues");

        // These are the names and values the test starts with; rows derive their expectation from
        // them, so a change here must be repeated in the control built by the test.
        const QStringList names = {"optionName", "displayName", "helpText", "HELPTEXT"};
        const QStringList values = {"old", "Old Label", "first", "second"};
        // Setting the display name writes two places, the control's field and the value of the
        // matching property, which keep each other in step.
        QTest::newRow("displayName sets field and property")
            << "DISPLAYNAME" << "Greeting" << "Greeting" << qint64(1) << names
            << QStringList({"old", "Greeting", "first", "second"});
        // "helpText" and "HELPTEXT" are equal without regard to case; only the one at index 2
        // changes and the one at 3 keeps "second".
        QTest::newRow("only the first of two equal names")
            << "helptext" << "new" << "Text Field" << qint64(1) << names
            << QStringList({"old", "Old Label", "new", "second"});
        QTest::newRow("empty value empties the property")
            << "optionName" << "" << "Text Field" << qint64(1) << names
            << QStringList({"", "Old Label", "first", "second"});
        QTest::newRow("missing name appends a property")
            << "newName" << "v" << "Text Field" << qint64(1) << (names + QStringList{"newName"})
            << (values + QStringList{"v"});
        // The fraction is cut off, not rounded: 9.8 gives type 9. The property keeps the text as
        // it was given, "9.8".
        QTest::newRow("controlType 9.8 gives 9 and a property")
            << "controlType" << "9.8" << "Text Field" << qint64(9) << (names + QStringList{"controlType"})
            << (values + QStringList{"9.8"});
        // The number is read from the front of the text and what follows is ignored. 19 is also
        // the highest type accepted.
        QTest::newRow("controlType 19 with text after it")
            << "ControlType" << "19abc" << "Text Field" << qint64(19) << (names + QStringList{"ControlType"})
            << (values + QStringList{"19abc"});
        // Numbers that name no control type leave the type alone.
        for (const char *bad : {"-2.5", "0", "20", "abc", "", "1e400", "-1e400", "99999999999999999999"}) {
            // The type stays 1 in these rows, but the property is still appended with the given
            // text. They cover a negative fraction, both neighbours of the valid range, text
            // without a number, and numbers too large for a double or for 64 bits.
            QTest::newRow(qPrintable(QStringLiteral("controlType '%1' ignored").arg(bad)))
                << "controlType" << bad << "Text Field" << qint64(1) << (names + QStringList{"controlType"})
                << (values + QStringList{bad});
        }
    }
    void setPropertyValueByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, expectedDisplayName);
        QFETCH(qint64, expectedID);
        QFETCH(QStringList, expectedNames);
        QFETCH(QStringList, expectedValues);

        // The second property has a label of its own, so the row for "DISPLAYNAME" also shows that
        // matching goes by internal name and not by label.
        const auto control = controlWith({makeProperty("optionName", 0, "old"),
                                          makeProperty("displayName", 0, "Old Label", "Control Label"),
                                          makeProperty("helpText", 0, "first"),
                                          makeProperty("HELPTEXT", 0, "second")});
        control->internalID = 1;
        control->displayName = QStringLiteral("Text Field");
        const int logSize = RuntimeExceptionPlus::mDebugLog().size();

        control->SetPropertyValue(name, value);

        QCOMPARE(control->displayName, expectedDisplayName);
        QCOMPARE(control->internalID, expectedID);
        QCOMPARE(internalNames(*control), expectedNames);
        QStringList values;
        for (const auto &p : control->properties)
            values << p->value;
        QCOMPARE(values, expectedValues);
        // Setting by name appends an unknown property silently; the form that takes a property
        // logs it.
        QCOMPARE(RuntimeExceptionPlus::mDebugLog().size(), logSize);
        const auto last = control->properties.last();
        // Five properties mean that one was appended to the four. It must be a plain one: type 0,
        // not required, without description or default, and with its name as display name because
        // it has no label.
        if (control->properties.size() == 5) {
            QCOMPARE(last->Type, qint64(0));
            QCOMPARE(last->displayName(), name);
            QVERIFY(!last->Required);
            QVERIFY(last->description.isEmpty() && last->defaultValue.isEmpty());
        }
    }

    void controlTypePropertyIsFoundAgain()
    {
        const auto control = controlWith({makeProperty("optionName")});
        control->SetPropertyValue(QStringLiteral("controlType"), QStringLiteral("3"));
        // The first call appended the property; this one, in other case, must find and update it.
        // Otherwise the last index would be 2 and the old "3" would remain.
        control->SetPropertyValue(QStringLiteral("CONTROLTYPE"), QStringLiteral("4"));
        QCOMPARE(control->internalID, qint64(4));
        QCOMPARE(control->GetPropertyCount(), qint64(1));
        QCOMPARE(control->GetProperty(1)->value, QStringLiteral("4"));
    }

    void setPropertyValueFromProperty()
    {
        const auto target = makeProperty("helpText", 4, "old", "Help Text");
        target->description = QStringLiteral("kept");
        const auto control = controlWith({target});
        control->displayName = QStringLiteral("My Control");

        // A match takes over the value only.
        auto given = makeProperty("HELPTEXT", 0, "new", "Other");
        given->description = QStringLiteral("other");
        control->SetPropertyValue(given);
        // The last index is still 0, so the match updated the property in place and appended
        // nothing.
        QCOMPARE(control->GetPropertyCount(), qint64(0));
        QCOMPARE(target->value, QStringLiteral("new"));
        QCOMPARE(target->Type, qint64(4));
        QCOMPARE(target->description, QStringLiteral("kept"));
        QCOMPARE(target->displayName(), QStringLiteral("Help Text"));

        // A miss appends a copy and logs it.
        const auto missing = makeProperty("custom", 0, "x", "Custom Label");
        control->SetPropertyValue(missing);
        QCOMPARE(control->GetPropertyCount(), qint64(1));
        // The appended property is another object than the one passed in, so later changes by the
        // caller do not reach the control.
        QVERIFY(control->GetProperty(1) != missing);
        QCOMPARE(control->GetProperty(1)->value, QStringLiteral("x"));
        // The entry has a prefix in square brackets, so only its end is compared. It names the
        // property by its label and the control by its display name.
        QVERIFY2(latestLogEntry().endsWith(QStringLiteral("] Can't find property: Custom Label for My Control")),
                 qPrintable(latestLogEntry()));
        QVERIFY(latestLogEntry().startsWith(QLatin1Char('[')));

        // "Value" in any case is appended without a log line.
        const int logSize = RuntimeExceptionPlus::mDebugLog().size();
        const QString before = latestLogEntry();
        control->SetPropertyValue(makeProperty("valueProp", 0, "y", "VALUE"));
        QCOMPARE(control->GetPropertyCount(), qint64(2));
        // A log that has reached its limit keeps its size when a line is added, so the size alone
        // proves little; the text of the latest entry is compared as well.
        QCOMPARE(RuntimeExceptionPlus::mDebugLog().size(), qMin(logSize, RuntimeExceptionPlus::kDebugLogSize));
        QCOMPARE(latestLogEntry(), before);

        // "displayName" through the property form also sets the field.
        control->SetPropertyValue(makeProperty("displayname", 0, "Renamed"));
        QCOMPARE(control->displayName, QStringLiteral("Renamed"));
    }

    void setPropertyValuesMatchesOneByOne()
    {
        // The hashed setting of many values does what setting them one by one does.
        const auto make = [] {
            // Both ways of setting need the same starting state, so each gets a control with newly
            // made properties. Sharing them would let the first run change what the second one
            // starts from.
            auto control = controlWith({makeProperty("optionName", 0, "old"),
                                        makeProperty("displayName", 0, "Old Label", "Control Label"),
                                        makeProperty("helpText", 0, "first"), makeProperty("HELPTEXT", 0, "second")});
            control->internalID = 1;
            control->displayName = QStringLiteral("Text Field");
            return control;
        };
        // The order matters. "Extra" must find the "extra" appended earlier in the list and turn
        // its value from "1" to "2", and "helptext" must overwrite the "a" that "HelpText" set
        // with "b". A hash built once from the initial properties would miss the first of these.
        const QList<std::pair<QString, QString>> values{
            {"HelpText", "a"}, {"extra", "1"}, {"DISPLAYNAME", "New"}, {"controlType", "2"},
            {"Extra", "2"}, {"helptext", "b"}, {"value", "v"}, {"other", ""}};
        const auto oneByOne = make();
        for (const auto &[name, value] : values) {
            auto property = std::make_shared<cControlProperty>();
            property->internalName = name;
            property->value = value;
            oneByOne->SetPropertyValue(property);
        }
        const auto together = make();
        together->SetPropertyValues(values);
        QCOMPARE(together->displayName, oneByOne->displayName);
        QCOMPARE(together->internalID, oneByOne->internalID);
        QCOMPARE(internalNames(*together), internalNames(*oneByOne));
        for (qsizetype i = 0; i < together->properties.size(); ++i)
            QCOMPARE(together->properties.at(i)->value, oneByOne->properties.at(i)->value);
        // The misses ("value" excepted) in one line.
        QVERIFY2(latestLogEntry().endsWith(QLatin1String("] Can't find property: extra, controlType, other for New")),
                 qPrintable(latestLogEntry()));
    }

    void setPropertyValueWithNothing()
    {
        const auto control = controlWith({makeProperty("a", 0, "x")});
        // The null pointer has to be typed to choose the overload taking a property. It is refused
        // before anything is appended, as the unchanged last index shows.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, control->SetPropertyValue(std::shared_ptr<cControlProperty>()));
        QCOMPARE(control->GetPropertyCount(), qint64(0));
    }

    void classLookupsOverPrototypes()
    {
        QCOMPARE(cWidgetControl::GetControlInernalIDByDisplayName(QStringLiteral("Slider")), qint64(0));
        QVERIFY(!cWidgetControl::GetControlObjectbyDisplayName(QStringLiteral("Slider")));

        CatalogueStandIn catalogue;
        QCOMPARE(cWidgetControl::GetControlInernalIDByDisplayName(QStringLiteral("SLIDER")), qint64(2));
        QCOMPARE(cWidgetControl::GetControlObjectbyDisplayName(QStringLiteral("text field")),
                 mWidgetControlHelper::pControlTypes.at(0));
        QCOMPARE(cWidgetControl::GetControlInernalIDByDisplayName(QStringLiteral("Dial")), qint64(0));
        QVERIFY(!cWidgetControl::GetControlObjectbyDisplayName(QStringLiteral("Dial")));

        cWidgetControl control;
        control.internalID = 1;
        control.displayName = QStringLiteral("Before");
        control.addProperty(makeProperty("optionName"));
        // An unknown name leaves the control entirely as it was, rather than resetting its type to
        // 0.
        control.SetInternalIDByDisplayName(QStringLiteral("Dial"));
        QCOMPARE(control.internalID, qint64(1));
        QCOMPARE(control.displayName, QStringLiteral("Before"));
        control.SetInternalIDByDisplayName(QStringLiteral("sLIDER"));
        QCOMPARE(control.internalID, qint64(2));
        // The display name becomes the text passed in, with its spelling, while id and description
        // come from the prototype found.
        QCOMPARE(control.displayName, QStringLiteral("sLIDER"));
        QCOMPARE(control.description, mWidgetControlHelper::pControlTypes.at(1)->description);
        // The prototype's properties are not taken over: index 0 is still the last, holding the
        // control's own property.
        QCOMPARE(control.GetPropertyCount(), qint64(0));
        QCOMPARE(mWidgetControlHelper::pControlTypes.at(1)->displayName, QStringLiteral("Slider"));
    }

    void controlsTravelByReferenceInMessages()
    {
        const auto control = controlWith({makeProperty("optionName", 0, "x")});
        CallBackDictionary entries;
        entries.insert(QStringLiteral("Control"), QVariant::fromValue(control));
        entries.insert(QStringLiteral("Property"), QVariant::fromValue(control->GetProperty(0)));
        RecordingReceiver receiver;
        // Calling through the base class is how a sender that knows only mCallBack would do it.
        mCallBack &opener = receiver;
        QVERIFY(!opener.SendMessage(QStringLiteral("doSave"), QString()));
        QVERIFY(opener.SendMessage(QStringLiteral("valueset"), QVariant::fromValue(entries)));
        // Pointers are compared: the receiver must get the same control, so that its changes are
        // seen by the sender. The variant carries the shared pointer, not a copy of the control.
        QCOMPARE(receiver.control, control);
        QCOMPARE(receiver.property, control->GetProperty(0));
    }

    void setInternalIDTakesOnlyTypeIds()
    {
        cWidgetControl control;
        control.SetInternalID(19);
        QCOMPARE(control.internalID, qint64(19));
        // Numbers just outside 1 to 19 are ignored without an exception, and the type set before
        // stays.
        control.SetInternalID(20);
        control.SetInternalID(0);
        QCOMPARE(control.internalID, qint64(19));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestCWidgetControl)
#include "tst_cwidgetcontrol.moc"
