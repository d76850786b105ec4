#include "wndmain.h"

#include "tabpanel.h"

#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"

namespace {

enum Tab { kMainSettings = 0, kWidgetSettings = 1, kControls = 2 };

} // namespace

bool WNDMain::Search(const QString &text)
{
    switch (TabPanel1()->currentIndex()) {
    case kControls:
        return searchControls(text);
    case kWidgetSettings:
        return searchSettings(text);
    default:
        return false;
    }
}

// The values in column 1, from the row after the selection to the end, then once from the top.
// Names in column 0 and check states are never read; a file list's cell holds its lines.
bool WNDMain::searchSettings(const QString &text)
{
    cLSTMainProperties *list = LSTPluginProps();
    if (list->ListCount() == 0)
        return false;
    for (int pass = 0; pass < 2; ++pass) {
        for (int row = list->ListIndex() + 1; row < list->ListCount(); ++row) {
            if (list->Cell(row, 1).contains(text, Qt::CaseInsensitive)) {
                list->setListIndex(row);
                return true;
            }
        }
        // The wrap: the second pass starts at row 0, and a miss leaves nothing selected.
        list->setListIndex(-1);
    }
    return false;
}

// The property values, control by control from the selected row, then once from the top. A
// selected property row resumes after that property in its control. Property rows themselves are
// passed over: each control is asked through its own row, expanded or not.
bool WNDMain::searchControls(const QString &text)
{
    cLSTControlEditor *list = LSTControls();
    if (list->ListCount() == 0)
        return false;

    const int start = qMax(list->ListIndex(), 0);
    int row = start;
    qint64 offset = 0;
    if (list->isControlProperty(start)) {
        const int parent = list->GetParentRow(start);
        if (parent >= 0) {
            row = parent;
            offset = start - parent;
        }
    }

    std::shared_ptr<cControlProperty> found;
    for (int pass = 0; pass < 2; ++pass) {
        for (; row < list->ListCount(); ++row) {
            const std::shared_ptr<cWidgetControl> control = list->controlAt(row);
            if (!control)
                continue;
            if (control->HasInValue(offset, text, false, found)) {
                // The row of that very property: the control's row + 1 + its index, which stays
                // right where two properties share a display name.
                const qsizetype index = control->properties.indexOf(found);
                list->setExpanded(row, true);
                int target = row + 1 + int(index);
                if (index < 0 || list->propertyAt(target) != found)
                    target = list->IndexOf(found->displayName(), 0, row + 1);
                list->setListIndex(target);
                return true;
            }
            offset = 0;
        }
        row = 0;
        offset = 0;
    }
    return false;
}
