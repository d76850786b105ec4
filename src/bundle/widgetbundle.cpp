#include "widgetbundle.h"

#include "bundlecopy.h"
#include "bundlefolder.h"

#include "model/filecommands.h"
#include "model/runtimeexceptionplus.h"
#include "platform/userinteraction.h"

#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>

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

qint64 writeThroughSaveFile(const QString &path, const std::function<bool(QSaveFile &)> &writer, int injectedErrno);

// Writes a file through QSaveFile: the earlier file stays whole until the new one is complete.
// Returns 0 or a FileCommands error code.
qint64 writeWhole(const QString &path, const std::function<bool(QSaveFile &)> &writer, int injectedErrno)
{
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(toPath(path), error)))
        return writeThroughSaveFile(path, writer, injectedErrno);
    // QSaveFile writes to what a link points at, which may lie outside the bundle: write beside it
    // and put the file in the link's place.
    const QString temporary = BundleCopy::temporaryName(QFileInfo(path).path());
    if (const qint64 code = writeThroughSaveFile(temporary, writer, injectedErrno))
        return code;
    fs::rename(toPath(temporary), toPath(path), error);
    if (error) {
        QFile::remove(temporary);
        return FileCommands::errorCodeFromErrno(error.value());
    }
    return 0;
}

qint64 writeThroughSaveFile(const QString &path, const std::function<bool(QSaveFile &)> &writer, int injectedErrno)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return FileCommands::errorCodeFromFileError(file.error(), errno, QFileInfo(path));
    errno = 0;
    if (!writer(file)) {
        const int saved = errno;
        const QFileDevice::FileError error = file.error();
        file.cancelWriting();
        return FileCommands::errorCodeFromFileError(error, saved, QFileInfo(path));
    }
    if (injectedErrno) {
        file.cancelWriting();
        return FileCommands::errorCodeFromErrno(injectedErrno);
    }
    errno = 0;
    if (!file.commit())
        return FileCommands::errorCodeFromFileError(file.error(), errno, QFileInfo(path));
    return 0;
}

Failure refused(const QString &name, const QString &why)
{
    return {QStringLiteral("\"%1\" cannot be an extra file of the widget.").arg(name), why};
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
        } else if (isName(name, QLatin1String("info.xml")) || isName(name, QLatin1String("image.png"))
                   || isName(name, QLatin1String("image@2x.png"))) {
            failures << refused(name, QStringLiteral("The widget bundle uses this name for its own file."));
        } else if (QFileInfo(file.source).isDir() && BundleFolder::isInside(request.folder, file.source)) {
            failures << refused(name, QStringLiteral("The folder holds the widget bundle itself."));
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
        // Hidden entries are the system's, not the designer's.
        if (!entry.startsWith(u'.'))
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

// The seconds of a modification time, compared as the designer's files are: to the millisecond.
qint64 modified(const QString &path)
{
    return QFileInfo(path).lastModified().toMSecsSinceEpoch();
}

bool isSameEntry(const QString &a, const QString &b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    const QString second = QFileInfo(b).canonicalFilePath();
    if (first.isEmpty() || second.isEmpty())
        return false;
    return first == second || BundleFolder::isSameFolder(QFileInfo(first), QFileInfo(second));
}

// Brings one extra file into the bundle; the row's file afterwards, or a failure.
void bringIn(const SaveRequest &request, const ExtraFile &file, QString &rowFile, QList<Failure> &failures)
{
    const QString target = QDir(request.folder).filePath(file.name);
    std::error_code error;
    const fs::file_status targetStatus = fs::symlink_status(toPath(target), error);
    const bool targetExists = fs::exists(targetStatus);
    // A link in the bundle is no copy: it is replaced, never followed.
    const bool targetIsCopy = targetExists && !fs::is_symlink(targetStatus);

    if (!QFileInfo::exists(file.source)) {
        if (targetIsCopy) {
            rowFile = target;
            RuntimeExceptionPlus::DebugLog(
                QStringLiteral("\"%1\" has vanished; the bundle keeps its earlier copy").arg(file.source));
        } else {
            failures << Failure{QStringLiteral("\"%1\" could not be found, so the widget bundle lacks it.").arg(file.name),
                                FileCommands::GetFileSystemError(FileCommands::kCodeFileNotFound)};
        }
        return;
    }

    bool copy = true;
    if (targetIsCopy) {
        if (isSameEntry(file.source, target))
            return; // the row's file already is the bundle's entry
        const qint64 targetTime = modified(target);
        const qint64 sourceTime = modified(file.source);
        if (!(targetTime < sourceTime) && QFileInfo(target).size() == QFileInfo(file.source).size())
            copy = false;
    }
    if (copy) {
        const Faults &faults = faultInjection();
        const int injected = faults.failingCopy == file.name ? (faults.copyErrno ? faults.copyErrno : EIO) : 0;
        if (const qint64 code = BundleCopy::copyInto(file.source, target, injected)) {
            failures << Failure{QStringLiteral("\"%1\" could not be copied into the widget bundle.").arg(file.name),
                                FileCommands::GetFileSystemError(code)};
            return;
        }
    }
    rowFile = target;
}

} // namespace

ExtraFile ExtraFile::of(const QFileInfo &file)
{
    if (file.filePath().isEmpty())
        return {};
    const QString path = QDir::cleanPath(file.absoluteFilePath());
    return {path, QFileInfo(path).fileName()};
}

Faults &faultInjection()
{
    static Faults faults;
    return faults;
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

    result.failures = refusals(request);
    if (!result.failures.isEmpty())
        return result;

    const QFileInfo target(request.folder);
    if (request.folder.isEmpty() || (target.exists() && !target.isDir())) {
        result.failures << Failure{QStringLiteral("The widget bundle cannot be written to \"%1\".").arg(request.folder),
                                   QStringLiteral("An item that is not a folder already has this name.")};
        return result;
    }
    if (target.isDir() && !BundleFolder::isSameFolder(target, QFileInfo(request.documentFolder))
        && holdsOtherEntriesOnly(request.folder)) {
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
    if (!target.isDir()) {
        if (const qint64 code = makeFolder(request.folder)) {
            result.failures << Failure{QStringLiteral("The folder \"%1\" could not be made.").arg(request.folder),
                                       FileCommands::GetFileSystemError(code)};
            return result;
        }
    }

    const QDir folder(request.folder);
    const Faults &faults = faultInjection();
    const QByteArray text = request.infoXml.toUtf8();
    if (const qint64 code = writeWhole(
            folder.filePath(QStringLiteral("info.xml")),
            [&text](QSaveFile &file) { return file.write(text) == text.size(); }, faults.infoXmlErrno))
        result.failures << infoXmlFailure(code);

    const auto writeImage = [&](const QImage &image, const QString &name, int injected) {
        if (image.isNull())
            return;
        if (const qint64 code = writeWhole(
                folder.filePath(name), [&image](QSaveFile &file) { return image.save(&file, "PNG"); }, injected))
            result.failures << Failure{QStringLiteral("An error occurred while writing the %1 file.").arg(name),
                                       FileCommands::GetFileSystemError(code)};
    };
    writeImage(request.image2x, QStringLiteral("image@2x.png"), faults.image2xErrno);
    writeImage(request.image, QStringLiteral("image.png"), faults.imageErrno);

    for (qsizetype i = 0; i < request.extraFiles.size(); ++i)
        if (!request.extraFiles.at(i).source.isEmpty())
            bringIn(request, request.extraFiles.at(i), result.extraFiles[i], result.failures);

    result.outcome = result.failures.isEmpty() ? SaveResult::Outcome::Complete : SaveResult::Outcome::Incomplete;
    return result;
}

void reportFailures(const SaveResult &result, QWidget *parent)
{
    if (result.failures.isEmpty())
        return;
    if (result.failures.size() == 1) {
        userInteraction().message(result.failures.first().message, result.failures.first().detail, QStringList(),
                                  parent);
        return;
    }
    QStringList parts;
    for (const Failure &failure : result.failures)
        parts << failure.message + QLatin1String("\n\n") + failure.detail;
    userInteraction().message(result.outcome == SaveResult::Outcome::NotSaved
                                  ? QStringLiteral("The widget was not saved.")
                                  : QStringLiteral("The widget was not saved completely."),
                              parts.join(QLatin1String("\n\n")), QStringList(), parent);
}

} // namespace WidgetBundle
