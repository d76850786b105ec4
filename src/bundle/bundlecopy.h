#pragma once

#include <QString>

// Copies of extra files inside a bundle folder that never destroy the earlier copy before the
// new one is complete.
namespace BundleCopy {

// Copies the file or folder at source to target, an entry directly inside an existing folder:
// first under a hidden temporary name in that folder, then swapped in for whatever target held.
// A folder is copied with everything in it; symbolic links and special files inside it are
// left out (logged), so nothing outside it is followed. Modification times and permissions
// come along. Returns 0, or a FileCommands error code with target as it was before.
// failWith, when not 0, is an errno that the finished copy fails with (for tests).
qint64 copyInto(const QString &source, const QString &target, int failWith = 0);

// A free hidden name in the folder for a temporary entry; readers of bundles skip hidden names.
QString temporaryName(const QString &folder);

} // namespace BundleCopy
