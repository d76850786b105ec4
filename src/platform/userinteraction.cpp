/*
 * Passes what the program tells or asks the user to the installed interaction or, when there is
 * none, to a built-in one made on first use that opens Qt's dialogs. message packs its arguments
 * into a request for the virtual showMessage, so a replacement handles only that form.
 * saveDialogFolder and dialogFolderFor look for a standing folder in which a dialog can start.
 * saveFile uses Qt's plain save dialog unless the request names a package suffix, which calls for
 * PackageSaveDialog.
 */
#include "userinteraction.h"

#include "packagesavedialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolTip>

UserInteraction::~UserInteraction() = default;

int UserInteraction::message(const QString &message, const QString &explanation, const QStringList &buttons,
                             QWidget *parent, MessageBoxRequest::Icon icon, bool sheet)
{
    MessageBoxRequest request;
    request.message = message;
    request.explanation = explanation;
    request.buttons = buttons;
    request.parent = parent;
    request.icon = icon;
    request.sheet = sheet;
    return showMessage(request);
}

namespace {
QtUserInteraction &qtInteraction()
{
    static QtUserInteraction instance;
    return instance;
}
// Not owned: whoever installs an interaction keeps it alive until another, or null for the
// built-in one, replaces it.
UserInteraction *g_current = nullptr;
} // namespace

QString saveDialogFolder(const QString &wanted)
{
    // A relative path would depend on the working directory, so it is treated as if no folder were
    // wanted.
    if (!wanted.isEmpty() && QDir::isAbsolutePath(wanted)) {
        // The nearest folder that stands, from the wanted one up to the root.
        for (QString folder = QDir::cleanPath(wanted);;) {
            // With only "/a" standing, "/a/b/c" is tried, then "/a/b", then "/a", which is
            // returned.
            const QFileInfo info(folder);
            if (info.isDir())
                return folder;
            const QString parent = info.path();
            // The root is its own parent; without this test the climb would never end where even
            // the root is missing, such as an absent drive.
            if (parent == folder)
                break;
            folder = parent;
        }
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

BundleWindow::~BundleWindow() = default;

QString dialogFolderFor(const QWidget *window)
{
    // The cast gives null for a null window and for one that is no BundleWindow; both get the
    // default folder at the end.
    const auto *holder = dynamic_cast<const BundleWindow *>(window);
    const QString bundle = holder ? holder->bundleFolder() : QString();
    if (!bundle.isEmpty()) {
        // Beside where the bundle really lies, when it was reached through a link to it or to a
        // folder above it; the folder that held it, when the bundle itself is gone.
        const QFileInfo info(QDir::cleanPath(QFileInfo(bundle).absoluteFilePath()));
        // Empty when the path does not exist, which is how a bundle that is gone is noticed. A
        // link "/home/w" to "/data/w" gives "/data/w" here and so "/data" below.
        const QString real = info.canonicalFilePath();
        const QString beside = real.isEmpty() ? QFileInfo(info.path()).canonicalFilePath() : QFileInfo(real).path();
        if (!beside.isEmpty() && QFileInfo(beside).isDir())
            return beside;
    }
    return saveDialogFolder(QString());
}

UserInteraction &userInteraction()
{
    return g_current ? *g_current : qtInteraction();
}

void setUserInteraction(UserInteraction *interaction)
{
    g_current = interaction;
}

// Returns the index of the chosen caption, so the order of request.buttons carries meaning: the
// first is the default that Return presses, the second is what Escape presses, and a third gets
// the destructive role. Captions after the third are not shown.
int QtUserInteraction::showMessage(const MessageBoxRequest &request)
{
    QMessageBox box(request.parent);
    switch (request.icon) {
    case MessageBoxRequest::Icon::Note: box.setIcon(QMessageBox::Information); break;
    case MessageBoxRequest::Icon::Caution: box.setIcon(QMessageBox::Warning); break;
    case MessageBoxRequest::Icon::Stop: box.setIcon(QMessageBox::Critical); break;
    }
    // Messages quote names and texts from the widget ("<style>", a bundle's keys): never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
    // The explanation has a label of its own that the box's text format does not reach. Qt makes
    // that label when the text is set, so it is looked up only afterwards, and it is missing when
    // there is no explanation.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    if (request.sheet && request.parent)
        box.setWindowModality(Qt::WindowModal);
    const QStringList captions = request.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : request.buttons;
    QList<QAbstractButton *> made;
    for (int i = 0; i < captions.size() && i < 3; ++i) {
        const QMessageBox::ButtonRole role = i == 0 ? QMessageBox::AcceptRole
                                             : i == 1 ? QMessageBox::RejectRole
                                                      : QMessageBox::DestructiveRole;
        QPushButton *b = box.addButton(captions.at(i), role);
        if (i == 0)
            box.setDefaultButton(b);
        if (i == 1)
            box.setEscapeButton(b);
        made.append(b);
    }
    box.exec();
    const int index = int(made.indexOf(box.clickedButton()));
    // When the box closed without one of these buttons, the answer is the second one, as for
    // Escape: with "Save" and "Cancel" that is 1. A box with a single button can only answer 0.
    return index < 0 ? (captions.size() > 1 ? 1 : 0) : index;
}

void QtUserInteraction::beep()
{
    QApplication::beep();
}

QString QtUserInteraction::openFile(const FileDialogRequest &request)
{
    return QFileDialog::getOpenFileName(request.parent, request.caption, request.startFolder, request.filter);
}

QStringList QtUserInteraction::openFiles(const FileDialogRequest &request)
{
    return QFileDialog::getOpenFileNames(request.parent, request.caption, request.startFolder, request.filter);
}

QString QtUserInteraction::saveFile(const FileDialogRequest &request)
{
    if (request.packageSuffix.isEmpty()) {
        QString start = saveDialogFolder(request.startFolder);
        // The static dialog function takes folder and name as one path: "/docs" and "a.txt" become
        // "/docs/a.txt", which opens "/docs" with the name filled in.
        if (!request.suggestedName.isEmpty())
            start += QLatin1Char('/') + request.suggestedName;
        return QFileDialog::getSaveFileName(request.parent, request.caption, start, request.filter);
    }
    PackageSaveDialog dialog(request);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.chosenPath();
}

QString QtUserInteraction::selectFolder(const FileDialogRequest &request)
{
    return QFileDialog::getExistingDirectory(request.parent, request.caption, request.startFolder);
}

std::optional<QColor> QtUserInteraction::pickColor(const QColor &initial, const QString &title, QWidget *parent)
{
    const QColor picked = QColorDialog::getColor(initial, parent, title);
    // A cancelled colour dialog returns an invalid colour, which becomes nullopt so that callers
    // can tell it from a choice.
    if (!picked.isValid())
        return std::nullopt;
    return picked;
}

void QtUserInteraction::showToolTip(const QPoint &globalPos, const QString &text, QWidget *widget)
{
    QToolTip::showText(globalPos, text, widget);
}

void QtUserInteraction::hideToolTip()
{
    QToolTip::hideText();
}
