// The save button's menu, the hidden code buttons and the control list's request to save.

#include "wndmain.h"

#include "bevelbutton.h"
#include "textarea.h"

#include "model/filecommands.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

namespace {

enum SaveRow { kSave = 0, kSaveAs = 1, kSaveToHost = 2 };

} // namespace

void WNDMain::BBSaveOptions_Open(BevelButton *button)
{
    // Told apart by their index, never by their text.
    button->AddRow(QStringLiteral("Save"));
    button->AddRow(QStringLiteral("Save As..."));
    button->AddRow(QStringLiteral("Save To Quorvel Widget Directory..."));
    button->setMenuValue(-1);
}

void WNDMain::BBSaveOptions_Action(BevelButton *button)
{
    switch (button->MenuValue()) {
    case kSave:
        // Without a bundle folder yet, this asks like "Save As...".
        Save(pFolderDir().filePath(), QString());
        break;
    case kSaveAs:
        Save(QString(), QString());
        break;
    case kSaveToHost: {
        const QDir data(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        // Only the host's own folder is looked for; its "Widgets" may still be missing.
        const QFileInfo host(data.filePath(QStringLiteral("Quorvel")));
        if (FileCommands::FileIsOK(host))
            Save(QString(), QDir(host.filePath()).filePath(QStringLiteral("Widgets")));
        break;
    }
    default:
        break;
    }
    // Set after the save has returned, so also after any dialog was answered.
    button->setMenuValue(-1);
}

void WNDMain::PushButton1_Action(QPushButton *)
{
    if (!commitCellEdits())
        return;
    TextArea1()->setPlainText(AsCode());
}

void WNDMain::PushButton3_Action(QPushButton *) {}

// A value editor opened from the control list saved its value and asks for the widget too.
void WNDMain::LSTControls_SaveContent(cLSTControlEditor *)
{
    Save(pFolderDir().filePath(), QString());
}
