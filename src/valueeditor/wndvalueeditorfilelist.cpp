// The file-list page: files and web addresses, added by the open dialog, by dropping files and
// as addresses typed in place.
#include "wndvalueeditor.h"

#include "listbox/megalistbox.h"
#include "model/droptypes.h"
#include "platform/userinteraction.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// "Add URL"'s entry, typed over by the designer.
const QString kPlaceholderAddress = QStringLiteral("https://www.example.com/script.js");

} // namespace

void WNDValueEditor::appendFileRow(const QFileInfo &file)
{
    m_LSTArrayValues->AddRow(file.fileName());
    m_LSTArrayValues->setRowTag(m_LSTArrayValues->LastIndex(), QVariant::fromValue(file));
}

bool WNDValueEditor::isFileRow(int row) const
{
    return m_LSTArrayValues->RowTag(row).metaType() == QMetaType::fromType<QFileInfo>();
}

void WNDValueEditor::LSTArrayValues_Open(MegaListbox *sender)
{
    // Files of other types are refused while they are dragged; "Add File..." takes any file.
    sender->setAcceptedFileTypes(DropTypes::All());
}

void WNDValueEditor::LSTArrayValues_DoubleClick(MegaListbox *sender, int row)
{
    // A file row shows its file's name and is saved from the file: only addresses are typed.
    if (row < 0 || row >= sender->ListCount() || isFileRow(row))
        return;
    sender->EditCell(row, 0);
}

bool WNDValueEditor::LSTArrayValues_KeyDown(MegaListbox *sender, const QString &key)
{
    const int row = sender->ListIndex();
    if (key != QString(QChar(MegaListbox::KeyReturn)) || row < 0)
        return false;
    // Any row, a file row too: its edited text is only what it shows. The key goes no further,
    // or it would reach OK, the default button, which saves and closes the editor.
    sender->EditCell(row, 0);
    return true;
}

bool WNDValueEditor::LSTArrayValues_DeleteKey(MegaListbox *sender)
{
    sender->RemoveSelectedRows();
    // Also with nothing selected: the designer asked for a deletion.
    markChanged();
    return false;
}

void WNDValueEditor::LSTArrayValues_CellAction(MegaListbox *, int, int)
{
    markChanged();
}

void WNDValueEditor::LSTArrayValues_DropObject(MegaListbox *sender, const QMimeData *item, int)
{
    // Appended in the drag's order wherever they land; a file already listed gets a second row.
    if (!item)
        return;
    for (const QUrl &url : item->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        if (!sender->acceptsDroppedFile(file))
            continue;
        appendFileRow(file);
        markChanged();
    }
}

void WNDValueEditor::PBAddFile_Action(QPushButton *)
{
    FileDialogRequest request;
    request.startFolder = dialogFolderFor(this);
    request.parent = this;
    const QStringList chosen = userInteraction().openFiles(request);
    for (const QString &path : chosen) {
        if (path.isEmpty())
            continue;
        appendFileRow(QFileInfo(path));
        markChanged();
    }
}

void WNDValueEditor::PBAddURL_Action(QPushButton *)
{
    m_LSTArrayValues->AddRow(kPlaceholderAddress);
    m_LSTArrayValues->EditCell(m_LSTArrayValues->LastIndex(), 0);
    // At once: cancelling the edit still leaves a new row to save.
    markChanged();
}
