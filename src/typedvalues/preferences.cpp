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
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <vector>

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

// What a save killed before its rename left beside the file: the file's name, "." and six
// letters, the shape of QSaveFile's temporary. Only plain files: a link is removed neither with
// what it points at nor alone, and anything else of another name or kind is not ours.
void removeLeftoverTemporaries(const QFileInfo &file)
{
    const QString prefix = file.fileName() + u'.';
    const QDir folder = file.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        const QStringView rest = QStringView(name).mid(prefix.size());
        const bool letters = std::all_of(rest.begin(), rest.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        });
        const QFileInfo entry(folder.filePath(name));
        if (letters && entry.isFile() && !entry.isSymLink() && !QFile::remove(entry.filePath()))
            RuntimeExceptionPlus::DebugLog(
                QStringLiteral("Preferences.Save: could not remove the leftover %1").arg(entry.filePath()));
    }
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
        removeLeftoverTemporaries(file);
        const QByteArray text = TransportManager::Save(*MyDict).toUtf8();
        QSaveFile output(file.absoluteFilePath());
        // Unbuffered, so that a write the disk refuses fails here: a buffered QSaveFile can commit
        // after its last flush failed on a full disk, putting a cut file in the earlier one's place.
        if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            pLastError = -1;
            RuntimeExceptionPlus::DebugLog(QStringLiteral("Preferences.Save: could not create %1: %2")
                                               .arg(file.absoluteFilePath(), output.errorString()));
            return;
        }
        errno = 0;
        const qint64 written = output.write(text);
        if (written != text.size() || output.error() != QFileDevice::NoError) {
            // A write cut short by a full disk sets no error of Qt's: errno holds the reason.
            const QString reason =
                FileCommands::GetFileSystemError(FileCommands::errorCodeFromFileError(output.error(), errno, file));
            output.cancelWriting();
            pLastError = -1;
            RuntimeExceptionPlus::DebugLog(
                QStringLiteral("Preferences.Save: could not write %1: %2").arg(file.absoluteFilePath(), reason));
            return;
        }
        if (!output.commit()) {
            pLastError = -1;
            RuntimeExceptionPlus::DebugLog(QStringLiteral("Preferences.Save: could not write %1: %2")
                                               .arg(file.absoluteFilePath(), output.errorString()));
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
