/*
 * Compares an item's absolute path with the program's folder and executable, and loads the icon
 * resource on a match.
 */
#include "platform/retinakit.h"

#include <QCoreApplication>
#include <QDir>

namespace RetinaKit {

std::shared_ptr<RKPicture> iconForFile(const QFileInfo &item)
{
    if (item.filePath().isEmpty())
        return nullptr;
    // Cleaning removes "." and ".." parts and doubled slashes, so other spellings of a path match;
    // links are not resolved.
    const QString path = QDir::cleanPath(item.absoluteFilePath());
    const bool isApplication = path == QDir::cleanPath(QCoreApplication::applicationDirPath())
                               || path == QDir::cleanPath(QCoreApplication::applicationFilePath());
    if (!isApplication)
        return nullptr;
    QImage icon(QString::fromLatin1(kApplicationIconResource));
    if (icon.isNull())
        return nullptr;
    return std::make_shared<RKPicture>(std::move(icon));
}

} // namespace RetinaKit
