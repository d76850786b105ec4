#include "wndmain.h"

#include "dialogs/wndfind.h"
#include "platform/menurouter.h"
#include "platform/windowregistry.h"

#include <QPushButton>

// Registered once, before the window is shown and can receive a command. "FIleClose" answers the
// File menu's "FileClose": the router matches names without regard to letter case.
void WNDMain::AddMenuHandlers()
{
    MenuRouter::addHandler(this, QStringLiteral("EditFind"), [this] { return _EditFind_Action(); });
    MenuRouter::addHandler(this, QStringLiteral("EditFindAgain"), [this] { return _EditFindAgain_Action(); });
    MenuRouter::addHandler(this, QStringLiteral("FIleClose"), [this] { return _FIleClose_Action(); });
    MenuRouter::addHandler(this, QStringLiteral("FileSave"), [this] { return _FileSave_Action(); });
    MenuRouter::addHandler(this, QStringLiteral("FileSaveAs"), [this] { return _FileSaveAs_Action(); });
}

bool WNDMain::_EditFind_Action()
{
    WindowRegistry::bringToFront(WNDFind::instance());
    return true;
}

// Only an open Find window is pressed; none is created here, and its place among the windows
// stays as it is, so the search reaches this window behind it.
bool WNDMain::_EditFindAgain_Action()
{
    const QList<WNDFind *> open = WindowRegistry::windowsOf<WNDFind>();
    if (open.isEmpty())
        return false;
    open.first()->PBSearch()->click();
    return true;
}

// Handled whatever the close guard decides.
bool WNDMain::_FIleClose_Action()
{
    close();
    return true;
}

// Into the bundle folder without asking; a widget never saved or loaded asks for one. Handled also
// when the dialog is cancelled.
bool WNDMain::_FileSave_Action()
{
    Save(pFolderDir().filePath(), QString());
    return true;
}

bool WNDMain::_FileSaveAs_Action()
{
    Save(QString(), QString());
    return true;
}
