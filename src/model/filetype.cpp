/*
 * Turns a semicolon-separated extension list into name filters and a test of a file on disk. Both
 * go through extensionList, so they work from the same cleaned entries.
 */
#include "filetype.h"

QStringList FileType::extensionList() const
{
    QStringList out;
    for (const QString &part : Extensions.split(u';', Qt::SkipEmptyParts)) {
        // One leading full stop is dropped, so a lone "." leaves nothing and is skipped below.
        const QString extension = part.startsWith(u'.') ? part.mid(1) : part;
        if (!extension.isEmpty())
            out << extension;
    }
    return out;
}

QString FileType::namePatterns() const
{
    QStringList patterns;
    for (const QString &extension : extensionList())
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(u' ');
}

bool FileType::matches(const QFileInfo &file) const
{
    if (file.fileName().isEmpty() || !file.exists() || file.isDir() != isFolderType)
        return false;
    const QString name = file.fileName();
    // Something must stand before the full stop: for "jpg", "a.JPG" matches but ".jpg" does not.
    for (const QString &extension : extensionList())
        if (name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive)
            && name.size() > extension.size() + 1)
            return true;
    return false;
}
