/*
 * Turns failed file operations into numeric codes and codes into localized messages, and locates
 * the application itself. errorCodeFromErrno and errorCodeFromFileError produce the codes, and
 * GetFileSystemError picks the text for one. An errno without a code of its own travels as
 * kCodeSystemError plus its value, which GetFileSystemError subtracts again, so both sides have to
 * agree on that base. The message functions each look up a key equal to their own name and pass an
 * English text along.
 */
#include "filecommands.h"

#include "platform/appidentity.h"
#include "platform/exceptions.h"
#include "platform/localizedtext.h"

#include <QDir>
#include <cerrno>
#include <system_error>

namespace FileCommands {

namespace {

QString localized(const char *name, const char *english, const QString &language)
{
    // The key is the prefix plus the given name, for example "FileCommands.kUnknownError".
    // Changing a name cuts it off from translations stored under the old key.
    return Platform::localizedText(QStringLiteral("FileCommands.") + QLatin1String(name),
                                   QString::fromUtf8(english), language);
}

QString systemErrorText(int error, const QString &language)
{
    switch (error) {
    case ENOSPC:
        return kFileError_DiskFull(language);
    case EDQUOT:
        return kFileError_QuotaExceeded(language);
    case EFBIG:
        return kFileError_FileTooLarge(language);
    case EROFS:
        return kFileError_ReadOnlyDisk(language);
    case ENAMETOOLONG:
        return kFileError_NameTooLong(language);
    case EIO:
        return kFileError_InputOutput(language);
    // errorCodeFromErrno gives EACCES and EPERM codes of their own, so these two cases serve
    // callers that add the errno to kCodeSystemError themselves.
    case EACCES:
        return kFileError_AccessDenied(language);
    case EPERM:
        return kFileError_InsufficientPrivilages(language);
    default:
        // The system's words, never a bare number.
        return QString::fromStdString(std::generic_category().message(error));
    }
}

} // namespace

bool FileIsOK(const QFileInfo &file)
{
    if (file.filePath().isEmpty())
        return false;
    // The static call asks the file system now, while the object passed in may answer from cached
    // results.
    return QFileInfo::exists(file.absoluteFilePath());
}

QFileInfo GetApplicationFile()
{
    const QFileInfo executable = App().ExecutableFile();
    if (executable.filePath().isEmpty())
        throw NilObjectException(QStringLiteral("The application has no executable file"));
    // Outside macOS this folder is already the result. On macOS two steps up lead to the bundle:
    // from /Applications/X.app/Contents/MacOS to Contents and then to X.app.
    QDir folder = executable.absoluteDir();
#ifdef Q_OS_MACOS
    // Contents/MacOS/<executable> inside the bundle.
    if (!folder.cdUp())
        throw NilObjectException(QStringLiteral("The executable's folder has no parent"));
    // Failure of the second step gives an empty QFileInfo instead of an exception, so a caller has
    // to be ready for both.
    if (!folder.cdUp())
        return QFileInfo();
#endif
    return QFileInfo(folder.absolutePath());
}

QString GetFileSystemError(qint64 code)
{
    const QString language;
    // Positive and negative codes can share a message: 101 and -35 both report a missing file. A
    // code that has no case here and lies outside the system error range ends as the unknown error
    // text with its number.
    switch (code) {
    case 100:
        return kFileError_DestDoesNotExist(language);
    case 101:
    case -35:
        return kFileError_FileNotFound(language);
    case 102:
        return kFileError_AccessDenied(language);
    case 103:
    case -41:
        return kFileError_NotEnoughMemory(language);
    case 104:
        return kFileError_FileInUse(language);
    case 105:
    case -37:
        return kFileError_InvalidName(language);
    case -5000:
        return kFileError_InsufficientPrivilages(language);
    case -10:
        return kMakeSureTheFolderYouAreCopyingTheFilesToIsOnTheSameVolumeAsTheSourceFolder(language);
    default:
        break;
    }
    // errno values are small; a code far above the base is no system error.
    if (code > kCodeSystemError && code < kCodeSystemError + 100000)
        return systemErrorText(int(code - kCodeSystemError), language);
    return kUnknownError(language) + QString::number(code);
}

qint64 errorCodeFromErrno(int error)
{
    // Several errno values fold into one code. ENOTDIR, where a part of the path is not a folder,
    // counts as not found like ENOENT, while EISDIR, EINVAL and ELOOP count as an invalid name
    // like EEXIST.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return kCodeFileNotFound;
    case EACCES:
        return kCodeAccessDenied;
    case EPERM:
        return kCodeInsufficientPrivileges;
    case ENOMEM:
        return kCodeNotEnoughMemory;
    case EBUSY:
    case ETXTBSY:
        return kCodeFileInUse;
    case EEXIST:
    case EISDIR:
    case EINVAL:
    case ELOOP:
        return kCodeInvalidName;
    // Raised when a rename or hard link would cross from one volume to another.
    case EXDEV:
        return kCodeOtherVolume;
    default:
        break;
    }
    // Keeps the errno inside the code, so that ENOSPC can still be reported as a full disk. Zero
    // or a negative errno is replaced by EIO, because GetFileSystemError recognises a system error
    // only above the base.
    return kCodeSystemError + (error > 0 ? error : EIO);
}

qint64 errorCodeFromFileError(QFileDevice::FileError error, int savedErrno, const QFileInfo &file)
{
    // The errno is the more precise source and wins over Qt's error. The caller has to save it
    // right after the failing call, since later calls can overwrite it; 0 means that none was
    // recorded.
    if (savedErrno != 0)
        return errorCodeFromErrno(savedErrno);
    switch (error) {
    case QFileDevice::PermissionsError:
        return kCodeAccessDenied;
    case QFileDevice::ResourceError:
        return kCodeNotEnoughMemory;
    default:
        break;
    }
    // Qt did not say why: judge from the file itself.
    if (!file.filePath().isEmpty()) {
        // A new object, because the one passed in may hold cached results from before the failure.
        const QFileInfo fresh(file.absoluteFilePath());
        // Existence is asked first, since a missing file is not readable either and would
        // otherwise be reported as denied access.
        if (!fresh.exists())
            return kCodeFileNotFound;
        // A folder where a file was expected gets the same code as EISDIR in errorCodeFromErrno.
        if (fresh.isDir())
            return kCodeInvalidName;
        if (!fresh.isReadable())
            return kCodeAccessDenied;
    }
    // Qt saw the operation fail and knows no more.
    return kCodeSystemError + EIO;
}

QString kFileError_AccessDenied(const QString &language)
{
    return localized("kFileError_AccessDenied",
                     "You do not have permission to perform this action on the current file", language);
}

QString kFileError_DestDoesNotExist(const QString &language)
{
    return localized("kFileError_DestDoesNotExist", "The destination item could not be found", language);
}

QString kFileError_FileInUse(const QString &language)
{
    return localized("kFileError_FileInUse", "The file is currently in use by another process", language);
}

QString kFileError_FileNotFound(const QString &language)
{
    return localized("kFileError_FileNotFound", "The file or folder could not be found", language);
}

// Serves code -5000 as well as a system error of EPERM, so both routes give the user the same
// advice.
QString kFileError_InsufficientPrivilages(const QString &language)
{
    return localized("kFileError_InsufficientPrivilages",
                     "You do not have the correct permissions to perform this operation. Check to make sure "
                     "your user account does not have any file system restrictions.",
                     language);
}

// Speaks of a taken name as well as a malformed one, because errorCodeFromErrno gives EEXIST and
// EINVAL the same code.
QString kFileError_InvalidName(const QString &language)
{
    return localized("kFileError_InvalidName",
                     "The name provided is invalid. The name may be in use by another file in the same "
                     "directory or contain invalid characters. Please specify a different name.",
                     language);
}

QString kFileError_NotEnoughMemory(const QString &language)
{
    return localized("kFileError_NotEnoughMemory",
                     "The action could not be performed because there is not enough memory", language);
}

QString kMakeSureTheFolderYouAreCopyingTheFilesToIsOnTheSameVolumeAsTheSourceFolder(const QString &language)
{
    return localized("kMakeSureTheFolderYouAreCopyingTheFilesToIsOnTheSameVolumeAsTheSourceFolder",
                     "Make sure the folder you are copying the files to is on the same volume as the source "
                     "folder.",
                     language);
}

QString kUnknownError(const QString &language)
{
    // Ends in a colon and a blank because GetFileSystemError appends the number directly; a
    // translation should keep that ending.
    return localized("kUnknownError", "Unknown error: ", language);
}

QString kFileError_DiskFull(const QString &language)
{
    return localized("kFileError_DiskFull", "There is not enough space on the disk.", language);
}

// Kept apart from the full disk message: with EDQUOT the limit belongs to the account, and the
// disk itself may have room left.
QString kFileError_QuotaExceeded(const QString &language)
{
    return localized("kFileError_QuotaExceeded", "The disk space allowed to your user account is used up.",
                     language);
}

QString kFileError_FileTooLarge(const QString &language)
{
    return localized("kFileError_FileTooLarge", "The file is larger than this disk or this system allows.",
                     language);
}

QString kFileError_ReadOnlyDisk(const QString &language)
{
    return localized("kFileError_ReadOnlyDisk", "The disk is read-only.", language);
}

QString kFileError_NameTooLong(const QString &language)
{
    return localized("kFileError_NameTooLong", "The name of the file or of its folder is too long.", language);
}

// Also the message for a failure of unknown cause, because errorCodeFromFileError falls back to
// EIO.
QString kFileError_InputOutput(const QString &language)
{
    return localized("kFileError_InputOutput", "The disk could not read or write the data.", language);
}

} // namespace FileCommands
