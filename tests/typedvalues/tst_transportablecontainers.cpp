/*
 * Exercises the array and dictionary containers directly in memory, without any XML text in
 * between. Small values are built with str() and listOf(), the container is read or changed, and
 * the outcome is checked either by pointer, to show that the same object comes back, or as one
 * line of text through describe(). Reading a missing array entry gives nil, while writing or
 * removing outside the range throws, and the tests hold both halves of that rule. The last test
 * pins the numeric code that each kind of value reports.
 */
#include "typedvaluedescription.h"

#include "platform/exceptions.h"

#include <QtTest>

namespace {

// Returns the base pointer type, so a QCOMPARE with what Item() or Value() returns compares two
// pointers by address, not two texts.
TransportableItemPtr str(const QString &text)
{
    return std::make_shared<TransportableString>(text);
}

// A nullptr in the list is appended like a value and becomes an empty slot that still counts:
// listOf({a, nullptr, b}) has three entries.
std::shared_ptr<TransportableArray> listOf(const QList<TransportableItemPtr> &items)
{
    auto array = std::make_shared<TransportableArray>();
    for (const TransportableItemPtr &item : items)
        array->Append(item);
    return array;
}

} // namespace

class TestTransportableContainers : public QObject
{
    Q_OBJECT

private slots:
    void arrayReadsNilOutsideItsRange();
    void arrayWritesAndRemovesOnlyInsideItsRange();
    void hasString_data();
    void hasString();
    void dictionaryKeysIgnoreLetterCase();
    void dictionaryKeepsNilEntries();
    void typeCodes();
};

void TestTransportableContainers::arrayReadsNilOutsideItsRange()
{
    TransportableArray empty;
    QCOMPARE(empty.Count(), 0);
    // Index 0 is already past the end here, so this read and the one at -1 both take the
    // out-of-range path and give nil.
    QVERIFY(!empty.Item(0));
    QVERIFY(!empty.Item(-1));

    const TransportableItemPtr a = str(QStringLiteral("a"));
    const TransportableItemPtr b = str(QStringLiteral("b"));
    auto list = listOf({a, nullptr, b});
    QCOMPARE(list->Count(), 3);
    QVERIFY(!list->Item(1));
    QCOMPARE(list->Item(2), b); // the same object, not a copy
    QVERIFY(!list->Item(3));
}

void TestTransportableContainers::arrayWritesAndRemovesOnlyInsideItsRange()
{
    auto list = listOf({str(QStringLiteral("a")), str(QStringLiteral("b")), str(QStringLiteral("c"))});
    // With three entries the valid indexes are 0 to 2. Index 3 equals the count and is refused for
    // writing as well, so Item(3, value) does not append. The describe() line afterwards shows
    // that the failed calls changed nothing.
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, list->Remove(3));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, list->Remove(-1));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, list->Item(3, str(QStringLiteral("d"))));
    QCOMPARE(describe(list), QStringLiteral("array[string:a,string:b,string:c]"));

    // Writing nil empties slot 2 but keeps it, whereas Remove(0) closes the gap: b moves from
    // index 1 to 0 and the count drops to two.
    list->Item(2, nullptr);
    QCOMPARE(describe(list), QStringLiteral("array[string:a,string:b,nil]"));
    list->Remove(0);
    QCOMPARE(describe(list), QStringLiteral("array[string:b,nil]"));
}

void TestTransportableContainers::hasString_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("found");

    QTest::newRow("other letter case") << QStringLiteral("HELLO") << true;
    QTest::newRow("decimal form of an integer") << QStringLiteral("42") << false;
    QTest::newRow("trailing blank not trimmed") << QStringLiteral("bye") << false;
    QTest::newRow("empty text, no empty entry") << QString() << false;
    QTest::newRow("nested list not searched") << QStringLiteral("deep") << false;
}

void TestTransportableContainers::hasString()
{
    QFETCH(QString, wanted);
    QFETCH(bool, found);
    // One entry for each row of the table: the integer 42 is not matched by its digits, "bye "
    // keeps its blank, and "deep" lies one level down, where the search does not go.
    auto list = listOf({nullptr, std::make_shared<TransportableInteger>(42), str(QStringLiteral("hello")),
                        str(QStringLiteral("bye ")), listOf({str(QStringLiteral("deep"))})});
    QCOMPARE(list->HasString(wanted), found);

    // The row with empty text found nothing although the list holds a nil entry, so nil does not
    // count as empty text. Once a real empty string is appended, the same search succeeds.
    list->Append(str(QString()));
    QVERIFY(list->HasString(QString()));
}

void TestTransportableContainers::dictionaryKeysIgnoreLetterCase()
{
    TransportableDictionary dict;
    const TransportableItemPtr x = str(QStringLiteral("x"));
    const TransportableItemPtr y = str(QStringLiteral("y"));
    dict.Value(QStringLiteral("Wrap"), x);
    dict.Value(QStringLiteral("WRAP"), y);
    QCOMPARE(dict.Count(), 1);
    QCOMPARE(dict.Value(QStringLiteral("wrap")), y);
    // Compared in lower case, because both spellings were written and this test does not fix which
    // one the key keeps.
    QCOMPARE(dict.Key(0).toLower(), QStringLiteral("wrap"));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, dict.Key(1));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, dict.Key(-1));

    const TransportableItemPtr fallback = str(QStringLiteral("default"));
    // Reading an absent key must not create it, which is why HasKey() is asked after Value().
    QVERIFY(!dict.Value(QStringLiteral("never")));
    QVERIFY(!dict.HasKey(QStringLiteral("never")));
    QCOMPARE(dict.LookUp(QStringLiteral("never"), fallback), fallback);
}

void TestTransportableContainers::dictionaryKeepsNilEntries()
{
    TransportableDictionary dict;
    dict.Value(QStringLiteral("first"), str(QStringLiteral("1")));
    dict.Value(QStringLiteral("empty"), nullptr);
    QVERIFY(dict.HasKey(QStringLiteral("EMPTY")));
    QVERIFY(!dict.Value(QStringLiteral("empty")));
    // The fallback is for missing keys only. This key exists with a nil entry, so LookUp() returns
    // that nil and not "default".
    QVERIFY(!dict.LookUp(QStringLiteral("empty"), str(QStringLiteral("default"))));
    QCOMPARE(dict.Count(), 2);
    QCOMPARE(dict.Key(0), QStringLiteral("first"));
    QCOMPARE(dict.Key(1), QStringLiteral("empty"));
}

void TestTransportableContainers::typeCodes()
{
    // The order is the expectation: the item at position i must report code i + 1, so the string
    // is 1 and the binary value is 9. A new kind belongs at the position that matches its code.
    const QList<TransportableItemPtr> items = {
        str(QString()),
        std::make_shared<TransportableInteger>(0),
        std::make_shared<TransportableDouble>(0.0),
        std::make_shared<TransportableBoolean>(false),
        std::make_shared<TransportableArray>(),
        std::make_shared<TransportableDictionary>(),
        std::make_shared<TransportableColor>(ColorValue()),
        std::make_shared<TransportableFolderItem>(QFileInfo()),
        std::make_shared<TransportableBinary>(QByteArray()),
    };
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(qint64(items.at(i)->Type()), qint64(i + 1));
}

QTEST_MAIN(TestTransportableContainers)
#include "tst_transportablecontainers.moc"
