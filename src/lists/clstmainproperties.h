#pragma once

#include "listbox/megalistbox.h"
#include "model/cpluginproperty.h"

#include <memory>

// The widget settings list: one row per widget setting that the widget uses, its display name in
// column 0 and its value in column 1 (a check box for booleans, text otherwise).
class cLSTMainProperties : public MegaListbox
{
    Q_OBJECT
public:
    explicit cLSTMainProperties(QWidget *parent = nullptr);

    // Adds the setting's row with its default value, or selects its row when already listed.
    virtual void AddNewPropery(const std::shared_ptr<cPluginProperty> &definition);
    // The settings block of "info.xml": the typed dictionary of the settings keyed by internal
    // name, its element named "dict". asOldHost writes UniqueHeadCode as a string.
    virtual QString AsCode(bool asOldHost) const;

    // The file name a file-list line names in the block: the last component of a "file://" URL's
    // local path, the line itself otherwise; "" for a file URL that names no file.
    static QString fileListEntry(const QString &line);

private:
    void onCellAction(int row, int column);
};
