/*
 * Gives an item's POSIX path and, on request, shortens the home folder to "~". The full path comes
 * back when the home folder is unusable or does not match.
 */
#include "folderitemextension.h"

#include "platform/mbs.h"

#include <QDir>

namespace FolderItemExtension {

QString UnixPathQRN(const QFileInfo &item, bool abbreviate)
{
    if (item.filePath().isEmpty())
        return QString();
    const QString path = Mbs::unixPath(item);
    if (!abbreviate)
        return path;
    const QString homeFolder = QDir::homePath();
    if (homeFolder.isEmpty() || !QFileInfo(homeFolder).isDir())
        return path;
    QString home = Mbs::unixPath(QFileInfo(homeFolder));
    // Without its trailing slashes, home ends just before the separator that the component test
    // below looks for.
    while (home.size() > 1 && home.endsWith(u'/'))
        home.chop(1);
    if (home.isEmpty() || home == QLatin1String("/"))
        return path; // every path would begin with it
    if (!path.startsWith(home, Qt::CaseInsensitive))
        return path;
    // "/home/ann" must not abbreviate "/home/anna/x".
    if (path.size() > home.size() && path.at(home.size()) != u'/')
        return path;
    // With home "/home/ann", "/home/ann/x" gives "~/x" and the home folder itself gives "~".
    return QLatin1Char('~') + path.mid(home.size());
}

} // namespace FolderItemExtension
