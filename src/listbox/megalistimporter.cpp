#include "megalistimporter.h"

#include "megalistbox.h"
#include "platform/exceptions.h"
#include "platform/xmlreading.h"

#include <QList>

namespace {

struct CellData
{
    QString text;
    bool checked = false;
};

struct RowData
{
    int row = 0; // the list row it addresses
    bool selected = false;
    QList<CellData> cells;
};

// Keeps NoChange set for the restore and puts its old value back whatever happens.
class NoChangeScope
{
public:
    explicit NoChangeScope(MegaListbox &list) : m_list(list), m_previous(list.NoChange) { list.NoChange = true; }
    ~NoChangeScope() { m_list.NoChange = m_previous; }

private:
    MegaListbox &m_list;
    bool m_previous;
};

} // namespace

void MegaListImporter::fromText(const QString &text)
{
    if (text.isEmpty()) {
        m_list.DeleteAllRows();
        return;
    }
    // Within the limits of outside text; whitespace-only cells and the CRs the writer marks
    // come back as they were.
    QDomDocument document;
    QString message;
    if (!Platform::readXmlDocument(text, document, Platform::XmlWhitespace::KeepInLeaves, &message))
        throw UnsupportedFormatException(QStringLiteral("The list data is not well-formed XML: %1").arg(message));
    // The document form empties the list only once the whole document has been read.
    m_list.FromXMLData(document);
}

void MegaListImporter::fromDocument(const QDomDocument &document)
{
    const int columns = m_list.ColumnCount();
    QList<std::pair<int, QString>> headings;
    QList<RowData> rows;
    int appended = 0;
    // Another document is no list data: refused before the rows are touched.
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName().compare(QLatin1String("list"), Qt::CaseInsensitive) != 0)
        throw UnsupportedFormatException(QStringLiteral("The document is not list data: its root is \"%1\", not \"list\"")
                                             .arg(root.tagName()));
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        if (name.compare(QLatin1String("headers"), Qt::CaseInsensitive) == 0) {
            int j = 0;
            for (QDomNode caption = child.firstChild(); !caption.isNull(); caption = caption.nextSibling(), ++j) {
                if (caption.firstChild().isNull())
                    continue; // no text: the heading stays
                if (j >= columns)
                    throw OutOfBoundsException(QStringLiteral("Heading %1 is past the list's columns").arg(j));
                headings.append({j, caption.toElement().text()});
            }
        } else if (name.compare(QLatin1String("rows"), Qt::CaseInsensitive) == 0) {
            // Each "rows" element addresses the rows it appends itself.
            for (QDomNode rowNode = child.firstChild(); !rowNode.isNull(); rowNode = rowNode.nextSibling()) {
                if (!rowNode.isElement())
                    continue;
                RowData row;
                row.row = appended++;
                row.selected = rowNode.toElement().attribute(QStringLiteral("selected")) == QLatin1String("1");
                int k = 0;
                for (QDomNode cell = rowNode.firstChild(); !cell.isNull(); cell = cell.nextSibling()) {
                    if (!cell.isElement())
                        continue;
                    if (k >= columns)
                        throw OutOfBoundsException(QStringLiteral("Cell %1 is past the list's columns").arg(k));
                    CellData data;
                    data.text = cell.toElement().text();
                    data.checked = cell.toElement().attribute(QStringLiteral("checked")) == QLatin1String("1");
                    row.cells.append(data);
                    ++k;
                }
                rows.append(row);
            }
        }
    }

    // Clearing the rows is a removal like any other: the selection events keep LastRow true.
    m_list.DeleteAllRows();
    const NoChangeScope quiet(m_list);
    for (const auto &[column, text] : headings)
        m_list.setHeading(column, text);
    for (const RowData &row : rows) {
        m_list.AddRow(QString());
        const int r = m_list.LastIndex();
        for (int k = 0; k < row.cells.size(); ++k) {
            m_list.setCell(r, k, row.cells.at(k).text);
            if (row.cells.at(k).checked)
                m_list.setCellCheck(r, k, true);
        }
        if (row.selected)
            m_list.setSelected(r, true);
    }
}
