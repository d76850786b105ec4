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
    if (path.isEmpty())
        return cleanAbsolute(path);
    // Walked as the system walks it: ".." after a link leaves where the link leads, not the
    // folder that holds the link, so the path is cleaned only where nothing exists yet.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString real = QDir::rootPath();
    qsizetype next = 0;
    for (; next < parts.size(); ++next) {
        const QString &part = parts.at(next);
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            real = QFileInfo(real).path();
            continue;
        }
        const QString step = real.endsWith(u'/') ? real + part : real + u'/' + part;
        if (!QFileInfo::exists(step)) // missing, or a link that leads nowhere or round in a circle
            break;
        const QString resolved = QFileInfo(step).canonicalFilePath();
        if (resolved.isEmpty())
            break;
        real = resolved;
    }
    if (next == parts.size())
        return real;
    return QDir::cleanPath(real + u'/' + parts.mid(next).join(u'/'));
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

QString withSuffix(const QString &path, const QString &suffix)
{
    QString named = path;
    while (named.size() > 1 && named.endsWith(u'/'))
        named.chop(1);
    if (named.isEmpty() || suffix.isEmpty() || PackageFolder::named(named, suffix) || QFileInfo(named).isDir())
        return path;
    return named + suffix;
}

Refusal nestedRefusal(const QString &path, const QString &package, bool inPlace)
{
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    const QString packageName = QFileInfo(package).fileName();
    return {QStringLiteral("\"%1\" is inside the widget bundle \"%2\".").arg(name, packageName),
            nestingReason() + u' '
                + (inPlace ? QStringLiteral("Use Save As\u2026 to save it elsewhere.")
                           : QStringLiteral("Choose a folder outside \"%1\".").arg(packageName))};
}

QString nestingReason()
{
    return QStringLiteral("A widget bundle cannot hold another widget: everything in a bundle is part of its widget "
                          "and would ship with it.");
}

} // namespace PackageFolder
