#include "packagesavedialog.h"

#include "packagefolder.h"
#include "screenfit.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace {

// The folder alone: a start path that names a package would open that package. Never inside one.
QString startFolder(const FileDialogRequest &request)
{
    const QString folder = saveDialogFolder(request.startFolder);
    return request.packageSuffix.isEmpty() ? folder : PackageFolder::outside(folder, request.packageSuffix);
}

} // namespace

PackageSaveDialog::PackageSaveDialog(const FileDialogRequest &request)
    : QFileDialog(request.parent, request.caption, startFolder(request)), m_suffix(request.packageSuffix)
{
    // A native dialog cannot be told that such a folder is a document.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    if (!request.filter.isEmpty())
        setNameFilter(request.filter);
    // Modal within its window only, as a sheet.
    if (request.parent)
        setWindowModality(Qt::WindowModal);

    auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!request.suggestedName.isEmpty()) {
        selectFile(request.suggestedName);
        if (name)
            name->selectAll(); // typing replaces it
    }

    // Qt's own handler steps into every folder that is double-clicked or given Return.
    for (const QString &viewName : {QStringLiteral("listView"), QStringLiteral("treeView")}) {
        if (auto *view = findChild<QAbstractItemView *>(viewName)) {
            disconnect(view, &QAbstractItemView::activated, this, nullptr);
            connect(view, &QAbstractItemView::activated, this, &PackageSaveDialog::activate);
        }
    }
    // The side bar and the "Look in" list can still lead into one.
    connect(this, &QFileDialog::directoryEntered, this, &PackageSaveDialog::leavePackage);
    // Connected after Qt's own handlers, which treat a package as a folder to open.
    if (name)
        connect(name, &QLineEdit::textChanged, this, &PackageSaveDialog::showPickedPackage);
    if (auto *list = findChild<QAbstractItemView *>(QStringLiteral("listView"))) {
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &PackageSaveDialog::showPickedPackage);
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &PackageSaveDialog::showPickedPackage);
    }
    showPickedPackage(); // the suggested name may be a package already there

    // Qt's own size can be taller than a small or enlarged screen, which would hide the buttons.
    const auto fit = [this] { resize(size().boundedTo(ScreenFit::availableSize(this))); };
    fit();
    ScreenFit::whenFramed(this, fit);
}

void PackageSaveDialog::accept()
{
    const QString picked = selectedFiles().value(0);
    // "Bundle.qvwdgt/" names the bundle too. The path is not cleaned as text: ".." after a link
    // leads where the system takes it, and the checks follow it there.
    QString typed = picked;
    while (typed.size() > 1 && typed.endsWith(u'/'))
        typed.chop(1);
    // A name typed without the suffix names a document all the same, as in a package-aware dialog.
    const QString path = PackageFolder::withSuffix(typed, m_suffix);
    if (!m_suffix.isEmpty() && !path.isEmpty()) {
        if (const QString package = PackageFolder::enclosing(path, m_suffix); !package.isEmpty()) {
            const PackageFolder::Refusal refusal = PackageFolder::nestedRefusal(path, package);
            userInteraction().message(refusal.message, refusal.explanation, QStringList(), this,
                                      MessageBoxRequest::Icon::Caution, true);
            return;
        }
        if (PackageFolder::isPackage(path, m_suffix)) {
            const QFileInfo chosen(path);
            const int answer = userInteraction().message(
                QStringLiteral("\"%1\" already exists. Do you want to save into it?").arg(chosen.fileName()),
                QStringLiteral("Its files are replaced by the ones being saved; other files in it stay."),
                {QStringLiteral("Save"), QStringLiteral("Cancel")}, this, MessageBoxRequest::Icon::Caution, true);
            if (answer != 0)
                return;
            m_chosen = path;
            QDialog::accept();
            return;
        }
        if (path != typed) {
            m_chosen = path;
            QDialog::accept();
            return;
        }
    }
    QFileDialog::accept();
    if (result() == QDialog::Accepted)
        m_chosen = selectedFiles().value(0);
}

void PackageSaveDialog::activate(const QModelIndex &index)
{
    const QString path = index.data(QFileSystemModel::FilePathRole).toString();
    if (!path.isEmpty() && !PackageFolder::outermost(path, m_suffix).isEmpty()) {
        // Chosen as a file is: by its name, then the question before saving over it.
        selectFile(QFileInfo(path).fileName());
        accept();
        return;
    }
    // As Qt does: step into a folder or the computer's top, take a file.
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        setDirectory(path);
        emit directoryEntered(path);
    } else {
        accept();
    }
}

void PackageSaveDialog::leavePackage(const QString &folder)
{
    const QString package = PackageFolder::outermost(folder, m_suffix);
    if (package.isEmpty())
        return;
    const QString outside = PackageFolder::outside(folder, m_suffix);
    setDirectory(outside);
    if (QFileInfo(package).path() == outside)
        selectFile(QFileInfo(package).fileName());
}

// A picked package is shown as a picked file is: its name in the name field, and a button that
// saves rather than opens.
void PackageSaveDialog::showPickedPackage()
{
    const QString picked = selectedFiles().value(0);
    if (picked.isEmpty() || !PackageFolder::isPackage(QDir::cleanPath(picked), m_suffix))
        return;
    auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString packageName = QFileInfo(QDir::cleanPath(picked)).fileName();
    if (name && !name->hasFocus() && name->text() != packageName)
        name->setText(packageName);
    setLabelText(QFileDialog::Accept, QFileDialog::tr("&Save"));
}
