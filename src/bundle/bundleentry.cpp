/*
 * Classifies, stamps and reads file system entries through the POSIX stat calls. Path lookups
 * start with lstat, so a link is seen as itself, except in specialKindName, which follows it.
 * readRegularFile checks an entry before opening it and again through the descriptor, then reads
 * up to the size limit; the failure helpers turn each refusal into an exception with the path in
 * its message.
 */
#include "bundleentry.h"

#include "model/filecommands.h"
#include "platform/exceptions.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BundleEntry {

namespace {

Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISLNK(mode))
        return Kind::Link;
    return Kind::Special;
}

Stamp stampOfStatus(const struct stat &entry)
{
    return {qint64(entry.st_size), qint64(entry.st_mtim.tv_sec) * 1000000000 + entry.st_mtim.tv_nsec};
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void failWithErrno(const QString &path, int error)
{
    // Callers pass errno as an argument, so its value is taken before the calls made here can
    // overwrite it.
    const qint64 code = FileCommands::errorCodeFromErrno(error);
    throw IOException(QStringLiteral("\"%1\" could not be read: %2").arg(shown(path), FileCommands::GetFileSystemError(code)),
                      int(code));
}

[[noreturn]] void refuseSpecial(const QString &path)
{
    throw IOException(QStringLiteral("\"%1\" is %2, not a file, and was not read.").arg(shown(path), specialKindName(path)),
                      int(FileCommands::kCodeInvalidName));
}

// Closes the descriptor whatever way the reading ends.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor number twice, and by then the number may belong to
    // another open file.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Kind kindOf(const QString &path)
{
    struct stat entry {};
    // Every lstat failure counts as Missing, so an entry behind a folder that may not be searched
    // looks absent too.
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return Kind::Missing;
    return kindOfMode(entry.st_mode);
}

Stamp stampOf(const QString &path)
{
    struct stat entry {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return {};
    return stampOfStatus(entry);
}

Stamp stampOf(int fileDescriptor)
{
    struct stat entry {};
    if (::fstat(fileDescriptor, &entry) != 0)
        return {};
    return stampOfStatus(entry);
}

QString specialKindName(const QString &path)
{
    struct stat entry {};
    // Follows links, so a link to a pipe is named after the pipe. A failing stat falls through to
    // the general wording.
    if (::stat(QFile::encodeName(path).constData(), &entry) == 0) {
        if (S_ISFIFO(entry.st_mode))
            return QStringLiteral("a named pipe");
        if (S_ISSOCK(entry.st_mode))
            return QStringLiteral("a socket");
        if (S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode))
            return QStringLiteral("a device");
    }
    return QStringLiteral("no regular file");
}

QByteArray readRegularFile(const QString &path, qint64 maxSize)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0)
        failWithErrno(path, errno);
    // A link is read when what it points at is a regular file.
    if (S_ISLNK(entry.st_mode) && ::stat(name.constData(), &entry) != 0)
        failWithErrno(path, errno);
    if (S_ISDIR(entry.st_mode))
        throw IOException(QStringLiteral("\"%1\" is a folder, not a file.").arg(shown(path)),
                          int(FileCommands::kCodeInvalidName));
    if (!S_ISREG(entry.st_mode))
        refuseSpecial(path);

    // Not blocking, and checked again once open: the entry may have been swapped meanwhile.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        failWithErrno(path, errno);
    // Asks the descriptor, not the path, so type and size belong to the very file that is read
    // below.
    if (::fstat(file.get(), &entry) != 0)
        failWithErrno(path, errno);
    if (!S_ISREG(entry.st_mode))
        refuseSpecial(path);
    const auto tooLarge = [&] {
        return UnsupportedFormatException(
            QStringLiteral("\"%1\" is larger than %2 MB and was not read.").arg(shown(path)).arg(maxSize / (1024 * 1024)));
    };
    if (entry.st_size > maxSize)
        throw tooLarge();

    // A file that grows while it is read is still cut off at the limit.
    QByteArray bytes(qsizetype(entry.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    while (true) {
        // Checked after each read, so content of exactly maxSize bytes passes and one byte more is
        // refused, whatever size fstat gave.
        if (filled > maxSize)
            throw tooLarge();
        // A full buffer must grow before the next read: a request for zero bytes returns 0 and
        // would pass for the end of the file. With 10 bytes, the first read fills the buffer, it
        // grows to 65546, the next read returns 0, and truncate cuts it back to 10.
        if (filled == bytes.size())
            bytes.resize(filled + 64 * 1024);
        const ssize_t got = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            // A signal interrupted the call before any byte arrived, so the same read is repeated.
            if (errno == EINTR)
                continue;
            failWithErrno(path, errno);
        }
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace BundleEntry
