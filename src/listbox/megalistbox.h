#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>
#include <QVector>
#include <functional>

#include "clistbutton.h"
#include "megalistoptions.h"
#include "megalistpopup.h"
#include "megalistrows.h"
#include "platform/caseinsensitivedictionary.h"
#include "platform/longlineedit.h"

#include <QDomDocument>
#include <QImage>
#include <QTimer>
#include <memory>

class QAction;
class QPainter;
class MegaListboxDelegate;
class MegaListPopup;
class QMimeData;
class QDragEnterEvent;
class QDragMoveEvent;
class QDragLeaveEvent;
class QFileInfo;

// The program's extended list box. Rows are addressed by their flat pre-order row number, which is
// always the row on screen: a folder row's children exist only while it is expanded (the owner adds
// them from ExpandRow) and are deleted when it collapses. Never use QTreeWidget's own sorting, item
// expansion or row moving behind the list's back; go through the members below.
class MegaListbox : public QTreeWidget
{
    Q_OBJECT
    friend class MegaListboxDelegate;

public:
    // Data kept on the items. Row-level values live on column 0.
    enum DataRole {
        RowTagRole = Qt::UserRole + 100, // column 0: the row tag (any value)
        CellTagRole,                     // each cell: the cell tag (any value)
        CellTypeRole,                    // each cell: its CellTypes value (absent = TypeDefault)
        FolderRole,                      // column 0: true for a folder row
    };
    // The platform's cell and column types.
    enum CellTypes { TypeDefault = 0, TypeNormal = 1, TypeCheckbox = 2, TypeEditable = 3 };
    // Character codes the keyboard handlers use.
    enum KeyCodes {
        KeyDelete = 8, KeyTab = 9, KeyReturn = 13,
        KeyLeftArrow = 28, KeyRightArrow = 29, KeyUpArrow = 30, KeyDownArrow = 31
    };

    explicit MegaListbox(QWidget *parent = nullptr);
    ~MegaListbox() override;

    // Runs the opening steps (resets, Open, scroll-bar set-up). Called on the first show; owners and
    // tests that never show the list may call it themselves. Runs once.
    void openList();
    bool isOpen() const { return m_opened; }
    // Runs the closing steps (scroll-bar timer, Close). Called when the list's window closes. Runs once.
    void closeList();

    // ---- Members and their defaults ----
    bool AutoHideScrollBarLion = false;
    int ButtonColumn = 0;
    int curCol = 0;
    int curRow = 0;
    bool disableHeaders = false;
    bool DontFireChange = false;
    bool draggingFromSelf = false;
    int dragOverRow = -1;
    bool drawRowBorders = true;
    int droppedOnRow = -1;
    bool EnableDragFeedback = false;
    bool EnableTabColumns = false;
    bool EnableTypeSelection = false;
    QColor EvenColor = QColor(0xF1, 0xF4, 0xF7);
    bool HasFocus = false;
    bool isRetina = false;
    int LastClickX = 0;
    int LastClickY = 0;
    int LastRow = 0;               // -1 once open
    int lastScrollX = 0;
    QVector<int> mCachedRowIndices;
    QStringList mCachedRows;
    int mDraggingcolumn = -1;
    int mLastClickColumn = 0;      // -1 once open
    int mLastClickRow = 0;         // -1 once open
    qint64 mLastClickTicks = 0;
    qint64 mLastTypeTime = 0;
    bool MouseInScrollBar = false;
    QString mTypeBuffer;
    bool NoAutoDrawOptionsMenu = false;
    bool NoChange = false;
    QColor OddColor = QColor(0xFA, 0xFA, 0xFA);
    int OldSelCount = -1;
    bool OnlyAllowMenuFromArrows = false;
    bool preventCellAction = false;
    bool PreventExpandingOnDBClick = false;
    float retinaScaleFactor = 0.0f;
    QColor SelectionGradientEnd = QColor(0x19, 0x56, 0xAD);
    QColor selectionGradientEndDisabled = QColor(0x71, 0x85, 0xAB);
    QColor SelectionGradientStart = QColor(0x5D, 0x94, 0xD6);
    QColor selectionGradientStartDisabled = QColor(0xA1, 0xB0, 0xCF);
    QColor SelectionGradientTop = QColor(0x45, 0x80, 0xC8);
    QColor selectionGradientTopDisabled = QColor(0x91, 0xA0, 0xC0);
    bool ShowHelpTag = false;
    int TypeSelectColumn = 0;
    bool UseAlternateRows = false;
    bool UseDoubleClick = false;
    bool UseGradient = false;

    // ---- The platform list box: rows and cells (row = flat row number) ----
    int ListCount() const;
    int ColumnCount() const { return columnCount(); }
    void setColumnCount(int columns); // keeps column types and headings in step
    // Row -1 with column -1: the whole list as text, cells joined by tabs and rows by LF.
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    bool CellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool checked);
    Qt::CheckState CellState(int row, int column) const;
    void setCellState(int row, int column, Qt::CheckState state);
    QVariant CellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant &tag);
    QVariant RowTag(int row) const;
    void setRowTag(int row, const QVariant &tag);
    int CellType(int row, int column) const;
    void setCellType(int row, int column, int type);
    int ColumnType(int column) const;
    void setColumnType(int column, int type);
    // The type that rules the cell: its own when set, else its column's.
    int effectiveCellType(int row, int column) const;
    // Kept in Qt::TextAlignmentRole.
    Qt::Alignment CellAlignment(int row, int column) const;
    void setCellAlignment(int row, int column, Qt::Alignment alignment);
    int RowDepth(int row) const;
    bool RowIsFolder(int row) const;
    bool Hierarchical() const { return m_hierarchical; }
    void setHierarchical(bool on);
    // Expanding and collapsing act on folder rows only.
    bool Expanded(int row) const;
    void setExpanded(int row, bool expanded);

    // Appending rows. Inside an ExpandRow handler the new rows become children of the expanding row.
    void AddRow(const QString &text = QString());
    void AddRow(const QStringList &cells);
    void AddFolder(const QString &text);
    // A folder row that has its row tag from the start: no change of a row already listed.
    void AddFolder(const QString &text, const QVariant &rowTag);
    // AddFolder for each (text, row tag) in order; the list takes them in one step, as one change.
    void AddFolders(const QList<std::pair<QString, QVariant>> &folders);
    void InsertRow(int row, const QString &text, int indent = 0);
    void InsertFolder(int row, const QString &text, int indent = 0);
    void RemoveRow(int row);
    void DeleteAllRows();
    int LastIndex() const { return m_lastIndex; }

    // Selection. Setting ListIndex selects that one row (-1: none) and is a selection change.
    int ListIndex() const;
    void setListIndex(int row);
    int SelCount() const;
    bool Selected(int row) const;
    void setSelected(int row, bool selected);
    // 0 single, 1 multiple
    int SelectionType() const;
    void setSelectionType(int type);

    // Headings and columns.
    QString Heading(int column) const;
    void setHeading(int column, const QString &text);
    bool HasHeading() const;
    void setHasHeading(bool on);
    int HeaderHeight() const;
    int WidthActual(int column) const;
    void setWidthActual(int column, int width);
    void setColumnWidths(const QString &widths); // "150,200"
    int SortedColumn() const { return m_sortedColumn; }
    void setSortedColumn(int column) { m_sortedColumn = column; }
    Qt::SortOrder ColumnSortDirection(int column) const;
    void setColumnSortDirection(int column, Qt::SortOrder order);
    // Sorts the rows on the column now (a heading click does this unless refused).
    void Sort();

    // Geometry, in the list's own coordinates (heading included).
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int height); // -1: the platform's
    int RowHeight() const;                // the platform's row height
    int ScrollPosition() const;           // topmost visible row
    void setScrollPosition(int row);
    int ScrollPositionX() const;
    void setScrollPositionX(int x);
    int RowFromXY(int x, int y) const;    // -1 for no row
    int ColumnFromXY(int x, int y) const; // -1 for no column
    QRect cellRect(int row, int column) const; // the cell's rectangle in list coordinates
    void InvalidateCell(int row, int column);  // -1 stands for every row or column

    // Editing.
    void EditCell(int row, int column);
    LongLineEdit *ActiveCell() const;     // the open cell editor, or nullptr
    bool isEditing() const;
    int editingRow() const;
    int editingColumn() const;
    // Ends an open cell edit as Return does, so that what was typed reaches the owner. False when
    // the owner refused the entry and opens the cell again (now, or once the editor has closed).
    virtual bool commitEditing();
    // Inside CellAction: false when the edit that ended left the cell's text as it was.
    bool cellEditChanged() const { return m_cellEditChanged; }
    // Inside CellAction: the text the cell held before that edit.
    QString cellTextBeforeEdit() const;
    // A cell holding a number: its editor takes what a number field takes.
    virtual bool isNumberCell(int row, int column) const;

    // Item <-> row mapping (fast; cached).
    QTreeWidgetItem *itemAtRow(int row) const; // nullptr outside the list
    int rowOfItem(const QTreeWidgetItem *item) const; // -1 for none

    // ---- Handlers and methods of the core ----
    void CallDoubleClick();
    int DoubleClickTime() const;
    void doEditCell(int row, int column);
    void SelectAll(int column, bool value);

    void AddArray(const QStringList &items, bool skipExisting);
    void AddRow(const QString &first, const QString &second, const QStringList &further);
    int GetLastChildOfRow(int row) const;
    int GetParentRow(int row) const;
    int getRowByRowTag(const QString &tag) const;
    int getRowByTag(const QString &tag, int column) const;
    int getRowByText(const QString &text, int column) const;
    void GetSelectedRows(int column, QStringList &texts) const;
    int IndexOf(const QString &text, int column, int startRow) const;
    int IndexOfInstr(const QString &text, int column, int startRow) const;
    void RemoveSelectedRows();
    void RemoveSingleRow(int row);

    virtual int ColumnLeft(int column) const;
    virtual int GetRowFromY(int y) const;
    virtual int GetRowHeight() const;
    virtual bool isRowVisible(int row, int &rowsBelow) const;
    virtual int isWithinColumn(int x, int y, bool leftHalf) const;

    // Menu handling: the list's answer to "EditSelectAll" (true: handled) and its menu enabling.
    bool handleEditSelectAll();
    void enableMenuItems();

    // The platform's tick counter (1/60 second); overridable for tests.
    virtual qint64 Ticks() const;

    // ---- Hooks for windows that own a plain instance (a subclass overrides the virtuals instead) ----
    std::function<bool()> onDeleteKey;
    std::function<bool(const QString &key)> onKeyDown;
    std::function<bool(int row, int column, const QString &key)> onCellKeyDown;
    std::function<bool(int lastRow)> onLastSelectedRow;
    std::function<bool(int column)> onSortColumn;

signals:
    // Events without a result.
    void CellAction(int row, int column);
    void Change();
    void Close();
    void DoubleClick(int row);
    void EnableMenuItems();
    void GotFocus();
    void LostFocus();
    void Open();
    void SelectionChanged(int row);
    // Platform events that reach the owner: add the children with AddRow/AddFolder inside ExpandRow.
    void ExpandRow(int row);
    void CollapseRow(int row);

protected:
    // Events with a result. Each default answers the matching hook, or false without one.
    virtual bool DeleteKey();
    virtual bool KeyDown(const QString &key);
    virtual bool CellKeyDown(int row, int column, const QString &key);
    virtual bool LastSelectedRow(int row);
    virtual bool SortColumn(int column);

    // The list's own answers to the platform's events.
    virtual bool keyDownHandler(const QString &key);
    virtual bool cellKeyDownHandler(int row, int column, const QString &key);
    virtual void changeHandler();
    virtual void doubleClickHandler();
    virtual bool sortColumnHandler(int column);
    virtual void cellActionHandler(int row, int column);

    // Paints a cell the way the platform does (text, check box, selection); for the painting code.
    void defaultPaintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The cell's row and column from a model index.
    int rowOfIndex(const QModelIndex &index) const;

    // Qt plumbing.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QPoint listPos(const QPointF &viewportPos) const; // viewport -> list coordinates
    bool offerPress(const QPoint &listPoint);
    int findRow(int column, int startRow, const std::function<bool(const QString &)> &matches) const;

private:
    QTreeWidgetItem *newItem(const QString &text) const;
    QTreeWidgetItem *newFolderItem(const QString &text, const QVariant &rowTag) const;
    void appendItem(QTreeWidgetItem *item);
    void appendItems(const QList<QTreeWidgetItem *> &items); // not empty
    void removeItem(QTreeWidgetItem *item);
    void releaseCurrentWithin(const QTreeWidgetItem *top); // nullptr: any current row
    QTreeWidgetItem *checkedItem(int row) const;   // throws OutOfBoundsException
    void checkColumn(int column) const;            // throws OutOfBoundsException
    void rebuildRows() const;
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onRowsRemoved();
    void keepEditingState();
    void onItemExpanded(QTreeWidgetItem *item);
    // Lets the owner fill a closed folder row (ExpandRow), and empties a closed one (CollapseRow).
    void fillFolder(QTreeWidgetItem *item);
    void emptyFolder(QTreeWidgetItem *item);
    void onItemCollapsed(QTreeWidgetItem *item);
    void onQtSelectionChanged();
    void onHeaderClicked(int section);
    bool DoTabKey(int row, int column);
    bool isCellEditable(int row, int column) const;
    bool openEditorIfAllowed(const QModelIndex &index, EditTrigger trigger, QEvent *event);
    void openCellEditor(int row, int column, int selStart, int selLength);
    void commitAndCloseEditor();
    bool typeAhead(const QString &key);
    static QString keyText(const QKeyEvent *event);
    bool shiftHeld() const;
    void selectAllRows();
    template <typename F> void withSelectionChange(F &&change);

    MegaListboxDelegate *m_delegate = nullptr;
    mutable MegaListRows m_rows; // flat pre-order rows
    mutable bool m_rowsDirty = false;
    int m_pendingRemovalStart = -1;
    int m_pendingRemovalCount = 0;
    QVector<int> m_columnTypes;
    QVector<Qt::SortOrder> m_sortDirections;
    QVector<QTreeWidgetItem *> m_expandParents; // rows being filled by ExpandRow
    int m_lastIndex = -1;
    int m_defaultRowHeight = -1;
    int m_sortedColumn = -1;
    int m_quietSelection = 0;  // >0: Qt's selection signal is handled by the caller
    bool m_hierarchical = false;
    bool m_opened = false;
    bool m_closed = false;
    bool m_pressTaken = false;
    bool m_programmaticEdit = false;
    bool m_windowClosing = false;
    bool m_removedSelected = false;
    bool m_folderChangeByList = false; // setExpanded is opening or closing a folder itself
    quint64 m_selectionSerial = 0;
    Qt::KeyboardModifiers m_keyModifiers;
    bool m_keyIsBacktab = false;
    bool m_cellEditChanged = true;
    QPointer<QWidget> m_watchedWindow;

    // ==== Painting, cell buttons, pop-ups, scroll bars, drag feedback, column data, export, hover ====
    // (Filled by the other half of the list box; its definitions live in megalistboxrest.cpp. The core
    // calls the handlers below from its Qt event overrides.)
    friend class MegaListPainter;
    friend class MegaListClicks;
    friend class MegaListScrollBars;
    friend class MegaListDragFeedback;
    friend class MegaListHover;
    friend class MegaListExporter;
    friend class MegaListImporter;

public:
    // Cell buttons, drawn right-aligned in ButtonColumn of every row; the first is the rightmost.
    QList<cListButtonRef> Buts;
    virtual void AddButton(const cListButtonRef &button);
    // The button painted under the point (list coordinates) on a row of the list, or nullptr.
    virtual cListButtonRef InButton(int x, int y) const;

    // Painting helpers.
    virtual QString getButtonCaptionForRow(int row);
    virtual int getButtonWidthForRow(int row);
    virtual QColor GetListboxHighlightColor() const;
    // Where text in a cell of the row must end so that the cell buttons leave it readable: the left
    // edge of the leftmost button, or the cell's width in other columns and rows without buttons.
    int textRightEdge(int row, int column, int cellWidth) const;
    // What lies behind the text of the row's cells (selection, alternating row colour or base).
    QColor cellBackgroundColour(int row) const;

    // Column option pop-ups.
    QList<MegaListOptionsRef> mPopupOptions;    // by column; nullptr or past the end: none
    QPointer<MegaListPopup> ActivePopupMenu;    // the latest option menu, kept after it closes
    virtual MegaListOptionsRef ColumnOptions(int column) const;
    virtual void setColumnOptions(int column, const MegaListOptionsRef &options);
    // Draws the option arrows at the right edge of a cell of the given width (painter at the cell).
    virtual void DrawPopup(QPainter &g, int offset, int cellWidth);
    void DisplayOptionsMenu(int row, int column);

    // Scroll bars: "on" lets Qt show the bar when needed, "off" hides it.
    QPointer<QTimer> m_tmrHideScrollbars;       // exists only while self-hiding is in force
    bool ScrollBarVertical() const;
    void setScrollBarVertical(bool on);
    bool ScrollBarHorizontal() const;
    void setScrollBarHorizontal(bool on);
    virtual void HideScrollBars(QTimer *timer);
    bool IsMouseInScrollbar(int x, int y);
    bool HorizontalScrollBarVisible() const;

    // Drag and drop.
    bool EnableDragReorder() const;
    void setEnableDragReorder(bool on);
    // The file types (DropTypes names, as DropTypes::All() gives them) that drops may bring. Set,
    // the list accepts drops and refuses a drag that carries no local file of these types before
    // it is dropped; empty (the default), every drag is accepted.
    QString AcceptedFileTypes() const { return m_acceptedFileTypes; }
    void setAcceptedFileTypes(const QString &typeNames);
    // Whether a dropped file is of the accepted types; always while none are set.
    bool acceptsDroppedFile(const QFileInfo &file) const;

    // Check-box column queries.
    virtual void DeselectAllCheckedItems(int column);
    virtual void DeselectAllCheckedItemsExceptRowOnCheck(int row, int column);
    virtual QStringList GetCheckedRowsAsText(int column) const;
    virtual int GetNumberOfCheckedRows(int column) const;
    virtual bool HasACheckedRow(int column) const;

    // Column data, widths and the column clipboard.
    std::shared_ptr<CaseInsensitiveDictionary<int>> savedColumnWidths; // widths by heading
    int DraggingColumn() const { return mDraggingcolumn; }
    void setDraggingColumn(int column);
    virtual void ColumnWidthsApply(int defaultWidth);
    virtual void ColumnWidthsSave();
    virtual void CopyColumnToClipboard(int column);
    virtual int GetActualColumnWidths() const;
    virtual QStringList GetColumnAsArray(int column) const;
    virtual QImage GetColumnAsPicture(int a, int b) const;
    virtual int GetColumnFromHeader(const QString &heading) const;
    virtual CaseInsensitiveDictionary<QString> GetColumnsAsDictionary(int keyColumn, int valueColumn) const;
    virtual QVariantList GetColumnTagsAsArray(int column) const;
    virtual void PastClipboardtoColumn(int column);
    virtual void SwapColumn(int first, int second);

    // Text and XML forms of the list.
    virtual QString AsCSV() const;
    virtual QString AsTabDelimited() const;
    virtual QDomDocument AsXMLData();           // null document after an XML failure
    virtual QString AsXMLDataString();          // "" after an XML failure
    virtual QDomDocument DEP_AsXML();
    virtual void FromXMLData(const QString &text);
    virtual void FromXMLData(const QDomDocument &document);

    // Hover.
    bool WasInCell() const;
    virtual bool CursorOverText(int x, int y) const;

    // Hooks for windows that own a plain instance.
    std::function<bool(int row, QDomNode &rowParent, QDomDocument &document, QVariant &extra)> onAddRowToXML;
    std::function<bool(QPainter &g, int row, int column)> onCellBackgroundPaint;
    std::function<bool(int row, int column, int x, int y)> onCellClick;
    std::function<bool(int row, int column)> onCellDoubleClick;
    std::function<bool(QPainter &g, int row, int column, int x, int y)> onCellTextPaint;
    std::function<QString(int row)> onGetButtonCaption;
    std::function<bool(int x, int y)> onMouseDown;
    std::function<bool(int x, int y, int deltaX, int deltaY)> onMouseWheel;
    std::function<bool(int row, const QMimeData *item)> onPreventHighlightOnDragOver;
    std::function<bool(int row, int column, int x, int y)> onShowMenuHere;
    std::function<bool(int newPosition, int parentRow)> onDragReorderRows;

signals:
    void CellMouseEnter(int row, int column);
    void CellMouseExit(int row, int column);
    void CellMouseOut();
    void CellMouseOver(int row, int column);
    void CellOptionChange(int row, int column, const QString &text, int index);
    void DraggingOverRow(int row);
    void ListButtonAction(const cListButtonRef &button, int row);
    void mouseexit();
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    void PassToWindowMouseWheel(int x, int y, int deltaX, int deltaY);
    void PreBackGroundPaint(QPainter *g, int row, int column);
    void PreChange(int row, int listIndex);
    void scrolledX(int delta);
    // Platform drop events that reach the owner: dropped data (files, text) at a row (-1: none).
    void DropObject(const QMimeData *item, int row);

protected:
    // Events with a result. Each default answers the matching hook, or false / "" without one.
    virtual bool AddRowToXML(int row, QDomNode &rowParent, QDomDocument &document, QVariant &extra);
    virtual bool CellBackgroundPaint(QPainter &g, int row, int column);
    virtual bool CellClick(int row, int column, int x, int y);
    virtual bool CellDoubleClick(int row, int column);
    virtual bool CellTextPaint(QPainter &g, int row, int column, int x, int y);
    virtual QString GetButtonCaption(int row);
    virtual bool MouseDown(int x, int y);
    virtual bool MouseWheel(int x, int y, int deltaX, int deltaY);
    virtual bool PreventHighlightOnDragOver(int row, const QMimeData *item);
    virtual bool ShowMenuHere(int row, int column, int x, int y);
    // The selected rows were dragged to newPosition (a flat row number; parentRow -1 for top level).
    // True: the owner moved them; false: the list moves the selected rows there itself.
    virtual bool DragReorderRows(int newPosition, int parentRow);

    // Cell painting: the delegate's paint() comes here: the list's background, the platform's
    // highlight under the owner's painting, the owner's events, the cell buttons and the text.
    virtual void paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);
    // Press, in list coordinates: true takes the press (Qt does no selection and the release comes
    // to handleMouseUp). Release of a taken press. Cell click (x, y within the cell): true takes it.
    virtual bool handleMouseDown(int x, int y);
    virtual void handleMouseUp(int x, int y);
    virtual bool handleCellClick(int row, int column, int x, int y);
    virtual void handleMouseMove(int x, int y);
    virtual void handleMouseEnter();
    virtual void handleMouseExit();
    // Deltas in wheel notches, positive for scrolling down or right. True: the list does not scroll.
    virtual bool handleMouseWheel(int x, int y, int deltaX, int deltaY);
    // A drop on the list; the core then keeps Qt from moving or deleting rows itself.
    virtual bool handleDrop(QDropEvent *event);
    // Opening step 5 and the timer part of closing.
    virtual void openScrollBars();
    virtual void closeScrollBars();
    // Drag-over notifications (list coordinates); true refuses the drop.
    virtual bool handleDragOver(int x, int y, const QMimeData *item);
    virtual void handleDragExit();
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    // Paints the alternating rows below the last row, then lets Qt paint the rows.
    void paintEvent(QPaintEvent *event) override;
    // The indentation of a selected row in the list's own selection colour.
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    // The flat row that a drop at the list point lands before (ListCount for the end).
    int dropRowAt(int x, int y) const;

private:
    void moveSelectedRowsTo(int newPosition);
    bool isOwnRowDrag(const QDropEvent *event) const;
    // False for a drag from elsewhere that the accepted file types refuse.
    bool acceptsDrag(const QDropEvent *event) const;
    QString m_acceptedFileTypes;
    void resetHideTimer();
    bool m_dragReorder = false;
    bool m_hideTimerSingle = false; // the hide timer's mode: false off, true single
};

// Runs a change of rows with Qt's selection signals held back, then one selection change when the
// selection (or a selected row) changed.
template <typename F> void MegaListbox::withSelectionChange(F &&change)
{
    const quint64 serial = m_selectionSerial;
    const int index = ListIndex();
    const int count = SelCount();
    m_removedSelected = false;
    ++m_quietSelection;
    try {
        change();
    } catch (...) {
        --m_quietSelection;
        throw;
    }
    --m_quietSelection;
    if (serial != m_selectionSerial || m_removedSelected || index != ListIndex() || count != SelCount())
        changeHandler();
}
