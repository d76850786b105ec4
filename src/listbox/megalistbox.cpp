/*
 * Runs a tree widget as a flat, numbered list. Row numbers are positions in m_rows, a pre-order
 * walk of the items that is patched on the model's insert and remove signals, or rebuilt at the
 * next lookup once m_rowsDirty is set. Folder rows get their children from the owner through
 * ExpandRow while opening and lose them on closing. Selection changes pass through changeHandler,
 * which compares them with LastRow and OldSelCount before it reports them. Keys and presses are
 * offered to the list's own handlers and hooks before Qt sees them, and a committed cell editor
 * ends in CellAction.
 */
#include "megalistbox.h"

#include "editselectall.h"
#include "megalistboxdelegate.h"
#include "megalistrowitem.h"
#include "model/globalmethods.h"
#include "platform/exceptions.h"
#include "platform/menurouter.h"

#include <QApplication>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Follows the last child down to a leaf, which in pre-order is the end of the item's block; an
// item without children gives itself. onRowsInserted puts new rows right behind it.
QTreeWidgetItem *lastDescendant(QTreeWidgetItem *item)
{
    while (item->childCount() > 0)
        item = item->child(item->childCount() - 1);
    return item;
}

// Counts the parents above the item: a top-level row has depth 0, a row directly inside a
// top-level folder depth 1.
int depthOf(const QTreeWidgetItem *item)
{
    int depth = 0;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

// A row is a folder by its FolderRole mark in column 0, not by having children, because a closed
// folder holds none.
bool isFolderItem(const QTreeWidgetItem *item)
{
    return item->data(0, MegaListbox::FolderRole).toBool();
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Floor division, so that a position above the first visible row gives the row above it.
int floorDiv(int a, int b)
{
    // C++ division rounds toward zero, so the quotient is lowered when there is a remainder and
    // the signs differ: -5 / 20 gives 0 and becomes -1, while -20 / 20 stays -1. The divisor must
    // not be 0.
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Sets a flag for the length of a scope and then puts back the value it had before, not plain
// false, so nested scopes and exceptions leave it right. It keeps a reference, so the flag must
// outlive it.
struct ScopedFlag
{
    explicit ScopedFlag(bool &flag, bool value = true) : m_flag(flag), m_old(flag) { m_flag = value; }
    ~ScopedFlag() { m_flag = m_old; }
    bool &m_flag;
    bool m_old;
};

} // namespace

MegaListbox::MegaListbox(QWidget *parent) : QTreeWidget(parent)
{
    m_delegate = new MegaListboxDelegate(this);
    setItemDelegate(m_delegate);
    // Qt then takes one height for all rows, the same assumption GetRowFromY and isRowVisible make
    // when they divide by a single row height.
    setUniformRowHeights(true);
    // Scrolling by item makes the vertical bar's value a number of rows rather than pixels;
    // ScrollPosition, GetRowFromY and isRowVisible depend on that.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    setRootIsDecorated(false);
    setExpandsOnDoubleClick(false);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(SelectedClicked | EditKeyPressed);
    setAllColumnsShowFocus(true);
    // Qt's sorting re-sorts on every cell change; the list sorts only on a heading click.
    setSortingEnabled(false);
    setHeaderHidden(true);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    QTreeWidget::setColumnCount(1);
    headerItem()->setText(0, QString());
    m_columnTypes.resize(1);
    m_sortDirections.resize(1);

    connect(model(), &QAbstractItemModel::rowsInserted, this, &MegaListbox::onRowsInserted);
    // Moves, layout changes and resets are not patched into the flat rows; they only mark them
    // stale for the next lookup. The type-ahead cache stores row numbers, so it has to go at the
    // same time.
    auto dirty = [this] {
        keepEditingState();
        m_rowsDirty = true;
        mCachedRows.clear();
        mCachedRowIndices.clear();
    };
    // Removal needs both signals: the block is measured while its items still exist, and m_rows is
    // cut only after they have left the tree.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &MegaListbox::onRowsAboutToBeRemoved);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &MegaListbox::onRowsRemoved);
    connect(model(), &QAbstractItemModel::rowsMoved, this, dirty);
    connect(model(), &QAbstractItemModel::layoutChanged, this, dirty);
    connect(model(), &QAbstractItemModel::modelReset, this, dirty);
    connect(this, &QTreeWidget::itemExpanded, this, &MegaListbox::onItemExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &MegaListbox::onItemCollapsed);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &MegaListbox::onQtSelectionChanged);
    connect(header(), &QHeaderView::sectionClicked, this, &MegaListbox::onHeaderClicked);
    header()->viewport()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);

    MenuRouter::addHandler(this, QStringLiteral("EditSelectAll"), [this] { return handleEditSelectAll(); });
}

MegaListbox::~MegaListbox()
{
    // QTreeWidget's destructor clears the rows; this part of the object is gone by then.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(selectionModel(), nullptr, this, nullptr);
    disconnect(header(), nullptr, this, nullptr);
    // Ends only the connections the list made to itself; those to the owner's objects are left to
    // QObject's destructor.
    disconnect(this, nullptr, this, nullptr);
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    header()->viewport()->removeEventFilter(this);
    verticalScrollBar()->removeEventFilter(this);
    horizontalScrollBar()->removeEventFilter(this);
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void MegaListbox::openList()
{
    // showEvent calls this at every show, but m_opened stays set, so later shows neither reset the
    // state below nor emit Open again.
    if (m_opened)
        return;
    m_opened = true;
    LastRow = -1;
    mLastClickColumn = -1;
    mLastClickRow = -1;
    retinaScaleFactor = static_cast<float>(window()->devicePixelRatioF());
    isRetina = retinaScaleFactor > 1.0f;
    mDraggingcolumn = -1;
    if (QWidget *w = window()) {
        w->installEventFilter(this);
        m_watchedWindow = w;
    }
    // Emitted after the resets above, so that a row the owner selects in its handler is still
    // remembered in LastRow afterwards.
    emit Open();
    openScrollBars();
}

void MegaListbox::closeList()
{
    // m_closed stays set as well: a window that is shown and closed a second time does not make
    // the list emit Close again.
    if (m_closed)
        return;
    m_closed = true;
    closeScrollBars();
    emit Close();
}

void MegaListbox::showEvent(QShowEvent *event)
{
    QTreeWidget::showEvent(event);
    openList();
}

bool MegaListbox::eventFilter(QObject *watched, QEvent *event)
{
    // Moves over the heading and the scroll bars are moves over the list too.
    if (event->type() == QEvent::MouseMove
        && (watched == header()->viewport() || watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        const auto *move = static_cast<QMouseEvent *>(event);
        const QPoint p = static_cast<QWidget *>(watched)->mapTo(this, move->position().toPoint());
        handleMouseMove(p.x(), p.y());
    }
    // Three events work together: Close raises the flag, Hide acts on it and Show takes it back. A
    // window hidden without a close, or hidden by the window system (a spontaneous event), leaves
    // the list open.
    if (watched == m_watchedWindow.data()) {
        // A window's close is final only once it hides; a refused close never gets there.
        if (event->type() == QEvent::Close)
            m_windowClosing = true;
        else if (event->type() == QEvent::Hide && !event->spontaneous() && m_windowClosing)
            closeList();
        else if (event->type() == QEvent::Show)
            m_windowClosing = false;
    }
    return QTreeWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Rows and the flat row cache

void MegaListbox::rebuildRows() const
{
    // A pre-order walk with an explicit stack instead of recursion. Children are pushed last to
    // first, so the first child is taken next: folder A with children B and C, followed by D,
    // gives A, B, C, D.
    QVector<QTreeWidgetItem *> rows;
    QVector<QTreeWidgetItem *> stack;
    QTreeWidgetItem *root = invisibleRootItem();
    for (int i = root->childCount() - 1; i >= 0; --i)
        stack.push_back(root->child(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem *item = stack.takeLast();
        rows.push_back(item);
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.push_back(item->child(i));
    }
    m_rows.assign(rows);
    m_rowsDirty = false;
}

// Patches the flat rows instead of walking the whole tree again. Whatever cannot be placed with
// certainty sets m_rowsDirty and leaves the work to the next lookup.
void MegaListbox::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    keepEditingState();
    mCachedRows.clear();
    mCachedRowIndices.clear();
    if (m_rowsDirty)
        return;
    // New rows without children go into the flat rows right after the row before them.
    QTreeWidgetItem *parentItem = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
    if (!parentItem) {
        m_rowsDirty = true;
        return;
    }
    // With first above 0 the block follows the whole subtree of the sibling before it; as a
    // folder's first child it follows the folder itself; as the first top-level row it has nothing
    // before it and goes to 0.
    QTreeWidgetItem *before = nullptr;
    if (first > 0)
        before = lastDescendant(parentItem->child(first - 1));
    else if (parentItem != invisibleRootItem())
        before = parentItem;
    int at = 0;
    if (before) {
        // m_rows does not contain the new items yet, but the item before them lies ahead of the
        // gap, so its row number is already right.
        at = rowOfItem(before);
        if (at < 0) {
            m_rowsDirty = true;
            return;
        }
        ++at;
    }
    // A new item that brings children along would need its whole subtree inserted, so one such
    // item is enough to fall back on a rebuild.
    QVector<QTreeWidgetItem *> items;
    for (int i = first; i <= last; ++i) {
        QTreeWidgetItem *item = parentItem->child(i);
        if (!item || item->childCount() > 0) {
            m_rowsDirty = true;
            return;
        }
        items.push_back(item);
    }
    m_rows.insert(at, items);
}

// Measures the block about to go: the flat row of its first item and the number of items in all
// its subtrees. A subtree is contiguous in pre-order, so onRowsRemoved can cut it out as one span.
void MegaListbox::onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    m_pendingRemovalStart = -1;
    if (m_rowsDirty)
        return;
    QTreeWidgetItem *parentItem = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
    QTreeWidgetItem *firstItem = parentItem ? parentItem->child(first) : nullptr;
    const int start = firstItem ? rowOfItem(firstItem) : -1;
    if (start < 0) {
        m_rowsDirty = true;
        return;
    }
    // The order of the walk does not matter when only counting. Removing a closed folder counts 1,
    // removing an open one with three plain children counts 4.
    int count = 0;
    QVector<QTreeWidgetItem *> stack;
    for (int i = first; i <= last; ++i)
        stack.push_back(parentItem->child(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem *item = stack.takeLast();
        ++count;
        for (int i = 0; i < item->childCount(); ++i)
            stack.push_back(item->child(i));
    }
    m_pendingRemovalStart = start;
    m_pendingRemovalCount = count;
}

void MegaListbox::keepEditingState()
{
    // Qt forgets that it is editing when rows come or go elsewhere, while the editor stays open.
    if (m_delegate->activeEditor && m_delegate->activeIndex.isValid() && state() != EditingState)
        setState(EditingState);
}

void MegaListbox::onRowsRemoved()
{
    keepEditingState();
    mCachedRows.clear();
    mCachedRowIndices.clear();
    // Without a measurement, or with a span that would run past the end of m_rows, the rows are
    // rebuilt later instead. The start is then set back to -1 so that a measurement serves one
    // removal only.
    if (m_rowsDirty || m_pendingRemovalStart < 0 || m_pendingRemovalStart + m_pendingRemovalCount > m_rows.size())
        m_rowsDirty = true;
    else
        m_rows.remove(m_pendingRemovalStart, m_pendingRemovalCount);
    m_pendingRemovalStart = -1;
}

// Counts the items of the whole tree, children included. The call also brings m_rows up to date,
// which is why other methods may index m_rows directly after it.
int MegaListbox::ListCount() const
{
    if (m_rowsDirty)
        rebuildRows();
    return int(m_rows.size());
}

// Gives null for a row outside the list; checkedItem is the form that throws instead.
QTreeWidgetItem *MegaListbox::itemAtRow(int row) const
{
    if (m_rowsDirty)
        rebuildRows();
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return m_rows.at(row);
}

int MegaListbox::rowOfItem(const QTreeWidgetItem *item) const
{
    // The invisible root, an item not yet added and an item of another list have no row number
    // here and give -1.
    if (!item || item == invisibleRootItem() || item->treeWidget() != this)
        return -1;
    if (m_rowsDirty)
        rebuildRows();
    return m_rows.indexOf(item);
}

int MegaListbox::rowOfIndex(const QModelIndex &index) const
{
    return rowOfItem(itemFromIndex(index));
}

QTreeWidgetItem *MegaListbox::checkedItem(int row) const
{
    QTreeWidgetItem *item = itemAtRow(row);
    if (!item)
        throw OutOfBoundsException(QStringLiteral("Row %1 is not in the list (%2 rows).").arg(row).arg(ListCount()));
    return item;
}

// Valid columns run from 0 to columnCount() - 1. Callers that give -1 a meaning, as Cell does,
// must deal with it before they get here.
void MegaListbox::checkColumn(int column) const
{
    if (column < 0 || column >= columnCount())
        throw OutOfBoundsException(
            QStringLiteral("Column %1 is not in the list (%2 columns).").arg(column).arg(columnCount()));
}

QTreeWidgetItem *MegaListbox::newItem(const QString &text) const
{
    auto *item = new MegaListRowItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsUserCheckable
                   | Qt::ItemIsDragEnabled);
    item->setText(0, text);
    // Qt's item views show no box for a cell that has no check state stored, so cells of check box
    // columns start with an explicit one. The item belongs to no tree yet; the caller has to add
    // it.
    for (int c = 0; c < m_columnTypes.size(); ++c)
        if (m_columnTypes.at(c) == TypeCheckbox)
            item->setCheckState(c, Qt::Unchecked);
    return item;
}

void MegaListbox::appendItem(QTreeWidgetItem *item)
{
    appendItems({item});
}

void MegaListbox::appendItems(const QList<QTreeWidgetItem *> &items)
{
    // Inside an ExpandRow handler the rows become children of the expanding row. Given together,
    // the view and the row index hear of them once.
    if (!m_expandParents.isEmpty())
        m_expandParents.back()->addChildren(items);
    else
        addTopLevelItems(items);
    // Needs at least one item. m_lastIndex becomes the flat row of the last one, which for
    // children of an expanding folder can lie in the middle of the list.
    m_lastIndex = rowOfItem(items.last());
}

void MegaListbox::AddRow(const QString &text)
{
    appendItem(newItem(text));
}

void MegaListbox::AddRow(const QStringList &cells)
{
    // An empty list of cells still adds a row, with an empty first cell. The texts go in before
    // the item joins the tree, so the model announces one insertion and no single cell changes.
    QTreeWidgetItem *item = newItem(cells.value(0));
    for (int c = 1; c < cells.size() && c < columnCount(); ++c)
        item->setText(c, cells.at(c));
    appendItem(item);
}

void MegaListbox::AddRow(const QString &first, const QString &second, const QStringList &further)
{
    AddRow(QString());
    // AddRow has just set m_lastIndex, so the new row is found even when an ExpandRow handler is
    // running and it went in under a folder.
    QTreeWidgetItem *item = checkedItem(m_lastIndex);
    // Texts past the last column have nowhere to go and are dropped.
    const QStringList texts = QStringList{first, second} + further;
    for (int c = 0; c < texts.size() && c < columnCount(); ++c)
        item->setText(c, texts.at(c));
}

void MegaListbox::AddFolder(const QString &text)
{
    AddFolder(text, QVariant());
}

void MegaListbox::AddFolder(const QString &text, const QVariant &rowTag)
{
    appendItem(newFolderItem(text, rowTag));
}

void MegaListbox::AddFolders(const QList<std::pair<QString, QVariant>> &folders)
{
    // appendItems reads the last item of its list, so an empty list must stop here.
    if (folders.isEmpty())
        return;
    QList<QTreeWidgetItem *> items;
    items.reserve(folders.size());
    for (const auto &[text, rowTag] : folders)
        items.append(newFolderItem(text, rowTag));
    appendItems(items);
}

QTreeWidgetItem *MegaListbox::newFolderItem(const QString &text, const QVariant &rowTag) const
{
    QTreeWidgetItem *item = newItem(text);
    item->setData(0, FolderRole, true);
    if (rowTag.isValid())
        item->setData(0, RowTagRole, rowTag);
    // Shows the disclosure mark although the folder has no children yet: they are only asked for
    // when it opens.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void MegaListbox::InsertRow(int row, const QString &text, int indent)
{
    Q_UNUSED(indent)
    QTreeWidgetItem *item = newItem(text);
    // The new row becomes a sibling directly before the row that now has this number, so its depth
    // follows from that row and indent has no effect. A number at or past the end appends at the
    // top level; a negative one throws.
    QTreeWidgetItem *target = itemAtRow(row);
    if (!target) {
        if (row < 0)
            throw OutOfBoundsException(QStringLiteral("Row %1 is not in the list.").arg(row));
        addTopLevelItem(item);
    } else {
        QTreeWidgetItem *parentItem = target->parent() ? target->parent() : invisibleRootItem();
        parentItem->insertChild(parentItem->indexOfChild(target), item);
    }
    m_lastIndex = rowOfItem(item);
}

void MegaListbox::InsertFolder(int row, const QString &text, int indent)
{
    InsertRow(row, text, indent);
    QTreeWidgetItem *item = checkedItem(m_lastIndex);
    item->setData(0, FolderRole, true);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void MegaListbox::releaseCurrentWithin(const QTreeWidgetItem *top)
{
    // In single selection Qt selects a neighbour of a removed current row; the platform selects nothing.
    for (const QTreeWidgetItem *p = currentItem(); p; p = p->parent()) {
        // Walks from the current row up through its parents, so a current row that is `top` itself
        // or lies anywhere below it is released; a null `top` matches whichever row is current.
        // NoUpdate leaves the selection untouched.
        if (p == top || !top) {
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            return;
        }
    }
}

void MegaListbox::removeItem(QTreeWidgetItem *item)
{
    // Has to come before the item leaves the tree, because Qt picks the neighbouring row during
    // the removal.
    releaseCurrentWithin(item);
    QTreeWidgetItem *parentItem = item->parent() ? item->parent() : invisibleRootItem();
    // Taken out first, so that nothing reaches the item while it is being destroyed.
    delete parentItem->takeChild(parentItem->indexOfChild(item));
}

void MegaListbox::RemoveRow(int row)
{
    // Looked up before the selection change begins, so a row outside the list throws with nothing
    // altered.
    QTreeWidgetItem *item = checkedItem(row);
    withSelectionChange([&] {
        if (item->isSelected())
            m_removedSelected = true;
        removeItem(item);
    });
}

void MegaListbox::DeleteAllRows()
{
    withSelectionChange([&] {
        if (SelCount() > 0)
            m_removedSelected = true;
        // Null releases the current row wherever it is, so Qt has no current row to move while the
        // rows are cleared.
        releaseCurrentWithin(nullptr);
        clear();
    });
    m_lastIndex = -1;
}

// ---------------------------------------------------------------------------------------------
// Cells

QString MegaListbox::Cell(int row, int column) const
{
    // A row or column of -1 stands for all of them. Cells of one row are joined by tabs and rows
    // by line breaks: two rows with a, b and c, d read as a, tab, b, line break, c, tab, d.
    if (row == -1 && column == -1) {
        QStringList lines;
        for (int r = 0; r < ListCount(); ++r)
            lines << Cell(r, -1);
        return lines.join(QLatin1Char('\n'));
    }
    if (row == -1) {
        checkColumn(column);
        QStringList texts;
        for (int r = 0; r < ListCount(); ++r)
            texts << m_rows.at(r)->text(column);
        return texts.join(QLatin1Char('\n'));
    }
    QTreeWidgetItem *item = checkedItem(row);
    if (column == -1) {
        QStringList texts;
        for (int c = 0; c < columnCount(); ++c)
            texts << item->text(c);
        return texts.join(QLatin1Char('\t'));
    }
    checkColumn(column);
    return item->text(column);
}

void MegaListbox::setCell(int row, int column, const QString &text)
{
    QTreeWidgetItem *item = checkedItem(row);
    checkColumn(column);
    item->setText(column, text);
}

bool MegaListbox::CellCheck(int row, int column) const
{
    return CellState(row, column) == Qt::Checked;
}

void MegaListbox::setCellCheck(int row, int column, bool checked)
{
    setCellState(row, column, checked ? Qt::Checked : Qt::Unchecked);
}

Qt::CheckState MegaListbox::CellState(int row, int column) const
{
    QTreeWidgetItem *item = checkedItem(row);
    checkColumn(column);
    return item->checkState(column);
}

void MegaListbox::setCellState(int row, int column, Qt::CheckState state)
{
    QTreeWidgetItem *item = checkedItem(row);
    checkColumn(column);
    item->setCheckState(column, state);
}

QVariant MegaListbox::CellTag(int row, int column) const
{
    QTreeWidgetItem *item = checkedItem(row);
    checkColumn(column);
    return item->data(column, CellTagRole);
}

void MegaListbox::setCellTag(int row, int column, const QVariant &tag)
{
    QTreeWidgetItem *item = checkedItem(row);
    checkColumn(column);
    item->setData(column, CellTagRole, tag);
}

QVariant MegaListbox::RowTag(int row) const
{
    return checkedItem(row)->data(0, RowTagRole);
}

void MegaListbox::setRowTag(int row, const QVariant &tag)
{
    checkedItem(row)->setData(0, RowTagRole, tag);
}

int MegaListbox::CellType(int row, int column) const
{
    QTreeWidgetItem *item = checkedItem(row);
    checkColumn(column);
    // Only the cell's own type; a cell without one reads as 0. effectiveCellType adds the fallback
    // to the column's type.
    return item->data(column, CellTypeRole).toInt();
}

void MegaListbox::setCellType(int row, int column, int type)
{
    QTreeWidgetItem *item = checkedItem(row);
    checkColumn(column);
    item->setData(column, CellTypeRole, type);
    // Only a cell that has no check state gets one, so a tick survives when the type is changed
    // away from a check box and back.
    if (type == TypeCheckbox && !item->data(column, Qt::CheckStateRole).isValid())
        item->setCheckState(column, Qt::Unchecked);
}

int MegaListbox::ColumnType(int column) const
{
    checkColumn(column);
    return m_columnTypes.value(column);
}

void MegaListbox::setColumnType(int column, int type)
{
    checkColumn(column);
    m_columnTypes[column] = type;
    // Rows already in the list get their box here, rows added later get it from newItem. A state
    // already stored is kept.
    if (type == TypeCheckbox) {
        for (int r = 0; r < ListCount(); ++r)
            if (!m_rows.at(r)->data(column, Qt::CheckStateRole).isValid())
                m_rows.at(r)->setCheckState(column, Qt::Unchecked);
    }
    viewport()->update();
}

int MegaListbox::effectiveCellType(int row, int column) const
{
    const int type = CellType(row, column);
    // The cell's own type wins; TypeDefault passes the choice on to the column.
    return type != TypeDefault ? type : m_columnTypes.value(column);
}

Qt::Alignment MegaListbox::CellAlignment(int row, int column) const
{
    QTreeWidgetItem *item = checkedItem(row);
    checkColumn(column);
    return Qt::Alignment(item->data(column, Qt::TextAlignmentRole).toInt());
}

void MegaListbox::setCellAlignment(int row, int column, Qt::Alignment alignment)
{
    QTreeWidgetItem *item = checkedItem(row);
    checkColumn(column);
    item->setData(column, Qt::TextAlignmentRole, int(alignment));
}

void MegaListbox::setColumnCount(int columns)
{
    if (columns < 0)
        throw OutOfBoundsException(QStringLiteral("A list cannot have %1 columns.").arg(columns));
    const int before = columnCount();
    QTreeWidget::setColumnCount(columns);
    // Qt labels new columns "1", "2", ...; a heading nobody set is empty.
    for (int c = before; c < columns; ++c)
        headerItem()->setText(c, QString());
    // Both arrays must have one entry per column, since setColumnType and setColumnSortDirection
    // index them after nothing more than checkColumn. New entries start as 0 and ascending.
    m_columnTypes.resize(columns);
    m_sortDirections.resize(columns);
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

int MegaListbox::RowDepth(int row) const
{
    return depthOf(checkedItem(row));
}

bool MegaListbox::RowIsFolder(int row) const
{
    return isFolderItem(checkedItem(row));
}

void MegaListbox::setHierarchical(bool on)
{
    m_hierarchical = on;
    setRootIsDecorated(on);
}

bool MegaListbox::Expanded(int row) const
{
    return checkedItem(row)->isExpanded();
}

void MegaListbox::setExpanded(int row, bool expanded)
{
    QTreeWidgetItem *item = checkedItem(row);
    // Plain rows and rows already in the wanted state are left alone, so a repeated call brings
    // the owner no second ExpandRow or CollapseRow.
    if (!isFolderItem(item) || item->isExpanded() == expanded)
        return;
    // The children go in while the row is still closed and out once it has closed, so that Qt
    // lays out only them, not the whole list at every opening.
    ScopedFlag own(m_folderChangeByList);
    // While the flag is set, onItemExpanded and onItemCollapsed leave folder rows alone; otherwise
    // the signals from setExpanded below would fill or empty the folder a second time.
    if (expanded) {
        fillFolder(item);
        item->setExpanded(true);
    } else {
        item->setExpanded(false);
        emptyFolder(item);
    }
}

void MegaListbox::fillFolder(QTreeWidgetItem *item)
{
    // A folder that already has children keeps them, and the owner is not asked again.
    if (item->childCount() > 0)
        return;
    // Qt would look for every filled-in row among the rows shown, to repaint it: a pending layout
    // spares that, and the opening then lays out the new rows once.
    scheduleDelayedItemsLayout();
    const int row = rowOfItem(item);
    // While the handler runs, added rows go under the last entry of m_expandParents. It works as a
    // stack because a handler may open another folder, and the innermost one has to receive the
    // rows.
    m_expandParents.push_back(item);
    try {
        emit ExpandRow(row);
    } catch (...) {
        // A handler that throws must not leave its folder on the stack, or every row added later
        // would end up inside it.
        m_expandParents.removeOne(item);
        throw;
    }
    m_expandParents.removeOne(item);
}

void MegaListbox::emptyFolder(QTreeWidgetItem *item)
{
    // CollapseRow goes out while the children are still in the tree, so the owner can still read
    // them from its handler.
    const int row = rowOfItem(item);
    // Every closing reaches the owner, also of a folder it gave no children.
    emit CollapseRow(row);
    if (item->childCount() == 0)
        return;
    withSelectionChange([&] {
        QVector<QTreeWidgetItem *> stack;
        for (int i = 0; i < item->childCount(); ++i)
            stack.push_back(item->child(i));
        // One selected descendant is all that has to be known, so the walk stops at the first. It
        // runs before the children are taken out, while their selection can still be read.
        while (!stack.isEmpty() && !m_removedSelected) {
            QTreeWidgetItem *child = stack.takeLast();
            if (child->isSelected())
                m_removedSelected = true;
            for (int i = 0; i < child->childCount(); ++i)
                stack.push_back(child->child(i));
        }
        // The folder itself may stay the current row; only a current row among its descendants is
        // released before they go.
        if (QTreeWidgetItem *current = currentItem())
            if (current != item)
                releaseCurrentWithin(item);
        // takeChildren hands over ownership, so the children have to be deleted here; each one
        // takes its own subtree along.
        const QList<QTreeWidgetItem *> children = item->takeChildren();
        qDeleteAll(children);
    });
}

void MegaListbox::onItemExpanded(QTreeWidgetItem *item)
{
    if (!isFolderItem(item)) {
        // Only folder rows open, whatever asked for it.
        QSignalBlocker blocker(this);
        item->setExpanded(false);
        return;
    }
    // Opened behind the list's back (Qt's own handling): filled now.
    if (!m_folderChangeByList)
        fillFolder(item);
}

void MegaListbox::onItemCollapsed(QTreeWidgetItem *item)
{
    if (!isFolderItem(item) || m_folderChangeByList)
        return;
    emptyFolder(item);
}

int MegaListbox::GetParentRow(int row) const
{
    QTreeWidgetItem *item = checkedItem(row);
    // A folder row is its own parent row, whatever it lies in.
    if (isFolderItem(item))
        return row;
    QTreeWidgetItem *parentItem = item->parent();
    if (!parentItem)
        return -1; // a top-level row has no folder row
    if (isFolderItem(parentItem))
        return rowOfItem(parentItem);
    // The direct parent is not a folder here, so the nearest folder above that is one level less
    // deep is taken instead: for a row of depth 2, a folder of depth 1.
    const int depth = depthOf(item);
    for (int r = row; r >= 0; --r) {
        QTreeWidgetItem *candidate = m_rows.at(r);
        if (isFolderItem(candidate) && depthOf(candidate) == depth - 1)
            return r;
    }
    return -1;
}

int MegaListbox::GetLastChildOfRow(int row) const
{
    const int count = ListCount();
    if (row < 0 || row >= count)
        return -1;
    if (row == count - 1)
        return row;
    // Rows below belong to the block as long as they are deeper than the row. With depths 0, 1, 1,
    // 0 the block of row 0 ends at row 2, and a row without deeper rows after it gives itself.
    const int depth = depthOf(m_rows.at(row));
    // The block ends before the first following row that is not deeper than the row.
    for (int r = row + 1; r < count; ++r) {
        if (depthOf(m_rows.at(r)) <= depth)
            return r - 1;
    }
    return depthOf(m_rows.at(count - 1)) == depth + 1 ? count - 1 : -1;
}

// ---------------------------------------------------------------------------------------------
// Selection

int MegaListbox::ListIndex() const
{
    // Gives the topmost selected row, or -1 without a selection. The top of each range is enough,
    // since a range covers siblings and the later ones have higher row numbers.
    int best = -1;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        const int row = rowOfIndex(model()->index(range.top(), 0, range.parent()));
        if (row >= 0 && (best < 0 || row < best))
            best = row;
    }
    return best;
}

void MegaListbox::setListIndex(int row)
{
    if (row < -1 || row >= ListCount())
        throw OutOfBoundsException(QStringLiteral("Row %1 is not in the list (%2 rows).").arg(row).arg(ListCount()));
    // -1 clears the selection but leaves the current item where it is.
    if (row == -1) {
        selectionModel()->clearSelection();
        return;
    }
    QTreeWidgetItem *item = m_rows.at(row);
    // Whatever was selected before is replaced, also in a list that allows several selected rows.
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int MegaListbox::SelCount() const
{
    return int(selectionModel()->selectedRows(0).size());
}

bool MegaListbox::Selected(int row) const
{
    return checkedItem(row)->isSelected();
}

void MegaListbox::setSelected(int row, bool selected)
{
    QTreeWidgetItem *item = checkedItem(row);
    const QModelIndex index = indexFromItem(item, 0);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
    // A selection model knows nothing of the view's selection mode, so single selection has to be
    // enforced here: the new row replaces the old one, while a list of type 1 adds it.
    if (!selected)
        flags |= QItemSelectionModel::Deselect;
    else if (SelectionType() == 0)
        flags |= QItemSelectionModel::ClearAndSelect;
    else
        flags |= QItemSelectionModel::Select;
    selectionModel()->select(index, flags);
}

int MegaListbox::SelectionType() const
{
    return selectionMode() == SingleSelection ? 0 : 1;
}

void MegaListbox::setSelectionType(int type)
{
    // Any type other than 0 means extended selection. The state of the menu item depends on the
    // type, so it is refreshed at once while the list has the focus.
    setSelectionMode(type == 0 ? SingleSelection : ExtendedSelection);
    if (hasFocus())
        enableMenuItems();
}

void MegaListbox::selectAllRows()
{
    // One selection of whole blocks: selecting row by row would cost a range per row.
    QItemSelection selection;
    // Every parent contributes one range over all its children, and children that have children of
    // their own wait as further parents. The order of the ranges does not matter to the result.
    QVector<QTreeWidgetItem *> parents{invisibleRootItem()};
    while (!parents.isEmpty()) {
        QTreeWidgetItem *parentItem = parents.takeLast();
        const int n = parentItem->childCount();
        if (n == 0)
            continue;
        const QModelIndex parentIndex = parentItem == invisibleRootItem() ? QModelIndex() : indexFromItem(parentItem);
        selection.select(model()->index(0, 0, parentIndex), model()->index(n - 1, 0, parentIndex));
        for (int i = 0; i < n; ++i)
            if (parentItem->child(i)->childCount() > 0)
                parents.push_back(parentItem->child(i));
    }
    // The ranges cover column 0 only; the Rows flag widens them to whole rows.
    selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void MegaListbox::onQtSelectionChanged()
{
    // Counts every change, including those that are held back from the owner while
    // m_quietSelection is above 0.
    ++m_selectionSerial;
    if (m_quietSelection > 0)
        return;
    changeHandler();
}

// Reports a selection change in a fixed order: the LastSelectedRow hook may hold it back by
// returning true, SelectionChanged follows only when the topmost row or the number of rows differs
// from last time, and Change follows unless DontFireChange is set. When NoChange or the hook stops
// it, LastRow and OldSelCount keep their old values.
void MegaListbox::changeHandler()
{
    if (NoChange)
        return;
    if (LastSelectedRow(LastRow))
        return;
    if (ListIndex() != LastRow || SelCount() != OldSelCount)
        emit SelectionChanged(ListIndex());
    if (!DontFireChange)
        emit Change();
    // Stored last, so that handlers of both signals still find the previous row in LastRow. The
    // selection is read again because a handler may have changed it.
    LastRow = ListIndex();
    OldSelCount = SelCount();
}

void MegaListbox::doubleClickHandler()
{
    const int index = ListIndex();
    if (m_hierarchical && !PreventExpandingOnDBClick && index >= 0)
        setExpanded(index, !Expanded(index));
    // Read again rather than reused: opening a folder runs the owner's ExpandRow handler, which
    // may have moved the selection.
    emit DoubleClick(ListIndex());
}

void MegaListbox::CallDoubleClick()
{
    // Only sends the signal for the topmost selected row. No folder opens or closes, and without a
    // selection nothing happens.
    const int index = ListIndex();
    if (index < 0)
        return;
    emit DoubleClick(index);
}

int MegaListbox::DoubleClickTime() const
{
    return int(std::trunc(GlobalMethods::GetDoubleClickTime()));
}

qint64 MegaListbox::Ticks() const
{
    // Ticks are sixtieths of a second since the first call, on one clock shared by all lists: 500
    // ms give 30 ticks.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed() * 60 / 1000;
}

void MegaListbox::RemoveSelectedRows()
{
    // The topmost selected row number is used again after the removal, cut to the last row.
    // Removing rows 2 and 3 of five leaves three rows and selects row 2, formerly row 4; an
    // emptied list gives -1, which selects nothing.
    const int remembered = ListIndex();
    if (SelCount() == 0)
        return;
    // Same outcome as removing the selected rows one by one from the bottom, with one re-walk.
    withSelectionChange([&] {
        QList<QTreeWidgetItem *> selected = selectedItems();
        std::sort(selected.begin(), selected.end(),
                  [this](QTreeWidgetItem *a, QTreeWidgetItem *b) { return rowOfItem(a) > rowOfItem(b); });
        m_removedSelected = !selected.isEmpty();
        // Bottom row first: a selected child goes before its selected folder row takes it along.
        for (QTreeWidgetItem *item : selected)
            removeItem(item);
        const int count = ListCount();
        setListIndex(remembered > count - 1 ? count - 1 : remembered);
    });
}

void MegaListbox::RemoveSingleRow(int row)
{
    // Called for its range check alone, so that a wrong row throws before anything changes.
    checkedItem(row);
    if (SelCount() == 1) {
        // Has to be read before the removal, which shortens the list. After the last row the
        // selection moves to the row above, and in a list emptied this way to -1, none.
        const bool wasLast = row == ListCount() - 1;
        RemoveRow(row);
        if (wasLast) {
            setListIndex(row - 1);
        } else {
            setListIndex(-1);
            setListIndex(row);
        }
    } else {
        RemoveRow(row);
    }
}

// ---------------------------------------------------------------------------------------------
// Lookups

int MegaListbox::findRow(int column, int startRow, const std::function<bool(const QString &)> &matches) const
{
    // A negative start counts as 0. A start past the end returns before the column is checked, so
    // an empty list answers -1 for any column instead of throwing.
    const int count = ListCount();
    const int start = std::max(startRow, 0);
    if (start >= count)
        return -1;
    checkColumn(column);
    for (int r = start; r < count; ++r)
        if (matches(m_rows.at(r)->text(column)))
            return r;
    return -1;
}

int MegaListbox::IndexOf(const QString &text, int column, int startRow) const
{
    return findRow(column, startRow, [&](const QString &cell) { return sameText(cell, text); });
}

int MegaListbox::IndexOfInstr(const QString &text, int column, int startRow) const
{
    // Every text contains the empty text, so an empty search finds the start row itself, provided
    // it exists.
    return findRow(column, startRow, [&](const QString &cell) { return cell.contains(text, Qt::CaseInsensitive); });
}

int MegaListbox::getRowByText(const QString &text, int column) const
{
    return IndexOf(text, column, 0);
}

int MegaListbox::getRowByRowTag(const QString &tag) const
{
    const int count = ListCount();
    // Tags are compared as text, with letter case. A row without a tag reads as empty text and
    // therefore matches an empty search.
    for (int r = 0; r < count; ++r)
        if (m_rows.at(r)->data(0, RowTagRole).toString() == tag)
            return r;
    return -1;
}

int MegaListbox::getRowByTag(const QString &tag, int column) const
{
    const int count = ListCount();
    if (count == 0)
        return -1;
    checkColumn(column);
    for (int r = 0; r < count; ++r)
        if (m_rows.at(r)->data(column, CellTagRole).toString() == tag)
            return r;
    return -1;
}

void MegaListbox::AddArray(const QStringList &items, bool skipExisting)
{
    for (const QString &item : items) {
        // Rows added earlier in the same call are searched too, so "Abc" followed by "abc" adds
        // one row only. The search covers column 0 of the whole list for every item.
        if (skipExisting && IndexOf(item, 0, 0) >= 0)
            continue;
        AddRow(item);
    }
}

void MegaListbox::GetSelectedRows(int column, QStringList &texts) const
{
    if (SelCount() == 0)
        return;
    QVector<int> rows;
    for (QTreeWidgetItem *item : selectedItems())
        rows.push_back(rowOfItem(item));
    // The texts come out from the bottom row to the top and are added to whatever the caller's
    // list already holds. A column of -1 gives each row's cells joined by tabs.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        texts << Cell(row, column);
}

void MegaListbox::SelectAll(int column, bool value)
{
    for (int r = 0; r < ListCount(); ++r)
        setCellCheck(r, column, value);
}

// ---------------------------------------------------------------------------------------------
// Headings and columns

QString MegaListbox::Heading(int column) const
{
    checkColumn(column);
    return headerItem()->text(column);
}

void MegaListbox::setHeading(int column, const QString &text)
{
    checkColumn(column);
    headerItem()->setText(column, text);
}

bool MegaListbox::HasHeading() const
{
    return !isHeaderHidden();
}

void MegaListbox::setHasHeading(bool on)
{
    setHeaderHidden(!on);
}

int MegaListbox::HeaderHeight() const
{
    return isHeaderHidden() ? 0 : header()->height();
}

int MegaListbox::WidthActual(int column) const
{
    checkColumn(column);
    return columnWidth(column);
}

void MegaListbox::setWidthActual(int column, int width)
{
    checkColumn(column);
    setColumnWidth(column, width);
}

void MegaListbox::setColumnWidths(const QString &widths)
{
    // The widths are pixels separated by commas. A part that is not a whole number leaves its
    // column as it is: "80,,120" sets columns 0 and 2.
    const QStringList parts = widths.split(QLatin1Char(','));
    for (int c = 0; c < parts.size() && c < columnCount(); ++c) {
        bool ok = false;
        const int width = parts.at(c).trimmed().toInt(&ok);
        if (ok)
            setColumnWidth(c, width);
    }
}

Qt::SortOrder MegaListbox::ColumnSortDirection(int column) const
{
    checkColumn(column);
    return m_sortDirections.value(column);
}

void MegaListbox::setColumnSortDirection(int column, Qt::SortOrder order)
{
    checkColumn(column);
    // Only recorded here; the rows keep their order until the next Sort of this column.
    m_sortDirections[column] = order;
}

void MegaListbox::Sort()
{
    // No column to sort by, or one that setColumnCount has since taken away, leaves the rows as
    // they are.
    if (m_sortedColumn < 0 || m_sortedColumn >= columnCount())
        return;
    sortItems(m_sortedColumn, m_sortDirections.value(m_sortedColumn));
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(m_sortedColumn, m_sortDirections.value(m_sortedColumn));
}

bool MegaListbox::sortColumnHandler(int column)
{
    // True tells onHeaderClicked that the click is dealt with, so disabled headings and an owner
    // that sorts by itself both skip the list's own sorting.
    if (disableHeaders)
        return true;
    return SortColumn(column);
}

void MegaListbox::onHeaderClicked(int section)
{
    if (sortColumnHandler(section))
        return;
    // Only a further click on the column already sorted turns its direction around. Another column
    // is sorted in the direction recorded for it, so it comes back the way it was last sorted.
    if (section == m_sortedColumn)
        m_sortDirections[section] =
            m_sortDirections.value(section) == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortedColumn = section;
    Sort();
}

// ---------------------------------------------------------------------------------------------
// Geometry

void MegaListbox::setDefaultRowHeight(int height)
{
    m_defaultRowHeight = height;
    scheduleDelayedItemsLayout();
}

int MegaListbox::RowHeight() const
{
    // The first row is measured when there is one and Qt reports a height for it; otherwise the
    // delegate's size for a single letter serves as the estimate.
    if (QTreeWidgetItem *first = itemAtRow(0)) {
        const int height = rowHeight(indexFromItem(first, 0));
        if (height > 0)
            return height;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.text = QStringLiteral("X");
    option.features |= QStyleOptionViewItem::HasDisplay;
    return m_delegate->sizeHint(option, QModelIndex()).height();
}

int MegaListbox::GetRowHeight() const
{
    // -1 means that no height has been set and the measured one applies.
    return m_defaultRowHeight != -1 ? m_defaultRowHeight : RowHeight();
}

int MegaListbox::ScrollPosition() const
{
    return verticalScrollBar()->value();
}

void MegaListbox::setScrollPosition(int row)
{
    verticalScrollBar()->setValue(row);
}

int MegaListbox::ScrollPositionX() const
{
    return horizontalScrollBar()->value();
}

void MegaListbox::setScrollPositionX(int x)
{
    horizontalScrollBar()->setValue(x);
}

QPoint MegaListbox::listPos(const QPointF &viewportPos) const
{
    // Mouse events arrive in viewport coordinates, while the list's handlers and geometry methods
    // count from the list's own corner, heading and frame included.
    return viewportPos.toPoint() + viewport()->pos();
}

int MegaListbox::RowFromXY(int x, int y) const
{
    // Back to viewport coordinates. Points on the heading, the frame or a scroll bar fall outside
    // it and give -1, as does the empty space below the last row.
    const QPoint p = QPoint(x, y) - viewport()->pos();
    if (!viewport()->rect().contains(p))
        return -1;
    return rowOfItem(itemAt(p));
}

int MegaListbox::ColumnFromXY(int x, int y) const
{
    Q_UNUSED(y)
    return columnAt(x - viewport()->x());
}

QRect MegaListbox::cellRect(int row, int column) const
{
    QTreeWidgetItem *item = checkedItem(row);
    checkColumn(column);
    return visualRect(indexFromItem(item, column)).translated(viewport()->pos());
}

void MegaListbox::InvalidateCell(int row, int column)
{
    // A negative row or column repaints everything in view instead of one cell.
    if (row < 0 || column < 0) {
        viewport()->update();
        return;
    }
    update(indexFromItem(checkedItem(row), column));
}

int MegaListbox::GetRowFromY(int y) const
{
    // The rows start below Qt's real heading, wherever the list is scrolled to.
    const int height = GetRowHeight();
    if (height <= 0)
        return ScrollPosition();
    // With the viewport 24 pixels down, rows of 20 pixels and the list scrolled to row 5, y = 70
    // gives 46 / 20 = 2, plus 5 is row 7. The result is not limited to existing rows, so callers
    // have to check it.
    return floorDiv(y - viewport()->y(), height) + ScrollPosition();
}

int MegaListbox::ColumnLeft(int column) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    // Adds up the widths of the columns before it. Horizontal scrolling is not taken off, so this
    // is a position within the full width of the rows.
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += columnWidth(c);
    return left;
}

bool MegaListbox::isRowVisible(int row, int &rowsBelow) const
{
    const int height = GetRowHeight();
    // Only rows that fit completely count: a viewport of 210 pixels with rows of 20 shows 10. A
    // height of 0 counts none and avoids dividing by it.
    const int visible = height > 0 ? viewport()->height() / height : 0;
    const int count = ListCount();
    rowsBelow = count - visible - 1;
    if (count * height < viewport()->height())
        return true;
    if (row < ScrollPosition())
        return false;
    return row < ScrollPosition() + visible;
}

int MegaListbox::isWithinColumn(int x, int y, bool leftHalf) const
{
    Q_UNUSED(y)
    double left = 0;
    for (int c = 0; c < columnCount(); ++c) {
        const double w = columnWidth(c);
        // Both comparisons are strict, so the edges and the exact middle belong to neither half:
        // in a first column 100 pixels wide the left half is 1 to 49 and the right half 51 to 99.
        if (leftHalf ? (left < x && x < left + w * 0.5) : (left + w * 0.5 < x && x < left + w))
            return c;
        left += w;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Events with a result: defaults answer the hooks

bool MegaListbox::DeleteKey()
{
    // A hook that is not set answers false here and in the four methods below, which means not
    // handled, so the list goes on with its own behaviour.
    return onDeleteKey ? onDeleteKey() : false;
}

bool MegaListbox::KeyDown(const QString &key)
{
    return onKeyDown ? onKeyDown(key) : false;
}

bool MegaListbox::CellKeyDown(int row, int column, const QString &key)
{
    return onCellKeyDown ? onCellKeyDown(row, column, key) : false;
}

bool MegaListbox::LastSelectedRow(int row)
{
    return onLastSelectedRow ? onLastSelectedRow(row) : false;
}

bool MegaListbox::SortColumn(int column)
{
    return onSortColumn ? onSortColumn(column) : false;
}

// ---------------------------------------------------------------------------------------------
// Keyboard

QString MegaListbox::keyText(const QKeyEvent *event)
{
    // Keys without a printable text become one control character, so handlers can test a single
    // character for any key. Backspace and Delete look the same to them, as do Tab and Backtab;
    // shiftHeld tells the last two apart.
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return QString(QChar(KeyDelete));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(KeyTab));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(KeyReturn));
    case Qt::Key_Left:
        return QString(QChar(KeyLeftArrow));
    case Qt::Key_Right:
        return QString(QChar(KeyRightArrow));
    case Qt::Key_Up:
        return QString(QChar(KeyUpArrow));
    case Qt::Key_Down:
        return QString(QChar(KeyDownArrow));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Home:
        return QString(QChar(1));
    case Qt::Key_End:
        return QString(QChar(4));
    case Qt::Key_PageUp:
        return QString(QChar(11));
    case Qt::Key_PageDown:
        return QString(QChar(12));
    default:
        break;
    }
    // At most one character is kept. A modifier pressed alone has no text, and keyPressEvent then
    // skips keyDownHandler.
    return event->text().left(1);
}

bool MegaListbox::shiftHeld() const
{
    // Backtab counts as Shift even if the modifier is not reported with it. The keyboard is asked
    // directly as well, since the modifiers of the last key press may be out of date.
    return m_keyIsBacktab || (m_keyModifiers & Qt::ShiftModifier)
        || (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
}

bool MegaListbox::event(QEvent *event)
{
    // Tab and Shift-Tab come to the key handling instead of moving the focus straight away.
    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if ((keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab)
            && !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(keyEvent);
            return true;
        }
    }
    return QTreeWidget::event(event);
}

void MegaListbox::keyPressEvent(QKeyEvent *event)
{
    // Kept in members because keyDownHandler and shiftHeld receive only the key's text or nothing
    // at all.
    m_keyModifiers = event->modifiers();
    m_keyIsBacktab = event->key() == Qt::Key_Backtab;
    // In a single-selection list handleEditSelectAll returns false, and the shortcut goes on like
    // any other key.
    if (event == QKeySequence::SelectAll && handleEditSelectAll()) {
        event->accept();
        return;
    }
    const QString key = keyText(event);
    if (!key.isEmpty() && keyDownHandler(key)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // Nobody took it: the focus moves on as usual.
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    // Folders open and close only through the list's own handling.
    if (m_hierarchical && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right
                           || event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus
                           || event->key() == Qt::Key_Asterisk)) {
        event->ignore();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void MegaListbox::keyboardSearch(const QString &)
{
    // The list has its own type-ahead.
}

// Offers a key in a fixed order: arrows on folder rows, DeleteKey, Tab through the cells, the
// owner's KeyDown, then type-ahead. The first one to return true ends it; false lets keyPressEvent
// go on to Qt's handling.
bool MegaListbox::keyDownHandler(const QString &key)
{
    const QChar c = key.isEmpty() ? QChar() : key.at(0);
    if (m_hierarchical) {
        const int index = ListIndex();
        if (index >= 0 && (c == QChar(KeyLeftArrow) || c == QChar(KeyRightArrow))) {
            setExpanded(index, c == QChar(KeyRightArrow));
            return true;
        }
    }
    if (c == QChar(KeyDelete) && DeleteKey())
        return true;
    // Row -1 tells DoTabKey that no cell is being left and that the search starts from outside the
    // cells.
    if (EnableTabColumns && c == QChar(KeyTab) && DoTabKey(-1, 0))
        return true;
    if (KeyDown(key))
        return true;
    if (!EnableTypeSelection)
        return false;
    // Type-ahead takes the characters from space (32) to tilde (126), and only without Alt,
    // Control or Meta, so shortcuts never count as typed text.
    const bool typeAheadChar = c.unicode() >= 32 && c.unicode() <= 126
        && !(m_keyModifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
    if (!typeAheadChar) {
        mTypeBuffer = key;
        mLastTypeTime = Ticks();
        mCachedRows.clear();
        mCachedRowIndices.clear();
        return false;
    }
    return typeAhead(key);
}

bool MegaListbox::typeAhead(const QString &key)
{
    const qint64 now = Ticks();
    // 30 ticks are half a second. Keys that follow each other faster extend one prefix; a slower
    // key starts a new one and drops the cache, so texts changed in the meantime are read afresh.
    if (now < mLastTypeTime + 30) {
        mTypeBuffer += key;
        mLastTypeTime = Ticks();
    } else {
        mTypeBuffer = key;
        mLastTypeTime = now;
        mCachedRows.clear();
        mCachedRowIndices.clear();
    }
    const int n = int(mTypeBuffer.size());
    const int count = ListCount();
    // The cache holds the column's texts in sorted order, and mCachedRowIndices the list row of
    // each at the same position. It is filled once per burst; a size other than the row count
    // means it was emptied.
    if (mCachedRows.size() != count) {
        // Each text goes in by halving, case ignored; a text equal to a cached one lands before the
        // equal entry the halving meets, which decides the row a burst finds among equal texts.
        mCachedRows.clear();
        mCachedRowIndices.clear();
        const int column = TypeSelectColumn;
        for (int r = 0; r < ListCount(); ++r) {
            const QString text = column >= 0 && column < columnCount() ? m_rows.at(r)->text(column) : QString();
            int low = 0;
            int high = int(mCachedRows.size()) - 1;
            int middle = high / 2;
            int place = -1;
            while (low <= high) {
                const int order = text.compare(mCachedRows.at(middle), Qt::CaseInsensitive);
                if (order < 0) {
                    high = middle - 1;
                } else if (order == 0) {
                    place = middle;
                    break;
                } else {
                    low = middle + 1;
                }
                middle = low + (high - low) / 2;
            }
            // No equal text was met, so low is the place that keeps the order. For the first text
            // high starts at -1, the loop is skipped and the text goes to 0.
            if (place < 0)
                place = low;
            mCachedRows.insert(place, text);
            mCachedRowIndices.insert(place, r);
        }
    }
    // Takes the first entry whose beginning is not below the typed prefix, which need not match
    // it: typing "b" in a list of "Apple" and "Cherry" selects "Cherry". When every entry is below
    // it, the selection stays.
    for (int i = 0; i < mCachedRows.size(); ++i) {
        if (mCachedRows.at(i).left(n).compare(mTypeBuffer, Qt::CaseInsensitive) >= 0) {
            const int row = mCachedRowIndices.at(i);
            if (row >= 0 && row < ListCount())
                setListIndex(row);
            break;
        }
    }
    // The key is used up even when no row was selected, so it does not reach Qt's handling.
    return true;
}

bool MegaListbox::cellKeyDownHandler(int row, int column, const QString &key)
{
    // The owner's hook comes first and may keep Tab for itself; otherwise the search for the next
    // cell starts from this one.
    if (CellKeyDown(row, column, key))
        return true;
    if (EnableTabColumns && key == QString(QChar(KeyTab)))
        return DoTabKey(row, column);
    return false;
}

bool MegaListbox::isCellEditable(int row, int column) const
{
    QTreeWidgetItem *item = itemAtRow(row);
    if (!item || column < 0 || column >= columnCount())
        return false;
    // Either the cell's own type or the column's type is enough. Rows and columns outside the list
    // answer false instead of throwing, which lets DoTabKey probe freely.
    return item->data(column, CellTypeRole).toInt() == TypeEditable || m_columnTypes.value(column) == TypeEditable;
}

// Opens the next editable cell in reading order, or the previous one with Shift, and returns true
// as soon as it has asked for one. When none is left, the selection is cleared and false lets the
// focus move on.
bool MegaListbox::DoTabKey(int row, int column)
{
    const int lastColumn = columnCount() - 1;
    const int count = ListCount();
    auto open = [this](int r, int c) {
        // -1 starts at the editor's own selection or cursor, and the large length, which
        // openCellEditor cuts to the text, reaches to its end.
        openCellEditor(r, c, -1, 1000000);
        return true;
    };
    if (!shiftHeld()) {
        int start = row;
        if (row == -1 && columnCount() > 1)
            start = 0;
        if (start < 0)
            start = 0;
        if (start <= count - 1) {
            for (int r = start; r < count; ++r) {
                int first = 0;
                if (r == start && row != -1) {
                    // From the last column there is nothing to the right, so the search goes on in
                    // the next row, at column 0.
                    if (column >= lastColumn)
                        continue;
                    first = column + 1;
                } else if (r == start && row == -1) {
                    // Coming from outside, a list of several columns is entered at column 1 of its
                    // first row; column 0 counts again from the second row on. A list of one
                    // column starts at 0.
                    first = columnCount() > 1 ? 1 : 0;
                }
                for (int c = first; c <= lastColumn; ++c)
                    if (isCellEditable(r, c))
                        return open(r, c);
            }
        }
    } else {
        // Going backwards from outside starts one past the last row. That round is skipped, so the
        // search really begins at the last column of the last row.
        const int start = row == -1 ? count : row;
        if (start >= 0) {
            for (int r = start; r >= 0; --r) {
                int firstColumn = lastColumn;
                if (r == start) {
                    if (row == -1)
                        continue; // one past the last row holds no cells
                    if (column <= 0)
                        continue;
                    firstColumn = column - 1;
                }
                for (int c = firstColumn; c >= 0; --c)
                    if (isCellEditable(r, c))
                        return open(r, c);
            }
        }
    }
    setListIndex(-1);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Cell editing

bool MegaListbox::isEditing() const
{
    // All three have to agree: Qt's state, the editor the delegate remembers and its index, which
    // turns invalid when the row is removed under the open editor.
    return state() == EditingState && m_delegate->activeEditor && m_delegate->activeIndex.isValid();
}

LongLineEdit *MegaListbox::ActiveCell() const
{
    if (!isEditing())
        return nullptr;
    QWidget *editor = m_delegate->activeEditor;
    // An editor may be a container that passes its focus to an inner field, so the chain is
    // followed to its end. An editor of any other kind gives null.
    while (editor && editor->focusProxy())
        editor = editor->focusProxy();
    return qobject_cast<LongLineEdit *>(editor);
}

int MegaListbox::editingRow() const
{
    return isEditing() ? rowOfIndex(m_delegate->activeIndex) : -1;
}

bool MegaListbox::isNumberCell(int, int) const
{
    return false;
}

int MegaListbox::editingColumn() const
{
    return isEditing() ? m_delegate->activeIndex.column() : -1;
}

QString MegaListbox::cellTextBeforeEdit() const
{
    return m_delegate->committedBefore;
}

bool MegaListbox::commitEditing()
{
    if (!isEditing())
        return true;
    commitAndCloseEditor();
    // False when a cell is open again, as happens when the owner reopens one from its CellAction
    // handler.
    return !isEditing();
}

void MegaListbox::commitAndCloseEditor()
{
    QWidget *editor = m_delegate->activeEditor;
    if (!editor || state() != EditingState)
        return;
    // The order matters: closeEditor emits CellAction only for an editor the delegate has recorded
    // as committed, so the data has to be written first.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void MegaListbox::EditCell(int row, int column)
{
    QTreeWidgetItem *item = checkedItem(row);
    checkColumn(column);
    if (isEditing()) {
        commitAndCloseEditor();
        // The owner opened a cell again from CellAction (it refused the entry): that cell stays open.
        if (isEditing())
            return;
    }
    const QModelIndex index = indexFromItem(item, column);
    // Brings the cell into view first, so that the editor opens where it can be seen.
    scrollTo(index);
    // Lets openEditorIfAllowed pass the request on whatever the cell's type, since here the owner
    // asks and not the user.
    ScopedFlag programmatic(m_programmaticEdit);
    QAbstractItemView::edit(index);
}

void MegaListbox::openCellEditor(int row, int column, int selStart, int selLength)
{
    EditCell(row, column);
    if (LongLineEdit *lineEdit = ActiveCell()) {
        // A negative start keeps the beginning of the editor's present selection, or the cursor
        // when nothing is selected. The length is cut to what follows: start 3 in a text of 10
        // characters with length 10000 selects 7.
        const int start = selStart >= 0 ? selStart : (lineEdit->hasSelectedText() ? lineEdit->selectionStart()
                                                                                   : lineEdit->cursorPosition());
        const int length = std::min<qint64>(selLength, std::max<qint64>(0, lineEdit->text().size() - start));
        lineEdit->setSelection(start, int(length));
    }
}

void MegaListbox::doEditCell(int row, int column)
{
    openCellEditor(row, column, 0, 10000);
}

bool MegaListbox::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool wasEditing = isEditing();
    const bool opened = openEditorIfAllowed(index, trigger, event);
    // The menu item depends on whether a cell is being edited, so it is refreshed only when this
    // call has opened an editor.
    if (!wasEditing && isEditing())
        enableMenuItems();
    return opened;
}

bool MegaListbox::openEditorIfAllowed(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (m_programmaticEdit)
        return QTreeWidget::edit(index, trigger, event);
    // The user opens only editable cells; other triggers still reach the delegate (check boxes).
    bool editable = false;
    if ((trigger & editTriggers()) || trigger == AllEditTriggers) {
        const QTreeWidgetItem *item = itemFromIndex(index);
        editable = item && (item->data(index.column(), CellTypeRole).toInt() == TypeEditable
                            || m_columnTypes.value(index.column()) == TypeEditable);
    }
    // Without an edit trigger Qt opens no editor but still offers the event to the delegate, so a
    // click on a check box works in cells that cannot be edited.
    return QTreeWidget::edit(index, editable ? trigger : NoEditTriggers, event);
}

void MegaListbox::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool committed = editor && m_delegate->committedEditor.data() == editor;
    const QPersistentModelIndex index = m_delegate->committedIndex;
    // The commit record is copied above and cleared here, before anything else runs, because the
    // CellAction handler below may open and commit another cell.
    if (committed) {
        m_delegate->committedEditor = nullptr;
        m_delegate->committedIndex = QPersistentModelIndex();
    }
    if (m_delegate->activeEditor.data() == editor) {
        m_delegate->activeEditor = nullptr;
        m_delegate->activeIndex = QPersistentModelIndex();
    }
    // Qt would move to and open the next item itself; the list's Tab handling does that.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTreeWidget::closeEditor(editor, hint);
    // HasFocus covers the list and its editor together. When the focus leaves while it was in the
    // editor, the list gets no focusOutEvent of its own, so the loss is reported here.
    if (HasFocus && !hasFocus()) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !isAncestorOf(focus)) {
            HasFocus = false;
            emit LostFocus();
        }
    }
    // Comes after the editor is gone, so that the handler can open a cell again. The persistent
    // index follows its row if rows have moved, and is invalid if the row was removed, in which
    // case no CellAction is sent.
    if (committed && index.isValid()) {
        ScopedFlag changed(m_cellEditChanged, m_delegate->committedChange);
        cellActionHandler(rowOfIndex(index), index.column());
    }
    if (HasFocus)
        enableMenuItems();
}

void MegaListbox::cellActionHandler(int row, int column)
{
    if (preventCellAction)
        return;
    emit CellAction(row, column);
}

// ---------------------------------------------------------------------------------------------
// Menu

bool MegaListbox::handleEditSelectAll()
{
    if (SelectionType() == 0)
        return false;
    {
        // Holds changeHandler back during the selection, so the owner gets the one Change below
        // and no SelectionChanged. LastRow and OldSelCount therefore keep their values from
        // before.
        ScopedFlag quiet(NoChange);
        selectAllRows();
    }
    emit Change();
    return true;
}

void MegaListbox::enableMenuItems()
{
    // In a single-selection list the item is of use only while a cell editor is open, whose text
    // it can then apply to.
    if (QAction *item = EditSelectAll())
        item->setEnabled(SelectionType() == 1 || isEditing());
    emit EnableMenuItems();
}

// ---------------------------------------------------------------------------------------------
// Focus

void MegaListbox::focusInEvent(QFocusEvent *event)
{
    QTreeWidget::focusInEvent(event);
    // HasFocus stays true while the focus is in a cell editor, so coming back from there sends no
    // second GotFocus.
    if (!HasFocus) {
        HasFocus = true;
        emit GotFocus();
    }
    enableMenuItems();
}

void MegaListbox::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
    // Focus going into the list's own cell editor keeps the list focused.
    QWidget *focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus))
        return;
    if (HasFocus) {
        HasFocus = false;
        emit LostFocus();
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse and drops

// Offers a press to the cell buttons, then to the owner's cell click; true when one took it.
bool MegaListbox::offerPress(const QPoint &p)
{
    // Set only when handleMouseDown takes the press, because mouseReleaseEvent must then pass the
    // release to handleMouseUp. A press taken by the cell click below leaves it false, and its
    // release goes to Qt.
    m_pressTaken = false;
    if (handleMouseDown(p.x(), p.y())) {
        m_pressTaken = true;
        return true;
    }
    const int row = RowFromXY(p.x(), p.y());
    const int column = ColumnFromXY(p.x(), p.y());
    if (row < 0 || column < 0)
        return false;
    const QRect cell = cellRect(row, column);
    // The click position is given relative to the cell's upper left corner.
    return handleCellClick(row, column, p.x() - cell.x(), p.y() - cell.y());
}

void MegaListbox::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = listPos(event->position());
    if (offerPress(p)) {
        event->accept();
        return;
    }
    // A press on a folder's disclosure mark opens or closes it through the list, like the keys.
    if (m_hierarchical && event->button() == Qt::LeftButton) {
        const int row = RowFromXY(p.x(), p.y());
        if (row >= 0 && RowIsFolder(row)) {
            const QRect cell = cellRect(row, 0);
            // The mark sits in the last step of indentation before the first cell: with the cell
            // starting at 40 and an indentation of 20, x from 20 to 39 counts.
            if (p.x() < cell.left() && p.x() >= cell.left() - indentation()) {
                setExpanded(row, !Expanded(row));
                event->accept();
                return;
            }
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void MegaListbox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressTaken) {
        m_pressTaken = false;
        const QPoint p = listPos(event->position());
        handleMouseUp(p.x(), p.y());
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void MegaListbox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like the first.
    const QPoint p = listPos(event->position());
    if (offerPress(p)) {
        event->accept();
        return;
    }
    // Looked up before Qt's handling, which can run handlers that add or remove rows.
    const int row = RowFromXY(p.x(), p.y());
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A double click on a folder's disclosure mark has already opened or closed it.
    if (m_hierarchical && row >= 0 && RowIsFolder(row)) {
        const QRect cell = cellRect(row, 0);
        if (p.x() < cell.left())
            return;
    }
    doubleClickHandler();
}

void MegaListbox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = listPos(event->position());
    handleMouseMove(p.x(), p.y());
    QTreeWidget::mouseMoveEvent(event);
}

void MegaListbox::wheelEvent(QWheelEvent *event)
{
    const QPoint p = listPos(event->position());
    // Qt gives 120 for one notch of a wheel, positive when it turns away from the user. The sign
    // is reversed, so one notch toward the user gives 1; a movement below one notch rounds to 0.
    if (handleMouseWheel(p.x(), p.y(), -event->angleDelta().x() / 120, -event->angleDelta().y() / 120)) {
        event->accept();
        return;
    }
    QTreeWidget::wheelEvent(event);
}

void MegaListbox::enterEvent(QEnterEvent *event)
{
    handleMouseEnter();
    QTreeWidget::enterEvent(event);
}

void MegaListbox::leaveEvent(QEvent *event)
{
    handleMouseExit();
    QTreeWidget::leaveEvent(event);
}

void MegaListbox::dropEvent(QDropEvent *event)
{
    // What a drop does is left to handleDrop. A drop from the list onto itself is accepted
    // whatever it answers; one from elsewhere is refused when it answers false.
    const bool handled = handleDrop(event);
    if (event->source() == this) {
        // Answered as a copy: after a move Qt would delete the dragged rows itself.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else if (!handled) {
        event->ignore();
    }
    // QTreeWidget's own drop would re-parent the rows; only its drag state is reset here.
    QDragLeaveEvent leave;
    QTreeWidget::dragLeaveEvent(&leave);
    setState(NoState);
}

// ---------------------------------------------------------------------------------------------
// Painting

void MegaListbox::defaultPaintCell(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    m_delegate->basePaint(painter, option, index);
}
