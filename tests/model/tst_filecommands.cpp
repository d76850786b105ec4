/*
 * Follows file errors from an errno value through a numeric code to the text a user reads, first
 * with tables of values and then with failures provoked on a real file system. It also covers
 * translation of the texts, the existence check, the application folder and the shortening of
 * paths to "~". Several tests change state of the whole process, namely errno, the installed
 * translators and HOME, so the order of setting, reading and restoring matters in them.
 */
#include "model/filecommands.h"
#include "model/folderitemextension.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QRegularExpression>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "forkedchild.h"

namespace {

const QString kNotFound = QStringLiteral("The file or folder could not be found");
const QString kAccessDenied =
    QStringLiteral("You do not have permission to perform this action on the current file");

// Answers for one key only, as a translation file of the application would.
class OneKeyTranslator : public QTranslator
{
public:
    // A translator without a loaded file counts as empty, and installTranslator would then return
    // false.
    bool isEmpty() const override { return false; }
    // The lookup goes by context and key and ignores the source text, so an English wording can
    // change without losing its translation. A null string means "not translated" and lets Qt fall
    // back to the source text.
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int) const override
    {
        Q_UNUSED(sourceText);
        if (qstrcmp(context, "FileCommands") == 0 && qstrcmp(disambiguation, "kFileError_AccessDenied") == 0)
            return QStringLiteral("Zugriff verweigert");
        return QString();
    }
};

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void messagesForCodes_data();
    void messagesForCodes();
    void errnoValuesMapOntoCodes_data();
    void errnoValuesMapOntoCodes();
    void systemErrorTexts_data();
    void systemErrorTexts();
    void realFullDiskReachesItsText();
    void realFailuresReachTheirTexts();
    void translationsComeFromTheInstalledTranslator();
    void fileIsOK();
    void applicationFileIsTheExecutablesFolder();
    void unixPathQRN_data();
    void unixPathQRN();
};

void TestFileCommands::messagesForCodes_data()
{
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("100") << qint64(100) << "The destination item could not be found";
    QTest::newRow("101") << qint64(101) << kNotFound;
    // Some texts belong to two codes, one from the range 100 to 105 and a negative one; both must
    // give the same words.
    QTest::newRow("-35") << qint64(-35) << kNotFound;
    QTest::newRow("102") << qint64(102) << kAccessDenied;
    QTest::newRow("103") << qint64(103) << "The action could not be performed because there is not enough memory";
    QTest::newRow("-41") << qint64(-41) << "The action could not be performed because there is not enough memory";
    QTest::newRow("104") << qint64(104) << "The file is currently in use by another process";
    const QString invalidName = QStringLiteral(
        "The name provided is invalid. The name may be in use by another file in the same directory or contain "
        "invalid characters. Please specify a different name.");
    QTest::newRow("105") << qint64(105) << invalidName;
    QTest::newRow("-37") << qint64(-37) << invalidName;
    QTest::newRow("-5000") << qint64(-5000)
                           << "You do not have the correct permissions to perform this operation. Check to make "
                              "sure your user account does not have any file system restrictions.";
    QTest::newRow("-10") << qint64(-10)
                         << "Make sure the folder you are copying the files to is on the same volume as the source "
                            "folder.";
    // A code without a text of its own is shown as a number. The rows after it probe both
    // neighbours of the range 100 to 105 and a negative code between two known ones.
    QTest::newRow("0") << qint64(0) << "Unknown error: 0";
    QTest::newRow("106") << qint64(106) << "Unknown error: 106";
    QTest::newRow("-36") << qint64(-36) << "Unknown error: -36";
    QTest::newRow("99") << qint64(99) << "Unknown error: 99";
    // The lowest 64-bit number has no positive counterpart, so it would come out wrong if the sign
    // were handled by negating.
    QTest::newRow("int64 min") << std::numeric_limits<qint64>::min() << "Unknown error: -9223372036854775808";
}

void TestFileCommands::messagesForCodes()
{
    QFETCH(qint64, code);
    QFETCH(QString, text);
    QCOMPARE(FileCommands::GetFileSystemError(code), text);
}

void TestFileCommands::errnoValuesMapOntoCodes_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("code");

    QTest::newRow("ENOENT") << ENOENT << qint64(101);
    // A path that runs through something that is not a folder is reported like one that does not
    // exist.
    QTest::newRow("ENOTDIR") << ENOTDIR << qint64(101);
    QTest::newRow("EACCES") << EACCES << qint64(102);
    QTest::newRow("EPERM") << EPERM << qint64(-5000);
    QTest::newRow("ENOMEM") << ENOMEM << qint64(103);
    QTest::newRow("EBUSY") << EBUSY << qint64(104);
    QTest::newRow("EEXIST") << EEXIST << qint64(105);
    QTest::newRow("EISDIR") << EISDIR << qint64(105);
    // Moving across volumes is refused by the system with this errno; the code it maps to has the
    // text about using the same volume.
    QTest::newRow("EXDEV") << EXDEV << qint64(-10);
    // The others keep their number apart from the codes above.
    QTest::newRow("ENOSPC") << ENOSPC << FileCommands::kCodeSystemError + ENOSPC;
    QTest::newRow("EROFS") << EROFS << FileCommands::kCodeSystemError + EROFS;
    // Without the offset, errno 101 would be read as code 101 and shown as "could not be found".
    QTest::newRow("errno that looks like a code") << 101 << FileCommands::kCodeSystemError + 101;
    // A failure that left no errno is treated as an input/output error, so it still gets a text.
    QTest::newRow("no errno at all") << 0 << FileCommands::kCodeSystemError + EIO;
}

void TestFileCommands::errnoValuesMapOntoCodes()
{
    QFETCH(int, error);
    QFETCH(qint64, code);
    QCOMPARE(FileCommands::errorCodeFromErrno(error), code);
}

void TestFileCommands::systemErrorTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");

    QTest::newRow("ENOSPC") << ENOSPC << "There is not enough space on the disk.";
    QTest::newRow("EDQUOT") << EDQUOT << "The disk space allowed to your user account is used up.";
    QTest::newRow("EFBIG") << EFBIG << "The file is larger than this disk or this system allows.";
    QTest::newRow("EROFS") << EROFS << "The disk is read-only.";
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << "The name of the file or of its folder is too long.";
    QTest::newRow("EIO") << EIO << "The disk could not read or write the data.";
    QTest::newRow("no errno") << 0 << "The disk could not read or write the data.";
    QTest::newRow("EACCES") << EACCES << kAccessDenied;
    QTest::newRow("EPERM") << EPERM
                           << "You do not have the correct permissions to perform this operation. Check to make "
                              "sure your user account does not have any file system restrictions.";
    // Without words of our own, the system's.
    QTest::newRow("ENOTEMPTY") << ENOTEMPTY << QString::fromLocal8Bit(std::strerror(ENOTEMPTY));
    QTest::newRow("EMFILE") << EMFILE << QString::fromLocal8Bit(std::strerror(EMFILE));
    QTest::newRow("no such errno") << 4000 << QString::fromLocal8Bit(std::strerror(4000));
}

// Every system error reads as words, never as a number alone.
void TestFileCommands::systemErrorTexts()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    // Runs both steps together, as a caller would: errno to code, then code to text.
    const QString shown = FileCommands::GetFileSystemError(FileCommands::errorCodeFromErrno(error));
    QCOMPARE(shown, text);
    QVERIFY(!shown.startsWith(QStringLiteral("Unknown error: ")));
    // Three letters in a row are required, so a bare number or an empty text fails even if it
    // matched the expected one.
    QVERIFY(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))));
}

// A write beyond what the system lets a file hold, as on a full disk, is told in words.
void TestFileCommands::realFullDiskReachesItsText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    // The work runs in a child process with files limited to 4096 bytes, so the limit does not
    // affect this one. The child reports by returning bytes; a failed open returns "not opened",
    // which then fails the comparison at the end.
    const ForkedChild::Outcome outcome = ForkedChild::run(
        [&] {
            QFile file(path);
            // Unbuffered matters: a buffered file could take all 8192 bytes into memory and report
            // success, and the failure would come only on flushing.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return QByteArray("not opened");
            // The first write stops short at the limit; the next one meets it.
            const QByteArray bytes(8192, 'x');
            qint64 done = 0;
            qint64 written = 0;
            do {
                // Cleared before each write so that a value left by an earlier call is not taken
                // for the cause of this failure.
                errno = 0;
                written = file.write(bytes.constData() + done, bytes.size() - done);
                // A failed write returns -1, which must not move the position back. After 4096
                // bytes have been written, the next round starts at 4096, fails and ends the loop.
                done += qMax<qint64>(written, 0);
            } while (written > 0 && done < bytes.size());
            // Saved at once, because the calls that follow may change errno.
            const int saved = errno;
            return FileCommands::GetFileSystemError(
                       FileCommands::errorCodeFromFileError(file.error(), saved, QFileInfo(path)))
                .toUtf8();
        },
        4096);
    // Checked first, since the output means little if the child did not end normally.
    QVERIFY(outcome.exited);
    QCOMPARE(QString::fromUtf8(outcome.output), QStringLiteral("The file is larger than this disk or this system allows."));
}

void TestFileCommands::realFailuresReachTheirTexts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    QFile absent(missing);
    errno = 0;
    QVERIFY(!absent.open(QIODevice::ReadOnly));
    QCOMPARE(FileCommands::GetFileSystemError(
                 FileCommands::errorCodeFromFileError(absent.error(), errno, QFileInfo(missing))),
             kNotFound);

    // A file without any permission; a privileged user reads it anyway, and is then refused the
    // creation of a file in the kernel's attribute folder instead.
    const QString locked = dir.filePath(QStringLiteral("locked.xml"));
    {
        QFile file(locked);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The permissions are taken away after the block has closed the file; creating it needed write
    // access.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    QFile refused(locked);
    errno = 0;
    bool opened = refused.open(QIODevice::ReadOnly);
    // Kept right after the attempt, before closing or reopening can overwrite it.
    int savedErrno = errno;
    QString path = locked;
    if (opened) {
        // The file name may only be changed on a closed file, so this comes before setFileName.
        refused.close();
        path = QStringLiteral("/sys/gizmora-permission-test");
        refused.setFileName(path);
        errno = 0;
        opened = refused.open(QIODevice::WriteOnly);
        savedErrno = errno;
    }
    QVERIFY(!opened);
    // Whichever of the two attempts was refused, the text must be the same, which is why path and
    // errno are carried along in variables.
    QCOMPARE(FileCommands::GetFileSystemError(
                 FileCommands::errorCodeFromFileError(refused.error(), savedErrno, QFileInfo(path))),
             kAccessDenied);
}

void TestFileCommands::translationsComeFromTheInstalledTranslator()
{
    OneKeyTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(FileCommands::GetFileSystemError(102), QStringLiteral("Zugriff verweigert"));
    // A key the translator does not know keeps its English text.
    QCOMPARE(FileCommands::GetFileSystemError(101), kNotFound);
    QCoreApplication::removeTranslator(&translator);
    // With the translator removed, naming a language does not bring a translation by itself; the
    // English text is returned.
    QCOMPARE(FileCommands::kFileError_AccessDenied(QStringLiteral("de")), kAccessDenied);
    // This text is only the beginning of the message; GetFileSystemError puts the number behind
    // it.
    QCOMPARE(FileCommands::kUnknownError(QString()), QStringLiteral("Unknown error: "));
}

void TestFileCommands::fileIsOK()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An item without a path is not OK, and neither is a path at which nothing exists.
    QVERIFY(!FileCommands::FileIsOK(QFileInfo()));
    QVERIFY(!FileCommands::FileIsOK(QFileInfo(dir.filePath(QStringLiteral("nothing here")))));
    // A folder passes as well as a file.
    QVERIFY(FileCommands::FileIsOK(QFileInfo(dir.path())));
    // Existence is asked anew, not taken from what the item saw when it was made.
    const QFileInfo later(dir.filePath(QStringLiteral("later.txt")));
    QFile file(later.filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(FileCommands::FileIsOK(later));
}

void TestFileCommands::applicationFileIsTheExecutablesFolder()
{
    // The result is the folder holding the executable, not the executable itself.
    QCOMPARE(FileCommands::GetApplicationFile().absoluteFilePath(), QCoreApplication::applicationDirPath());
}

void TestFileCommands::unixPathQRN_data()
{
    QTest::addColumn<QString>("home"); // "$T" is a temporary folder
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("abbreviate");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nil") << "$T/ann" << "" << true << "";
    QTest::newRow("nil unabbreviated") << "$T/ann" << "" << false << "";
    QTest::newRow("home itself") << "$T/ann" << "$T/ann" << true << "~";
    // Home is recognised without regard to case.
    QTest::newRow("home in other case") << "$T/ann" << "$T/ANN" << true << "~";
    QTest::newRow("inside home") << "$T/ann" << "$T/ann/x/y.txt" << true << "~/x/y.txt";
    // A slash at the end of HOME must neither prevent the match nor leave a double slash after
    // "~".
    QTest::newRow("home given with a slash") << "$T/ann/" << "$T/ann/x" << true << "~/x";
    // The match has to end at a folder boundary: "ann" is the beginning of "anna" but not its
    // parent.
    QTest::newRow("same beginning, other folder") << "$T/ann" << "$T/anna/x" << true << "$T/anna/x";
    QTest::newRow("outside home") << "$T/ann" << "$T/bob/x" << true << "$T/bob/x";
    QTest::newRow("not asked to abbreviate") << "$T/ann" << "$T/ann/x" << false << "$T/ann/x";
    // Only "ann" is created by the test. A home folder that does not exist is not abbreviated,
    // even though the path lies below it.
    QTest::newRow("home missing") << "$T/gone" << "$T/gone/x" << true << "$T/gone/x";
    QTest::newRow("no home") << "" << "$T/ann/x" << true << "$T/ann/x";
}

void TestFileCommands::unixPathQRN()
{
    QFETCH(QString, home);
    QFETCH(QString, path);
    QFETCH(bool, abbreviate);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("ann"))));
    const auto place = [&dir](QString text) { return text.replace(QLatin1String("$T"), dir.path()); };

    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", place(home).toUtf8());
    // An empty path in a row stands for an item without a path, which must give an empty string.
    const QString result = FolderItemExtension::UnixPathQRN(path.isEmpty() ? QFileInfo() : QFileInfo(place(path)),
                                                            abbreviate);
    // Restored before the comparison, because a failing QCOMPARE leaves the function at once and
    // later tests would run with the changed HOME.
    qputenv("HOME", oldHome);
    QCOMPARE(result, place(expected));
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
