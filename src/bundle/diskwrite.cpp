/*
 * Writes bytes to an open Qt file and forces them to disk, turning the first failure into a
 * FileCommands code.
 */
#include "diskwrite.h"

#include "model/filecommands.h"

#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace DiskWrite {

namespace {

qint64 failureOf(const QFileDevice &file, int savedErrno)
{
    return FileCommands::errorCodeFromFileError(file.error(), savedErrno, QFileInfo(file.fileName()));
}

} // namespace

qint64 writeAll(QFileDevice &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // Cleared so that a stale errno is not reported as this write's cause.
        errno = 0;
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as failure too; otherwise the loop could spin without advancing.
        if (written <= 0)
            return failureOf(file, errno);
        done += written;
    }
    return 0;
}

qint64 syncToDisk(QFileDevice &file)
{
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return failureOf(file, errno);
#ifdef Q_OS_UNIX
    // Comes after flush, because fsync cannot reach bytes still in Qt's buffer.
    if (::fsync(file.handle()) != 0)
        return FileCommands::errorCodeFromErrno(errno);
#endif
    return 0;
}

} // namespace DiskWrite
