#pragma once

#include <QTreeWidgetItem>

// The rows a MegaListbox makes. Each remembers its slot in the list's flat rows, so that finding
// an item's row number needs no search.
class MegaListRowItem : public QTreeWidgetItem
{
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 0x4D4C;
    MegaListRowItem() : QTreeWidgetItem(Type) {}
    int slot = -1;

    // Texts sort without regard to letter case, as everywhere in the program.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};
