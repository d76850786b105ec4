#include "packagefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace PackageFolder {

namespace {

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool named(const QString &path, const QString &suffix)
{
    return QFileInfo(path).fileName().endsWith(suffix, Qt::CaseInsensitive);
}

// The outermost folder of a clean absolute path that is named as a package, from the root down.
QString outermostNamed(const QString &path, const QString &suffix, bool withItself)
{
    QStringList chain;
    for (QString folder = path;;) {
        chain.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    if (!withItself)
        chain.removeLast();
    for (const QString &folder : std::as_const(chain))
        if (named(folder, suffix))
            return folder;
    return QString();
}

QString outermostOf(const QString &path, const QString &suffix, bool withItself)
{
    if (path.isEmpty() || suffix.isEmpty())
        return QString();
    const QString written = outermostNamed(cleanAbsolute(path), suffix, withItself);
    return written.isEmpty() ? outermostNamed(canonicalOrPlanned(path), suffix, withItself) : written;
}

} // namespace

QString canonicalOrPlanned(const QString &path)
{
    QString existing = cleanAbsolute(path);
    QStringList rest;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        const QString parent = info.path();
        if (parent == existing)
            return cleanAbsolute(path);
        rest.prepend(info.fileName());
        existing = parent;
    }
    QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty()) // a link that leads round in a circle
        return cleanAbsolute(path);
    for (const QString &part : std::as_const(rest))
        real += (real.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
    return real;
}

bool isPackage(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    if (path.isEmpty() || suffix.isEmpty() || !info.isDir())
        return false;
    return named(cleanAbsolute(path), suffix) || named(info.canonicalFilePath(), suffix);
}

QString enclosing(const QString &path, const QString &suffix)
{
    return outermostOf(path, suffix, false);
}

QString outermost(const QString &path, const QString &suffix)
{
    return outermostOf(path, suffix, true);
}

QString outside(const QString &folder, const QString &suffix)
{
    // Each step either leaves a package as written, which shortens the path, or leaves one
    // where the links lead, whose parents hold no link and no package: it ends.
    QString free = cleanAbsolute(folder);
    for (QString package = outermost(free, suffix); !package.isEmpty(); package = outermost(free, suffix))
        free = QFileInfo(package).path();
    return free;
}

Refusal nestedRefusal(const QString &path, const QString &package, bool inPlace)
{
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    const QString packageName = QFileInfo(package).fileName();
    const QString why = QStringLiteral("A widget bundle cannot hold another widget: everything in a bundle is part "
                                       "of its widget and would ship with it. ");
    return {QStringLiteral("\"%1\" is inside the widget bundle \"%2\".").arg(name, packageName),
            why + (inPlace ? QStringLiteral("Use Save As\u2026 to save it elsewhere.")
                           : QStringLiteral("Choose a folder outside \"%1\".").arg(packageName))};
}

} // namespace PackageFolder
