#pragma once

#include <QString>
#include <functional>

// Copies of extra files inside a bundle folder that never destroy the earlier copy before the
// new one is complete, and the clearing up after a save that was stopped half-way.
namespace BundleCopy {

// Every entry that a save makes for itself in a bundle folder begins so, followed by eight
// lower-case hexadecimal digits and then either ".tmp" (a file or folder being written) or
// ".old-" and the name of the entry it was (an entry set aside while it is replaced).
inline constexpr QLatin1String kTemporaryPrefix(".gizmora-");
// Whether the name has exactly one of those forms. Readers never list such entries, and the next
// save of the bundle removes them or puts a set-aside entry back. Any other name, whatever it
// begins with, is the designer's.
bool isTemporaryName(const QString &name);

// Copies the file or folder at source to target, an entry directly inside an existing folder:
// first under a temporary name in that folder, then swapped in for whatever target held, in one
// step where the system can exchange two entries. A folder is copied with everything in it;
// symbolic links and special files inside it are left out (logged), so nothing outside it is
// followed, and so is a folder the copy has been in already (the copy itself, when source holds
// target), so that it ends. Modification times and permissions come along, and the data is on
// the disk before the copy takes target's place. source must have been checked to be a file or
// a folder; the copy opens no link and no pipe put in its place since. Returns 0, or a
// FileCommands error code with target as it was before.
// failWith, when not 0, is an errno that the finished copy fails with (for tests).
qint64 copyInto(const QString &source, const QString &target, int failWith = 0);

// A copy made as copyInto makes it, complete under its temporary name, not yet in target's place.
struct Prepared
{
    QString temporary;     // the copy; "" when none was left
    qint64 code = 0;       // 0, or the FileCommands error code of a copy that could not be made
    QString refusedFolder; // the folder inside source that stopped the copy (see prepare)
};
// The first half of copyInto. A folder inside source whose name ends with refusedSuffix (in any
// letter case, at any depth; "" refuses none) stops the copy: nothing is left of it, and
// refusedFolder names that folder. Target is not touched.
Prepared prepare(const QString &source, const QString &target, QLatin1String refusedSuffix = QLatin1String());
// The second half: swaps the complete copy in for whatever target held. Returns 0, or a
// FileCommands error code with target as it was and the copy gone.
qint64 putInPlace(const Prepared &copy, const QString &target, int failWith = 0);
// Removes a copy that will not be put in place.
void discard(const Prepared &copy);

// A free temporary name in the folder.
QString temporaryName(const QString &folder);

// Puts back every entry of the folder that a stopped replacement had set aside while the new one
// was not yet in its place, never over an entry of that name. Nothing else changes.
void restoreSetAside(const QString &folder);
// Restores as above, then removes every other temporary entry of earlier saves.
void removeLeftovers(const QString &folder);

// Where a replacement stands; tests stop or kill a save there.
enum class Step {
    CopyComplete, // the new copy is complete under its temporary name
    Exchanged,    // new and old have swapped names in one step; the old one is not yet removed
    SetAside,     // without exchange: the old entry has stepped aside, the new one is not in yet
    MovedIn,      // without exchange: the new entry is in; the old one is not yet removed
};
struct TestHooks
{
    bool withoutExchange = false;              // take the two-step way, as systems without exchange do
    std::function<void(Step)> reached;         // told at each step
};
TestHooks &testHooks();

} // namespace BundleCopy
