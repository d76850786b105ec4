/*
 * Checks that a copy referring to the properties of a frozen prototype behaves like one that owns
 * its properties from the start. prototype() builds the same control frozen or plain, apply() runs
 * the same steps on a copy of each, and the two are compared after each step as text. Asking a
 * referring copy for a property object makes that object, so the comparison during the steps reads
 * by index and name, and the one that walks the objects waits until the steps are done. Further
 * tests cover when objects come into being, who shares them, and lists with a null slot.
 */
#include "model/cwidgetcontrol.h"
#include "model/epropertytype.h"
#include "platform/exceptions.h"

#include "modelfixtures.h"

#include <QTest>

using ModelFixtures::makeProperty;

namespace {

// A prototype as the catalogue builds one: presets with values, types, labels and a required flag.
std::shared_ptr<cWidgetControl> prototype(bool frozen)
{
    auto control = std::make_shared<cWidgetControl>();
    control->internalID = 1;
    control->displayName = QStringLiteral("Text Field");
    control->description = QStringLiteral("One line text control field for entering text");
    auto optionName = makeProperty(QStringLiteral("optionName"), 0, QString(), QStringLiteral("Variable Option Name"));
    optionName->Required = true;
    // optionName goes in first; the tests below count on finding it at index 0.
    control->addProperty(optionName);
    control->addProperty(makeProperty(QStringLiteral("displayName"), 0, QString(), QStringLiteral("Control Label")));
    control->addProperty(makeProperty(QStringLiteral("controlWidth"), ePropertyType::Integer, QStringLiteral("180")));
    control->addProperty(makeProperty(QStringLiteral("UpdateUI"), ePropertyType::Boolean, QStringLiteral("TRUE")));
    control->addProperty(makeProperty(QStringLiteral("helpText"), 0, QStringLiteral("a <b> & c")));
    control->addProperty(makeProperty(QStringLiteral("rowTags"), ePropertyType::ControlList));
    auto defaultValue = makeProperty(QStringLiteral("defaultValue"));
    defaultValue->description = QStringLiteral("The value a new widget starts with");
    defaultValue->defaultValue = QStringLiteral("x");
    control->addProperty(defaultValue);
    // Freezing comes last, when the properties have their final fields, because copies refer to
    // these objects from then on. Without it, Copy() makes the copy's own objects at once.
    if (frozen)
        control->properties.freeze();
    return control;
}

// Everything a control shows of its properties, read without asking for their objects.
QString shownWithoutObjects(cWidgetControl &control)
{
    QStringList out{control.AsCode(), control.displayName, QString::number(control.GetPropertyCount()),
                    control.GetDisplayName()};
    for (qsizetype i = 0; i < control.properties.size(); ++i) {
        const QString name = control.properties.internalNameAt(i);
        // The value is read twice, by index and by the name in upper case, so a lookup that
        // respects case would show. "(none)" keeps a missing property apart from an empty value,
        // and "!" marks a label that the search by display name does not find. For controlWidth
        // the line starts with "controlWidth=180/".
        out << name + QLatin1Char('=') + control.properties.valueAt(i) + QLatin1Char('/')
                   + control.properties.displayNameAt(i) + QLatin1Char('/')
                   + control.propertyValue(name.toUpper()).value_or(QStringLiteral("(none)"))
                   + (control.HasPropertyByDisplayName(control.properties.displayNameAt(i)) ? "" : "!");
    }
    std::shared_ptr<cControlProperty> found;
    // The returned number is what gets recorded; found is needed for the call but not compared.
    out << QString::number(control.HasInValue(-1, QStringLiteral("nowhere"), false, found));
    return out.join(QLatin1Char('\n'));
}

// Every field of every property object.
QString objectFields(cWidgetControl &control)
{
    QStringList out;
    // Walking the list yields property objects, so on a referring copy this loop makes those that
    // do not exist yet. Call it when that state no longer matters.
    for (const std::shared_ptr<cControlProperty> &p : control.properties)
        out << QStringList{p->internalName, p->value, p->displayName(), QString::number(p->Type),
                           QString::number(p->Required), p->description, p->defaultValue, p->MinVersion,
                           QString::number(p->properties.size())}
                   .join(QLatin1Char('|'));
    return out.join(QLatin1Char('\n'));
}

// One step of a designer's or a reader's work on a control.
void apply(std::shared_ptr<cWidgetControl> &control, const QString &step)
{
    // Words are split at single spaces, so names and values in a step cannot contain any.
    const QStringList words = step.split(QLatin1Char(' '));
    const QString &verb = words.at(0);
    if (verb == QLatin1String("set")) {
        // value(2) gives an empty string when the word is absent, so "set helpText" clears the
        // value.
        control->SetPropertyValue(words.at(1), words.value(2));
    } else if (verb == QLatin1String("setProperty")) {
        control->SetPropertyValue(makeProperty(words.at(1), 0, words.value(2), QStringLiteral("Label")));
    } else if (verb == QLatin1String("values")) {
        QList<std::pair<QString, QString>> values;
        // The text is cut at the first "=", and the rest is the value: "optionName=a" becomes the
        // pair optionName and a, and a value may contain further "=" signs.
        for (const QString &pair : words.mid(1))
            values.append({pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1)});
        control->SetPropertyValues(values);
    } else if (verb == QLatin1String("copy")) {
        // control is a reference to the caller's pointer, so later steps and comparisons work on
        // the new copy.
        control = control->Copy();
    } else if (verb == QLatin1String("edit")) {
        // This writes to the object itself, past the control's own setter, and makes the object if
        // the copy was still referring. The name must exist, as the result is used without a
        // check.
        control->GetPropertyByInternalName(words.at(1))->value = words.value(2);
    } else if (verb == QLatin1String("add")) {
        control->addProperty(makeProperty(words.at(1), 0, words.value(2)));
    } else if (verb == QLatin1String("remove")) {
        control->properties.removeLast();
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

} // namespace

// A copy of a prototype whose properties were promised never to change refers to them until its
// own objects are asked for; whatever is done to it, it shows and holds exactly what a full copy of
// the same prototype shows and holds.
class TestControlPropertyList : public QObject
{
    Q_OBJECT

private slots:
    void referringCopyIsAFullCopy_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("untouched") << QStringList{};
        QTest::newRow("values set by name") << QStringList{"set optionName speed", "set DISPLAYNAME Speed", "set helpText"};
        // The second step repeats the added name in another case, so both copies must agree on
        // whether that is the same property.
        QTest::newRow("a property added by name") << QStringList{"set extra 1", "set EXTRA 2", "set other"};
        // One call mixes known names in other case, unknown names that differ in case alone (Foo
        // and foo) and a name given twice (displayName), where the order of the pairs matters.
        QTest::newRow("values as a reader sets them")
            << QStringList{"values optionName=a Foo=1 foo=2 displayName=X updateui=FALSE controlType=3 Value=v displayName=Y"};
        // The second call meets b, which the first one brought in, as B.
        QTest::newRow("values twice") << QStringList{"values a=1 b=2", "values B=3 c=4 optionName=n"};
        QTest::newRow("property form") << QStringList{"setProperty helptext new", "setProperty missing here"};
        QTest::newRow("a copy of a copy") << QStringList{"set optionName a", "set extra 1", "copy", "set optionName b"};
        // The object of optionName is made halfway, so the last step writes to a list that has had
        // an object edited behind the control's back.
        QTest::newRow("objects edited directly") << QStringList{"set extra 1", "edit optionName direct", "set helpText h"};
        QTest::newRow("an object added") << QStringList{"set optionName a", "add own 5", "set own 6"};
        // The copy is taken after the list has grown and shrunk again.
        QTest::newRow("the last removed") << QStringList{"set extra 1", "remove", "copy"};
        QTest::newRow("nested control list") << QStringList{"set rowTags <options><option/></options>"};
    }
    void referringCopyIsAFullCopy()
    {
        QFETCH(QStringList, steps);
        const std::shared_ptr<cWidgetControl> frozen = prototype(true);
        const std::shared_ptr<cWidgetControl> plain = prototype(false);
        // Recorded before copying, as the baseline for the check that work on a copy leaves the
        // prototype alone.
        const QString prototypeFields = objectFields(*frozen);
        std::shared_ptr<cWidgetControl> referring = frozen->Copy();
        std::shared_ptr<cWidgetControl> full = plain->Copy();
        // existingAt() gives the object in a slot without making one. These two checks prove that
        // the copies start out in different states; otherwise the test might compare two full
        // copies and pass for nothing.
        QVERIFY(!referring->properties.existingAt(0));
        QVERIFY(full->properties.existingAt(0));
        for (const QString &step : steps) {
            apply(referring, step);
            apply(full, step);
            // Comparing inside the loop ties a difference to the step that caused it, and because
            // this reading makes no objects, the next step still meets a referring copy.
            QCOMPARE(shownWithoutObjects(*referring), shownWithoutObjects(*full));
        }
        // From here on the referring copy has objects of its own. The text is compared once more
        // afterwards, because its values now come from those objects.
        QCOMPARE(objectFields(*referring), objectFields(*full));
        QCOMPARE(shownWithoutObjects(*referring), shownWithoutObjects(*full));
        // The prototype is what it was, and none of its objects is the copy's.
        QCOMPARE(objectFields(*frozen), prototypeFields);
        // contains() compares pointers here, so a separate object with equal fields does not count
        // as the prototype's.
        for (const auto &property : referring->properties)
            QVERIFY(!frozen->properties.contains(property));
    }

    void objectsAreMadeOnceAndKept()
    {
        const std::shared_ptr<cWidgetControl> frozen = prototype(true);
        const std::shared_ptr<cWidgetControl> copy = frozen->Copy();
        // A second copy of the same prototype, used to show that changes to the first reach
        // neither it nor the prototype.
        const std::shared_ptr<cWidgetControl> sibling = frozen->Copy();
        copy->SetPropertyValue(QStringLiteral("optionName"), QStringLiteral("speed"));
        // Reading values, searching and writing make no object.
        QCOMPARE(copy->propertyValue(QStringLiteral("OPTIONNAME")), QStringLiteral("speed"));
        // A missing property gives nullopt, while one that exists without a value gives an empty
        // string, as the sibling shows further down.
        QCOMPARE(copy->propertyValue(QStringLiteral("nothing")), std::nullopt);
        QVERIFY(!copy->AsCode().isEmpty());
        // The question is whether this very object is the one the control holds. The prototype's
        // object is not, even while the copy still refers to it.
        QVERIFY(!copy->isPropertyByInternalName(QStringLiteral("optionName"), frozen->properties.at(0)));
        // For a name the control does not have, a null pointer counts as the match.
        QVERIFY(copy->isPropertyByInternalName(QStringLiteral("nothing"), nullptr));
        QVERIFY(!copy->properties.existingAt(0));

        // The object asked for is the one kept, and the one every later question gives.
        const std::shared_ptr<cControlProperty> optionName = copy->GetPropertyByInternalName(QStringLiteral("optionName"));
        // The object is made after the value was set, so it has to take up "speed" from the copy
        // and not the empty value of the prototype.
        QCOMPARE(optionName->value, QStringLiteral("speed"));
        QCOMPARE(copy->properties.existingAt(0), optionName);
        QCOMPARE(copy->GetProperty(0), optionName);
        QVERIFY(copy->isPropertyByInternalName(QStringLiteral("OptionName"), optionName));
        QVERIFY(!sibling->isPropertyByInternalName(QStringLiteral("optionName"), optionName));
        optionName->value = QStringLiteral("typed");
        // Once the object exists, reading by name goes through it, so a direct change to it is
        // seen at once.
        QCOMPARE(copy->propertyValue(QStringLiteral("optionName")), QStringLiteral("typed"));
        QCOMPARE(sibling->propertyValue(QStringLiteral("optionName")), QString());
        QCOMPARE(frozen->properties.at(0)->value, QString());

        // A control copied by value holds the same objects, as one holding a plain list did.
        sibling->GetProperty(0);
        cWidgetControl byValue = *sibling;
        // Before the copy, GetProperty() asked for the object at index 0 alone; index 1 must
        // nevertheless give one and the same object to both controls.
        QCOMPARE(byValue.properties.at(1), sibling->properties.at(1));
    }

    void emptySlotsFailAsBefore()
    {
        // A prototype with an empty slot is copied in full, which fails as it always did.
        const std::shared_ptr<cWidgetControl> broken = prototype(false);
        broken->addProperty(nullptr);
        broken->properties.freeze();
        // The list was frozen, yet the null slot keeps its copies from referring, so Copy() meets
        // the slot and throws right away instead of leaving the failure to a later read.
        QVERIFY(!broken->properties.copiesRefer());
        QVERIFY_THROWS_EXCEPTION(NilObjectException, broken->Copy());
        QVERIFY_THROWS_EXCEPTION(NilObjectException, broken->AsCode());
        // The name matches none of the properties, so the search runs on to the null slot at the
        // end.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, broken->SetPropertyValue(QStringLiteral("missing"), QString()));
    }
};

QTEST_MAIN(TestControlPropertyList)
#include "tst_controlpropertylist.moc"
