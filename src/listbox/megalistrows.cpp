/*
 * Edits near one row stay cheap because insert and remove first bring the gap there; insert then
 * fills it from the front, and remove widens it at the back. Each pointer that changes its slot
 * passes through put, which also records the slot in the item, and indexOf relies on that record.
 * Items are not owned: removing and clearing only drop pointers.
 */
#include "megalistrows.h"

#include "megalistrowitem.h"

#include <algorithm>

void MegaListRows::put(size_t slot, QTreeWidgetItem *item)
{
    m_slots[slot] = item;
    if (item && item->type() == MegaListRowItem::Type)
        static_cast<MegaListRowItem *>(item)->slot = int(slot);
}

int MegaListRows::indexOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return -1;
    // An item being destroyed is no MegaListRowItem any more and is searched for.
    if (const auto *rowItem = dynamic_cast<const MegaListRowItem *>(item)) {
        const int slot = rowItem->slot;
        // A removed item keeps its old slot number, so the number counts only if the array still
        // holds the item there, outside the gap. With a gap from 3 up to 8, slot 10 is row 5.
        if (slot >= 0 && size_t(slot) < m_slots.size() && m_slots[size_t(slot)] == item
            && (slot < m_gapStart || slot >= m_gapEnd))
            return slot < m_gapStart ? slot : slot - gapLength();
    }
    const int count = size();
    for (int row = 0; row < count; ++row)
        if (at(row) == item)
            return row;
    return -1;
}

void MegaListRows::moveGap(int row)
{
    const int gap = gapLength();
    if (gap == 0) {
        m_gapStart = m_gapEnd = row;
        return;
    }
    if (row < m_gapStart) {
        // The rows between the place and the gap move behind it.
        for (int p = m_gapStart - 1; p >= row; --p) {
            // Going downwards keeps rows not yet moved from being overwritten when more rows move
            // than the gap is long.
            put(size_t(p + gap), m_slots[size_t(p)]);
            m_slots[size_t(p)] = nullptr;
        }
    } else if (row > m_gapStart) {
        for (int p = m_gapStart; p < row; ++p) {
            put(size_t(p), m_slots[size_t(p + gap)]);
            m_slots[size_t(p + gap)] = nullptr;
        }
    }
    m_gapStart = row;
    m_gapEnd = row + gap;
}

void MegaListRows::reserveGap(int count)
{
    if (gapLength() >= count)
        return;
    const int rows = size();
    // Growing by at least the row count keeps repeated inserts from copying each time: 100 rows
    // and 3 new ones give a gap of 100.
    const int newGap = std::max({count, rows, 64});
    std::vector<QTreeWidgetItem *> grown(size_t(rows + newGap), nullptr);
    std::copy(m_slots.begin(), m_slots.begin() + m_gapStart, grown.begin());
    const int after = int(m_slots.size()) - m_gapEnd;
    m_slots.swap(grown);
    // After the swap grown holds the old array, and m_gapEnd must still be the old end here.
    for (int i = 0; i < after; ++i)
        put(size_t(m_gapStart + newGap + i), grown[size_t(m_gapEnd + i)]);
    m_gapEnd = m_gapStart + newGap;
}

void MegaListRows::insert(int row, const QVector<QTreeWidgetItem *> &items)
{
    moveGap(row);
    reserveGap(int(items.size()));
    for (QTreeWidgetItem *item : items)
        put(size_t(m_gapStart++), item);
}

void MegaListRows::remove(int row, int count)
{
    moveGap(row);
    for (int i = 0; i < count; ++i)
        m_slots[size_t(m_gapEnd + i)] = nullptr;
    m_gapEnd += count;
}

void MegaListRows::assign(const QVector<QTreeWidgetItem *> &items)
{
    m_slots.assign(size_t(items.size()), nullptr);
    for (qsizetype i = 0; i < items.size(); ++i)
        put(size_t(i), items.at(i));
    m_gapStart = m_gapEnd = int(items.size());
}

void MegaListRows::clear()
{
    m_slots.clear();
    m_gapStart = m_gapEnd = 0;
}
