#include "preferences.h"

#include "transportablearray.h"
#include "transportableboolean.h"
#include "transportablefolderitem.h"
#include "transportmanager.h"

#include "model/filecommands.h"
#include "model/runtimeexceptionplus.h"
#include "platform/appidentity.h"
#include "platform/exceptions.h"
#include "platform/userinteraction.h"
#include "platform/xmlreading.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace Preferences {

std::shared_ptr<TransportableDictionary> MyDict;
qint64 pLastError = 0;

namespace {

void logFailure(const QString &what, const RuntimeException &exception)
{
    RuntimeExceptionPlus::DebugLog(QStringLiteral("%1: %2 %3%4")
                                       .arg(what, exception.typeName(), exception.Message,
                                            RuntimeExceptionPlus::stackTrace(exception)));
}

QString folderOf(QStandardPaths::StandardLocation location, const char *what)
{
    const QString folder = QStandardPaths::writableLocation(location);
    if (folder.isEmpty())
        throw IOException(QStringLiteral("The user's %1 folder cannot be found").arg(QLatin1String(what)));
    return folder;
}

// Drops the array entries that the writer refuses (an empty slot, a file that is no more), so that
// a file which loads can always be saved again.
void keepOnlyWhatSaves(TransportableDictionary &dictionary)
{
    const auto savable = [](const TransportableItemPtr &entry) {
        if (!entry)
            return false;
        if (entry->Type() == eTransportableType::FolderItem)
            return !static_cast<const TransportableFolderItem &>(*entry).isNil();
        return true;
    };
    qint64 dropped = 0;
    // An explicit stack: the nesting of the file must not reach the call stack.
    std::vector<TransportableItem *> pending{&dictionary};
    while (!pending.empty()) {
        TransportableItem *item = pending.back();
        pending.pop_back();
        if (item->Type() == eTransportableType::Dictionary) {
            auto &container = static_cast<TransportableDictionary &>(*item);
            for (qint64 i = 0; i < container.Count(); ++i)
                if (const TransportableItemPtr value = container.Value(container.Key(i)))
                    pending.push_back(value.get());
        } else if (item->Type() == eTransportableType::Array) {
            auto &array = static_cast<TransportableArray &>(*item);
            dropped += array.removeIf([&](const TransportableItemPtr &entry) { return !savable(entry); });
            for (qint64 i = 0; i < array.Count(); ++i)
                pending.push_back(array.Item(i).get());
        }
    }
    if (dropped > 0)
        RuntimeExceptionPlus::DebugLog(
            QStringLiteral("Preferences.Load: %1 array entries that cannot be saved again were left out").arg(dropped));
}

// This writer's temporaries: "." and the file's name, this mark, eight hexadecimal digits and
// ".tmp". Only such names are ever removed: a designer's copy beside the file is never taken for
// one, whatever it is called.
constexpr QLatin1String kTemporaryMark(".gizmora-save-");
constexpr QLatin1String kTemporaryEnding(".tmp");
constexpr qsizetype kTemporaryDigits = 8;
// A save takes well under a second; a temporary an hour old is one a killed save left, not one
// another copy of the program is still writing.
constexpr qint64 kStaleSeconds = 60 * 60;

QString temporaryPrefix(const QFileInfo &file)
{
    return u'.' + file.fileName() + kTemporaryMark;
}

bool isOwnTemporary(const QFileInfo &file, const QString &name)
{
    const QString prefix = temporaryPrefix(file);
    if (name.size() != prefix.size() + kTemporaryDigits + kTemporaryEnding.size() || !name.startsWith(prefix)
        || !name.endsWith(kTemporaryEnding))
        return false;
    const QStringView digits = QStringView(name).mid(prefix.size(), kTemporaryDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// What saves killed before their rename left beside the file: plain files of this writer's own
// names, old enough that no save can still be writing them. A link is removed neither with what
// it points at nor alone.
void removeLeftoverTemporaries(const QFileInfo &file)
{
    const QDir folder = file.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-kStaleSeconds);
    for (const QString &name : names) {
        if (!isOwnTemporary(file, name))
            continue;
        const QFileInfo entry(folder.filePath(name));
        if (entry.isFile() && !entry.isSymLink() && entry.lastModified().toUTC() < stale
            && !QFile::remove(entry.filePath()))
            RuntimeExceptionPlus::DebugLog(
                QStringLiteral("Preferences.Save: could not remove the leftover %1").arg(entry.filePath()));
    }
}

// Where the text goes: the file, or where its links lead, so that a link kept in its place stays.
QString writtenPath(const QFileInfo &file)
{
    QFileInfo target(file.absoluteFilePath());
    for (int hops = 0; hops < 32 && target.isSymLink(); ++hops)
        target.setFile(target.symLinkTarget());
    return target.isSymLink() ? file.absoluteFilePath() : target.absoluteFilePath();
}

// Writes the text beside the file under a temporary name of this writer's own, puts it on the disk
// and renames it into place: the earlier file stays whole until the new one is complete, and two
// copies of the program saving at once each write their own. Returns "" or the reason it failed.
QString writeWhole(const QFileInfo &file, const QByteArray &text)
{
    const QString path = writtenPath(file);
    const QFileInfo target(path);
    removeLeftoverTemporaries(target);
    QFile output;
    for (int tries = 0; tries < 16 && !output.isOpen(); ++tries) {
        output.setFileName(target.absoluteDir().filePath(
            temporaryPrefix(target)
            + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), kTemporaryDigits, 16, QLatin1Char('0'))
            + kTemporaryEnding));
        errno = 0;
        // Another save's temporary of the same name: take another.
        if (output.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) || errno != EEXIST)
            break;
    }
    if (!output.isOpen())
        return QStringLiteral("could not create %1: %2")
            .arg(file.absoluteFilePath(),
                 FileCommands::GetFileSystemError(FileCommands::errorCodeFromFileError(output.error(), errno, file)));
    if (target.exists())
        output.setPermissions(target.permissions());
    qint64 done = 0;
    int savedErrno = 0;
    while (done < text.size()) {
        errno = 0;
        const qint64 written = output.write(text.constData() + done, text.size() - done);
        if (written <= 0) {
            savedErrno = errno;
            break;
        }
        done += written;
    }
    // A write cut short by a full disk sets no error of Qt's: errno holds the reason.
    if (done == text.size() && !output.flush())
        savedErrno = errno;
#ifdef Q_OS_UNIX
    if (done == text.size() && !savedErrno && ::fsync(output.handle()) != 0)
        savedErrno = errno;
#endif
    const bool complete = done == text.size() && !savedErrno && output.error() == QFileDevice::NoError;
    const QFileDevice::FileError error = output.error();
    output.close();
    if (complete && ::rename(QFile::encodeName(output.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
        return QString();
    if (complete)
        savedErrno = errno;
    output.remove();
    return QStringLiteral("could not write %1: %2")
        .arg(file.absoluteFilePath(),
             FileCommands::GetFileSystemError(FileCommands::errorCodeFromFileError(error, savedErrno, file)));
}

} // namespace

QString FileName()
{
    return App().ApplicationIdentifier + QStringLiteral(".xml");
}

QFileInfo GetPreferencesFile()
{
    const QFileInfo inPreferences(
        QDir(folderOf(QStandardPaths::GenericConfigLocation, "preferences")).filePath(FileName()));
    if (FileCommands::FileIsOK(inPreferences))
        return inPreferences;
    const QString folder = QDir(folderOf(QStandardPaths::GenericDataLocation, "application data"))
                               .filePath(App().AppName);
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw IOException(QStringLiteral("Could not create the folder %1").arg(folder));
    return QFileInfo(QDir(folder).filePath(FileName()));
}

void Load()
{
    // Whatever the file holds, the program starts: a bad file leaves the defaults in force.
    try {
        try {
            const QFileInfo file = GetPreferencesFile();
            if (!FileCommands::FileIsOK(file)) {
                pLastError = -1;
                return;
            }
            QFile input(file.absoluteFilePath());
            errno = 0;
            if (!input.open(QIODevice::ReadOnly)) {
                const int savedErrno = errno;
                pLastError = -1;
                const QString reason = FileCommands::GetFileSystemError(
                    FileCommands::errorCodeFromFileError(input.error(), savedErrno, file));
                RuntimeExceptionPlus::DebugLog(QStringLiteral("Preferences.Load: could not read %1: %2")
                                                   .arg(file.absoluteFilePath(), reason));
                userInteraction().message(QStringLiteral("Error: Could not read preferences file."), reason);
                return;
            }
            // A file too large to be the program's own is refused before it is read.
            const QString tooLarge = Platform::xmlSizeError(input.size());
            if (!tooLarge.isEmpty()) {
                RuntimeExceptionPlus::DebugLog(QStringLiteral("Preferences.Load: %1 is not well-formed XML: %2")
                                                   .arg(file.absoluteFilePath(), tooLarge));
                return;
            }
            const QByteArray bytes = input.readAll();
            if (input.error() != QFileDevice::NoError)
                throw IOException(input.errorString());
            input.close();

            QDomDocument document;
            QString why;
            if (!TransportManager::parseDocument(QString::fromUtf8(bytes), document, &why)) {
                RuntimeExceptionPlus::DebugLog(
                    QStringLiteral("Preferences.Load: %1 is not well-formed XML: %2").arg(file.absoluteFilePath(), why));
                return;
            }
            const TransportableItemPtr item = TransportManager::DecodeTransportableItem(document);
            if (item && item->Type() != eTransportableType::Dictionary)
                throw TypeMismatchException(QStringLiteral("The preferences file holds no dictionary"));
            MyDict = std::static_pointer_cast<TransportableDictionary>(item);
            if (MyDict)
                keepOnlyWhatSaves(*MyDict);
        } catch (RuntimeException &exception) {
            RuntimeExceptionPlus::Cascade(&exception, QStringLiteral("Preferences.Load"));
        }
    } catch (const RuntimeException &exception) {
        logFailure(QStringLiteral("Preferences.Load"), exception);
    } catch (const std::exception &exception) {
        RuntimeExceptionPlus::DebugLog(QStringLiteral("Preferences.Load: %1\nPreferences.Load")
                                           .arg(QString::fromLocal8Bit(exception.what())));
    }
}

void Save()
{
    if (!MyDict) {
        pLastError = -1;
        return;
    }
    // Runs at quit: a failure is logged, never raised, and the old file stays whole.
    try {
        const QFileInfo file = GetPreferencesFile();
        if (file.filePath().isEmpty()) {
            pLastError = -1;
            return;
        }
        const QByteArray text = TransportManager::Save(*MyDict).toUtf8();
        if (const QString failure = writeWhole(file, text); !failure.isEmpty()) {
            pLastError = -1;
            RuntimeExceptionPlus::DebugLog(QStringLiteral("Preferences.Save: ") + failure);
            return;
        }
        pLastError = 0;
    } catch (const RuntimeException &exception) {
        pLastError = -1;
        logFailure(QStringLiteral("Preferences.Save"), exception);
    } catch (const std::exception &exception) {
        pLastError = -1;
        RuntimeExceptionPlus::DebugLog(QStringLiteral("Preferences.Save: %1").arg(QString::fromLocal8Bit(exception.what())));
    }
}

void TestSetup()
{
    if (!MyDict)
        MyDict = std::make_shared<TransportableDictionary>();
}

bool BooleanValue(const QString &key, bool defaultValue)
{
    TestSetup();
    if (!MyDict->HasKey(key))
        return defaultValue;
    const TransportableItemPtr item = MyDict->Value(key);
    if (!item || item->Type() != eTransportableType::Boolean)
        return defaultValue;
    return static_cast<const TransportableBoolean &>(*item).Value;
}

void setBooleanValue(const QString &key, bool value)
{
    TestSetup();
    MyDict->Value(key, std::make_shared<TransportableBoolean>(value));
}

} // namespace Preferences
