/*
 * Checks how paths are classified and stamped, working on a real file system. One temporary folder
 * is filled before the first test with a file, a folder, three links, a pipe and a socket, and the
 * table of kinds refers to these entries by name. The stamp test writes a file of its own there
 * but also relies on the dangling link, so the setup has to succeed before the other tests mean
 * anything.
 */
#include "model/fileentry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "specialentries.h"

using FileEntry::Kind;

// Lets the enum travel through the QVariant-based test table that kinds_data() fills and QFETCH
// reads.
Q_DECLARE_METATYPE(FileEntry::Kind)

// What an entry is, judged from the entry itself and never by opening it.
class TestFileEntry : public QObject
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
        // The target is never created. stamps() also uses this link, where the length of the
        // target's path matters.
        QVERIFY(QFile::link(at("nowhere"), at("dangling")));
        QVERIFY(SpecialEntries::makePipe(at("pipe")));
        QVERIFY(SpecialEntries::makeSocket(at("socket")));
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
        // A path below a regular file fails with a different system error than an absent name
        // does, yet both have to count as missing.
        QTest::newRow("inside a file") << "file.txt/x" << Kind::Missing;
    }
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(Kind, kind);
        QCOMPARE(FileEntry::kindOf(at(name)), kind);
        // The three predicates must agree with the kind of the same row: "to-file" is a Link, so
        // isFile() is false although its target is a file.
        QCOMPARE(FileEntry::exists(at(name)), kind != Kind::Missing);
        QCOMPARE(FileEntry::isFile(at(name)), kind == Kind::File);
        QCOMPARE(FileEntry::isFolder(at(name)), kind == Kind::Folder);
    }

    void devicesAreSpecial()
    {
        QCOMPARE(FileEntry::kindOf(QStringLiteral("/dev/null")), Kind::Special);
        QCOMPARE(FileEntry::kindOf(QString()), Kind::Missing);
    }

    // A rewrite of the same length shows in the time; another length in the size.
    void stamps()
    {
        const QString path = at("stamped.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("one"), 3);
        file.close();
        const FileEntry::Stamp first = FileEntry::stampOf(path);
        QCOMPARE(first.size, 3);
        QCOMPARE(FileEntry::stampOf(path), first);

        // ReadWrite keeps the content. WriteOnly alone would truncate the file to 0 bytes, and the
        // stamp taken through the handle could not equal the first one.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(FileEntry::stampOf(int(file.handle())), first);
        // Nanoseconds become milliseconds by dividing by 1000000. Setting the time five seconds
        // back makes the change independent of how finely the file system records it.
        QVERIFY(file.setFileTime(QDateTime::fromMSecsSinceEpoch(first.modifiedNs / 1000000).addSecs(-5),
                                 QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(FileEntry::stampOf(path) != first);
        QCOMPARE(FileEntry::stampOf(path).size, 3);

        QCOMPARE(FileEntry::stampOf(at("missing")).size, -1);
        // A link is stamped as itself: its size is the byte length of the target path it stores,
        // even though nothing exists there.
        QCOMPARE(FileEntry::stampOf(at("dangling")).size, qint64(QFile::encodeName(at("nowhere")).size()));
    }
};

QTEST_MAIN(TestFileEntry)
#include "tst_fileentry.moc"
