#pragma once

#include "userinteraction.h"

#include <QFileDialog>
#include <QString>

class QModelIndex;

// A save dialog for documents stored as folders (a widget bundle). Such a folder is one item, as
// a file is: picking, double-clicking or typing it chooses it, after the user agrees to write
// into it, where a plain save dialog would step into it. A place inside one is refused with a
// message. Other folders are entered as usual. A name typed without the suffix is given it.
class PackageSaveDialog : public QFileDialog
{
    Q_OBJECT
public:
    // Set up as the request asks: its caption and filter; its starting folder, or beside the
    // package that holds it; the suggested name in the name field.
    explicit PackageSaveDialog(const FileDialogRequest &request);

    // The chosen path once the dialog was accepted, "" before.
    QString chosenPath() const { return m_chosen; }

    void accept() override;

private:
    void activate(const QModelIndex &index);
    void leavePackage(const QString &folder);
    void showPickedPackage();

    QString m_suffix;
    QString m_chosen;
};
