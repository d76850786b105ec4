#pragma once

#include <QByteArray>
#include <QString>

// What an entry of a bundle folder is, judged on the entry itself before anything opens it:
// opening a named pipe waits for a writer that never comes, and a device never ends.
namespace BundleEntry {

enum class Kind {
    Missing,
    File,   // a regular file
    Folder,
    Link,   // a symbolic link, whatever it points at
    Special // a named pipe, a device or a socket
};

// The entry itself; a link is not followed.
Kind kindOf(const QString &path);
inline bool isFolder(const QString &path) { return kindOf(path) == Kind::Folder; }
// Whether the entry exists at all, a dangling link included.
inline bool exists(const QString &path) { return kindOf(path) != Kind::Missing; }

// The size and modification time of an entry (a link's own), to tell whether another program has
// written it since.
struct Stamp
{
    qint64 size = -1;      // -1: no such entry
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    bool operator==(const Stamp &other) const = default;
};
Stamp stampOf(const QString &path);
// The stamp of an open file.
Stamp stampOf(int fileDescriptor);

// What a special entry is, for a message: "a named pipe", "a device" or "a socket".
QString specialKindName(const QString &path);

// The whole content of a regular file (or of a link to one) of at most maxSize bytes. Anything
// else is refused before it is opened, a larger file before it is read: IOException naming the
// path for an entry that is missing, special or unreadable, UnsupportedFormatException for one
// too large.
QByteArray readRegularFile(const QString &path, qint64 maxSize);

} // namespace BundleEntry
