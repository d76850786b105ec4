#include "bundlecopy.h"

#include "model/filecommands.h"
#include "model/runtimeexceptionplus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace BundleCopy {

namespace {

namespace fs = std::filesystem;

fs::path toPath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

qint64 codeOf(const std::error_code &error)
{
    return FileCommands::errorCodeFromErrno(error.value());
}

// The modification time to the nanosecond, so that the next save finds the copy as new as its
// source and leaves it alone.
void copyModificationTime(const QString &source, const QString &target)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(source).constData(), &status) != 0)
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

qint64 copyFile(const QString &source, const QString &target)
{
    QFile in(source);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return FileCommands::errorCodeFromFileError(in.error(), errno, QFileInfo(source));
    QFile out(target);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return FileCommands::errorCodeFromFileError(out.error(), errno, QFileInfo(target));
    QByteArray buffer;
    for (;;) {
        errno = 0;
        buffer = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError)
            return FileCommands::errorCodeFromFileError(in.error(), errno, QFileInfo(source));
        if (buffer.isEmpty())
            break;
        errno = 0;
        if (out.write(buffer) != buffer.size())
            return FileCommands::errorCodeFromFileError(out.error(), errno, QFileInfo(target));
    }
    errno = 0;
    if (!out.flush())
        return FileCommands::errorCodeFromFileError(out.error(), errno, QFileInfo(target));
    out.close();
    if (out.error() != QFileDevice::NoError)
        return FileCommands::errorCodeFromFileError(out.error(), 0, QFileInfo(target));
    QFile::setPermissions(target, QFileInfo(source).permissions());
    copyModificationTime(source, target);
    return 0;
}

qint64 copyTree(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    if (info.isDir()) {
        std::error_code error;
        if (!fs::create_directory(toPath(target), error))
            return error ? codeOf(error) : qint64(FileCommands::kCodeInvalidName);
        const QFileInfoList entries =
            QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            const QString to = target + QLatin1Char('/') + entry.fileName();
            if (entry.isSymLink() || !(entry.isDir() || entry.isFile())) {
                RuntimeExceptionPlus::DebugLog(
                    QStringLiteral("\"%1\" was not copied: it is a link or no plain file").arg(entry.filePath()));
                continue;
            }
            if (const qint64 code = copyTree(entry.filePath(), to))
                return code;
        }
        // Last, so that filling the folder changes neither.
        QFile::setPermissions(target, info.permissions() | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        copyModificationTime(source, target);
        return 0;
    }
    if (!info.isFile())
        return FileCommands::kCodeInvalidName; // a pipe or a device would block or never end
    return copyFile(source, target);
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

// Puts the complete copy in the target's place; on failure the target is as it was.
qint64 swapIn(const QString &copy, const QString &target)
{
    std::error_code error;
    const fs::file_status existing = fs::symlink_status(toPath(target), error);
    if (!fs::exists(existing)) {
        fs::rename(toPath(copy), toPath(target), error);
        return error ? codeOf(error) : 0;
    }
    const bool folderInvolved = fs::is_directory(existing) || QFileInfo(copy).isDir();
    if (!folderInvolved) {
        // One atomic step replaces a file (or a link itself, never what it points at).
        fs::rename(toPath(copy), toPath(target), error);
        return error ? codeOf(error) : 0;
    }
    // A folder cannot be replaced in one step: the old entry steps aside until the new one is in.
    const QFileInfo targetInfo(target);
    const QString aside = temporaryName(targetInfo.path());
    fs::rename(toPath(target), toPath(aside), error);
    if (error)
        return codeOf(error);
    fs::rename(toPath(copy), toPath(target), error);
    if (error) {
        std::error_code back;
        fs::rename(toPath(aside), toPath(target), back);
        return codeOf(error);
    }
    removeEntry(aside);
    return 0;
}

} // namespace

QString temporaryName(const QString &folder)
{
    for (;;) {
        // Without the entry's own name, which could make it too long for the file system.
        const QString candidate =
            folder + QStringLiteral("/.gizmora-%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        std::error_code error;
        if (!fs::exists(fs::symlink_status(toPath(candidate), error)))
            return candidate;
    }
}

qint64 copyInto(const QString &source, const QString &target, int failWith)
{
    const QFileInfo targetInfo(target);
    const QString copy = temporaryName(targetInfo.path());
    qint64 code = copyTree(source, copy);
    if (!code && failWith)
        code = FileCommands::errorCodeFromErrno(failWith);
    if (!code)
        code = swapIn(copy, target);
    if (code) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(toPath(copy), error)))
            removeEntry(copy);
    }
    return code;
}

} // namespace BundleCopy
