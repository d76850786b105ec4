#pragma once

#include <QVector>
#include <vector>

class QTreeWidgetItem;

// The flat, pre-order rows of a MegaListbox: row number -> item and item -> row number, both
// without a search. The rows are kept in one array with a gap at the place of the latest change,
// so that a run of changes near one place (opening or closing folders one after another, from the
// top or from the bottom) moves each row only once instead of shifting the whole array each time.
class MegaListRows
{
public:
    int size() const { return int(m_slots.size()) - gapLength(); }
    QTreeWidgetItem *at(int row) const { return m_slots[size_t(physical(row))]; }
    // The item's row number, or -1 when it is not among the rows.
    int indexOf(const QTreeWidgetItem *item) const;
    void insert(int row, const QVector<QTreeWidgetItem *> &items);
    void remove(int row, int count);
    void assign(const QVector<QTreeWidgetItem *> &items);
    void clear();

private:
    int gapLength() const { return m_gapEnd - m_gapStart; }
    int physical(int row) const { return row < m_gapStart ? row : row + gapLength(); }
    void moveGap(int row);
    void reserveGap(int count);
    void put(size_t slot, QTreeWidgetItem *item);

    std::vector<QTreeWidgetItem *> m_slots;
    int m_gapStart = 0;
    int m_gapEnd = 0;
};
