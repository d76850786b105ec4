#pragma once

#include "platform/caseinsensitivedictionary.h"

#include <QStringList>
#include <QVariantList>

class MegaListbox;

// Column-wise operations of a MegaListbox: reading columns, widths kept by heading, the column
// clipboard and swapping columns; and the check-box column queries.
class MegaListColumns
{
public:
    explicit MegaListColumns(MegaListbox &list) : m_list(list) {}

    QStringList columnAsArray(int column) const;
    QVariantList columnTagsAsArray(int column) const;
    CaseInsensitiveDictionary<QString> columnsAsDictionary(int keyColumn, int valueColumn) const;
    int columnFromHeader(const QString &heading) const;
    int actualColumnWidths() const;
    void widthsSave();
    void widthsApply(int defaultWidth);
    void copyToClipboard(int column) const;
    void pasteFromClipboard(int column);
    void swap(int a, int b);

    void deselectAllChecked(int column);
    void deselectAllCheckedExcept(int row, int column);
    QStringList checkedRowsAsText(int column) const;
    int numberOfCheckedRows(int column) const;
    bool hasACheckedRow(int column) const;

private:
    MegaListbox &m_list;
};
