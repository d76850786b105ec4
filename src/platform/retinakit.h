#pragma once

#include "platform/rkpicture.h"

#include <QFileInfo>
#include <QString>
#include <memory>

// Stand-in for the RetinaKit picture kit: the icons that the system shows for file-system items.
// Off macOS the only icon known is the application's own, taken from the program's resources.
namespace RetinaKit {

// Where the application's own icon lives among the program's resources.
inline constexpr char kApplicationIconResource[] = ":/gizmora/appicon.png";

// The icon of the item at that path: the application's icon for the application's own folder or
// executable; nullptr for an empty item, for any other item and when the icon cannot be read.
std::shared_ptr<RKPicture> iconForFile(const QFileInfo &item);

} // namespace RetinaKit
