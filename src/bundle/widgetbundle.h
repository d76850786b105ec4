#pragma once

#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

// Saving a widget bundle folder: "info.xml", the two icon images and the extra files, without
// ever destroying an earlier file before its replacement is complete. The window renders and
// collects; this writes and tells what happened.
namespace WidgetBundle {

// One row of the extra-files list.
struct ExtraFile
{
    QString source; // the row's file or folder; "" for a row that holds none (left alone)
    QString name;   // the name it takes in the bundle folder: the file's own name
    // The entry of a row that holds this file ("" path: a row without file).
    static ExtraFile of(const QFileInfo &file);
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
    QPointer<QWidget> parent; // for the question about a folder that is no bundle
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
    // For each requested extra file, the file its row refers to now: the bundle's copy when it was
    // copied or kept, else the row's file unchanged.
    QStringList extraFiles;

    bool complete() const { return outcome == Outcome::Complete; }
};

// Saves the bundle. Asks through userInteraction() before writing into an existing folder that is
// not the document's bundle and holds entries but no "info.xml". Checks every extra file first and
// writes nothing when one is refused: a name that is not one path component, the names
// "info.xml", "image.png" and "image@2x.png" in any letter case, and a folder that is or holds the
// bundle folder. Then writes "info.xml", "image@2x.png" and "image.png" through QSaveFile and
// brings each extra file in: copied when the bundle has none of its name, left alone when the row's
// file already is the bundle's entry, replaced when the bundle's entry is older or (as new or
// newer) of another length, kept otherwise. A failure never stops the later steps. A source that
// has vanished keeps the bundle's earlier copy; without one it is a failure.
SaveResult save(const SaveRequest &request);

// The one message naming every failure of a save, through userInteraction(); nothing when there is
// none. A single failure is shown as its message and detail.
void reportFailures(const SaveResult &result, QWidget *parent);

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
