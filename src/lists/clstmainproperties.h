#pragma once

#include "keptsetting.h"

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
    // setting that no definition names is written back under its name as it came. A kept item is
    // written back as the file held it until the setting is given a value.
    void AddStoredSetting(const QString &name, const QString &text, std::optional<bool> checked,
                          const TransportableItemPtr &stored, const std::optional<KeptSetting> &kept = std::nullopt);
    // Gives the row's setting a value, an empty one too: the text of a text cell, the state of a
    // check box (read as StringToBool reads it). Every way a designer sets a value ends here; from
    // then on the row is written from its cell, not as the file held it. True when the cell's
    // value changed; a value equal to the cell's gives nothing and keeps what the file held.
    bool GiveValue(int row, const QString &value);
    // The item the row keeps as the file held it, while it has not been given a value.
    std::optional<KeptSetting> keptSetting(int row) const;
    // The settings block of "info.xml": one "item" per row in list order, keyed by internal name,
    // in the typed-value form, in an element named "dict" (also when empty); a row that keeps its
    // item writes it as the file held it. asOldHost writes UniqueHeadCode as a string. A row
    // without definition is written only with a stored or kept value, under its name.
    virtual QString AsCode(bool asOldHost) const;

    // The file name a file-list line names in the block: the last component of a "file://" URL's
    // local path, the line itself otherwise; "" for a file URL that names no file.
    static QString fileListEntry(const QString &line);

    // The value of an integer setting.
    bool isNumberCell(int row, int column) const override;

private:
    void onCellAction(int row, int column);
    // The row's value was given by the designer: what the file held gives way to it.
    void dropKept(int row);
};
