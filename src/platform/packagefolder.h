#pragma once

#include <QString>

// Documents stored as folders whose names end with a suffix (".qvwdgt"), in any letter case: a
// package is one item, never a place to put another package. Paths count as they are written
// and where their links lead, so a link into a package leads inside it. Paths need not exist.
namespace PackageFolder {

// Where a path leads, though it need not exist: walked as the system walks it, each existing part
// with its links resolved (so ".." after a link leaves where the link leads), the rest from the
// first missing part, or a link that leads nowhere or round in a circle, as written and cleaned.
QString canonicalOrPlanned(const QString &path);

// Whether the item is an existing folder that is a package by its name or by the name of the
// folder its link leads to.
bool isPackage(const QString &path, const QString &suffix);

// The outermost package among the folders that hold the item; "" when there is none.
QString enclosing(const QString &path, const QString &suffix);

// The outermost package that is the item or holds it; "" when there is none.
QString outermost(const QString &path, const QString &suffix);

// The nearest folder that is neither a package nor inside one: the folder itself, or the one
// that holds the outermost package around it (where it really lies, when a link led there).
QString outside(const QString &folder, const QString &suffix);

// The path with the suffix added to its name, as a save dialog for packages gives it: "Journey
// Copy" names "Journey Copy.qvwdgt". A name that ends with the suffix in any letter case, and an
// existing folder, which a save dialog steps into, stay as they are.
QString withSuffix(const QString &path, const QString &suffix);

// What the user is told when the item would be saved inside the package.
struct Refusal
{
    QString message;
    QString explanation;
};
// inPlace: the item is the document's own folder, written without a dialog, so another place is
// chosen with Save As.
Refusal nestedRefusal(const QString &path, const QString &package, bool inPlace = false);

// Why no package may hold another, as the explanations of those refusals begin.
QString nestingReason();

} // namespace PackageFolder
