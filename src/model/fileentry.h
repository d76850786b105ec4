#pragma once

#include <QString>

// What a path names on disk, judged from the entry itself (lstat): a link is never followed. Open
// nothing a bundle names before asking here: a pipe blocks every reader for ever, and a link can
// bring in a file from anywhere.
namespace FileEntry {

enum class Kind {
    Missing, // nothing of that name, or it cannot be looked at
    File,    // a regular file
    Folder,
    Link,    // a symbolic link, whatever it points at
    Special, // a pipe, a device or a socket
};

Kind kindOf(const QString &path);

inline bool isFile(const QString &path) { return kindOf(path) == Kind::File; }
inline bool isFolder(const QString &path) { return kindOf(path) == Kind::Folder; }
// Whether the entry exists at all, a dangling link included.
inline bool exists(const QString &path) { return kindOf(path) != Kind::Missing; }

// The size and modification time of an entry, to tell whether another program has written it.
struct Stamp
{
    qint64 size = -1;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    bool operator==(const Stamp &other) const = default;
};
// The entry's stamp; a missing entry gives the default Stamp (size -1).
Stamp stampOf(const QString &path);
// The stamp of an open file.
Stamp stampOf(int fileDescriptor);

} // namespace FileEntry
