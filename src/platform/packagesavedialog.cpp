#include "packagesavedialog.h"

#include "userinteraction.h"

#include <QFileInfo>

PackageSaveDialog::PackageSaveDialog(QWidget *parent, const QString &caption, const QString &startPath,
                                     const QString &packageSuffix)
    : QFileDialog(parent, caption, startPath), m_suffix(packageSuffix)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // A native dialog cannot be told that such a folder is a document.
    setOption(QFileDialog::DontUseNativeDialog, true);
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
