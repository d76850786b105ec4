/*
 * Checks how Preferences loads, answers and saves its XML file, using real files in Qt's test-mode
 * folders. A typical test puts a document in place with writeFile, calls Load, reads or changes
 * values through BooleanValue and setBooleanValue, calls Save, then compares pLastError and the
 * bytes on disk. MyDict and pLastError outlive a single test, so init clears them and the files
 * before each test function and data row. Saves that run out of room, are killed or race with each
 * other run in forked children, which report back as text. initTestCase has to redirect the
 * standard paths before anything touches the disk.
 */
#include "typedvalues/preferences.h"
#include "typedvalues/transportableboolean.h"
#include "typedvalues/transportablestring.h"

#include "model/filecommands.h"
#include "model/runtimeexceptionplus.h"
#include "platform/appidentity.h"
#include "platform/recordinginteraction.h"

#include "forkedchild.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The first of the two places for the file. A file here is used and saved in place, and the data
// folder is then not created.
QString preferencesFolderFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(App().ApplicationIdentifier + QStringLiteral(".xml"));
}

// The folder Load creates on a first run. Tests also delete it whole or put a plain file under its
// name.
QString dataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(App().AppName);
}

QString dataFolderFile()
{
    return QDir(dataFolder()).filePath(App().ApplicationIdentifier + QStringLiteral(".xml"));
}

// Creates missing parent folders first, since init has removed the data folder. The file is closed
// when the function returns, so a following Load sees all the bytes.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened gives "<missing>", so a failed comparison tells an absent file from
// an empty one, which gives no bytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Serves both as input and as the exact output expected of Save, so it has no line breaks or
// indentation. It is 123 bytes long, which the size and disk-room tests below depend on.
const QByteArray kTrueDocument = "<TransportableItem><dictionary><item><key>softwrap_editor</key><boolean>1</boolean>"
                                 "</item></dictionary></TransportableItem>";

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once for each row.
class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstRunCreatesTheFolderAndSavesAnEmptyDictionary();
    void savesTheExactSoftwrapDocument();
    void fileInThePreferencesFolderIsUsedThere();
    void readsKeysInAnyLetterCase();
    void valuesOfOtherKindsGiveTheDefault_data();
    void valuesOfOtherKindsGiveTheDefault();
    void badFilesStartWithDefaults_data();
    void badFilesStartWithDefaults();
    void unreadableFileShowsTheMessage();
    void malformedFileIsReplacedOnlyWhenSaved();
    void saveThatCannotReachItsFolderIsLogged();
    void fullDiskKeepsTheEarlierFile_data();
    void fullDiskKeepsTheEarlierFile();
    void loadKeepsOnlyWhatSaves();
    void saveRemovesItsOwnLeftovers_data();
    void saveRemovesItsOwnLeftovers();
    void twoProcessesSaveAtOnce();
    void killedSaveKeepsTheEarlierFile();

private:
    // Records the messages Preferences would show to the user. Registered by address in
    // initTestCase, so it has to live as long as the tests run.
    RecordingInteraction m_user;
};

void TestPreferences::initTestCase()
{
    // Must come before any path is asked for: init deletes files at these locations, and without
    // test mode they would be the user's own preferences.
    QStandardPaths::setTestModeEnabled(true);
    setUserInteraction(&m_user);
}

void TestPreferences::init()
{
    QFile::remove(preferencesFolderFile());
    // Takes any temporaries left by an earlier test along with the file. It removes folders only,
    // so a plain file of this name would stay.
    QDir(dataFolder()).removeRecursively();
    Preferences::MyDict.reset();
    Preferences::pLastError = 0;
    // Assigns into the same object instead of replacing it, so the pointer given to
    // setUserInteraction stays valid while the recorded calls are emptied.
    m_user = RecordingInteraction();
}

void TestPreferences::firstRunCreatesTheFolderAndSavesAnEmptyDictionary()
{
    Preferences::Load();
    QVERIFY(QFileInfo(dataFolder()).isDir());
    // With no file in either place, Load reports -1 and leaves the dictionary null, but shows no
    // message: a first run is not an error to the user.
    QCOMPARE(Preferences::pLastError, -1);
    QVERIFY(!Preferences::MyDict);
    QVERIFY(m_user.calls.isEmpty());

    // Asking for a value creates the missing dictionary but adds no entry for the key, hence the
    // count of 0. Save then has something to write.
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), false), false);
    QVERIFY(Preferences::MyDict);
    QCOMPARE(Preferences::MyDict->Count(), 0);

    Preferences::Save();
    QCOMPARE(Preferences::pLastError, 0);
    QCOMPARE(readFile(dataFolderFile()), QByteArray("<TransportableItem><dictionary/></TransportableItem>"));
    QVERIFY(!QFile::exists(preferencesFolderFile()));
}

void TestPreferences::savesTheExactSoftwrapDocument()
{
    // Neither a dictionary nor the data folder exists here, as Load was not called. Setting the
    // value makes the first and saving makes the second.
    Preferences::setBooleanValue(QStringLiteral("softwrap_editor"), true);
    Preferences::Save();
    QCOMPARE(readFile(dataFolderFile()), kTrueDocument);

    // The same key in other letter case replaces the entry.
    Preferences::setBooleanValue(QStringLiteral("SoftWrap_Editor"), false);
    Preferences::Save();
    // replace changes its object in place, so it works on a copy and leaves the shared constant as
    // it is. The key keeps its first spelling although the second call wrote it differently.
    QCOMPARE(readFile(dataFolderFile()), QByteArray(kTrueDocument).replace("<boolean>1", "<boolean>0"));

    // Dropping the dictionary forces the answer to come from the file. The default passed is true,
    // so false can only be the stored value.
    Preferences::MyDict.reset();
    Preferences::Load();
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), true), false);
}

void TestPreferences::fileInThePreferencesFolderIsUsedThere()
{
    writeFile(preferencesFolderFile(), kTrueDocument);
    Preferences::Load();
    // Load must find this file before it turns to the data folder; otherwise the folder would have
    // been created as on a first run.
    QVERIFY(!QFileInfo::exists(dataFolder()));
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), false), true);

    Preferences::setBooleanValue(QStringLiteral("softwrap_editor"), false);
    Preferences::Save();
    QCOMPARE(Preferences::pLastError, 0);
    QVERIFY(readFile(preferencesFolderFile()).contains("<boolean>0</boolean>"));
    QVERIFY(!QFileInfo::exists(dataFolder()));
}

void TestPreferences::readsKeysInAnyLetterCase()
{
    writeFile(dataFolderFile(), QByteArray(kTrueDocument).replace("softwrap_editor", "SOFTWRAP_Editor"));
    Preferences::Load();
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), false), true);
}

// An entry counts only if its key matches and its value is a boolean. A string "1" is not
// converted.
void TestPreferences::valuesOfOtherKindsGiveTheDefault_data()
{
    QTest::addColumn<QByteArray>("item");

    QTest::newRow("string 1") << QByteArray("<item><key>softwrap_editor</key><string>1</string></item>");
    QTest::newRow("no value") << QByteArray("<item><key>softwrap_editor</key></item>");
    QTest::newRow("no such key") << QByteArray("<item><key>other</key><boolean>1</boolean></item>");
}

void TestPreferences::valuesOfOtherKindsGiveTheDefault()
{
    QFETCH(QByteArray, item);
    writeFile(dataFolderFile(), "<TransportableItem><dictionary>" + item + "</dictionary></TransportableItem>");
    Preferences::Load();
    QVERIFY(Preferences::MyDict);
    // Asked with both defaults, because a fixed answer of either true or false would pass one of
    // the two checks.
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), true), true);
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), false), false);
}

// Each row pairs a file's content with a part of the log entry its failure must leave. Texts
// ending in "Exception" are also checked for where they were caught.
void TestPreferences::badFilesStartWithDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("logged");

    QTest::newRow("not XML") << QByteArray("<TransportableItem><dictionary>") << QStringLiteral("well-formed");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("well-formed");
    QTest::newRow("string instead of dictionary")
        << QByteArray("<TransportableItem><string>1</string></TransportableItem>")
        << QStringLiteral("TypeMismatchException");
    QTest::newRow("empty wrapper") << QByteArray("<TransportableItem/>") << QStringLiteral("NilObjectException");
    // Stack overflow at every start-up, before the limit on nesting.
    QTest::newRow("31,000 nested arrays")
        << "<TransportableItem><dictionary><item><key>a</key>" + QByteArray("<array>").repeated(31000)
               + QByteArray("</array>").repeated(31000) + "</item></dictionary></TransportableItem>"
        << QStringLiteral("nested deeper than 256 levels");
    // Padding brings the text to one byte over the limit: 123 bytes plus 16,777,094 spaces make
    // 16,777,217. The spaces follow a valid document, so only the size can be the reason for
    // refusal.
    QTest::newRow("larger than 16 MB")
        << kTrueDocument + QByteArray(16 * 1024 * 1024 + 1 - kTrueDocument.size(), ' ')
        << QStringLiteral("not well-formed XML: The text is larger than 16 MB");
    // The colour has only two parts. The root is the dictionary itself, and the expected entry
    // shows that the missing wrapper is not what stops the load.
    QTest::newRow("broken colour")
        << QByteArray("<dictionary><item><key>c</key><color>1,2</color></item></dictionary>")
        << QStringLiteral("OutOfBoundsException");
}

void TestPreferences::badFilesStartWithDefaults()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, logged);
    writeFile(dataFolderFile(), content);

    Preferences::Load(); // must not throw
    QVERIFY(!Preferences::MyDict);
    // Differs from a missing or unreadable file, which gives -1: the bytes were read, and only
    // their content was refused. The null dictionary and the log entry are the signs of that.
    QCOMPARE(Preferences::pLastError, 0);
    QVERIFY(m_user.calls.isEmpty());
    // init does not empty the debug log, so this relies on the entry made by the latest Load
    // standing at index 0.
    const QString entry = RuntimeExceptionPlus::mDebugLog().value(0);
    QVERIFY2(entry.contains(logged), qPrintable(entry));
    // For exceptions the entry must end with the method that caught them, on a line of its own.
    // The XML and size messages are not held to this.
    if (logged.endsWith(QLatin1String("Exception")))
        QVERIFY2(entry.endsWith(QLatin1String("\nPreferences.Load")), qPrintable(entry));
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), false), false);
}

void TestPreferences::unreadableFileShowsTheMessage()
{
    // A folder in the file's place: it exists, but cannot be opened as a file.
    QVERIFY(QDir().mkpath(dataFolderFile()));
    Preferences::Load();
    // Unlike a missing file, one that exists but cannot be opened is reported to the user, with
    // the file system's reason as the explanation.
    QCOMPARE(Preferences::pLastError, -1);
    QVERIFY(!Preferences::MyDict);
    QCOMPARE(m_user.messageTexts(), QStringList{QStringLiteral("Error: Could not read preferences file.")});
    QCOMPARE(m_user.messages.at(0).explanation,
             QStringLiteral("The name provided is invalid. The name may be in use by another file in the same "
                            "directory or contain invalid characters. Please specify a different name."));
}

void TestPreferences::malformedFileIsReplacedOnlyWhenSaved()
{
    writeFile(dataFolderFile(), "<oops");
    Preferences::Load();
    // Without a dictionary Save gives -1 and leaves the file alone, so a damaged file is not
    // overwritten merely by starting and quitting.
    Preferences::Save();
    QCOMPARE(Preferences::pLastError, -1);
    QCOMPARE(readFile(dataFolderFile()), QByteArray("<oops"));

    // Reading a value creates an empty dictionary, and from then on Save may replace the damaged
    // file.
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), false), false);
    Preferences::Save();
    QCOMPARE(Preferences::pLastError, 0);
    QCOMPARE(readFile(dataFolderFile()), QByteArray("<TransportableItem><dictionary/></TransportableItem>"));
}

void TestPreferences::saveThatCannotReachItsFolderIsLogged()
{
    // Loading and changing a value first gives Save a dictionary. Without one it would return -1
    // for that reason and the folder would not be tested.
    writeFile(dataFolderFile(), kTrueDocument);
    Preferences::Load();
    Preferences::setBooleanValue(QStringLiteral("softwrap_editor"), false);
    // A folder in place of the file's folder: the application-data folder cannot be made.
    QFile::remove(dataFolderFile());
    QDir(dataFolder()).removeRecursively();
    writeFile(dataFolder(), "a file where the folder should be");
    Preferences::Save();
    QCOMPARE(Preferences::pLastError, -1);
    QVERIFY(RuntimeExceptionPlus::mDebugLog().value(0).contains(QLatin1String("Preferences.Save")));
    // init cannot clear this away, since removeRecursively does nothing when the path is a plain
    // file. Left here, it would block the data folder for the next tests.
    QFile::remove(dataFolder());
}

void TestPreferences::fullDiskKeepsTheEarlierFile_data()
{
    // The document to be saved has two entries and 182 bytes, so 40 bytes of room cut it off
    // inside the first <key> tag, and 0 stops it at once.
    QTest::addColumn<qint64>("room"); // bytes of the new file the disk takes

    QTest::newRow("nothing fits") << qint64(0);
    QTest::newRow("part of it fits") << qint64(40);
}

// A save at quit on a full disk: the earlier file stays whole, the failure is logged, and the
// next start finds the preferences as they were saved before.
void TestPreferences::fullDiskKeepsTheEarlierFile()
{
    QFETCH(qint64, room);
    writeFile(dataFolderFile(), kTrueDocument);
    Preferences::Load();
    Preferences::setBooleanValue(QStringLiteral("softwrap_editor"), false);
    Preferences::setBooleanValue(QStringLiteral("another_setting"), true);

    const ForkedChild::Outcome outcome = ForkedChild::run(
        [] {
            // The child works on its own copy of memory, so its pLastError and log never reach the
            // parent's variables and have to be returned as text: the error on the first line, the
            // log entry after it.
            Preferences::Save();
            return QByteArray::number(Preferences::pLastError) + '\n'
                   + RuntimeExceptionPlus::mDebugLog().value(0).toUtf8();
        },
        room);
    QVERIFY2(outcome.exited && outcome.exitCode == 0, outcome.output.constData());
    const QList<QByteArray> reported = outcome.output.split('\n');
    QCOMPARE(reported.value(0), QByteArray("-1"));
    const QString logged = QString::fromUtf8(reported.value(1));
    // EFBIG is what a write past a process's file size limit fails with. The expected reason is
    // built by the same translation the program has for errno values, not spelled out here.
    const QString reason = FileCommands::GetFileSystemError(FileCommands::errorCodeFromErrno(EFBIG));
    QVERIFY2(logged.endsWith(QLatin1String("Preferences.Save: could not write ") + dataFolderFile()
                             + QLatin1String(": ") + reason),
             qPrintable(logged));

    QCOMPARE(readFile(dataFolderFile()), kTrueDocument);
    // Hidden entries are listed too, because the temporary's name starts with a dot. Only the
    // preferences file may remain, so a failed save has to delete its own temporary.
    QCOMPARE(QDir(dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(dataFolderFile()).fileName()});
    // The parent's dictionary still holds the unsaved false, so it is dropped to make Load read
    // the earlier true from disk.
    Preferences::MyDict.reset();
    Preferences::Load();
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), false), true);
}

void TestPreferences::loadKeepsOnlyWhatSaves()
{
    // An element of no known kind, a text node and a file value without a file become empty
    // slots of an array, which the writer refuses: they are left out at loading.
    writeFile(dataFolderFile(),
              "<TransportableItem><dictionary><item><key>softwrap_editor</key><boolean>1</boolean></item>"
              "<item><key>list</key><array><foo/><string>a</string>text<file/><array><foo/></array></array></item>"
              "</dictionary></TransportableItem>");
    Preferences::Load();
    QVERIFY(Preferences::MyDict);
    QVERIFY(RuntimeExceptionPlus::mDebugLog().value(0).contains(
        QLatin1String("Preferences.Load: 4 array entries that cannot be saved again were left out")));
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), false), true);

    Preferences::setBooleanValue(QStringLiteral("softwrap_editor"), false);
    Preferences::Save();
    QCOMPARE(Preferences::pLastError, 0);
    QCOMPARE(readFile(dataFolderFile()),
             QByteArray("<TransportableItem><dictionary><item><key>softwrap_editor</key><boolean>0</boolean></item>"
                        "<item><key>list</key><array><string>a</string><array/></array></item>"
                        "</dictionary></TransportableItem>"));
}

// A leftover goes only if it is a regular file, is old, and is named exactly: a dot, the file's
// name in its own letter case, the save marker, eight lowercase hex digits and ".tmp". The first
// two rows meet all of this; each other row breaks at least one condition and must stay.
void TestPreferences::saveRemovesItsOwnLeftovers_data()
{
    QTest::addColumn<QString>("name"); // "@" stands for the preferences file's name, "#" for it in capitals
    QTest::addColumn<QString>("kind"); // "file", "folder" or "link" (to a file elsewhere)
    QTest::addColumn<bool>("stale");   // last written two hours ago, else just now
    QTest::addColumn<bool>("removed");
    QTest::newRow("a temporary of a killed save") << ".@.gizmora-save-0123abcd.tmp" << "file" << true << true;
    QTest::newRow("another one") << ".@.gizmora-save-ffffffff.tmp" << "file" << true << true;
    QTest::newRow("one another save is writing") << ".@.gizmora-save-0123abcd.tmp" << "file" << false << false;
    // Names a designer gives copies of the file: six letters after it, as QSaveFile's temporaries.
    QTest::newRow("a designer's .backup") << "@.backup" << "file" << true << false;
    QTest::newRow("a designer's .before") << "@.before" << "file" << true << false;
    QTest::newRow("a designer's .OLDONE") << "@.OLDONE" << "file" << true << false;
    QTest::newRow("named as QSaveFile names its temporary") << "@.AbcXyz" << "file" << true << false;
    QTest::newRow("seven digits") << ".@.gizmora-save-0123abc.tmp" << "file" << true << false;
    QTest::newRow("capital digits") << ".@.gizmora-save-0123ABCD.tmp" << "file" << true << false;
    QTest::newRow("more after them") << ".@.gizmora-save-0123abcd.tmp.bak" << "file" << true << false;
    QTest::newRow("another file's") << ".other.xml.gizmora-save-0123abcd.tmp" << "file" << true << false;
    QTest::newRow("the name in other letter case") << ".#.gizmora-save-0123abcd.tmp" << "file" << true << false;
    QTest::newRow("a folder of that name") << ".@.gizmora-save-0123abcd.tmp" << "folder" << true << false;
    QTest::newRow("a link of that name") << ".@.gizmora-save-0123abcd.tmp" << "link" << true << false;
}

// A save killed before its rename leaves its temporary beside the file: the next save removes
// those once no save can still be writing them, and nothing else, however it is named.
void TestPreferences::saveRemovesItsOwnLeftovers()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, stale);
    QFETCH(bool, removed);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    writeFile(dataFolderFile(), kTrueDocument);
    const QString fileName = QFileInfo(dataFolderFile()).fileName();
    // Builds the real name from the pattern, so "@.backup" becomes the preferences file's name
    // followed by ".backup".
    const QString leftover =
        QDir(dataFolder()).filePath(QString(name).replace(u'@', fileName).replace(u'#', fileName.toUpper()));
    const QString target = elsewhere.filePath(QStringLiteral("target.xml"));
    writeFile(target, "kept");
    if (kind == "file")
        writeFile(leftover, "<TransportableItem><dict");
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(leftover + "/inside"));
    else
        QVERIFY(QFile::link(target, leftover));
    if (stale) {
        // The first entry leaves the access time alone, the second sets the modification time 7200
        // seconds back. This has to follow the creation of "/inside", which would renew the
        // folder's time. AT_SYMLINK_NOFOLLOW ages the link itself and not its target.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 2 * 3600, 0}};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), times, AT_SYMLINK_NOFOLLOW) == 0);
    }

    Preferences::Load();
    Preferences::setBooleanValue(QStringLiteral("softwrap_editor"), false);
    Preferences::Save();
    QCOMPARE(Preferences::pLastError, 0);
    QVERIFY(readFile(dataFolderFile()).contains("<boolean>0</boolean>"));
    // exists follows a link to its target, so isSymLink is asked as well to notice a link whose
    // target has gone.
    QCOMPARE(QFileInfo(leftover).exists() || QFileInfo(leftover).isSymLink(), !removed);
    if (kind == "folder")
        QVERIFY(QFileInfo(leftover + "/inside").isDir());
    // Guards against a clean-up that follows the link and harms the file it points to.
    QCOMPARE(readFile(target), QByteArray("kept"));
    QFile::remove(leftover);
}

// Two copies of the program saving their preferences at the same time: every save of each
// succeeds, and the file is always one of them whole.
void TestPreferences::twoProcessesSaveAtOnce()
{
    writeFile(dataFolderFile(), kTrueDocument);
    Preferences::Load();
    constexpr int kSaves = 300;
    // A starting gate without any data: a read on the pipe returns 0 only when every copy of its
    // write end is closed. Each child therefore closes its own copy first, and the parent closes
    // the last after both have been started.
    int go[2];
    QVERIFY(::pipe(go) == 0);
    QList<ForkedChild::Started> children;
    for (const char *writer : {"first", "second"}) {
        children << ForkedChild::start([&go, writer] {
            ::close(go[1]);
            char start = 0;
            if (::read(go[0], &start, 1) != 0) // both begin when the parent lets go
                return QByteArray("no start");
            int failures = 0;
            for (int n = 0; n < kSaves; ++n) {
                // Each child changes only the key named after it and keeps the softwrap_editor
                // entry loaded before the fork. Whichever save lands last, that entry is true,
                // which the final check relies on.
                Preferences::setBooleanValue(QLatin1String(writer), n % 2 == 0);
                Preferences::Save();
                // Adds 1 for each save that did not end with 0. The parent accepts only a report
                // that starts with a count of 0.
                failures += Preferences::pLastError != 0;
            }
            return QByteArray::number(failures) + '\n' + RuntimeExceptionPlus::mDebugLog().value(0).toUtf8();
        });
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const ForkedChild::Started &child : std::as_const(children)) {
        const ForkedChild::Outcome outcome = ForkedChild::finish(child);
        QVERIFY2(outcome.exited && outcome.exitCode == 0, outcome.output.constData());
        QVERIFY2(outcome.output.startsWith("0\n"), outcome.output.constData());
    }
    Preferences::MyDict.reset();
    Preferences::Load();
    QVERIFY(Preferences::MyDict);
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("softwrap_editor"), false), true);
    // None of the 600 saves may leave its temporary behind, nor may either process have removed
    // one the other was still writing, which would have shown up as a failed save.
    QCOMPARE(QDir(dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(dataFolderFile()).fileName()});
}

// A save killed in the middle of its write leaves the earlier file whole and its own temporary
// beside it, which a later save removes once it is old.
void TestPreferences::killedSaveKeepsTheEarlierFile()
{
    writeFile(dataFolderFile(), kTrueDocument);
    Preferences::Load();
    Preferences::setBooleanValue(QStringLiteral("softwrap_editor"), false);
    Preferences::setBooleanValue(QStringLiteral("another_setting"), true);
    const ForkedChild::Outcome outcome = ForkedChild::run(
        [] {
            // Makes reaching the 40-byte limit end the process instead of failing the write, so
            // Save gets no chance to tidy up. The text returned below appears only if it survived.
            ForkedChild::killAtFileSizeLimit();
            Preferences::Save();
            return QByteArray("not killed");
        },
        40);
    QVERIFY2(outcome.killed, outcome.output.constData());
    QCOMPARE(readFile(dataFolderFile()), kTrueDocument);
    const QStringList left = QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".gizmora-save-"));
    // Checked before first() is called, which needs a list that is not empty.
    QCOMPARE(left.size(), 1);
    const QString leftover = QDir(dataFolder()).filePath(left.first());

    // The parent still has the two changed values in its own dictionary, so this save succeeds and
    // replaces the file. The leftover was written moments ago and is too young to remove.
    Preferences::Save(); // while the leftover may still be a save at work, it stays
    QCOMPARE(Preferences::pLastError, 0);
    QVERIFY(QFileInfo::exists(leftover));
    // Moves the modification time two hours back, so the next save takes the leftover for
    // abandoned without the test having to wait.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 2 * 3600, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), times, 0) == 0);
    Preferences::Save();
    QCOMPARE(Preferences::pLastError, 0);
    QCOMPARE(QDir(dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(dataFolderFile()).fileName()});
    Preferences::MyDict.reset();
    Preferences::Load();
    // The earlier document had no such key, so true shows that the later saves reached the file.
    QCOMPARE(Preferences::BooleanValue(QStringLiteral("another_setting"), false), true);
}

// Supplies main, which creates the application object and runs the slots. The include after it is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
