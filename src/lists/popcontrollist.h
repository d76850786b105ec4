#pragma once

#include "model/cwidgetcontrol.h"

#include <QComboBox>
#include <memory>

// The control-type chooser: "Select Control", a separator, then one row per control-type
// prototype of the catalogue, whose row tag is the prototype itself (shared, read-only: holders
// copy it before adding a control).
class popControlList : public QComboBox
{
    Q_OBJECT
public:
    explicit popControlList(QWidget *parent = nullptr);

    // The handler of the chooser's opening: fills the rows once, selects row 0 (which the holder
    // sees as a change of selection) and raises Open. Runs by itself the first time the chooser
    // is shown; a holder that needs the rows earlier calls it after connecting its handlers.
    void handleOpen();
    bool isOpened() const { return m_opened; }

    // The prototype of that row, nullptr for the prompt, the separator and rows out of range.
    std::shared_ptr<cWidgetControl> RowTag(int row) const;
    // The prototype of the selected row, nullptr when the selection is not a type row.
    std::shared_ptr<cWidgetControl> selectedControl() const { return RowTag(currentIndex()); }
    // Whether the selection is a type row (the holders' "Add Control" button follows this).
    bool hasTypeSelected() const { return selectedControl() != nullptr; }
    // Removes the first row whose prototype has that control type id; false when none has.
    bool removeControlType(qint64 id);

signals:
    // Raised once, after the rows are in place and row 0 is selected.
    void Open();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_opened = false;
};
