/*
 * Works on whole columns through the list's cell accessors, holding no data of its own. Reads
 * gather one value per row from top to bottom, and the clipboard copy builds on such a read.
 * Widths are saved in a dictionary on the list under each column's heading, so they can be applied
 * again after columns have changed places. Swapping exchanges the column settings first, then the
 * cells row by row, and finally moves the sort mark.
 */
#include "megalistcolumns.h"

#include "megalistbox.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>

QStringList MegaListColumns::columnAsArray(int column) const
{
    QStringList out;
    const int count = m_list.ListCount();
    out.reserve(count);
    for (int row = 0; row < count; ++row)
        out.append(m_list.Cell(row, column));
    return out;
}

QVariantList MegaListColumns::columnTagsAsArray(int column) const
{
    QVariantList out;
    const int count = m_list.ListCount();
    for (int row = 0; row < count; ++row)
        out.append(m_list.CellTag(row, column));
    return out;
}

CaseInsensitiveDictionary<QString> MegaListColumns::columnsAsDictionary(int keyColumn, int valueColumn) const
{
    CaseInsensitiveDictionary<QString> out;
    const int count = m_list.ListCount();
    for (int row = 0; row < count; ++row)
        out.insert(m_list.Cell(row, keyColumn), m_list.Cell(row, valueColumn));
    return out;
}

// Case is ignored and the leftmost match wins; -1 means that no column has this heading.
int MegaListColumns::columnFromHeader(const QString &heading) const
{
    for (int c = 0; c < m_list.ColumnCount(); ++c)
        if (m_list.Heading(c).compare(heading, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int MegaListColumns::actualColumnWidths() const
{
    int sum = 0;
    for (int c = 0; c < m_list.ColumnCount(); ++c)
        sum += m_list.WidthActual(c);
    return sum;
}

// The dictionary is made on the first save and then added to, so entries for headings not in the
// list at the moment stay in it.
void MegaListColumns::widthsSave()
{
    if (!m_list.savedColumnWidths)
        m_list.savedColumnWidths = std::make_shared<CaseInsensitiveDictionary<int>>();
    for (int c = 0; c < m_list.ColumnCount(); ++c) {
        const int w = m_list.WidthActual(c);
        if (w < 1)
            continue; // a hidden column keeps what was saved for it before
        m_list.savedColumnWidths->insert(m_list.Heading(c), w);
    }
}

// Does nothing before the first save. After that, a column whose heading was never saved gets
// defaultWidth. Each width is set on its column, and the whole set is also handed over as text:
// widths 120 and 80 give "120,80".
void MegaListColumns::widthsApply(int defaultWidth)
{
    if (!m_list.savedColumnWidths)
        return;
    QStringList widths;
    for (int c = 0; c < m_list.ColumnCount(); ++c) {
        const int w = m_list.savedColumnWidths->lookup(m_list.Heading(c), defaultWidth);
        m_list.setWidthActual(c, w);
        widths.append(QString::number(w));
    }
    m_list.setColumnWidths(widths.join(QLatin1Char(',')));
}

void MegaListColumns::copyToClipboard(int column) const
{
    QApplication::clipboard()->setText(columnAsArray(column).join(QLatin1Char('\n')));
}

void MegaListColumns::pasteFromClipboard(int column)
{
    const QString text = QApplication::clipboard()->text();
    // Checked before any row is added, so a bad column or an empty clipboard leaves the list as it
    // was.
    if (column < 0 || column >= m_list.ColumnCount() || text.isEmpty())
        return;
    // Text from other systems may end its lines in CRLF or CR.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // CRLF stands first in the pattern so that it counts as one break: "a\r\nb" adds two rows, not
    // three. Empty lines are kept and become rows with an empty cell. Each row is added blank and
    // then filled through LastIndex, because the text may belong in a column other than the first.
    for (const QString &line : text.split(lineEnd)) {
        m_list.AddRow(QString());
        m_list.setCell(m_list.LastIndex(), column, line);
    }
}

void MegaListColumns::swap(int a, int b)
{
    if (a == b)
        return;
    const int widthA = m_list.WidthActual(a);
    m_list.setWidthActual(a, m_list.WidthActual(b));
    m_list.setWidthActual(b, widthA);
    const QString headingA = m_list.Heading(a);
    m_list.setHeading(a, m_list.Heading(b));
    m_list.setHeading(b, headingA);
    // A column being dragged keeps its identity: the index follows it to its new place.
    if (m_list.mDraggingcolumn == a)
        m_list.mDraggingcolumn = b;
    else if (m_list.mDraggingcolumn == b)
        m_list.mDraggingcolumn = a;
    const int typeA = m_list.ColumnType(a);
    m_list.setColumnType(a, m_list.ColumnType(b));
    m_list.setColumnType(b, typeA);

    // Everything that belongs to a cell moves with its text.
    const int count = m_list.ListCount();
    for (int row = 0; row < count; ++row) {
        // Column a's values are held in locals because the next steps overwrite them with those of
        // column b.
        const QString text = m_list.Cell(row, a);
        const QVariant tag = m_list.CellTag(row, a);
        const int type = m_list.CellType(row, a);
        const Qt::Alignment alignment = m_list.CellAlignment(row, a);
        const Qt::CheckState state = m_list.CellState(row, a);
        m_list.setCell(row, a, m_list.Cell(row, b));
        m_list.setCellTag(row, a, m_list.CellTag(row, b));
        m_list.setCellType(row, a, m_list.CellType(row, b));
        m_list.setCellAlignment(row, a, m_list.CellAlignment(row, b));
        m_list.setCell(row, b, text);
        m_list.setCellTag(row, b, tag);
        m_list.setCellType(row, b, type);
        m_list.setCellAlignment(row, b, alignment);
        const Qt::CheckState stateB = m_list.CellState(row, b);
        if (state != stateB) {
            m_list.setCellState(row, a, stateB);
            m_list.setCellState(row, b, state);
        }
    }
    // The sort mark follows its column, with the direction read before the mark moves. If column 2
    // is sorted and 2 and 5 are swapped, column 5 becomes the sorted one. A sort on a third column
    // is left alone.
    const int sorted = m_list.SortedColumn();
    if (sorted >= 0) {
        const Qt::SortOrder direction = m_list.ColumnSortDirection(sorted);
        if (sorted == a) {
            m_list.setSortedColumn(b);
            m_list.setColumnSortDirection(b, direction);
        } else if (sorted == b) {
            m_list.setSortedColumn(a);
            m_list.setColumnSortDirection(a, direction);
        }
    }
}

void MegaListColumns::deselectAllChecked(int column)
{
    for (int row = m_list.ListCount() - 1; row >= 0; --row)
        m_list.setCellCheck(row, column, false);
}

// Acts only when the given row is itself checked; otherwise the other checks stay, and unchecking
// a row does not clear the rest.
void MegaListColumns::deselectAllCheckedExcept(int row, int column)
{
    if (!m_list.CellCheck(row, column))
        return;
    for (int r = m_list.ListCount() - 1; r >= 0; --r)
        if (r != row)
            m_list.setCellCheck(r, column, false);
}

// The check is read from column 0, while the column argument only picks the text to return.
// Partially checked rows are left out.
QStringList MegaListColumns::checkedRowsAsText(int column) const
{
    QStringList out;
    const int count = m_list.ListCount();
    for (int row = 0; row < count; ++row)
        if (m_list.CellState(row, 0) == Qt::Checked)
            out.append(m_list.Cell(row, column));
    return out;
}

int MegaListColumns::numberOfCheckedRows(int column) const
{
    int n = 0;
    const int count = m_list.ListCount();
    for (int row = 0; row < count; ++row)
        if (m_list.CellCheck(row, column))
            ++n;
    return n;
}

// Stops at the first checked row, so it is cheaper than counting when only a yes or no is needed.
bool MegaListColumns::hasACheckedRow(int column) const
{
    const int count = m_list.ListCount();
    for (int row = 0; row < count; ++row)
        if (m_list.CellCheck(row, column))
            return true;
    return false;
}
