#include "app.h"

#include "bundle/bundleentry.h"
#include "mainwindow/wndmain.h"
#include "platform/exceptions.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"

#include <QDir>

namespace {

const QString kDefinitionName = QStringLiteral("info.xml");

// The definition file of an open request: a folder's child "info.xml", or the item itself when it
// is a file of that name (letter case ignored). A folder named so is a folder like any other. An
// entry of that name that is no regular file is taken too: the reader refuses it by name.
QFileInfo definitionFileOf(const QFileInfo &item)
{
    const auto isDefinition = [](const QFileInfo &entry) {
        return entry.fileName().compare(kDefinitionName, Qt::CaseInsensitive) == 0 && !entry.isDir()
               && BundleEntry::kindOf(entry.absoluteFilePath()) != BundleEntry::Kind::Missing;
    };
    if (item.isDir()) {
        const QDir folder(item.absoluteFilePath());
        const QFileInfo child(folder.filePath(kDefinitionName));
        if (isDefinition(child))
            return child;
        // The name is compared without regard to letter case, as on the systems bundles come from.
        const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries)
            if (isDefinition(entry))
                return entry;
        return QFileInfo();
    }
    return isDefinition(item) ? item : QFileInfo();
}

// Why an item gives no definition file, naming it.
QString whyNoBundle(const QFileInfo &item)
{
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(item.absoluteFilePath()));
    if (BundleEntry::kindOf(item.absoluteFilePath()) == BundleEntry::Kind::Missing)
        return QStringLiteral("“%1” does not exist.").arg(path);
    if (item.isDir())
        return QStringLiteral("The folder “%1” holds no info.xml file, so it is not a widget.").arg(path);
    return QStringLiteral("“%1” is not a widget. Open a widget's folder or the info.xml file inside it.").arg(path);
}

} // namespace

void App::Event_NewDocument()
{
    // The window lives in the list of open windows until it is closed.
    auto *window = new WNDMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->NewWidget();
}

void App::Event_OpenDocument(const QFileInfo &item)
{
    if (item.filePath().isEmpty())
        throw NilObjectException(QStringLiteral("No item to open"));
    const QFileInfo definition = definitionFileOf(item);
    if (definition.filePath().isEmpty()) {
        userInteraction().message(QStringLiteral("The widget could not be opened."), whyNoBundle(item));
        return;
    }

    // Every window that already shows the bundle comes to the front; nothing is read again.
    const QFileInfo bundleFolder(definition.absolutePath());
    bool found = false;
    for (WNDMain *window : mainWindows()) {
        if (window->IsFile(bundleFolder)) {
            WindowRegistry::bringToFront(window);
            found = true;
        }
    }
    if (found)
        return;

    try {
        WNDMain::OpenBundle(definition);
    } catch (const RuntimeException &error) {
        // The reader fails before it fills anything: the new window goes, the others stay as they were.
        userInteraction().message(QStringLiteral("The widget could not be opened."), error.Message);
    }
}
