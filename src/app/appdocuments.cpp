#include "app.h"

#include "mainwindow/wndmain.h"
#include "platform/exceptions.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"

#include <QDir>

namespace {

const QString kDefinitionName = QStringLiteral("info.xml");

// The definition file of an open request: a folder's child "info.xml", or the item itself when it
// is a file of that name (letter case ignored). A folder named so is a folder like any other.
QFileInfo definitionFileOf(const QFileInfo &item)
{
    if (item.isDir()) {
        const QDir folder(item.absoluteFilePath());
        QFileInfo child(folder.filePath(kDefinitionName));
        if (!child.exists()) {
            // The name is compared without regard to letter case, as on the systems bundles come from.
            const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QFileInfo &entry : entries)
                if (entry.fileName().compare(kDefinitionName, Qt::CaseInsensitive) == 0)
                    child = entry;
        }
        return child.isFile() ? child : QFileInfo();
    }
    if (item.isFile() && item.fileName().compare(kDefinitionName, Qt::CaseInsensitive) == 0)
        return item;
    return QFileInfo();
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
    if (definition.filePath().isEmpty())
        return;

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

    auto *window = new WNDMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    try {
        window->LoadXMLFile(definition);
    } catch (const RuntimeException &error) {
        // The reader fails before it fills anything: the new window goes, the others stay as they were.
        delete window;
        userInteraction().message(QStringLiteral("The widget could not be opened."), error.Message);
    } catch (...) {
        delete window;
        throw;
    }
}
