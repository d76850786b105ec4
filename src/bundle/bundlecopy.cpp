#include "bundlecopy.h"

#include "diskwrite.h"

#include "model/filecommands.h"
#include "bundleentry.h"
#include "model/runtimeexceptionplus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace BundleCopy {

namespace {

namespace fs = std::filesystem;

// The longest name a folder entry may have on the systems we run on, in bytes.
constexpr qsizetype kLongestName = 255;

// After the prefix: a random part of exactly this many lower-case hexadecimal digits, then one of
// the two endings. A set-aside entry keeps its own name after its ending, so that an interrupted
// save can put it back.
constexpr qsizetype kRandomDigits = 8;
constexpr QLatin1String kTemporaryEnding(".tmp");
constexpr QLatin1String kSetAsideEnding(".old-");

// What follows the prefix and the random part of a name of our form; "" for any other name.
QString endingOf(const QString &name)
{
    if (!name.startsWith(kTemporaryPrefix) || name.size() < kTemporaryPrefix.size() + kRandomDigits)
        return QString();
    for (qsizetype i = kTemporaryPrefix.size(); i < kTemporaryPrefix.size() + kRandomDigits; ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return QString();
    }
    return name.mid(kTemporaryPrefix.size() + kRandomDigits);
}

// A name of ours that is free in the folder: the prefix, a random part, and the ending. A few
// tries find one among any number of leftovers; after them the last is taken, a name of ours.
QString freeName(const QString &folder, const QString &ending)
{
    constexpr int kTries = 64;
    QString name;
    for (int n = 0; n < kTries; ++n) {
        name = kTemporaryPrefix
            + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), kRandomDigits, 16, QLatin1Char('0'))
            + ending;
        if (!BundleEntry::exists(folder + QLatin1Char('/') + name))
            break;
    }
    return name;
}

fs::path toPath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

qint64 codeOf(const std::error_code &error)
{
    return FileCommands::errorCodeFromErrno(error.value());
}

void reach(Step step)
{
    if (testHooks().reached)
        testHooks().reached(step);
}

// The modification time to the nanosecond, so that the next save finds the copy as new as its
// source and leaves it alone.
void copyModificationTime(const QString &source, const QString &target)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::lstat(QFile::encodeName(source).constData(), &status) != 0)
        return;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
#ifdef Q_OS_MACOS
    times[1] = status.st_mtimespec;
#else
    times[1] = status.st_mtim;
#endif
    ::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, AT_SYMLINK_NOFOLLOW);
#else
    QFile file(target);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
#endif
}

// Opens the source without following a link and without waiting on a pipe that took the file's
// place since it was checked; anything but a plain file is refused.
qint64 openSource(QFile &in, const QString &source)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileCommands::errorCodeFromErrno(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return FileCommands::kCodeInvalidName;
    }
    if (!in.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileCommands::errorCodeFromFileError(in.error(), 0, QFileInfo(source));
    }
    return 0;
#else
    in.setFileName(source);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return FileCommands::errorCodeFromFileError(in.error(), errno, QFileInfo(source));
    return 0;
#endif
}

qint64 copyFile(const QString &source, const QString &target)
{
    QFile in;
    if (const qint64 code = openSource(in, source))
        return code;
    QFile out(target);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return FileCommands::errorCodeFromFileError(out.error(), errno, QFileInfo(target));
    for (;;) {
        errno = 0;
        const QByteArray buffer = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError)
            return FileCommands::errorCodeFromFileError(in.error(), errno, QFileInfo(source));
        if (buffer.isEmpty())
            break;
        if (const qint64 code = DiskWrite::writeAll(out, buffer))
            return code;
    }
    if (const qint64 code = DiskWrite::syncToDisk(out))
        return code;
    out.close();
    QFile::setPermissions(target, QFileInfo(source).permissions());
    copyModificationTime(source, target);
    return 0;
}

// A folder as the disk knows it, whatever path leads there; "" when it cannot be told.
QString folderIdentity(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
#else
    return QFileInfo(path).canonicalFilePath();
#endif
}

// Adds the folder to those a copy has been in, when it can be told.
void remember(QSet<QString> &entered, const QString &identity)
{
    if (!identity.isEmpty())
        entered << identity;
}

// What one copy carries through its walk.
struct Walk
{
    QSet<QString> entered;       // the folders this copy has read (source among them) or made
    QLatin1String refusedSuffix; // a folder named so stops the copy; "" stops none
    QString refusedFolder;       // the folder that stopped it
};

// Copies the entry, of the kind it was seen to be, and what a folder holds.
qint64 copyTree(const QString &source, BundleEntry::Kind kind, const QString &target, Walk &walk)
{
    if (kind == BundleEntry::Kind::File)
        return copyFile(source, target);
    if (kind != BundleEntry::Kind::Folder)
        return FileCommands::kCodeInvalidName; // a pipe or a device would block or never end

    std::error_code error;
    if (!fs::create_directory(toPath(target), error))
        return error ? codeOf(error) : qint64(FileCommands::kCodeInvalidName);
    remember(walk.entered, folderIdentity(target));
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const BundleEntry::Kind inner = BundleEntry::kindOf(entry.filePath());
        if (inner != BundleEntry::Kind::File && inner != BundleEntry::Kind::Folder) {
            RuntimeExceptionPlus::DebugLog(
                QStringLiteral("\"%1\" was not copied: it is a link or no plain file").arg(entry.filePath()));
            continue;
        }
        // Checked here, where every folder copied passes, so that no size of tree gets one past.
        if (inner == BundleEntry::Kind::Folder && !walk.refusedSuffix.isEmpty()
            && entry.fileName().endsWith(walk.refusedSuffix, Qt::CaseInsensitive)) {
            walk.refusedFolder = entry.filePath();
            return FileCommands::kCodeInvalidName;
        }
        // The copy being made, met inside what it copies, or a folder mounted twice: going in
        // again would copy it into itself until the names grow too long.
        const QString identity = inner == BundleEntry::Kind::Folder ? folderIdentity(entry.filePath()) : QString();
        if (!identity.isEmpty() && walk.entered.contains(identity)) {
            RuntimeExceptionPlus::DebugLog(
                QStringLiteral("\"%1\" was not copied: the copy has been in that folder already").arg(entry.filePath()));
            continue;
        }
        remember(walk.entered, identity);
        if (const qint64 code =
                copyTree(entry.filePath(), inner, target + QLatin1Char('/') + entry.fileName(), walk))
            return code;
    }
    // Last, so that filling the folder changes neither.
    QFile::setPermissions(target, QFileInfo(source).permissions() | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    copyModificationTime(source, target);
    return 0;
}

void removeEntry(const QString &path)
{
    std::error_code error;
    fs::remove_all(toPath(path), error); // removes links, never what they point at
    if (error)
        RuntimeExceptionPlus::DebugLog(
            QStringLiteral("The temporary entry \"%1\" could not be removed: %2")
                .arg(path, QString::fromStdString(error.message())));
}

// Swaps the two entries' names in one step. False with errno when the system cannot.
bool exchange(const QString &a, const QString &b)
{
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    if (testHooks().withoutExchange) {
        errno = EINVAL;
        return false;
    }
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE)
        == 0;
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    errno = EINVAL;
    return false;
#endif
}

// A folder is replaced in two renames where the system cannot exchange entries: the old entry
// steps aside under a name that still says whose it is, so that a save stopped in between can
// be mended by putting it back.
qint64 replaceInTwoSteps(const QString &copy, const QString &target)
{
    const QFileInfo targetInfo(target);
    const QString asideName = freeName(targetInfo.path(), kSetAsideEnding + targetInfo.fileName());
    if (QFile::encodeName(asideName).size() > kLongestName)
        return FileCommands::errorCodeFromErrno(ENAMETOOLONG);
    const QString aside = targetInfo.path() + QLatin1Char('/') + asideName;
    std::error_code error;
    fs::rename(toPath(target), toPath(aside), error);
    if (error)
        return codeOf(error);
    reach(Step::SetAside);
    fs::rename(toPath(copy), toPath(target), error);
    if (error) {
        std::error_code back;
        fs::rename(toPath(aside), toPath(target), back);
        return codeOf(error);
    }
    reach(Step::MovedIn);
    removeEntry(aside);
    return 0;
}

// Puts the complete copy in the target's place; on failure the target is as it was.
qint64 swapIn(const QString &copy, const QString &target)
{
    const BundleEntry::Kind existing = BundleEntry::kindOf(target);
    std::error_code error;
    if (existing == BundleEntry::Kind::Missing) {
        fs::rename(toPath(copy), toPath(target), error);
        return error ? codeOf(error) : 0;
    }
    if (existing != BundleEntry::Kind::Folder && !BundleEntry::isFolder(copy)) {
        // One atomic step replaces a file (or a link itself, never what it points at).
        fs::rename(toPath(copy), toPath(target), error);
        return error ? codeOf(error) : 0;
    }
    if (exchange(copy, target)) {
        reach(Step::Exchanged);
        removeEntry(copy); // the old entry, under the temporary name now
        return 0;
    }
    // Only a system or file system that has no exchange takes the slower way.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return FileCommands::errorCodeFromErrno(errno);
    return replaceInTwoSteps(copy, target);
}

QStringList temporaryEntries(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeIf([](const QString &name) { return !isTemporaryName(name); });
    return names;
}

// The entry whose name a set-aside entry keeps; "" for other names.
QString ownerOf(const QString &name)
{
    const QString ending = endingOf(name);
    return ending.startsWith(kSetAsideEnding) ? ending.mid(kSetAsideEnding.size()) : QString();
}

} // namespace

TestHooks &testHooks()
{
    static TestHooks hooks;
    return hooks;
}

bool isTemporaryName(const QString &name)
{
    return endingOf(name) == kTemporaryEnding || !ownerOf(name).isEmpty();
}

QString temporaryName(const QString &folder)
{
    // Without the entry's own name, which could make it too long for the file system.
    return folder + QLatin1Char('/') + freeName(folder, kTemporaryEnding);
}

qint64 copyInto(const QString &source, const QString &target, int failWith)
{
    const Prepared copy = prepare(source, target);
    return copy.code ? copy.code : putInPlace(copy, target, failWith);
}

Prepared prepare(const QString &source, const QString &target, QLatin1String refusedSuffix)
{
    Prepared prepared;
    const QString copy = temporaryName(QFileInfo(target).path());
    const BundleEntry::Kind kind = BundleEntry::kindOf(source);
    Walk walk;
    walk.refusedSuffix = refusedSuffix;
    if (kind == BundleEntry::Kind::Folder)
        remember(walk.entered, folderIdentity(source));
    prepared.code = copyTree(source, kind, copy, walk);
    prepared.refusedFolder = walk.refusedFolder;
    if (prepared.code) {
        if (BundleEntry::exists(copy))
            removeEntry(copy);
        return prepared;
    }
    prepared.temporary = copy;
    reach(Step::CopyComplete);
    return prepared;
}

qint64 putInPlace(const Prepared &copy, const QString &target, int failWith)
{
    qint64 code = failWith ? FileCommands::errorCodeFromErrno(failWith) : 0;
    if (!code)
        code = swapIn(copy.temporary, target);
    if (code)
        discard(copy);
    return code;
}

void discard(const Prepared &copy)
{
    if (!copy.temporary.isEmpty() && BundleEntry::exists(copy.temporary))
        removeEntry(copy.temporary);
}

void restoreSetAside(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : temporaryEntries(folder)) {
        const QString own = ownerOf(name);
        if (own.isEmpty() || BundleEntry::exists(dir.filePath(own)))
            continue;
        std::error_code error;
        fs::rename(toPath(dir.filePath(name)), toPath(dir.filePath(own)), error);
        RuntimeExceptionPlus::DebugLog(
            error ? QStringLiteral("\"%1\" could not be put back after an interrupted save: %2")
                        .arg(dir.filePath(own), QString::fromStdString(error.message()))
                  : QStringLiteral("\"%1\" was put back after an interrupted save").arg(dir.filePath(own)));
    }
}

void removeLeftovers(const QString &folder)
{
    restoreSetAside(folder);
    const QDir dir(folder);
    for (const QString &name : temporaryEntries(folder)) {
        // Never the only copy left of an entry that could not be put back.
        const QString own = ownerOf(name);
        if (!own.isEmpty() && !BundleEntry::exists(dir.filePath(own)))
            continue;
        removeEntry(dir.filePath(name));
    }
}

} // namespace BundleCopy
