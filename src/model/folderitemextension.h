#pragma once

#include <QFileInfo>
#include <QString>

namespace FolderItemExtension {

// The item's POSIX path ("" for nil, an empty QFileInfo); with abbreviate, a path inside the
// user's home folder is written from "~". Only whole path components match the home folder.
QString UnixPathQRN(const QFileInfo &item, bool abbreviate);

} // namespace FolderItemExtension
