#include "bundlefolder.h"

#include "bundlecopy.h"
#include "bundleentry.h"

#include "model/folderitemextension.h"
#include "model/runtimeexceptionplus.h"
#include "platform/packagefolder.h"

#include <QDir>
#include <QImageReader>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace BundleFolder {

namespace {

bool isName(const QString &name, QLatin1String wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

QImage readPicture(const QString &path)
{
    QImageReader reader(path);
    QImage picture = reader.read(); // null for a folder or a damaged file
    // Qt reads a name ending in "@2x" as a picture of half the size; the canvases want pixels.
    picture.setDevicePixelRatio(1.0);
    return picture;
}

// One object on disk under two paths (a file system that ignores letter case, a bind mount).
bool isSameObject(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    return false;
#endif
}

QString cleanAbsolute(const QFileInfo &item)
{
    return QDir::cleanPath(QFileInfo(item.filePath()).absoluteFilePath());
}

} // namespace

Listing list(const QString &folder)
{
    Listing listing;
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (entry.isSymLink()) {
            // A link could bring a file from outside the bundle into the next save.
            RuntimeExceptionPlus::DebugLog(
                QStringLiteral("The bundle entry \"%1\" is a symbolic link and was not read").arg(entry.filePath()));
            continue;
        }
        if (isClutter(name) || isName(name, QLatin1String("info.xml")))
            continue;
        if (BundleEntry::kindOf(entry.filePath()) == BundleEntry::Kind::Special) {
            // Opening a pipe would wait for ever; a copy of one at the next save could never end.
            listing.refusedEntries.append(name);
            continue;
        }
        if (isName(name, QLatin1String("image.png")))
            listing.image = readPicture(entry.filePath());
        else if (isName(name, QLatin1String("image@2x.png")))
            listing.image2x = readPicture(entry.filePath());
        else
            listing.extraFiles.append(entry);
    }
    // Without its own picture the preview would stay empty and a later save would write no icon.
    if (listing.image2x.isNull())
        listing.image2x = listing.image;
    return listing;
}

bool isClutter(const QString &name)
{
    return isName(name, QLatin1String(".DS_Store")) || name.startsWith(QLatin1String("._"))
        || BundleCopy::isTemporaryName(name);
}

bool isSameFolder(const QFileInfo &a, const QFileInfo &b)
{
    if (a.filePath().isEmpty() || b.filePath().isEmpty())
        return false;
    const QString first = QFileInfo(a.filePath()).canonicalFilePath();
    const QString second = QFileInfo(b.filePath()).canonicalFilePath();
    if (first.isEmpty() && second.isEmpty())
        return cleanAbsolute(a) == cleanAbsolute(b);
    if (first.isEmpty() || second.isEmpty())
        return false;
    return first == second || isSameObject(first, second);
}

bool isInside(const QString &item, const QString &folder)
{
    if (item.isEmpty() || folder.isEmpty())
        return false;
    const QString inner = PackageFolder::canonicalOrPlanned(item);
    const QString outer = PackageFolder::canonicalOrPlanned(folder);
    if (inner == outer)
        return true;
    const QString prefix = outer.endsWith(u'/') ? outer : outer + u'/';
    return inner.startsWith(prefix);
}

Search heldBundle(const QString &folder)
{
    struct Pending
    {
        QString path;
        int depth;
    };
    QList<Pending> pending{{folder, 0}};
    // Breadth first: a bundle near the top is found before a deep tree is read.
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const Pending here = pending.at(i);
        const QStringList names =
            QDir(here.path).entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            const QString inner = here.path + u'/' + name;
            if (name.endsWith(kExtension, Qt::CaseInsensitive))
                return {inner, false};
            if (here.depth + 1 >= kSearchDepth || pending.size() >= kSearchFolders) {
                RuntimeExceptionPlus::DebugLog(
                    QStringLiteral("\"%1\" was searched for bundles only in part: it is too deep or too large")
                        .arg(folder));
                return {QString(), true};
            }
            pending.append({inner, here.depth + 1});
        }
    }
    return {};
}

QString windowTitle(const QString &folderName)
{
    QString title = folderName;
    title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return title + QLatin1String("[*]");
}

Display display(const QFileInfo &folder)
{
    Display shown;
    if (folder.filePath().isEmpty() || !QFileInfo::exists(folder.absoluteFilePath()))
        return shown;
    shown.show = true;
    shown.label = FolderItemExtension::UnixPathQRN(folder, false);
    shown.title = windowTitle(QFileInfo(cleanAbsolute(folder)).fileName());
    return shown;
}

} // namespace BundleFolder
