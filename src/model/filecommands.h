#pragma once

#include <QFileDevice>
#include <QFileInfo>
#include <QString>

// File helpers shared by several windows. A QFileInfo with an empty path stands for nil.
namespace FileCommands {

// Not nil and on disk.
bool FileIsOK(const QFileInfo &file);
// The application bundle folder: on macOS three levels above the executable, elsewhere the
// executable's own folder. NilObjectException when there is no executable to start from.
QFileInfo GetApplicationFile();
// The message the user reads for a file-system error code: words for every system error (the
// system's own when there are none of ours), "Unknown error: " and the number for other codes.
QString GetFileSystemError(qint64 code);

// The error codes of GetFileSystemError.
enum : qint64 {
    kCodeDestDoesNotExist = 100,
    kCodeFileNotFound = 101,
    kCodeAccessDenied = 102,
    kCodeNotEnoughMemory = 103,
    kCodeFileInUse = 104,
    kCodeInvalidName = 105,
    kCodeInsufficientPrivileges = -5000,
    kCodeOtherVolume = -10,
    // A system error that none of the codes above stands for: this plus its errno value.
    kCodeSystemError = 1000000,
};

// The code for a POSIX errno value; one without a code above gives kCodeSystemError + errno, and
// a failure that brought no errno gives the code of EIO.
qint64 errorCodeFromErrno(int error);
// The code for a failed QFile operation: from the errno saved right after it when there is
// one, else from Qt's error kind and the state of the file on disk.
qint64 errorCodeFromFileError(QFileDevice::FileError error, int savedErrno, const QFileInfo &file);

QString kFileError_AccessDenied(const QString &language);
QString kFileError_DestDoesNotExist(const QString &language);
QString kFileError_FileInUse(const QString &language);
QString kFileError_FileNotFound(const QString &language);
QString kFileError_InsufficientPrivilages(const QString &language);
QString kFileError_InvalidName(const QString &language);
QString kFileError_NotEnoughMemory(const QString &language);
QString kMakeSureTheFolderYouAreCopyingTheFilesToIsOnTheSameVolumeAsTheSourceFolder(const QString &language);
QString kUnknownError(const QString &language);
// System errors that a save meets, in plain words.
QString kFileError_DiskFull(const QString &language);
QString kFileError_QuotaExceeded(const QString &language);
QString kFileError_FileTooLarge(const QString &language);
QString kFileError_ReadOnlyDisk(const QString &language);
QString kFileError_NameTooLong(const QString &language);
QString kFileError_InputOutput(const QString &language);

} // namespace FileCommands
