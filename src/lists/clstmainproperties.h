#pragma once

#include "listbox/megalistbox.h"
#include "model/cpluginproperty.h"
#include "typedvalues/transportableitem.h"

#include <memory>
#include <optional>

// The widget settings list: one row per widget setting that the widget uses, its display name in
// column 0 and its value in column 1 (a check box for booleans, text otherwise).
class cLSTMainProperties : public MegaListbox
{
    Q_OBJECT
public:
    explicit cLSTMainProperties(QWidget *parent = nullptr);

    // Adds the setting's row with its default value, or selects its row when already listed.
    virtual void AddNewPropery(const std::shared_ptr<cPluginProperty> &definition);
    // Appends a row read from a settings block: a check box when checked is given, otherwise a
    // text cell of the list's default kind. The stored value stays with the row, so that a
    // setting that no definition names is written back under its name as it came; so does a kept
    // value that the cell could not show, written back while the cell stays empty.
    void AddStoredSetting(const QString &name, const QString &text, std::optional<bool> checked,
                          const TransportableItemPtr &stored, const TransportableItemPtr &kept = nullptr);
    // The settings block of "info.xml": the typed dictionary of the settings keyed by internal
    // name, its element named "dict" (also when empty). asOldHost writes UniqueHeadCode as a
    // string. A row without definition is written only with a stored (or kept) value, under its
    // name.
    virtual QString AsCode(bool asOldHost) const;

    // The file name a file-list line names in the block: the last component of a "file://" URL's
    // local path, the line itself otherwise; "" for a file URL that names no file.
    static QString fileListEntry(const QString &line);

    // The value of an integer setting.
    bool isNumberCell(int row, int column) const override;

private:
    void onCellAction(int row, int column);
};
