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

// What a special entry is, for a message: "a named pipe", "a device" or "a socket".
QString specialKindName(const QString &path);

// The whole content of a regular file (or of a link to one) of at most maxSize bytes. Anything
// else is refused before it is opened, a larger file before it is read: IOException naming the
// path for an entry that is missing, special or unreadable, UnsupportedFormatException for one
// too large.
QByteArray readRegularFile(const QString &path, qint64 maxSize);

} // namespace BundleEntry
