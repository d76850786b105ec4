#include "platform/caseinsensitivekey.h"

#include <QHash>
#include <QtTest>
#include <vector>

// Names as hash keys that match in any letter case, as the program compares names.
class TestCaseInsensitiveKey : public QObject
{
    Q_OBJECT

private slots:
    void keysMatchAsNamesCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("ASCII") << "displayName" << "DISPLAYNAME";
        QTest::newRow("accented") << QString::fromUtf8("Äpfel") << QString::fromUtf8("äPFEL");
        QTest::newRow("Kelvin sign") << QString::fromUtf8("\u212Aelvin") << "kelvin";
        QTest::newRow("beyond the basic plane") << QString::fromUtf8("\U00010400x") << QString::fromUtf8("\U00010428X");
        QTest::newRow("different") << "optionName" << "optionNames";
    }
    void keysMatchAsNamesCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const bool same = a.compare(b, Qt::CaseInsensitive) == 0;
        QCOMPARE(CaseInsensitiveKey{a} == CaseInsensitiveKey{b}, same);
        if (same)
            QCOMPARE(qHash(CaseInsensitiveKey{a}, 7), qHash(CaseInsensitiveKey{b}, 7));
        QHash<CaseInsensitiveKey, int> table{{CaseInsensitiveKey{a}, 1}};
        QCOMPARE(table.value(CaseInsensitiveKey{b}), same ? 1 : 0);
    }

    // Names that differ only in their last letters (as generated names do) are spread over a table
    // that places each in the first free bucket from its hash on, as Qt's tables do: runs of
    // neighbouring hashes would make lookups walk thousands of buckets.
    void similarNamesSpreadOverBuckets()
    {
        constexpr size_t kBuckets = 8192;
        std::vector<bool> taken(kBuckets);
        int longestWalk = 0;
        for (int i = 0; i < int(kBuckets / 2); ++i) {
            size_t bucket = qHash(CaseInsensitiveKey{QStringLiteral("p%1").arg(i, 0, 36)}, 0) % kBuckets;
            int walk = 0;
            for (; taken[bucket]; bucket = (bucket + 1) % kBuckets)
                ++walk;
            taken[bucket] = true;
            longestWalk = qMax(longestWalk, walk);
        }
        QVERIFY2(longestWalk < 100, qPrintable(QString::number(longestWalk)));
    }
};

QTEST_MAIN(TestCaseInsensitiveKey)
#include "tst_caseinsensitivekey.moc"
