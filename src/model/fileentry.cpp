/*
 * Classifies a path and takes size-and-time stamps without following links, using lstat on Unix
 * and QFileInfo elsewhere. On Unix both stampOf overloads go through stampOfStatus, so a stamp
 * taken by path and one taken from an open descriptor of the same unchanged file compare equal.
 */
#include "fileentry.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <QFileInfo>
#endif

namespace FileEntry {

namespace {

#ifdef Q_OS_UNIX
Stamp stampOfStatus(const struct stat &status)
{
#ifdef Q_OS_MACOS
    const struct timespec &modified = status.st_mtimespec;
#else
    const struct timespec &modified = status.st_mtim;
#endif
    // Seconds are widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
    return {qint64(status.st_size), qint64(modified.tv_sec) * 1000000000 + modified.tv_nsec};
}
#endif

} // namespace

Kind kindOf(const QString &path)
{
    if (path.isEmpty())
        return Kind::Missing;
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return Kind::Missing;
    if (S_ISLNK(status.st_mode))
        return Kind::Link;
    if (S_ISREG(status.st_mode))
        return Kind::File;
    if (S_ISDIR(status.st_mode))
        return Kind::Folder;
    return Kind::Special;
#else
    const QFileInfo info(path);
    // Links are tested first because exists() follows them: a dangling link would otherwise come
    // out as Missing.
    if (info.isSymLink())
        return Kind::Link;
    if (!info.exists())
        return Kind::Missing;
    if (info.isFile())
        return Kind::File;
    if (info.isDir())
        return Kind::Folder;
    return Kind::Special;
#endif
}

Stamp stampOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return stampOfStatus(status);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // The time is read in milliseconds here, so two writes of equal size within one millisecond
    // give equal stamps.
    return {info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000};
#endif
}

Stamp stampOf(int fileDescriptor)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::fstat(fileDescriptor, &status) != 0)
        return {};
    return stampOfStatus(status);
#else
    Q_UNUSED(fileDescriptor);
    return {};
#endif
}

} // namespace FileEntry
