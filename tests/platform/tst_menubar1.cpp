/*
 * Exercises the application's one shared menu bar: building it, the contents of its menus,
 * attaching it to windows, and the way from an item's trigger to a handler. The tests work on the
 * object MenuBar1::shared() returns, so a change one test leaves in it reaches the tests after it.
 * Qt Test runs the slots in declaration order, and the failed build has to come first, while no
 * bar exists yet.
 */
#include "platform/exceptions.h"
#include "platform/menubar1.h"
#include "platform/menurouter.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

class TestMenuBar1 : public QObject
{
    Q_OBJECT
private slots:
    void failedBuildLeavesNoneAndNextBuildsWhole();
    void menusAndItems_data();
    void menusAndItems();
    void separatorsAndRoles();
    void everyWindowShowsTheSameActions();
    void itemDispatchesItsNameThroughTheRouter();
    void sharedShortcutFiresOnce();
};

void TestMenuBar1::failedBuildLeavesNoneAndNextBuildsWhole()
{
    // The hook is called with item names during the build. Throwing at EditCopy stops it midway,
    // after the File menu and part of the Edit menu in the order the table below expects.
    MenuBar1::setBuildHook([](const QString &name) {
        if (name == QLatin1String("EditCopy"))
            throw NilObjectException(QStringLiteral("injected"));
    });
    QVERIFY_THROWS_EXCEPTION(NilObjectException, MenuBar1::shared());
    // existing() reports the bar without building one, so it can show that the half-built bar was
    // dropped. Calling shared() here would start a new build.
    QVERIFY(!MenuBar1::existing());
    MenuBar1::setBuildHook(nullptr);
    MenuBar1 *bar = MenuBar1::shared();
    QVERIFY(bar);
    QCOMPARE(MenuBar1::shared(), bar);
    QCOMPARE(bar->menus().size(), 3);
}

// Each item is written as name, text and shortcut with bars between, and a text of "-" marks a
// separator. The last bar stays even without a shortcut: "HelpAbout|About...|" splits into three
// parts, so reading part 2 stays in range.
void TestMenuBar1::menusAndItems_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("file") << "FileMenu" << "&File"
                          << QStringList{"FileNewWidget|New Widget|Ctrl+N", "FileOpen|Open...|Ctrl+O",
                                         "UntitledSeparator|-|", "FileSave|Save|Ctrl+S",
                                         "FileSaveAs|Save As...|Ctrl+Shift+S", "UntitledSeparator0|-|",
                                         "FileClose|Close|Ctrl+W", "UntitledSeparator1|-|",
                                         "FileQuit|&Quit|Ctrl+Q"};
    QTest::newRow("edit") << "EditMenu" << "&Edit"
                          << QStringList{"EditUndo|&Undo|Ctrl+Z", "EditSeparator1|-|", "EditCut|Cu&t|Ctrl+X",
                                         "EditCopy|&Copy|Ctrl+C", "EditPaste|&Paste|Ctrl+V",
                                         "EditClear|&Delete|", "UntitledSeparator2|-|",
                                         "EditDuplicate|Duplicate|Ctrl+D", "UntitledSeparator3|-|",
                                         "EditFind|Find|Ctrl+F", "EditFindAgain|Find Again|Ctrl+G",
                                         "EditSeparator2|-|", "EditSelectAll|Select &All|Ctrl+A"};
    QTest::newRow("help") << "HelpMenu" << "Help" << QStringList{"HelpAbout|About...|"};
}

void TestMenuBar1::menusAndItems()
{
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    MenuBar1 *bar = MenuBar1::shared();
    QAction *title = bar->child(menu);
    QVERIFY(title && title->menu());
    QCOMPARE(title->text(), caption);
    const QList<QAction *> actions = title->menu()->actions();
    QCOMPARE(actions.size(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        const QStringList parts = items.at(i).split(QLatin1Char('|'));
        QCOMPARE(actions.at(i)->objectName(), parts.at(0));
        QCOMPARE(actions.at(i)->isSeparator(), parts.at(1) == QLatin1String("-"));
        if (!actions.at(i)->isSeparator())
            QCOMPARE(actions.at(i)->text(), parts.at(1));
        QCOMPARE(actions.at(i)->shortcut(), QKeySequence(parts.at(2)));
        // lookup() takes a name without its menu, so names have to be unique across the whole bar.
        // That is why the numbered separators run on from the File menu into the Edit menu.
        QCOMPARE(bar->lookup(parts.at(0)), actions.at(i));
    }
}

void TestMenuBar1::separatorsAndRoles()
{
    MenuBar1 *bar = MenuBar1::shared();
    QCOMPARE(bar->lookup(QStringLiteral("HelpAbout"))->menuRole(), QAction::AboutRole);
    QCOMPARE(bar->lookup(QStringLiteral("FileQuit"))->menuRole(), QAction::QuitRole);
    QCOMPARE(bar->lookup(QStringLiteral("FileSave"))->menuRole(), QAction::NoRole);
    // child() finds the menu titles on the bar itself, while lookup() also reaches the items
    // inside the menus. EditSelectAll is therefore found by one and not by the other.
    QVERIFY(!bar->child(QStringLiteral("EditSelectAll")));
    QVERIFY(!bar->lookup(QStringLiteral("NoSuchItem")));
}

void TestMenuBar1::everyWindowShowsTheSameActions()
{
    MenuBar1 *bar = MenuBar1::shared();
    QMainWindow one, two;
    QMenuBar *first = bar->createMenuBar(&one);
    QMenuBar *second = bar->createMenuBar(&two);
    QCOMPARE(one.menuBar(), first);
    // This compares pointers: both bars must hold the very same actions, not equal copies.
    QCOMPARE(first->actions(), second->actions());
    QCOMPARE(first->actions().size(), 3);
    QAction *selectAll = bar->lookup(QStringLiteral("EditSelectAll"));
    selectAll->setEnabled(false);
    // Position 1 is the Edit menu and its last action is EditSelectAll, so disabling the shared
    // action must show through the first window's bar.
    QVERIFY(!first->actions().at(1)->menu()->actions().constLast()->isEnabled());
    selectAll->setEnabled(true);
}

void TestMenuBar1::itemDispatchesItsNameThroughTheRouter()
{
    QMainWindow window;
    MenuBar1::shared()->createMenuBar(&window);
    int calls = 0;
    // The handler is registered with the letter case of FileSave reversed, so the one call counted
    // below also shows that the router ignores case. It captures a local counter by reference and
    // must be removed before this function ends.
    MenuRouter::addHandler(qApp, QStringLiteral("fILEsAVE"), [&] { ++calls; return true; });
    MenuBar1::shared()->lookup(QStringLiteral("FileSave"))->trigger();
    QCOMPARE(calls, 1);
    MenuRouter::removeHandler(qApp, QStringLiteral("fILEsAVE"));
}

void TestMenuBar1::sharedShortcutFiresOnce()
{
    QMainWindow one, two;
    MenuBar1::shared()->createMenuBar(&one);
    MenuBar1::shared()->createMenuBar(&two);
    one.show();
    two.show();
    two.activateWindow();
    // Qt matches shortcuts against the active window, so the key press has to wait until the
    // second window is active.
    QVERIFY(QTest::qWaitForWindowActive(&two));
    QSignalSpy spy(MenuBar1::shared()->lookup(QStringLiteral("FileNewWidget")), &QAction::triggered);
    QTest::keyClick(&two, Qt::Key_N, Qt::ControlModifier);
    // Both windows hold the same action. A count of 0 would mean the shortcut was not delivered or
    // was taken as ambiguous, and 2 that each window fired it.
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestMenuBar1)
#include "tst_menubar1.moc"
