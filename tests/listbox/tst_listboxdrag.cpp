/*
 * Drives MegaListbox with synthetic drag, drop and mouse events sent straight to its viewport, so
 * no real drag loop runs. The helpers dragOver and drop send the drag's entry first and then the
 * move or the drop; the tests then read the fields dragOverRow and droppedOnRow, the raised
 * signals, the scroll position or the order of the rows. For a reorder, a mouse press on the row
 * must come before the drop, since that is how the list knows the drag as its own. Lists are
 * filled and shown before any point is taken from cellRect.
 */
#include "filledlistfixture.h"

#include "model/droptypes.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {
// Sends a drag-over at a list point; answers whether the list accepted it.
bool dragOver(MegaListbox &list, const QPoint &listPoint, const QMimeData &data)
{
    // Qt delivers moves and drops only to the widget that accepted the drag's entry.
    QDragEnterEvent enter(vp(list, listPoint), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    QDragMoveEvent event(vp(list, listPoint), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts the event as refused, so the answer is true only when the list accepts this move,
    // whatever it did with the entry.
    event.ignore();
    QApplication::sendEvent(list.viewport(), &event);
    return event.isAccepted();
}

// Sends the entry and then the drop, with no move between them. It returns nothing, so callers
// look for the outcome in the list's signals, handlers and rows.
void drop(MegaListbox &list, const QPoint &listPoint, const QMimeData &data)
{
    QDragEnterEvent enter(vp(list, listPoint), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    QDropEvent event(vp(list, listPoint), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &event);
}
} // namespace

class TstListboxDrag : public QObject
{
    Q_OBJECT

private slots:
    void feedbackOffChangesNothing();
    void feedbackMarksTheRowUnderThePointer();
    void ownerCanSuppressTheMark();
    void dragNearTheLowerEdgeScrolls();
    void fileDropsReachDropObject();
    void acceptedFileTypesRefuseOtherDrags();
    void reorderDropsReachDragReorderRows();
    void listsOwnMoveKeepsTheSelectionEvents();
};

void TstListboxDrag::feedbackOffChangesNothing()
{
    MegaListbox list;
    list.setAcceptDrops(true);
    fillList(list, 5, {100, 100});
    showList(list);
    QSignalSpy rows(&list, &MegaListbox::DraggingOverRow);
    QMimeData data;
    data.setText(QStringLiteral("x"));
    // Without EnableDragFeedback the drag is still accepted; only the row tracking and the
    // DraggingOverRow signal stay silent.
    QVERIFY(dragOver(list, list.cellRect(2, 0).center(), data));
    QCOMPARE(list.dragOverRow, -1);
    QCOMPARE(list.droppedOnRow, -1);
    QCOMPARE(rows.count(), 0);
}

void TstListboxDrag::feedbackMarksTheRowUnderThePointer()
{
    MegaListbox list;
    list.setAcceptDrops(true);
    list.EnableDragFeedback = true;
    fillList(list, 5, {100, 100});
    showList(list, 300, 300);
    QSignalSpy rows(&list, &MegaListbox::DraggingOverRow);
    QMimeData data;
    data.setText(QStringLiteral("x"));

    QVERIFY(dragOver(list, list.cellRect(2, 0).center(), data));
    QCOMPARE(list.dragOverRow, 2);
    QCOMPARE(list.droppedOnRow, 2);
    QVERIFY(dragOver(list, list.cellRect(2, 1).center(), data)); // the same row again
    // The signal comes with each drag-over and not only when the row changes, so two moves over
    // row 2 give two signals. A receiver that does costly work has to compare rows itself.
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.at(1).at(0).toInt(), 2);

    // Below the last row: no row, not refused.
    QVERIFY(dragOver(list, QPoint(50, list.cellRect(4, 0).bottom() + 30), data));
    QCOMPARE(list.dragOverRow, -1);
    QCOMPARE(list.droppedOnRow, -1);
    QCOMPARE(rows.last().at(0).toInt(), -1);

    // Leaving clears the mark and keeps the last row under the pointer.
    QVERIFY(dragOver(list, list.cellRect(3, 0).center(), data));
    QDragLeaveEvent leave;
    QApplication::sendEvent(list.viewport(), &leave);
    // Until now both fields held the same value. On leaving they part: dragOverRow goes back to
    // -1, while droppedOnRow still names row 3.
    QCOMPARE(list.dragOverRow, -1);
    QCOMPARE(list.droppedOnRow, 3);
}

void TstListboxDrag::ownerCanSuppressTheMark()
{
    MegaListbox list;
    list.setAcceptDrops(true);
    list.EnableDragFeedback = true;
    fillList(list, 5, {100, 100});
    showList(list);
    QList<int> asked;
    // Returning true refuses the drag at this row. The answer depends on the data, so one handler
    // serves both the text drag and the file drag below.
    list.onPreventHighlightOnDragOver = [&](int row, const QMimeData *item) {
        asked.append(row);
        return item->hasFormat(QStringLiteral("text/plain"));
    };
    QSignalSpy rows(&list, &MegaListbox::DraggingOverRow);
    QMimeData text;
    text.setText(QStringLiteral("x"));
    QVERIFY(!dragOver(list, list.cellRect(1, 0).center(), text)); // refused
    QCOMPARE(list.dragOverRow, -1);
    // A refused drag counts as no row at all: neither field is set and no signal is raised.
    QCOMPARE(list.droppedOnRow, -1);
    QCOMPARE(rows.count(), 0);
    QMimeData files;
    // URLs are stored as text/uri-list and not as text/plain, so the handler lets this drag
    // through.
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))});
    QVERIFY(dragOver(list, list.cellRect(1, 0).center(), files));
    QCOMPARE(list.dragOverRow, 1);
    // Two calls of dragOver sent two entries and two moves, yet the handler was asked twice: once
    // per call, both times for row 1.
    QCOMPARE(asked, (QList<int>{1, 1}));
}

void TstListboxDrag::dragNearTheLowerEdgeScrolls()
{
    MegaListbox list;
    list.setAcceptDrops(true);
    list.EnableDragFeedback = true;
    fillList(list, 60, {100, 100});
    showList(list, 300, 200);
    // The band along the lower edge that triggers scrolling is one row high, so the points below
    // are measured from it.
    const int h = list.GetRowHeight();
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QVERIFY(dragOver(list, QPoint(50, 200 - h), data)); // not inside the band
    QCOMPARE(list.ScrollPosition(), 0);
    // The scroll distance is the depth inside the band: at 200 - h it is 0, and five pixels lower
    // the list moves by 5.
    QVERIFY(dragOver(list, QPoint(50, 200 - h + 5), data));
    QCOMPARE(list.ScrollPosition(), 5);
    // Over the heading it scrolls back up by the pixels left to the heading's end.
    const int heading = list.HeaderHeight();
    // The next point lies three pixels above the heading's end, which is inside the heading only
    // if the heading is taller than that.
    QVERIFY(heading > 3);
    QVERIFY(dragOver(list, QPoint(50, heading - 3), data));
    // Three pixels are left to the heading's end, so the position goes from 5 to 5 - 3 = 2.
    QCOMPARE(list.ScrollPosition(), 2);
}

void TstListboxDrag::fileDropsReachDropObject()
{
    MegaListbox list;
    list.setAcceptDrops(true);
    fillList(list, 3, {100, 100});
    showList(list);
    QStringList dropped;
    // Takes one entry per signal, so the single entry checked below also shows that two files
    // dropped together raise one DropObject and not two.
    QList<int> rows;
    connect(&list, &MegaListbox::DropObject, &list, [&](const QMimeData *item, int row) {
        for (const QUrl &url : item->urls())
            dropped.append(url.toLocalFile());
        rows.append(row);
    });
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.js")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.css"))});
    drop(list, list.cellRect(1, 0).center(), files);
    QCOMPARE(dropped, (QStringList{QStringLiteral("/tmp/a.js"), QStringLiteral("/tmp/b.css")}));
    QCOMPARE(rows, QList<int>{1});
    QCOMPARE(list.ListCount(), 3); // the list itself adds nothing
}

void TstListboxDrag::acceptedFileTypesRefuseOtherDrags()
{
    DropTypes::_Initialize();
    QTemporaryDir dir;
    // The files exist on disk but hold no bytes, so accepting a.png below cannot depend on its
    // contents.
    for (const char *name : {"a.png", "b.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QUrl png = QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.png")));
    const QUrl txt = QUrl::fromLocalFile(dir.filePath(QStringLiteral("b.txt")));

    MegaListbox list;
    QVERIFY(!list.acceptDrops());
    // Setting the types also switches drops on, which were off a moment before; no separate
    // setAcceptDrops call is needed.
    list.setAcceptedFileTypes(DropTypes::All());
    QCOMPARE(list.AcceptedFileTypes(), DropTypes::All());
    QVERIFY(list.acceptDrops());
    fillList(list, 3, {100, 100});
    showList(list);
    QSignalSpy drops(&list, &MegaListbox::DropObject);
    const QPoint at = list.cellRect(1, 0).center();

    QMimeData other;
    other.setUrls({txt});
    QVERIFY(!dragOver(list, at, other));
    QMimeData text;
    // Plain text that merely reads like an accepted file name carries no file and is refused.
    text.setText(QStringLiteral("a.png"));
    QVERIFY(!dragOver(list, at, text));
    QMimeData mixed;
    // One accepted file is enough to take the whole drag, even when it is not the first. The drop
    // then arrives as one signal with both files in it, so a receiver has to ask
    // acceptsDroppedFile about each.
    mixed.setUrls({txt, png});
    QVERIFY(dragOver(list, at, mixed));
    drop(list, at, mixed);
    QCOMPARE(drops.count(), 1);
    QVERIFY(list.acceptsDroppedFile(QFileInfo(png.toLocalFile())));
    QVERIFY(!list.acceptsDroppedFile(QFileInfo(txt.toLocalFile())));

    // Without a setting every drag and every file is taken, as before.
    list.setAcceptedFileTypes(QString());
    QVERIFY(dragOver(list, at, other));
    QVERIFY(dragOver(list, at, text));
    QVERIFY(list.acceptsDroppedFile(QFileInfo(txt.toLocalFile())));
}

void TstListboxDrag::reorderDropsReachDragReorderRows()
{
    MegaListbox list;
    list.setEnableDragReorder(true);
    fillList(list, 4, {100, 100});
    showList(list);
    QList<int> positions;
    // The handler captures this by reference, so changing it later switches the answer without
    // installing another handler.
    bool ownerMoves = true;
    list.onDragReorderRows = [&](int newPosition, int parentRow) {
        positions.append(newPosition);
        Q_UNUSED(parentRow)
        return ownerMoves;
    };
    auto dragRow0ToBelowRow2 = [&] {
        // The press has to come before the drop: it sets draggingFromSelf, which marks the coming
        // drop as a reorder within this list.
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, vp(list, list.cellRect(0, 0).center()));
        QVERIFY(list.draggingFromSelf);
        // The model hands over ownership of the mime data, and the smart pointer keeps it alive
        // until the drop has been handled.
        std::unique_ptr<QMimeData> data(list.model()->mimeData({list.model()->index(0, 0)}));
        const QRect target = list.cellRect(2, 0);
        // Two pixels above the bottom edge of row 2 is near enough to the edge to count as below
        // that row and not on it.
        drop(list, QPoint(target.center().x(), target.bottom() - 2), *data);
    };
    dragRow0ToBelowRow2();
    // The position names the gap before row 3, counted while the dragged row is still in its old
    // place. Answering true tells the list that the owner has dealt with the move.
    QCOMPARE(positions, QList<int>{3});
    QCOMPARE(list.GetColumnAsArray(0), (QStringList{"r0c0", "r1c0", "r2c0", "r3c0"})); // the owner moved nothing

    ownerMoves = false;
    // Ends the first press, so that the next drag begins with a fresh one.
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, vp(list, list.cellRect(0, 0).center()));
    dragRow0ToBelowRow2();
    QCOMPARE(positions, (QList<int>{3, 3}));
    // Now the list moves the row itself. Taking out row 0 shifts the rows after it up by one, so
    // position 3 becomes row 3 - 1 = 2; the other cells and the list index go along with it.
    QCOMPARE(list.GetColumnAsArray(0), (QStringList{"r1c0", "r2c0", "r0c0", "r3c0"}));
    QCOMPARE(list.Cell(2, 1), QStringLiteral("r0c1"));
    QCOMPARE(list.ListIndex(), 2);
}

void TstListboxDrag::listsOwnMoveKeepsTheSelectionEvents()
{
    MegaListbox list;
    list.setEnableDragReorder(true);
    fillList(list, 4, {100, 100});
    showList(list);
    // Selected before the spies exist, so this change is not in their counts.
    list.setListIndex(0);
    QSignalSpy selections(&list, &MegaListbox::SelectionChanged);
    QSignalSpy changes(&list, &MegaListbox::Change);
    // The owner leaves the move to the list: row 0 goes below row 2 and stays selected there.
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, vp(list, list.cellRect(0, 0).center()));
    std::unique_ptr<QMimeData> data(list.model()->mimeData({list.model()->index(0, 0)}));
    const QRect target = list.cellRect(2, 0);
    drop(list, QPoint(target.center().x(), target.bottom() - 2), *data);
    QCOMPARE(list.GetColumnAsArray(0), (QStringList{"r1c0", "r2c0", "r0c0", "r3c0"}));
    QCOMPARE(list.ListIndex(), 2);
    // Taking the row out and putting it back must look like one change to the owner: a single
    // signal with the new index 2, and no -1 in between.
    QCOMPARE(selections.count(), 1);
    QCOMPARE(selections.at(0).at(0).toInt(), 2);
    QCOMPARE(changes.count(), 1);
    // Row 0 now holds another row: selecting it is a selection change.
    list.setListIndex(0);
    QCOMPARE(selections.count(), 2);
    QCOMPARE(selections.at(1).at(0).toInt(), 0);
}

QTEST_MAIN(TstListboxDrag)
#include "tst_listboxdrag.moc"
