#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

// One entry of the program's file-type registry: the attributes the system registry of the
// desktop platform took, and the matching of a file on disk by its extension.
class FileType
{
public:
    QString Name;
    QString Extensions; // ".jpeg;.jpg", each with its full stop
    QString MacType;
    QString MacCreator;
    QString MimeType;
    bool Imported = false;
    QString ConformsTo;
    QString UTI;
    // A type of folders (a bundle) rather than of files.
    bool isFolderType = false;

    // The extensions without their full stops, in the order given.
    QStringList extensionList() const;
    // Qt's name-filter patterns, e.g. "*.jpeg *.jpg".
    QString namePatterns() const;
    // Extension compared without regard to letter case; a folder type matches only folders,
    // the others only files.
    bool matches(const QFileInfo &file) const;
};
