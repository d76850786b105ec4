/*
 * Clicks, types, moves the focus and closes windows, then compares the logged signals with the
 * exact order expected. Two remembered values run through the selection tests: LastRow and
 * OldSelCount. SelectionChanged is raised when the current row or the number of selected rows
 * differs from them, and Change follows it. NoChange, DontFireChange and the LastSelectedRow
 * handler each hold back a different part of this. The log is cleared between steps, so each
 * comparison covers one action only. The double-click tests alter an interval that belongs to the
 * whole application, which is why init() restores it.
 */
#include "megalistboxfixture.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QTest>

// Selection changes and double clicks, through real mouse and key events.
class TstMegaListboxSelection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void openingResetsTheState();
    void focusAndClose();
    void clicksAndKeysRaiseSelectionChangedAndChange();
    void extendingTheSelectionChangesTheCount();
    void dontFireChangeSilencesChangeOnly();
    void noChangeLeavesNoTrace();
    void lastSelectedRowVetoes();
    void doubleClick_data();
    void doubleClick();
    void callDoubleClick();
    void doubleClickTimeInTicks_data();
    void doubleClickTimeInTicks();
    void doubleClickFollowsTheSystemInterval_data();
    void doubleClickFollowsTheSystemInterval();

private:
    // 0 means that the interval has not been read yet.
    int m_savedInterval = 0;
};

// Qt Test calls this before each test function and each data row. The first call saves the
// interval before any test has altered it; every call then sets it again, so a value such as 400
// ms does not reach the next test.
void TstMegaListboxSelection::init()
{
    if (m_savedInterval == 0)
        m_savedInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(m_savedInterval);
}

static void fillRows(MegaListbox &list, int count)
{
    for (int i = 0; i < count; ++i)
        list.AddRow(QStringLiteral("r%1").arg(i));
}

void TstMegaListboxSelection::openingResetsTheState()
{
    LoggingList list;
    int opened = 0;
    // A QCOMPARE that fails inside a lambda leaves only the lambda; the test function runs on, but
    // the failure is still recorded.
    QObject::connect(&list, &MegaListbox::Open, &list, [&] {
        ++opened;
        QCOMPARE(list.LastRow, -1); // reset before the owner's Open
    });
    // Before opening LastRow is 0, so the -1 seen later really comes from the opening.
    QCOMPARE(list.LastRow, 0);
    fillRows(list, 3);
    showList(list);
    list.hide();
    list.show();
    // Showing the list again after hiding it is not a second opening.
    QCOMPARE(opened, 1);
    QCOMPARE(list.mLastClickRow, -1);
    QCOMPARE(list.mLastClickColumn, -1);
    QCOMPARE(list.mDraggingcolumn, -1);
    QCOMPARE(list.OldSelCount, -1);
    QCOMPARE(list.isRetina, list.devicePixelRatioF() > 1.0);

    // The first change after opening always raises SelectionChanged, even with nothing selected.
    list.NoChange = true;
    list.setListIndex(0);
    list.NoChange = false;
    list.setListIndex(-1);
    // Row -1 equals LastRow, but the count of 0 selected rows differs from OldSelCount, which is
    // still -1. That difference alone raises SelectionChanged. The selection made under NoChange
    // left neither a signal nor a new LastRow.
    QCOMPARE(list.log, (QStringList{"SelectionChanged(-1)", "Change"}));
}

namespace {
// A window whose close can be refused, as a main window with unsaved changes does.
class GuardedWindow : public QWidget
{
public:
    bool refuse = false;

protected:
    // QWidget::close() returns false if the event is ignored. The list inside the window must
    // report Close only when the window really closes.
    void closeEvent(QCloseEvent *event) override
    {
        if (refuse)
            event->ignore();
        else
            event->accept();
    }
};
} // namespace

void TstMegaListboxSelection::focusAndClose()
{
    GuardedWindow window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit;
    auto *list = new LoggingList;
    layout->addWidget(other);
    layout->addWidget(list);
    QStringList events;
    QObject::connect(list, &MegaListbox::GotFocus, list, [&] { events << "GotFocus"; });
    QObject::connect(list, &MegaListbox::LostFocus, list, [&] { events << "LostFocus"; });
    QObject::connect(list, &MegaListbox::Close, list, [&] { events << "Close"; });
    list->setColumnCount(2);
    list->setColumnType(1, MegaListbox::TypeEditable);
    list->AddRow(QStringList{"a", "b"});
    showList(window);
    other->setFocus();
    QVERIFY(!list->HasFocus);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellPoint(0));
    QVERIFY(list->HasFocus);
    // Editing a cell keeps the list focused.
    list->EditCell(0, 1);
    // Qt's focus is now on the editor, a child of the list. HasFocus describes the list together
    // with its editor and so stays true.
    QVERIFY(list->ActiveCell()->hasFocus());
    QVERIFY(list->HasFocus);
    other->setFocus(); // ends the edit and leaves the list
    QVERIFY(!list->isEditing());
    QVERIFY(!list->HasFocus);
    // Two entries for the whole sequence: opening the cell editor raised neither LostFocus nor a
    // second GotFocus.
    QCOMPARE(events, (QStringList{"GotFocus", "LostFocus"}));

    window.refuse = true;
    QVERIFY(!window.close());
    QVERIFY(!events.contains("Close"));
    window.refuse = false;
    QVERIFY(window.close());
    QCOMPARE(events.filter("Close"), QStringList{"Close"});
}

void TstMegaListboxSelection::clicksAndKeysRaiseSelectionChangedAndChange()
{
    LoggingList list;
    fillRows(list, 5);
    showList(list);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(2));
    QCOMPARE(list.log, (QStringList{"SelectionChanged(2)", "Change"}));
    QCOMPARE(list.LastRow, 2);
    QCOMPARE(list.OldSelCount, 1);
    list.log.clear();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(2)); // no change at all
    QVERIFY(list.log.isEmpty());
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.log, (QStringList{"SelectionChanged(3)", "Change"}));
    list.log.clear();
    // A selection set from code raises the same two signals, in the same order, as one made by
    // mouse or key.
    list.setListIndex(0);
    QCOMPARE(list.log, (QStringList{"SelectionChanged(0)", "Change"}));
}

void TstMegaListboxSelection::extendingTheSelectionChangesTheCount()
{
    LoggingList list;
    list.setSelectionType(1);
    fillRows(list, 5);
    showList(list);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(1));
    list.log.clear();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, list.cellPoint(3));
    // ListIndex stays at 1 although row 3 was clicked. Only the count has changed, from 1 to 2,
    // and that is enough for SelectionChanged, which again names row 1.
    QCOMPARE(list.ListIndex(), 1);
    QCOMPARE(list.SelCount(), 2);
    QCOMPARE(list.log, (QStringList{"SelectionChanged(1)", "Change"}));
    QCOMPARE(list.OldSelCount, 2);
}

void TstMegaListboxSelection::dontFireChangeSilencesChangeOnly()
{
    LoggingList list;
    fillRows(list, 5);
    showList(list);
    list.DontFireChange = true;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(4));
    QCOMPARE(list.log, QStringList{"SelectionChanged(4)"});
    // The remembered row and count are updated even though Change is held back, so the next
    // comparison starts from row 4.
    QCOMPARE(list.LastRow, 4);
    QCOMPARE(list.OldSelCount, 1);
}

void TstMegaListboxSelection::noChangeLeavesNoTrace()
{
    LoggingList list;
    fillRows(list, 5);
    showList(list);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(1));
    list.log.clear();
    list.NoChange = true;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(3));
    QVERIFY(list.log.isEmpty());
    QCOMPARE(list.LastRow, 1);
    list.NoChange = false;
    // Compared with the selection from before NoChange: row 1 again is a change of ListIndex (3 -> 1)
    // for Qt, but not for the owner.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(1));
    // Row 1 with one selected row matches the remembered values, so SelectionChanged is left out;
    // the move from 3 to 1 still raises Change.
    QCOMPARE(list.log, QStringList{"Change"});
}

void TstMegaListboxSelection::lastSelectedRowVetoes()
{
    LoggingList list;
    fillRows(list, 5);
    showList(list);
    QList<int> asked;
    bool veto = true;
    // The handler gets the remembered LastRow, not the new row. Returning true holds back both
    // signals and leaves LastRow as it was, which is why it is asked with -1 twice.
    list.onLastSelectedRow = [&](int row) {
        asked << row;
        return veto;
    };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellPoint(2));
    QTest::keyClick(&list, Qt::Key_Down);
    QVERIFY(list.log.isEmpty());
    QCOMPARE(asked, (QList<int>{-1, -1}));
    QCOMPARE(list.LastRow, -1);
    veto = false;
    QTest::keyClick(&list, Qt::Key_Down);
    // A veto does not undo the selection: the click selected row 2, the first Down row 3, and this
    // one reaches row 4.
    QCOMPARE(list.log, (QStringList{"SelectionChanged(4)", "Change"}));
    QCOMPARE(list.LastRow, 4);
}

void TstMegaListboxSelection::doubleClick_data()
{
    QTest::addColumn<bool>("hierarchical");
    QTest::addColumn<bool>("prevent");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("expanded");
    QTest::newRow("folder row opens") << true << false << 1 << true;
    QTest::newRow("PreventExpandingOnDBClick") << true << true << 1 << false;
    QTest::newRow("flat list never opens a row") << false << false << 1 << false;
    // A double click on the empty area is still reported, with -1 as its row.
    QTest::newRow("below the rows: no row") << true << false << -1 << false;
}

void TstMegaListboxSelection::doubleClick()
{
    QFETCH(bool, hierarchical);
    QFETCH(bool, prevent);
    QFETCH(int, row);
    QFETCH(bool, expanded);
    LoggingList list;
    fillFolders(list, 3, 2);
    // Called after the folders are filled in, so the flat case has the same rows and differs only
    // in this setting.
    list.setHierarchical(hierarchical);
    list.PreventExpandingOnDBClick = prevent;
    showList(list);
    // Five pixels above the lower edge lies below the three rows, as the list is shown taller than
    // they are.
    const QPoint where = row >= 0 ? list.cellPoint(row) : QPoint(50, list.viewport()->height() - 5);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, where);
    list.log.clear();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, where);
    QCOMPARE(list.log.filter(QStringLiteral("DoubleClick")), QStringList{QStringLiteral("DoubleClick(%1)").arg(row)});
    QCOMPARE(list.Expanded(1), expanded);
    // Opening row 1 adds its two children to the three folders.
    QCOMPARE(list.ListCount(), expanded ? 5 : 3);
}

void TstMegaListboxSelection::callDoubleClick()
{
    LoggingList list;
    fillFolders(list, 3, 2);
    list.CallDoubleClick();
    QVERIFY(list.log.isEmpty());
    list.setListIndex(2);
    list.log.clear();
    list.CallDoubleClick();
    QCOMPARE(list.log, QStringList{"DoubleClick(2)"});
    // Unlike a real double click, the call only raises the signal and leaves the folder closed.
    // With no row selected it does nothing.
    QVERIFY(!list.Expanded(2));
}

void TstMegaListboxSelection::doubleClickTimeInTicks_data()
{
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<int>("ticks");
    QTest::newRow("0.25 s") << 250 << 15;
    QTest::newRow("0.5 s") << 500 << 30;
    // A tick is a sixtieth of a second: 410 x 60 / 1000 = 24.6, which becomes 24.
    QTest::newRow("cut towards zero") << 410 << 24;
}

void TstMegaListboxSelection::doubleClickTimeInTicks()
{
    QFETCH(int, milliseconds);
    QFETCH(int, ticks);
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(milliseconds);
    MegaListbox list;
    QCOMPARE(list.DoubleClickTime(), ticks);
}

void TstMegaListboxSelection::doubleClickFollowsTheSystemInterval_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("isDouble");
    // The test clock puts 500 ms plus the delay between a release and the next press.
    QTest::newRow("second click inside the interval") << 2000 << true;
    // With the delay of 10 ms used below, the presses are 510 ms apart: more than 400, less than
    // 2000.
    QTest::newRow("second click after the interval") << 400 << false;
}

void TstMegaListboxSelection::doubleClickFollowsTheSystemInterval()
{
    QFETCH(int, interval);
    QFETCH(bool, isDouble);
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval);
    LoggingList list;
    fillRows(list, 3);
    showList(list);
    // The clicks go to the window, not to the viewport, because Qt itself joins two presses into a
    // double click while handling window events, using the interval. The window handle is
    // available once the list has been shown.
    QWindow *window = list.windowHandle();
    const QPoint where = list.mapTo(&list, list.cellRect(1, 0).center());
    QTest::mouseClick(window, Qt::LeftButton, {}, where, 10);
    QTest::mouseClick(window, Qt::LeftButton, {}, where, 10);
    QCOMPARE(list.log.filter(QStringLiteral("DoubleClick")).size(), isDouble ? 1 : 0);
    QCOMPARE(list.ListIndex(), 1);
}

// The class uses Q_OBJECT inside a .cpp file, so its generated moc code has to be included here,
// after the class definition.
QTEST_MAIN(TstMegaListboxSelection)
#include "tst_megalistboxselection.moc"
