#pragma once

#include "bundleentry.h"

#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

// Saving a widget bundle folder: "info.xml", the two icon images and the extra files, without
// ever destroying an earlier file before its replacement is complete. The window renders and
// collects; this writes and tells what happened.
namespace WidgetBundle {

// One row of the extra-files list.
struct ExtraFile
{
    QString source; // the row's file or folder; "" for a row that holds none (left alone)
    QString name;   // the name it takes in the bundle folder: the file's own name
    // The designer chose it through a symbolic link: the save copies what the link points at. A
    // file that was no link when chosen and is one now is left out: anyone could have put the
    // link there, to any file.
    bool chosenAsLink = false;
    // The entry of a row that holds this file ("" path: a row without file).
    static ExtraFile of(const QFileInfo &file, bool chosenAsLink = false);
};

struct SaveRequest
{
    QString folder;         // the bundle folder to write into; made when missing
    QString documentFolder; // the window's bundle folder so far, "" when none; written into without asking
    QString infoXml;        // the definition text, written as UTF-8 exactly as given
    // The icon rendered at 200 x 200 and 100 x 100. Both null: no image is written and earlier
    // ones stay.
    QImage image2x;
    QImage image;
    QList<ExtraFile> extraFiles;
    // Saving into documentFolder only. The stamp of the "info.xml" the window last read or wrote
    // there: when the file differs now, another program wrote it, and the save asks first.
    std::optional<BundleEntry::Stamp> infoXmlStamp;
    // Saving into documentFolder only: the names of the entries there that the window listed as
    // extra files. Those that no extra file names any more are moved to the trash once every
    // file of the save is written.
    QStringList listedEntries;
    QPointer<QWidget> parent; // for the questions
};

struct Failure
{
    QString message; // what went wrong, one sentence
    QString detail;  // the file system's reason, or why the file is refused
};

struct SaveResult
{
    enum class Outcome {
        Complete,   // everything was written
        Incomplete, // something was written and something failed
        NotSaved,   // nothing was written: refused names, an unusable folder, or the designer declined
    };
    Outcome outcome = Outcome::NotSaved;
    QList<Failure> failures; // every failure in order; empty when complete or declined
    // What the designer is told of a complete save: a removed entry that could not go to the trash.
    QList<Failure> notices;
    // For each requested extra file, the file its row refers to now: the bundle's copy when it was
    // copied or kept, else the row's file unchanged.
    QStringList extraFiles;
    // The entries of the folder that the window lists now: those the rows refer to, and on a
    // save into documentFolder that failed, the removed ones still waiting for the trash.
    QStringList listedEntries;
    // The stamp of the "info.xml" written; none when it was not written.
    std::optional<BundleEntry::Stamp> infoXmlStamp;

    bool complete() const { return outcome == Outcome::Complete; }
};

// Saves the bundle. Asks through userInteraction() before writing into an existing folder that is
// not the document's bundle and holds entries but no "info.xml", and before writing over an
// "info.xml" that another program changed. Checks every extra file first and writes nothing when
// one is refused: a name that is not one path component, the names "info.xml", "image.png" and
// "image@2x.png" in any letter case, and a folder (where a followed link leads) that is, holds or
// lies inside the bundle folder or documentFolder, other than the bundle's own entries: no copy
// may take in the bundle it is made in, nor a part of it by another name. Writes nothing either
// when infoXml is larger than the bundle reader reads. Then clears
// what an interrupted save left, writes "info.xml", "image@2x.png" and "image.png", each whole
// on the disk or not at all (under a temporary name first, renamed into place), and brings each
// extra file in: copied when the bundle has none of its name, left alone when the row's file
// already is the bundle's entry, replaced when the bundle's entry is older or (as new or newer)
// of another length, kept otherwise. An extra file that is now a pipe, a device or a socket is
// not copied, nor is a link inside documentFolder (the listing never lists one) or one that was
// no link when chosen; a link chosen as such elsewhere is followed. A failure never stops the
// later steps. A source that has vanished keeps the bundle's earlier copy;
// without one it is a failure. Last, when all was written, removed entries go to the trash.
// Nothing at all is written into a folder inside another bundle (named so in any letter case, or
// where a link leads): its failure says why.
SaveResult save(const SaveRequest &request);

// The one message naming every failure and notice of a save, through userInteraction(); nothing
// when there is none. A single one is shown as its message and detail.
void reportFailures(const SaveResult &result, QWidget *parent);

// The message of a save refused because its "info.xml" of this many bytes would be too large to open.
Failure infoXmlTooLarge(qint64 bytes);

// The message of a failed "info.xml" write for a FileCommands error code.
Failure infoXmlFailure(qint64 errorCode);

// Failures injected into the next saves, for tests: permissions do not stop a process running as
// root. An errno of 0 injects nothing.
struct Faults
{
    int infoXmlErrno = 0; // writing "info.xml" fails with this errno
    int image2xErrno = 0; // writing "image@2x.png" fails
    int imageErrno = 0;   // writing "image.png" fails
    QString failingCopy;  // the extra file of this name fails once its temporary copy is complete
    int copyErrno = 0;
};
Faults &faultInjection();

} // namespace WidgetBundle
