/*
 * Makes one real temporary folder with a file, a folder, three links, a named pipe and a socket,
 * then checks how BundleEntry classifies paths and stamps files. QtTest runs initTestCase first,
 * and the later tests read the entries it made, so they must leave them unchanged. The stamp test
 * writes to a file of its own.
 */
#include "bundle/bundleentry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "bundlefixtures.h"

using BundleEntry::Kind;

// Lets Kind be stored in a QVariant, which the typed test column and QFETCH need.
Q_DECLARE_METATYPE(BundleEntry::Kind)

// What an entry is, judged from the entry itself and never by opening it.
class TestBundleEntry : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString at(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile file(at("file.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("abc"), 3);
        file.close();
        QVERIFY(QDir().mkdir(at("folder")));
        QVERIFY(QFile::link(at("file.txt"), at("to-file")));
        QVERIFY(QFile::link(at("folder"), at("to-folder")));
        QVERIFY(QFile::link(at("nowhere"), at("dangling")));
        QVERIFY(BundleFixtures::makePipe(at("pipe")));
        QVERIFY(BundleFixtures::makeSocket(at("socket")));
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("file") << "file.txt" << Kind::File;
        QTest::newRow("folder") << "folder" << Kind::Folder;
        QTest::newRow("link to a file") << "to-file" << Kind::Link;
        QTest::newRow("link to a folder") << "to-folder" << Kind::Link;
        QTest::newRow("dangling link") << "dangling" << Kind::Link;
        QTest::newRow("named pipe") << "pipe" << Kind::Special;
        QTest::newRow("socket") << "socket" << Kind::Special;
        QTest::newRow("missing") << "missing" << Kind::Missing;
        // The path runs through a regular file, so the lookup fails in another way than for an
        // absent name; both count as Missing.
        QTest::newRow("inside a file") << "file.txt/x" << Kind::Missing;
    }
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(Kind, kind);
        // The three answers must agree: "to-folder" exists but is no folder, and "dangling" exists
        // although its target does not.
        QCOMPARE(BundleEntry::kindOf(at(name)), kind);
        QCOMPARE(BundleEntry::exists(at(name)), kind != Kind::Missing);
        QCOMPARE(BundleEntry::isFolder(at(name)), kind == Kind::Folder);
    }

    void devicesAreSpecial()
    {
        QCOMPARE(BundleEntry::kindOf(QStringLiteral("/dev/null")), Kind::Special);
        QCOMPARE(BundleEntry::kindOf(QString()), Kind::Missing);
    }

    // A rewrite of the same length shows in the time; another length in the size.
    void stamps()
    {
        const QString path = at("stamped.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("one"), 3);
        file.close();
        const BundleEntry::Stamp first = BundleEntry::stampOf(path);
        QCOMPARE(first.size, 3);
        QCOMPARE(BundleEntry::stampOf(path), first);

        // WriteOnly alone would truncate the file, and the size would no longer be 3.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(BundleEntry::stampOf(int(file.handle())), first);
        // Nanoseconds become milliseconds here; five seconds outweigh the fraction lost and any
        // coarse file time.
        QVERIFY(file.setFileTime(QDateTime::fromMSecsSinceEpoch(first.modifiedNs / 1000000).addSecs(-5),
                                 QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(BundleEntry::stampOf(path) != first);
        QCOMPARE(BundleEntry::stampOf(path).size, 3);

        // -1 keeps a missing entry apart from an empty file, whose size is 0.
        QCOMPARE(BundleEntry::stampOf(at("missing")).size, -1);
        // The link itself is measured: its size is the byte length of the target path it stores.
        QCOMPARE(BundleEntry::stampOf(at("dangling")).size, qint64(QFile::encodeName(at("nowhere")).size()));
    }
};

QTEST_MAIN(TestBundleEntry)
#include "tst_bundleentry.moc"
