#include "packagesavedialog.h"

#include "userinteraction.h"

#include <QFileInfo>

namespace {

QString startPath(const FileDialogRequest &request)
{
    QString start = saveDialogFolder(request.startFolder);
    if (!request.suggestedName.isEmpty())
        start += QLatin1Char('/') + request.suggestedName;
    return start;
}

} // namespace

PackageSaveDialog::PackageSaveDialog(const FileDialogRequest &request)
    : QFileDialog(request.parent, request.caption, startPath(request)), m_suffix(request.packageSuffix)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // A native dialog cannot be told that such a folder is a document.
    setOption(QFileDialog::DontUseNativeDialog, true);
    if (!request.filter.isEmpty())
        setNameFilter(request.filter);
    // Modal within its window only, as a sheet.
    if (request.parent)
        setWindowModality(Qt::WindowModal);
}

void PackageSaveDialog::accept()
{
    const QString path = selectedFiles().value(0);
    const QFileInfo chosen(path);
    if (!m_suffix.isEmpty() && !path.isEmpty() && chosen.isDir()
        && chosen.fileName().endsWith(m_suffix, Qt::CaseInsensitive)) {
        const int answer = userInteraction().message(
            QStringLiteral("\"%1\" already exists. Do you want to save into it?").arg(chosen.fileName()),
            QStringLiteral("Its files are replaced by the ones being saved; other files in it stay."),
            {QStringLiteral("Save"), QStringLiteral("Cancel")}, this, MessageBoxRequest::Icon::Caution, true);
        if (answer != 0)
            return;
        m_chosen = chosen.absoluteFilePath();
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
    if (result() == QDialog::Accepted)
        m_chosen = selectedFiles().value(0);
}
