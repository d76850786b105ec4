#pragma once

#include "userinteraction.h"

#include <QFileDialog>
#include <QString>

// A save dialog for documents stored as folders (a widget bundle): typing or picking an existing
// folder whose name ends with the package suffix chooses it, after the user agrees to write into
// it, where a plain save dialog would step into it. Other folders are entered as usual.
class PackageSaveDialog : public QFileDialog
{
    Q_OBJECT
public:
    // Set up as the request asks: its caption, filter, starting folder, suggested name and suffix.
    explicit PackageSaveDialog(const FileDialogRequest &request);

    // The chosen path once the dialog was accepted, "" before.
    QString chosenPath() const { return m_chosen; }

    void accept() override;

private:
    QString m_suffix;
    QString m_chosen;
};
