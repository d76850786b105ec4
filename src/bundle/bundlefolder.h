#pragma once

#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QString>

// The bundle folder as a main window sees it: what it holds for the reader, whether two items
// are the same folder, and what the window shows for it. A QFileInfo with an empty path is nil.
namespace BundleFolder {

// The extension of bundle folders, as the save dialog suggests it.
inline constexpr QLatin1String kExtension(".qvwdgt");

// The entries that the reader takes from a bundle folder.
struct Listing
{
    QImage image;   // "image.png", for the hidden 100 x 100 canvas; null when none or unreadable
    QImage image2x; // "image@2x.png" for the visible canvas; "image.png"'s picture when that is missing
    // Every other entry, files and folders alike, in name order; "info.xml", symbolic links and
    // what isClutter names are left out. Names compare without regard to letter case.
    QList<QFileInfo> extraFiles;
    // Entries that are named pipes, devices or sockets, in name order: never opened, no picture
    // and no extra file.
    QStringList refusedEntries;
};

// Entries that are no part of the widget: what the system leaves in folders (".DS_Store", names
// beginning "._") and a save's own temporaries. Other names beginning with "." (".htaccess") are
// the designer's.
bool isClutter(const QString &name);

// Lists the folder that holds "info.xml". A folder that cannot be listed gives an empty listing.
Listing list(const QString &folder);

// Whether the two items are one folder: their canonical paths are equal (letter case counts
// where the file system counts it), so a trailing "/", ".." or a link still find it. Nil on
// either side gives false; items that do not exist compare by their cleaned absolute paths.
bool isSameFolder(const QFileInfo &a, const QFileInfo &b);

// Whether the item lies inside the folder or is the folder itself (canonical paths, whole
// components), for items that may not exist yet: their nearest existing parent decides.
bool isInside(const QString &item, const QString &folder);

// How far the search for a held bundle goes: far beyond any folder of web assets; a tree past
// these costs more to search than to refuse.
inline constexpr int kSearchDepth = 64;
inline constexpr qsizetype kSearchFolders = 20000;

struct Search
{
    QString found;         // the first bundle met; "" when none
    bool cutShort = false; // the search stopped at its limits: a bundle may lie beyond them
};
// The first folder inside the folder, at any depth, that is named as a bundle: a bundle the
// folder would hold. Links are not followed, as a copy does not follow them. The search stops
// past kSearchDepth levels or kSearchFolders folders; it is then cut short, which never means
// that the folder holds no bundle.
Search heldBundle(const QString &folder);

// The window title for a bundle folder: its name with "[*]" written so that the title shows it,
// followed by the placeholder of the changed mark.
QString windowTitle(const QString &folderName);

// What the window shows after its document folder is set: the label's full path (never
// abbreviated) and the title. show is false for nil or a folder that does not exist, and the
// label and title are then left as they were.
struct Display
{
    bool show = false;
    QString label;
    QString title;
};
Display display(const QFileInfo &folder);

} // namespace BundleFolder
