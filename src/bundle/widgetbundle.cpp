#include "widgetbundle.h"

#include "bundlecopy.h"
#include "bundlefolder.h"
#include "diskwrite.h"

#include "model/filecommands.h"
#include "model/runtimeexceptionplus.h"
#include "platform/packagefolder.h"
#include "platform/userinteraction.h"
#include "platform/utf8size.h"
#include "platform/xmlreading.h"

#include <QBuffer>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace WidgetBundle {

namespace {

namespace fs = std::filesystem;

fs::path toPath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

bool isName(const QString &name, QLatin1String wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

bool isOwnFileName(const QString &name)
{
    return isName(name, QLatin1String("info.xml")) || isName(name, QLatin1String("image.png"))
        || isName(name, QLatin1String("image@2x.png"));
}

// Writes the bytes beside the file under a temporary name of the bundle's own, then renames them
// into its place: the earlier file stays whole until the new one is on the disk, a write that a
// full disk cuts short fails instead of replacing it with a cut file, and what a killed save
// leaves is a temporary that no listing shows and the next save removes. The rename replaces a
// link itself, never what it points at, which may lie outside the bundle. stamp receives the
// written file's stamp. Returns 0 or a FileCommands error code.
qint64 writeWhole(const QString &path, const QByteArray &bytes, int injectedErrno, BundleEntry::Stamp *stamp = nullptr)
{
    const bool replacesFile = BundleEntry::kindOf(path) == BundleEntry::Kind::File;
    // A file the designer made read-only is not written over.
    if (replacesFile && !QFileInfo(path).isWritable())
        return FileCommands::errorCodeFromErrno(EACCES);
    const QString temporary = BundleCopy::temporaryName(QFileInfo(path).path());
    QFile file(temporary);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return FileCommands::errorCodeFromFileError(file.error(), errno, QFileInfo(path));
    qint64 code = DiskWrite::writeAll(file, bytes);
    if (!code && injectedErrno)
        code = FileCommands::errorCodeFromErrno(injectedErrno);
    if (!code && replacesFile)
        file.setPermissions(QFile::permissions(path));
    if (!code)
        code = DiskWrite::syncToDisk(file);
    // Renaming the file into place keeps its stamp.
    if (!code && stamp)
        *stamp = BundleEntry::stampOf(file.handle());
    file.close();
    if (!code) {
        std::error_code error;
        fs::rename(toPath(temporary), toPath(path), error);
        if (error)
            code = FileCommands::errorCodeFromErrno(error.value());
    }
    if (code)
        QFile::remove(temporary);
    return code;
}

// The picture as PNG bytes; empty when it cannot be encoded.
QByteArray encodedPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

Failure refused(const QString &name, const QString &why)
{
    return {QStringLiteral("\"%1\" cannot be an extra file of the widget.").arg(name), why};
}

// Whether the entry lies directly in the folder ("" is no folder).
bool liesIn(const QString &folder, const QString &entry)
{
    return !folder.isEmpty()
           && BundleFolder::isSameFolder(QFileInfo(QFileInfo(entry).absolutePath()), QFileInfo(folder));
}

// Whether the entry lies in the window's own bundle folder, where the listing saw it.
bool listedFromDocument(const SaveRequest &request, const QString &source)
{
    return liesIn(request.documentFolder, source);
}

// Where the copy of an extra file comes from: the entry itself, or where it leads when the
// designer chose it as a link outside the bundle; "" for such a link that leads nowhere.
QString copiedFrom(const SaveRequest &request, const ExtraFile &file)
{
    if (!file.chosenAsLink || BundleEntry::kindOf(file.source) != BundleEntry::Kind::Link
        || listedFromDocument(request, file.source))
        return file.source;
    return QFileInfo(file.source).canonicalFilePath();
}

// Why a folder may not be copied into the bundle, "" when it may. One that holds the bundle
// would take in its own copy until the names grow too long; one inside it under another name is
// a part of what the save is changing. The bundle's own entries lie there by right.
QString folderRefusal(const SaveRequest &request, const ExtraFile &file)
{
    const QString copied = copiedFrom(request, file);
    if (copied.isEmpty() || !BundleEntry::isFolder(copied))
        return QString();
    QStringList bundles{request.folder};
    if (!request.documentFolder.isEmpty())
        bundles << request.documentFolder;
    for (const QString &bundle : std::as_const(bundles))
        if (BundleFolder::isInside(bundle, copied))
            return QStringLiteral("The folder holds the widget bundle itself.");
    const bool ownEntry =
        copied == file.source && (liesIn(request.documentFolder, copied) || liesIn(request.folder, copied));
    if (ownEntry)
        return QString();
    for (const QString &bundle : std::as_const(bundles))
        if (BundleFolder::isInside(copied, bundle))
            return QStringLiteral("The folder lies inside the widget bundle itself.");
    return QString();
}

// Whether the extra file is itself a bundle: named as one, or its link leads to one. A bundle held
// deeper inside an extra folder is met by the copy, which walks every folder it copies.
bool isBundleItself(const SaveRequest &request, const ExtraFile &file)
{
    const QString copied = copiedFrom(request, file);
    if (copied.isEmpty() || !BundleEntry::isFolder(copied))
        return false;
    return file.name.endsWith(BundleFolder::kExtension, Qt::CaseInsensitive)
        || QFileInfo(copied).fileName().endsWith(BundleFolder::kExtension, Qt::CaseInsensitive);
}

QString bundleName(const SaveRequest &request)
{
    return QFileInfo(QDir::cleanPath(request.folder)).fileName();
}

// An extra file that would put a bundle inside the bundle: the folder that is one (held "") or
// that holds one (held: where, inside it). The way out is the list, not another folder.
Failure bundleBroughtIn(const SaveRequest &request, const QString &name, const QString &held)
{
    const QString message = QStringLiteral("\"%1\", listed in Extra Files, would be copied into the widget bundle "
                                           "\"%2\".")
                                .arg(name, bundleName(request));
    if (held.isEmpty())
        return {message, QStringLiteral("\"%1\" is a widget bundle itself. ").arg(name) + PackageFolder::nestingReason()
                             + QStringLiteral(" Take \"%1\" off the Extra Files.").arg(name)};
    return {message, QStringLiteral("\"%1\" holds the widget bundle \"%2\". ").arg(name, held)
                         + PackageFolder::nestingReason()
                         + QStringLiteral(" Move \"%1\" out of \"%2\", or take \"%2\" off the Extra Files.")
                               .arg(QFileInfo(held).fileName(), name)};
}

// A chosen folder that holds a bundle, or may: saving into it would make it a bundle around one.
Failure holderRefusal(const SaveRequest &request, const BundleFolder::Search &search)
{
    const QString name = bundleName(request);
    const QString way = QStringLiteral(" Choose another folder, or a new name.");
    if (search.cutShort) {
        const QLocale numbers(QLocale::English);
        return {QStringLiteral("\"%1\" is too large to be checked for a widget bundle inside it.").arg(name),
                PackageFolder::nestingReason()
                    + QStringLiteral(" Gizmora looks through no more than %1 levels and %2 folders of a folder it "
                                     "saves into.")
                          .arg(numbers.toString(BundleFolder::kSearchDepth),
                               numbers.toString(qlonglong(BundleFolder::kSearchFolders)))
                    + way};
    }
    const QString held = QDir(QDir::cleanPath(request.folder)).relativeFilePath(search.found);
    return {QStringLiteral("\"%1\" holds the widget bundle \"%2\".").arg(name, held),
            PackageFolder::nestingReason() + way};
}

// Extra files that would write, delete or follow something outside the bundle folder, or
// overwrite the files the bundle itself consists of.
QList<Failure> refusals(const SaveRequest &request)
{
    QList<Failure> failures;
    for (const ExtraFile &file : request.extraFiles) {
        if (file.source.isEmpty())
            continue;
        const QString &name = file.name;
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
            || name.contains(u'/') || name.contains(QChar(0))) {
            failures << refused(name, QStringLiteral("Its name is not the name of one file in the bundle folder."));
        } else if (isOwnFileName(name)) {
            failures << refused(name, QStringLiteral("The widget bundle uses this name for its own file."));
        } else if (const QString why = folderRefusal(request, file); !why.isEmpty()) {
            failures << refused(name, why);
        } else if (isBundleItself(request, file)) {
            failures << bundleBroughtIn(request, name, QString());
        }
    }
    return failures;
}

bool holdsOtherEntriesOnly(const QString &folder)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool holdsEntries = false;
    for (const QString &entry : entries) {
        if (isName(entry, QLatin1String("info.xml")))
            return false;
        if (!BundleFolder::isClutter(entry))
            holdsEntries = true;
    }
    return holdsEntries;
}

qint64 makeFolder(const QString &folder)
{
    std::error_code error;
    fs::create_directories(toPath(folder), error);
    if (error)
        return FileCommands::errorCodeFromErrno(error.value());
    return QFileInfo(folder).isDir() ? 0 : qint64(FileCommands::kCodeDestDoesNotExist);
}

// The outermost of the folders that making the folder would make; "" when it exists.
QString firstMissing(const QString &folder)
{
    QString missing;
    for (QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
         !BundleEntry::exists(path) && !path.isEmpty(); path = QFileInfo(path).path()) {
        missing = path;
        if (QFileInfo(path).path() == path)
            break;
    }
    return missing;
}

// Puts back the modification time a folder had, to the nanosecond, when what changed it is undone.
void restoreModificationTime(const QString &folder, const BundleEntry::Stamp &before)
{
#ifdef Q_OS_UNIX
    if (before.size < 0)
        return;
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {time_t(before.modifiedNs / 1000000000), long(before.modifiedNs % 1000000000)}};
    ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0);
#else
    Q_UNUSED(folder);
    Q_UNUSED(before);
#endif
}

// Removes the folders a save made, from the bundle folder up to firstMade, as long as they are empty.
void removeMadeFolders(const QString &folder, const QString &firstMade)
{
    if (firstMade.isEmpty())
        return;
    for (QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());; path = QFileInfo(path).path()) {
        if (!QDir().rmdir(path) || path == firstMade || QFileInfo(path).path() == path)
            break;
    }
}

// The seconds of a modification time, compared as the designer's files are: to the millisecond.
qint64 modified(const QFileInfo &file)
{
    return file.lastModified().toMSecsSinceEpoch();
}

bool isSameEntry(const QString &a, const QString &b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    const QString second = QFileInfo(b).canonicalFilePath();
    if (first.isEmpty() || second.isEmpty())
        return false;
    return first == second || BundleFolder::isSameFolder(QFileInfo(first), QFileInfo(second));
}

Failure notCopied(const QString &name, const QString &why)
{
    return {QStringLiteral("\"%1\" was not copied into the widget bundle.").arg(name), why};
}

Failure copyFailure(const QString &name, qint64 code)
{
    return {QStringLiteral("\"%1\" could not be copied into the widget bundle.").arg(name),
            FileCommands::GetFileSystemError(code)};
}

// One extra file on its way into the bundle.
struct Arrival
{
    QString target;              // its entry in the bundle folder
    BundleCopy::Prepared copy;   // the copy waiting to take the entry's place; none when not copied
    std::optional<Failure> failure;
};

// Decides whether the extra file is copied and, when it is, makes the copy under a temporary name;
// the row's file afterwards when nothing is to be copied, or a failure.
Arrival prepareArrival(const SaveRequest &request, const ExtraFile &file, QString &rowFile)
{
    Arrival arrival;
    const QString &target = arrival.target = QDir(request.folder).filePath(file.name);
    const BundleEntry::Kind targetKind = BundleEntry::kindOf(target);
    // A link in the bundle is no copy: it is replaced, never followed.
    const bool targetIsCopy = targetKind != BundleEntry::Kind::Missing && targetKind != BundleEntry::Kind::Link;

    // Looked at again now: the entry may have changed since it was listed or chosen, and a link
    // could bring in a file from anywhere, a pipe would never end. A file the designer chose
    // through a link means what it points at. Links inside the bundle are never listed, so one
    // there was put in after opening and is refused, as is one that was a file when chosen.
    const QString followed = copiedFrom(request, file);
    const QString source = followed.isEmpty() ? file.source : followed;
    const BundleEntry::Kind kind = BundleEntry::kindOf(source);
    switch (kind) {
    case BundleEntry::Kind::Missing:
        if (targetIsCopy) {
            rowFile = target;
            RuntimeExceptionPlus::DebugLog(
                QStringLiteral("\"%1\" has vanished; the bundle keeps its earlier copy").arg(source));
        } else {
            arrival.failure = Failure{QStringLiteral("\"%1\" could not be found, so the widget bundle lacks it.").arg(file.name),
                                      FileCommands::GetFileSystemError(FileCommands::kCodeFileNotFound)};
        }
        return arrival;
    case BundleEntry::Kind::Link:
        arrival.failure = notCopied(file.name, QStringLiteral("It is a symbolic link now, and links are not followed: "
                                                              "it could lead to any file on the disk."));
        return arrival;
    case BundleEntry::Kind::Special:
        arrival.failure = notCopied(file.name, QStringLiteral("It is a pipe, a device or a socket now, not a file or a folder."));
        return arrival;
    case BundleEntry::Kind::File:
    case BundleEntry::Kind::Folder:
        break;
    }

    if (targetIsCopy) {
        if (isSameEntry(source, target))
            return arrival; // the row's file already is the bundle's entry
        const QFileInfo targetInfo(target);
        const QFileInfo sourceInfo(source);
        if (!(modified(targetInfo) < modified(sourceInfo)) && targetInfo.size() == sourceInfo.size()) {
            rowFile = target;
            return arrival;
        }
    }
    arrival.copy = BundleCopy::prepare(source, target, BundleFolder::kExtension);
    if (arrival.copy.refusedFolder.isEmpty() && arrival.copy.code)
        arrival.failure = copyFailure(file.name, arrival.copy.code);
    return arrival;
}

// Puts the copy made for the extra file in its place; the row's file afterwards, or a failure.
void arrive(Arrival &arrival, const ExtraFile &file, QString &rowFile)
{
    if (arrival.copy.temporary.isEmpty())
        return;
    const Faults &faults = faultInjection();
    const int injected = faults.failingCopy == file.name ? (faults.copyErrno ? faults.copyErrno : EIO) : 0;
    if (const qint64 code = BundleCopy::putInPlace(arrival.copy, arrival.target, injected)) {
        arrival.failure = copyFailure(file.name, code);
        return;
    }
    rowFile = arrival.target;
}

// Whether another program wrote "info.xml" since the window last read or wrote it; asks whether
// to write over it then. False when the designer declines.
bool mayWriteOverInfoXml(const SaveRequest &request, bool intoDocumentFolder)
{
    if (!intoDocumentFolder || !request.infoXmlStamp)
        return true;
    const QString path = QDir(request.folder).filePath(QStringLiteral("info.xml"));
    // Gone is not changed: nothing is written over.
    const BundleEntry::Stamp now = BundleEntry::stampOf(path);
    if (now.size < 0 || now == *request.infoXmlStamp)
        return true;
    MessageBoxRequest question;
    question.message = QStringLiteral("The widget \u201c%1\u201d was changed on disk by another program since it "
                                      "was opened.")
                           .arg(QFileInfo(QDir::cleanPath(request.folder)).fileName());
    question.explanation = QStringLiteral("Save over it?");
    question.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel")};
    question.sheet = true;
    question.parent = request.parent;
    return userInteraction().showMessage(question) == 0;
}

bool namesAnExtraFile(const SaveRequest &request, const QString &name)
{
    for (const ExtraFile &file : request.extraFiles)
        if (!file.source.isEmpty() && file.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Entries the window listed in its bundle folder that no extra file names any more.
QStringList removedEntries(const SaveRequest &request)
{
    QStringList removed;
    for (const QString &name : request.listedEntries) {
        if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String("..")
            || isOwnFileName(name) || BundleFolder::isClutter(name) || namesAnExtraFile(request, name))
            continue;
        if (BundleEntry::exists(QDir(request.folder).filePath(name)))
            removed << name;
    }
    return removed;
}

// The user's own trash, made as the trash's rules say when missing. Qt 6.4 moves a file into the
// working folder, and calls that a success, when it finds no trash at all: it is asked only when
// this one stands, which it falls back on.
bool homeTrashStands()
{
#ifdef Q_OS_UNIX
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return false;
    const QString trash = QDir(data).filePath(QStringLiteral("Trash"));
    if (QDir(data).mkdir(QStringLiteral("Trash")))
        QFile::setPermissions(trash, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return BundleEntry::isFolder(trash);
#else
    return true;
#endif
}

// The designer took these off the list: they would ship with the bundle and come back on
// opening it. The trash keeps them in case that was a mistake.
QList<Failure> moveToTrash(const QString &folder, const QStringList &names)
{
    QList<Failure> kept;
    const bool trashStands = !names.isEmpty() && homeTrashStands();
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name);
        if (trashStands && QFile::moveToTrash(path)) {
            RuntimeExceptionPlus::DebugLog(QStringLiteral("\"%1\" was moved to the trash").arg(path));
            continue;
        }
        kept << Failure{QStringLiteral("\"%1\" is still in the widget bundle.").arg(name),
                        QStringLiteral("It was taken off the extra files, but it could not be moved to the trash: "
                                       "this system has no trash for it. Delete it from the bundle folder if the "
                                       "widget should not carry it.")};
    }
    return kept;
}

// The names of the entries of the folder that the rows refer to after the save.
QStringList entriesReferredTo(const QString &folder, const QStringList &rowFiles)
{
    QStringList names;
    for (const QString &file : rowFiles) {
        if (file.isEmpty())
            continue;
        const QFileInfo info(file);
        if (BundleFolder::isSameFolder(QFileInfo(info.absolutePath()), QFileInfo(folder)))
            names << info.fileName();
    }
    return names;
}

} // namespace

ExtraFile ExtraFile::of(const QFileInfo &file, bool chosenAsLink)
{
    if (file.filePath().isEmpty())
        return {};
    const QString path = QDir::cleanPath(file.absoluteFilePath());
    return {path, QFileInfo(path).fileName(), chosenAsLink};
}

Faults &faultInjection()
{
    static Faults faults;
    return faults;
}

Failure infoXmlTooLarge(qint64 bytes)
{
    const qint64 mb = 1024 * 1024;
    // Tenths of a megabyte rounded up, so that a size over the limit never reads as the limit.
    const qint64 tenths = (bytes * 10 + mb - 1) / mb;
    const QString size = tenths % 10 == 0 ? QString::number(tenths / 10)
                                          : QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
    return {QStringLiteral("The widget was not saved: its info.xml file would be larger than Gizmora can open."),
            QStringLiteral("The file would hold %1 MB; Gizmora opens files of up to %2 MB.\n\nThe widget bundle "
                           "was not changed, and the widget keeps your changes. Make its largest values smaller, "
                           "or move them into extra files, and save again.")
                .arg(size)
                .arg(Platform::kMaxXmlTextSize / mb)};
}

Failure infoXmlFailure(qint64 errorCode)
{
    return {QStringLiteral("An error occured while writing to the info.xml file."),
            FileCommands::GetFileSystemError(errorCode)};
}

SaveResult save(const SaveRequest &request)
{
    SaveResult result;
    for (const ExtraFile &file : request.extraFiles)
        result.extraFiles << file.source;

    // Whatever chose the folder: a bundle inside another would ship as one of its files.
    if (const QString outer = PackageFolder::enclosing(request.folder, BundleFolder::kExtension); !outer.isEmpty()) {
        // Plain Save has no dialog in which another folder could be chosen.
        const bool inPlace = BundleFolder::isSameFolder(QFileInfo(request.folder), QFileInfo(request.documentFolder));
        const PackageFolder::Refusal refusal = PackageFolder::nestedRefusal(request.folder, outer, inPlace);
        result.failures << Failure{refusal.message, refusal.explanation};
        return result;
    }
    // Nor may the save make a folder that holds one a bundle around it. The window's own bundle
    // is left to the checks of its entries: one taken off the list leaves it after the save.
    if (const QFileInfo chosen(request.folder);
        chosen.isDir() && !BundleFolder::isSameFolder(chosen, QFileInfo(request.documentFolder))) {
        // A search cut short at its limits may have missed one: that is no leave to go on.
        if (const BundleFolder::Search held = BundleFolder::heldBundle(request.folder);
            !held.found.isEmpty() || held.cutShort) {
            result.failures << holderRefusal(request, held);
            return result;
        }
    }
    result.failures = refusals(request);
    if (!result.failures.isEmpty())
        return result;
    // A text that could not be opened again never takes the place of the earlier file. Its
    // writer makes it well-formed and no deeper than the reader reads; its size it cannot know.
    // It is counted, not converted: a copy held through the save would cost more than the count.
    if (const qint64 bytes = Platform::utf8Size(request.infoXml); !Platform::xmlSizeError(bytes).isEmpty()) {
        result.failures << infoXmlTooLarge(bytes);
        return result;
    }

    const QFileInfo target(request.folder);
    if (request.folder.isEmpty() || (target.exists() && !target.isDir())) {
        result.failures << Failure{QStringLiteral("The widget bundle cannot be written to \"%1\".").arg(request.folder),
                                   QStringLiteral("An item that is not a folder already has this name.")};
        return result;
    }
    const bool intoDocumentFolder = BundleFolder::isSameFolder(target, QFileInfo(request.documentFolder));
    if (target.isDir() && !intoDocumentFolder && holdsOtherEntriesOnly(request.folder)) {
        MessageBoxRequest question;
        question.message = QStringLiteral("\"%1\" is not a widget bundle.").arg(target.fileName());
        question.explanation = QStringLiteral("The folder already holds other files. Saving the widget into it puts "
                                              "the widget's files beside them.");
        question.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel")};
        question.sheet = true;
        question.parent = request.parent;
        if (userInteraction().showMessage(question) != 0)
            return result;
    }
    if (!mayWriteOverInfoXml(request, intoDocumentFolder))
        return result;
    const QString firstMade = firstMissing(request.folder);
    if (!target.isDir()) {
        if (const qint64 code = makeFolder(request.folder)) {
            result.failures << Failure{QStringLiteral("The folder \"%1\" could not be made.").arg(request.folder),
                                       FileCommands::GetFileSystemError(code)};
            return result;
        }
    }

    const QDir folder(request.folder);
    // What a stopped save left: set-aside entries go back, temporaries go.
    BundleCopy::removeLeftovers(request.folder);

    // The copies first, under temporary names: an extra folder that would bring a bundle in stops
    // the save before anything takes an earlier file's place.
    const BundleEntry::Stamp folderBefore = BundleEntry::stampOf(request.folder);
    QList<Arrival> arrivals(request.extraFiles.size());
    QList<Failure> broughtIn;
    for (qsizetype i = 0; i < request.extraFiles.size(); ++i) {
        const ExtraFile &file = request.extraFiles.at(i);
        if (file.source.isEmpty())
            continue;
        arrivals[i] = prepareArrival(request, file, result.extraFiles[i]);
        if (const QString held = arrivals.at(i).copy.refusedFolder; !held.isEmpty())
            broughtIn << bundleBroughtIn(request, file.name, QDir(copiedFrom(request, file)).relativeFilePath(held));
    }
    if (!broughtIn.isEmpty()) {
        for (const Arrival &arrival : std::as_const(arrivals))
            BundleCopy::discard(arrival.copy);
        restoreModificationTime(request.folder, folderBefore);
        removeMadeFolders(request.folder, firstMade);
        result.extraFiles.clear();
        for (const ExtraFile &file : request.extraFiles)
            result.extraFiles << file.source;
        result.failures = broughtIn;
        return result;
    }

    const Faults &faults = faultInjection();
    BundleEntry::Stamp written;
    if (const qint64 code = writeWhole(folder.filePath(QStringLiteral("info.xml")), request.infoXml.toUtf8(),
                                       faults.infoXmlErrno, &written))
        result.failures << infoXmlFailure(code);
    else
        result.infoXmlStamp = written;

    const auto writeImage = [&](const QImage &image, const QString &name, int injected) {
        if (image.isNull())
            return;
        const QByteArray png = encodedPng(image);
        const qint64 code = png.isEmpty() ? qint64(FileCommands::kCodeNotEnoughMemory)
                                          : writeWhole(folder.filePath(name), png, injected);
        if (code)
            result.failures << Failure{QStringLiteral("An error occurred while writing the %1 file.").arg(name),
                                       FileCommands::GetFileSystemError(code)};
    };
    writeImage(request.image2x, QStringLiteral("image@2x.png"), faults.image2xErrno);
    writeImage(request.image, QStringLiteral("image.png"), faults.imageErrno);

    for (qsizetype i = 0; i < request.extraFiles.size(); ++i) {
        arrive(arrivals[i], request.extraFiles.at(i), result.extraFiles[i]);
        if (arrivals.at(i).failure)
            result.failures << *arrivals.at(i).failure;
    }

    result.listedEntries = entriesReferredTo(request.folder, result.extraFiles);
    if (intoDocumentFolder) {
        const QStringList removed = removedEntries(request);
        // Only a save that wrote everything changes what the earlier bundle held beyond its files.
        if (result.failures.isEmpty())
            result.notices = moveToTrash(request.folder, removed);
        else
            result.listedEntries << removed;
    }
    result.outcome = result.failures.isEmpty() ? SaveResult::Outcome::Complete : SaveResult::Outcome::Incomplete;
    return result;
}

void reportFailures(const SaveResult &result, QWidget *parent)
{
    const QList<Failure> told = result.failures + result.notices;
    if (told.isEmpty())
        return;
    if (told.size() == 1) {
        userInteraction().message(told.first().message, told.first().detail, QStringList(), parent);
        return;
    }
    QStringList parts;
    for (const Failure &failure : told)
        parts << failure.message + QLatin1String("\n\n") + failure.detail;
    const QString heading = result.outcome == SaveResult::Outcome::NotSaved ? QStringLiteral("The widget was not saved.")
        : result.outcome == SaveResult::Outcome::Incomplete ? QStringLiteral("The widget was not saved completely.")
                                                            : QStringLiteral("The widget was saved.");
    userInteraction().message(heading, parts.join(QLatin1String("\n\n")), QStringList(), parent);
}

} // namespace WidgetBundle
