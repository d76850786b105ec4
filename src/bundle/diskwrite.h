#pragma once

#include <QByteArray>
#include <QFileDevice>

// Writing a file so that a failure shows before the file counts as written: a full disk can cut
// a write short without an error, and Qt drops the error of its last flush and of the sync.
namespace DiskWrite {

// Writes every byte, going on after a short write until the system says why it stopped. The file
// is best opened QIODevice::Unbuffered, so that each write reaches the system at once. Returns 0
// or a FileCommands error code.
qint64 writeAll(QFileDevice &file, const QByteArray &bytes);

// Flushes and has the system put the file's data on the disk. Returns 0 or a FileCommands code.
qint64 syncToDisk(QFileDevice &file);

} // namespace DiskWrite
