/*
 * Pins down how a control property labels itself, copies itself and finds its sub-properties. The
 * label is worked out when it is read: the stored one if there is one, otherwise the current
 * internal name, and Copy() stores that result in the copy. GetPropertyCount() returns the highest
 * valid index rather than the number of entries, so an empty property answers -1 and loops run up
 * to and including the count.
 */
#include "model/ccontrolproperty.h"
#include "model/cpluginproperty.h"
#include "platform/exceptions.h"

#include "modelfixtures.h"

#include <QTest>

using ModelFixtures::makeProperty;

class TestCControlProperty : public QObject
{
    Q_OBJECT

private slots:
    void displayNameFallsBackToInternalName()
    {
        cControlProperty property;
        property.internalName = QStringLiteral("optionName");
        QCOMPARE(property.displayName(), QStringLiteral("optionName"));
        property.setDisplayName(QStringLiteral("Variable Option Name"));
        QCOMPARE(property.displayName(), QStringLiteral("Variable Option Name"));
        // Setting an empty label brings the fallback back. The rename that follows shows that the
        // name is read afresh and not kept from the earlier call.
        property.setDisplayName(QString());
        QCOMPARE(property.displayName(), QStringLiteral("optionName"));
        property.internalName = QStringLiteral("renamed");
        QCOMPARE(property.displayName(), QStringLiteral("renamed"));

    }

    void settingAndPropertyShowTheSameLabel()
    {
        cPluginProperty setting;
        cControlProperty property;
        setting.internalName = property.internalName = QStringLiteral("htmlCode");
        // The two classes are compared with each other, first by fallback and then by stored
        // label, so that they cannot drift apart.
        QCOMPARE(setting.displayName(), property.displayName());
        setting.setDisplayName(QStringLiteral("HTML Code"));
        property.setDisplayName(QStringLiteral("HTML Code"));
        QCOMPARE(setting.displayName(), property.displayName());
    }

    void newPropertyIsEmpty()
    {
        cControlProperty property;
        QVERIFY(property.internalName.isEmpty() && property.value.isEmpty());
        QCOMPARE(property.Type, qint64(0));
        QVERIFY(!property.Required);
        // This is the highest index of an empty list, not an error code.
        QCOMPARE(property.GetPropertyCount(), qint64(-1));
        // A name that is not found gives a null pointer; the lookup does not throw.
        QVERIFY(!property.GetPropertyByInternalName(QString()));
    }

    void copyTakesFieldsButNotVersionOrSubProperties()
    {
        auto source = makeProperty(QStringLiteral("controlWidth"), 1, QStringLiteral("180"));
        source->description = QStringLiteral("Width");
        source->defaultValue = QStringLiteral("100");
        source->Required = true;
        source->MinVersion = QStringLiteral("3.1");
        source->properties.append(makeProperty(QStringLiteral("sub")));

        const auto copy = source->Copy();
        QVERIFY(copy && copy != source);
        QCOMPARE(copy->description, source->description);
        QCOMPARE(copy->internalName, source->internalName);
        QCOMPARE(copy->defaultValue, source->defaultValue);
        QCOMPARE(copy->value, source->value);
        QCOMPARE(copy->Type, source->Type);
        QCOMPARE(copy->Required, source->Required);
        QVERIFY(copy->MinVersion.isEmpty());
        // The source holds one sub-property, which would make this 0 if it had been copied along.
        QCOMPARE(copy->GetPropertyCount(), qint64(-1));

        // The copy stored the effective label: it no longer follows its own internal name.
        copy->internalName = QStringLiteral("other");
        QCOMPARE(copy->displayName(), QStringLiteral("controlWidth"));
        // The source never had a label of its own, since makeProperty() was given none, so it
        // still follows its internal name while the copy keeps "controlWidth".
        source->internalName = QStringLiteral("changed");
        QCOMPARE(source->displayName(), QStringLiteral("changed"));

        copy->value = QStringLiteral("1");
        QCOMPARE(source->value, QStringLiteral("180"));
    }

    void subPropertyLookupIgnoresCaseAndStaysFlat()
    {
        cControlProperty holder;
        auto first = makeProperty(QStringLiteral("optionName"));
        auto nested = makeProperty(QStringLiteral("inner"));
        // The nested property sits in the list of the first entry, not in the holder's, so the
        // holder's lookup must not reach it.
        first->properties.append(nested);
        auto second = makeProperty(QStringLiteral("optionname"));
        holder.properties = {first, second};

        // Two entries, so the highest index is 1.
        QCOMPARE(holder.GetPropertyCount(), qint64(1));
        // Both names match when case is ignored; the earlier entry in the list wins, and the
        // second can be reached by its index.
        QCOMPARE(holder.GetPropertyByInternalName(QStringLiteral("OPTIONNAME")), first);
        QVERIFY(!holder.GetPropertyByInternalName(QStringLiteral("inner")));
        QCOMPARE(holder.GetProperty(1), second);
        // Unlike a lookup by name, an index outside 0 to 1 throws instead of giving null.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, holder.GetProperty(2));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, holder.GetProperty(-1));

        // Walking through the interface visits every entry once.
        ifControlCommon &common = holder;
        QStringList names;
        // The comparison must be <=: with a count of 1 the loop visits 0 and 1, while < would drop
        // the last entry. For an empty list the count of -1 means no pass at all.
        for (qint64 i = 0; i <= common.GetPropertyCount(); ++i)
            names << common.GetProperty(i)->internalName;
        QCOMPARE(names, QStringList({"optionName", "optionname"}));
    }
};

QTEST_MAIN(TestCControlProperty)
#include "tst_ccontrolproperty.moc"
