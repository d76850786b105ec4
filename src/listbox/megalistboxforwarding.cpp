// Painting, cell buttons, pop-ups, scroll bars, drag feedback, column data, export and hover of
// MegaListbox: the members forward to their collaborators.
#include "megalistbox.h"

#include "megalistclicks.h"
#include "megalistcolumns.h"
#include "megalistdragfeedback.h"
#include "megalistexporter.h"
#include "megalisthover.h"
#include "megalistimporter.h"
#include "megalistpainter.h"
#include "megalistscrollbars.h"
#include "model/droptypes.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <QMimeData>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QHeaderView>
#include <QScrollBar>

// ---- Painting ----

void MegaListbox::paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The delegate's paint() lands here for each cell. The MegaListPainter lives for this one
    // call, so anything that must last from one cell to the next belongs in the list.
    MegaListPainter(*this).paint(painter, option, index);
}

// Paints in two layers: the area of the empty rows first, then Qt's normal item painting on top of
// it. The other way round, the empty-row pass would come after the cells and could cover them.
void MegaListbox::paintEvent(QPaintEvent *event)
{
    {
        // The block ends this painter before QTreeWidget::paintEvent() opens its own, because Qt
        // allows only one active painter on a widget at a time.
        QPainter painter(viewport());
        MegaListPainter(*this).paintEmptyRows(painter);
    }
    QTreeWidget::paintEvent(event);
}

// Draws the area left of a row's first cell, where the expand arrow sits. Only a selected row
// without gradient is drawn by hand, with the colour its cells get; the other cases stay with Qt.
void MegaListbox::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const int row = rowOfIndex(index);
    if (UseGradient || row < 0 || !Selected(row)) {
        QTreeWidget::drawBranches(painter, rect, index);
        return;
    }
    // Qt would fill it with the theme's highlight, which the cells darken where white text needs it.
    painter->fillRect(rect, cellBackgroundColour(row));
    // For a nested row rect spans one indent per level, and the row's own arrow belongs in the
    // last of them. With no indentation, or a rect narrower than one indent, the fill alone is
    // enough.
    const int indent = indentation();
    if (indent <= 0 || rect.width() < indent)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // QRect::right() is the last pixel inside the rect, hence the + 1. With a rect from x 0, 40
    // wide, and an indent of 20, right() is 39 and the arrow's box starts at 39 + 1 - 20 = 20,
    // covering 20 to 39.
    option.rect = QRect(rect.right() + 1 - indent, rect.top(), indent, rect.height());
    option.state = QStyle::State_Item | QStyle::State_Selected;
    if (model()->hasChildren(index))
        option.state |= QStyle::State_Children;
    if (isExpanded(index))
        option.state |= QStyle::State_Open;
    // Styles differ in which palette role they take for the arrow, and an unfocused window uses
    // the Inactive group, so white is set for all these combinations.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            option.palette.setColor(group, role, Qt::white);
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, painter, this);
}

QString MegaListbox::getButtonCaptionForRow(int row)
{
    return GetButtonCaption(row);
}

int MegaListbox::getButtonWidthForRow(int row)
{
    return MegaListPainter::buttonWidth(GetButtonCaption(row));
}

// Gives the x, counted from the cell's left edge, where text has to stop. Only the button column
// of an existing row loses room, and only when there are buttons; otherwise the text may use the
// full cell width.
int MegaListbox::textRightEdge(int row, int column, int cellWidth) const
{
    if (column != ButtonColumn || row < 0 || row >= ListCount() || Buts.isEmpty())
        return cellWidth;
    return MegaListPainter(const_cast<MegaListbox &>(*this)).buttonsLeft(row, cellWidth, GetRowHeight());
}

QColor MegaListbox::cellBackgroundColour(int row) const
{
    // The range is checked before Selected() is asked, so a row such as -1 or one past the end
    // gets the unselected background.
    const bool selected = row >= 0 && row < ListCount() && Selected(row);
    return MegaListPainter(const_cast<MegaListbox &>(*this)).cellBackground(row, selected);
}

QColor MegaListbox::GetListboxHighlightColor() const
{
    // The Active group is named outright, so the colour stays the same while the window is in the
    // background.
    return palette().color(QPalette::Active, QPalette::Highlight);
}

// ---- Cell buttons and clicks ----

void MegaListbox::AddButton(const cListButtonRef &button)
{
    Buts.append(button);
}

cListButtonRef MegaListbox::InButton(int x, int y) const
{
    return MegaListClicks(const_cast<MegaListbox &>(*this)).InButton(x, y);
}

bool MegaListbox::handleMouseDown(int x, int y)
{
    return MegaListClicks(*this).mouseDown(x, y);
}

void MegaListbox::handleMouseUp(int x, int y)
{
    MegaListClicks(*this).mouseUp(x, y);
}

bool MegaListbox::handleCellClick(int row, int column, int x, int y)
{
    return MegaListClicks(*this).cellClick(row, column, x, y);
}

// ---- Option pop-ups ----

MegaListOptionsRef MegaListbox::ColumnOptions(int column) const
{
    // A column beyond the list simply has no options yet, so it answers null just like a column
    // whose entry is empty. Callers must test the result before using it.
    if (column < 0 || column >= mPopupOptions.size())
        return nullptr;
    return mPopupOptions.at(column);
}

void MegaListbox::setColumnOptions(int column, const MegaListOptionsRef &options)
{
    if (column < 0)
        throw OutOfBoundsException(QStringLiteral("Column %1 out of bounds").arg(column));
    // The list grows only as far as needed, with null for the columns in between. With one entry
    // and column 3, three nulls are appended for columns 1 to 3, and the last of them is then
    // replaced.
    while (mPopupOptions.size() <= column)
        mPopupOptions.append(nullptr);
    mPopupOptions[column] = options;
    InvalidateCell(-1, column);
}

// Shows a column's options at the pointer's request and reports the choice through
// CellOptionChange. Unlike ColumnOptions(), it throws for a column without options, so callers
// check that first.
void MegaListbox::DisplayOptionsMenu(int row, int column)
{
    if (column < 0 || column >= mPopupOptions.size())
        throw OutOfBoundsException(QStringLiteral("Column %1 has no options").arg(column));
    // The entry is copied before the menu opens: the index that comes back is looked up in the
    // same options that were shown, even if setColumnOptions() has changed the column meanwhile.
    const MegaListOptionsRef options = mPopupOptions.at(column);
    if (!options)
        throw NilObjectException(QStringLiteral("Column %1 has no options").arg(column));
    // deleteLater() leaves the earlier menu alive until control is back in the event loop, so it
    // may still finish an event it is handling.
    if (ActivePopupMenu)
        ActivePopupMenu->deleteLater();
    ActivePopupMenu = new MegaListPopup(this);
    const int index = ActivePopupMenu->Show(options);
    // An index outside the options counts as no choice: the cell is not redrawn and no signal goes
    // out.
    if (index < 0 || index >= options->Options.size())
        return;
    InvalidateCell(row, column);
    emit CellOptionChange(row, column, options->Options.at(index), index);
}

void MegaListbox::DrawPopup(QPainter &g, int offset, int cellWidth)
{
    const QPen previousPen = g.pen();
    const QBrush previousBrush = g.brush();
    const QColor colour = MegaListPainter::isDarkMode(*this) ? QColor(Qt::white) : QColor(Qt::black);
    g.setPen(colour);
    g.setBrush(colour);
    // The arrows sit around the row's middle, near the cell's right edge. For a row height of 20,
    // offset 0 and width 100, m is 10: the upper triangle has its base at y 8 from x 92 to 96 and
    // its tip at (94, 5), the lower one mirrors it with its tip at (94, 15).
    const int m = int(GetRowHeight() * 0.5 + offset);
    const int w = cellWidth;
    g.drawPolygon(QPolygon({QPoint(w - 8, m - 2), QPoint(w - 4, m - 2), QPoint(w - 6, m - 5)}));
    g.drawPolygon(QPolygon({QPoint(w - 8, m + 2), QPoint(w - 4, m + 2), QPoint(w - 6, m + 5)}));
    g.setPen(previousPen);
    g.setBrush(previousBrush);
}

// ---- Scroll bars and the mouse wheel ----

bool MegaListbox::ScrollBarVertical() const
{
    // Tells whether the bar is permitted, not whether it is on screen: under ScrollBarAsNeeded
    // this is true even while all rows fit.
    return verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void MegaListbox::setScrollBarVertical(bool on)
{
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool MegaListbox::ScrollBarHorizontal() const
{
    return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void MegaListbox::setScrollBarHorizontal(bool on)
{
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void MegaListbox::HideScrollBars(QTimer *)
{
    MegaListScrollBars(*this).hideScrollBars();
}

bool MegaListbox::IsMouseInScrollbar(int x, int y)
{
    return MegaListScrollBars(*this).isMouseInScrollbar(x, y);
}

bool MegaListbox::HorizontalScrollBarVisible() const
{
    return MegaListScrollBars(const_cast<MegaListbox &>(*this)).horizontalScrollBarVisible();
}

void MegaListbox::resetHideTimer()
{
    // Restarting a timer whose mode is off leaves it silent.
    if (m_tmrHideScrollbars && m_hideTimerSingle)
        m_tmrHideScrollbars->start();
}

bool MegaListbox::handleMouseWheel(int x, int y, int deltaX, int deltaY)
{
    return MegaListScrollBars(*this).mouseWheel(x, y, deltaX, deltaY);
}

void MegaListbox::openScrollBars()
{
    // Hover tracking needs moves without a button held.
    setMouseTracking(true);
    // Mouse tracking is set per widget and does not pass to children, so the viewport, the
    // header's viewport and both bars each need it for the hover handling to get their moves.
    viewport()->setMouseTracking(true);
    header()->viewport()->setMouseTracking(true);
    verticalScrollBar()->setMouseTracking(true);
    horizontalScrollBar()->setMouseTracking(true);
    // Qt's focus frame over the current row would cover the list's and the owner's cell painting.
    setAllColumnsShowFocus(false);
    MegaListScrollBars(*this).open();
}

void MegaListbox::closeScrollBars()
{
    MegaListScrollBars(*this).close();
}

// ---- Drag and drop ----

bool MegaListbox::EnableDragReorder() const
{
    return m_dragReorder;
}

// Switching off stops new row drags but leaves drops accepted, since files may still be dropped.
// Rows of this list are then refused by the drag handlers and handleDrop(), which check
// m_dragReorder themselves.
void MegaListbox::setEnableDragReorder(bool on)
{
    m_dragReorder = on;
    setDragEnabled(on);
    if (on) {
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
    }
}

void MegaListbox::setAcceptedFileTypes(const QString &typeNames)
{
    m_acceptedFileTypes = typeNames;
    if (!typeNames.isEmpty())
        setAcceptDrops(true);
}

bool MegaListbox::acceptsDroppedFile(const QFileInfo &file) const
{
    return m_acceptedFileTypes.isEmpty() || DropTypes::accepts(m_acceptedFileTypes, file);
}

// Without a type list anything may be dropped, and the list's own rows pass in either case.
// Otherwise one suitable local file is enough, so a drag of three files with one match is accepted
// whole; whoever handles DropObject must test each file with acceptsDroppedFile().
bool MegaListbox::acceptsDrag(const QDropEvent *event) const
{
    if (m_acceptedFileTypes.isEmpty() || isOwnRowDrag(event))
        return true;
    const QList<QUrl> urls = event->mimeData()->urls();
    return std::any_of(urls.cbegin(), urls.cend(), [this](const QUrl &url) {
        return url.isLocalFile() && acceptsDroppedFile(QFileInfo(url.toLocalFile()));
    });
}

bool MegaListbox::handleDragOver(int x, int y, const QMimeData *item)
{
    return MegaListDragFeedback(*this).dragOver(x, y, item);
}

void MegaListbox::handleDragExit()
{
    MegaListDragFeedback(*this).dragExit();
}

void MegaListbox::dragEnterEvent(QDragEnterEvent *event)
{
    if ((isOwnRowDrag(event) && !m_dragReorder) || !acceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void MegaListbox::dragMoveEvent(QDragMoveEvent *event)
{
    // Each move is answered separately, so the tests of dragEnterEvent() are made again here; own
    // rows are refused while reordering is off.
    if ((isOwnRowDrag(event) && !m_dragReorder) || !acceptsDrag(event)) {
        event->ignore();
        return;
    }
    const QPoint p = listPos(event->position());
    // A true answer means the drag may not drop at this point, the reverse of what handled usually
    // implies.
    if (handleDragOver(p.x(), p.y(), event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void MegaListbox::dragLeaveEvent(QDragLeaveEvent *event)
{
    handleDragExit();
    event->accept();
}

// Turns a point into an insertion position from 0 to ListCount(), not a row number: ListCount()
// means after the last row, which is also the answer below all rows.
int MegaListbox::dropRowAt(int x, int y) const
{
    const int row = RowFromXY(x, y);
    if (row < 0)
        return ListCount();
    // For a cell from y 40 with height 20, center().y() is 49: a drop at 49 goes before the row,
    // one at 50 after it.
    const QRect cell = cellRect(row, 0);
    // The lower half of a row drops after it.
    return y > cell.center().y() ? row + 1 : row;
}

bool MegaListbox::isOwnRowDrag(const QDropEvent *event) const
{
    // Qt names the source only for drags it started itself; a drag of our own rows also carries
    // the model's row format after a press in this list.
    if (event->source() == this)
        return true;
    const QStringList formats = model()->mimeTypes();
    // The format alone would not do, as the rows of any other tree widget carry the same one;
    // draggingFromSelf tells them apart.
    return draggingFromSelf && !formats.isEmpty() && event->mimeData()->hasFormat(formats.first());
}

bool MegaListbox::handleDrop(QDropEvent *event)
{
    const QPoint p = listPos(event->position());
    // The drop ends the drag: the target mark goes, droppedOnRow stays for the owner.
    if (dragOverRow != -1) {
        dragOverRow = -1;
        viewport()->update();
    }
    if (isOwnRowDrag(event)) {
        if (!m_dragReorder)
            return false;
        draggingFromSelf = false;
        const int position = dropRowAt(p.x(), p.y());
        // The owner is asked first, and the rows move here only if it declines. The target is
        // fixed beforehand, so both work from the same position.
        if (!DragReorderRows(position, -1))
            moveSelectedRowsTo(position);
        return true;
    }
    if (!acceptsDrag(event))
        return false;
    // The signal carries the row under the pointer, with no before-or-after choice as in
    // dropRowAt(); a negative row means the drop hit none.
    emit DropObject(event->mimeData(), RowFromXY(p.x(), p.y()));
    return true;
}

// newPosition counts rows as they stand before the move, expanded children included, and is
// converted into a top-level index before anything is taken out.
void MegaListbox::moveSelectedRowsTo(int newPosition)
{
    // Only top-level rows move as a block; a folder's children are rebuilt on expanding.
    QList<QTreeWidgetItem *> moving;
    for (int row = 0; row < ListCount(); ++row)
        if (Selected(row) && RowDepth(row) == 0)
            moving.append(itemAtRow(row));
    if (moving.isEmpty())
        return;
    int before = 0; // top-level items before the target that move away
    QTreeWidgetItem *target = itemAtRow(newPosition);
    // A target inside an open folder stands for its top-level ancestor, so the block lands before
    // that folder and never inside it.
    while (target && target->parent())
        target = target->parent();
    const int targetIndex = target ? indexOfTopLevelItem(target) : topLevelItemCount();
    for (QTreeWidgetItem *item : moving)
        if (indexOfTopLevelItem(item) < targetIndex)
            ++before;
    // One selection change for the whole move, as for a removal: the selected rows' numbers change.
    withSelectionChange([&] {
        for (QTreeWidgetItem *item : moving) {
            // Collapsing has to come before the removal, since an item outside a tree has no view
            // in which to be expanded or collapsed.
            item->setExpanded(false);
            // Taking an item out hands its ownership to this method until it is inserted again
            // below, so nothing may return in between. The index is looked up anew because each
            // removal shifts the later items.
            takeTopLevelItem(indexOfTopLevelItem(item));
        }
        // With A B C D E, B and D selected and the target E, targetIndex is 4 and before is 2.
        // After the removal A C E remain, and inserting from index 2 gives A C B D E, with the
        // moved rows in their old order.
        int at = targetIndex - before;
        for (QTreeWidgetItem *item : moving)
            insertTopLevelItem(at++, item);
        // Qt moves the selection onto a neighbour of a removed row: the moved rows alone stay selected.
        clearSelection();
        for (QTreeWidgetItem *item : moving)
            item->setSelected(true);
        // NoUpdate moves only the current item; the default would reduce the selection just
        // restored to this single row.
        setCurrentItem(moving.first(), 0, QItemSelectionModel::NoUpdate);
        m_removedSelected = false;
    });
}

// ---- Check-box column queries ----

void MegaListbox::DeselectAllCheckedItems(int column)
{
    MegaListColumns(*this).deselectAllChecked(column);
}

void MegaListbox::DeselectAllCheckedItemsExceptRowOnCheck(int row, int column)
{
    MegaListColumns(*this).deselectAllCheckedExcept(row, column);
}

QStringList MegaListbox::GetCheckedRowsAsText(int column) const
{
    return MegaListColumns(const_cast<MegaListbox &>(*this)).checkedRowsAsText(column);
}

int MegaListbox::GetNumberOfCheckedRows(int column) const
{
    return MegaListColumns(const_cast<MegaListbox &>(*this)).numberOfCheckedRows(column);
}

bool MegaListbox::HasACheckedRow(int column) const
{
    return MegaListColumns(const_cast<MegaListbox &>(*this)).hasACheckedRow(column);
}

// ---- Column data, widths and the column clipboard ----

void MegaListbox::setDraggingColumn(int column)
{
    mDraggingcolumn = column;
    InvalidateCell(-1, column);
    viewport()->update();
}

void MegaListbox::ColumnWidthsApply(int defaultWidth)
{
    MegaListColumns(*this).widthsApply(defaultWidth);
}

void MegaListbox::ColumnWidthsSave()
{
    MegaListColumns(*this).widthsSave();
}

void MegaListbox::CopyColumnToClipboard(int column)
{
    MegaListColumns(*this).copyToClipboard(column);
}

int MegaListbox::GetActualColumnWidths() const
{
    return MegaListColumns(const_cast<MegaListbox &>(*this)).actualColumnWidths();
}

QStringList MegaListbox::GetColumnAsArray(int column) const
{
    return MegaListColumns(const_cast<MegaListbox &>(*this)).columnAsArray(column);
}

QImage MegaListbox::GetColumnAsPicture(int, int) const
{
    return QImage();
}

int MegaListbox::GetColumnFromHeader(const QString &heading) const
{
    return MegaListColumns(const_cast<MegaListbox &>(*this)).columnFromHeader(heading);
}

CaseInsensitiveDictionary<QString> MegaListbox::GetColumnsAsDictionary(int keyColumn, int valueColumn) const
{
    return MegaListColumns(const_cast<MegaListbox &>(*this)).columnsAsDictionary(keyColumn, valueColumn);
}

QVariantList MegaListbox::GetColumnTagsAsArray(int column) const
{
    return MegaListColumns(const_cast<MegaListbox &>(*this)).columnTagsAsArray(column);
}

void MegaListbox::PastClipboardtoColumn(int column)
{
    MegaListColumns(*this).pasteFromClipboard(column);
}

void MegaListbox::SwapColumn(int first, int second)
{
    MegaListColumns(*this).swap(first, second);
}

// ---- Text and XML forms ----

QString MegaListbox::AsCSV() const
{
    return MegaListExporter(const_cast<MegaListbox &>(*this)).asCSV();
}

QString MegaListbox::AsTabDelimited() const
{
    return MegaListExporter(const_cast<MegaListbox &>(*this)).asTabDelimited();
}

QDomDocument MegaListbox::AsXMLData()
{
    return MegaListExporter(*this).asXMLData();
}

QString MegaListbox::AsXMLDataString()
{
    return MegaListExporter::serialise(AsXMLData());
}

QDomDocument MegaListbox::DEP_AsXML()
{
    return MegaListExporter(*this).asResultsXML();
}

void MegaListbox::FromXMLData(const QString &text)
{
    MegaListImporter(*this).fromText(text);
}

void MegaListbox::FromXMLData(const QDomDocument &document)
{
    MegaListImporter(*this).fromDocument(document);
}

// ---- Hover ----

bool MegaListbox::WasInCell() const
{
    // Both must be set: -1 in either the row or the column means that no cell is held.
    return curRow != -1 && curCol != -1;
}

bool MegaListbox::CursorOverText(int x, int y) const
{
    return MegaListHover(const_cast<MegaListbox &>(*this)).cursorOverText(x, y);
}

void MegaListbox::handleMouseMove(int x, int y)
{
    MegaListHover(*this).move(x, y);
}

void MegaListbox::handleMouseEnter()
{
    MegaListHover(*this).enter();
}

void MegaListbox::handleMouseExit()
{
    MegaListHover(*this).exit();
}

// ---- Events with a result: the hook's answer, or false / "" without one ----

bool MegaListbox::AddRowToXML(int row, QDomNode &rowParent, QDomDocument &document, QVariant &extra)
{
    return onAddRowToXML ? onAddRowToXML(row, rowParent, document, extra) : false;
}

bool MegaListbox::CellBackgroundPaint(QPainter &g, int row, int column)
{
    return onCellBackgroundPaint ? onCellBackgroundPaint(g, row, column) : false;
}

bool MegaListbox::CellClick(int row, int column, int x, int y)
{
    return onCellClick ? onCellClick(row, column, x, y) : false;
}

bool MegaListbox::CellDoubleClick(int row, int column)
{
    return onCellDoubleClick ? onCellDoubleClick(row, column) : false;
}

bool MegaListbox::CellTextPaint(QPainter &g, int row, int column, int x, int y)
{
    return onCellTextPaint ? onCellTextPaint(g, row, column, x, y) : false;
}

QString MegaListbox::GetButtonCaption(int row)
{
    // Nothing is stored here: caption and width queries each call the hook again, so it should
    // answer quickly and give the same text for the same row state.
    return onGetButtonCaption ? onGetButtonCaption(row) : QString();
}

bool MegaListbox::MouseDown(int x, int y)
{
    return onMouseDown ? onMouseDown(x, y) : false;
}

bool MegaListbox::MouseWheel(int x, int y, int deltaX, int deltaY)
{
    return onMouseWheel ? onMouseWheel(x, y, deltaX, deltaY) : false;
}

bool MegaListbox::PreventHighlightOnDragOver(int row, const QMimeData *item)
{
    return onPreventHighlightOnDragOver ? onPreventHighlightOnDragOver(row, item) : false;
}

bool MegaListbox::ShowMenuHere(int row, int column, int x, int y)
{
    return onShowMenuHere ? onShowMenuHere(row, column, x, y) : false;
}

bool MegaListbox::DragReorderRows(int newPosition, int parentRow)
{
    // A true answer tells handleDrop() that the owner has moved the rows itself; with false, or no
    // hook, moveSelectedRowsTo() does it. A hook that moves rows and still returns false would
    // have them moved twice.
    return onDragReorderRows ? onDragReorderRows(newPosition, parentRow) : false;
}
