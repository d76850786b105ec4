/*
 * Tests the menu bar whose items all windows share: its entries, their shortcuts and roles, and
 * the way a chosen item finds what answers it. A case triggers an item's action, sends its key or
 * dispatches it by name, then looks at counters, field text, the clipboard, the window list or the
 * calls recorded in m_user. A command may be answered by a handler on the focused field, on its
 * window or on the application; where none takes it, the focused text field does the editing
 * itself. The application and the menu actions live on from case to case, so a case has to leave a
 * shared action as it found it.
 */
#include "appfixture.h"

#include "app/aboutwindow.h"
#include "listbox/editselectall.h"
#include "listbox/megalistbox.h"
#include "model/droptypes.h"
#include "platform/menubar1.h"
#include "platform/menurouter.h"
#include "platform/recordinginteraction.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace AppFixture;

namespace {

// Every item of the bar in menu order: name, caption ("-" a separator), shortcut, role.
const QStringList kItems = {
    "FileMenu|&File||",
    "FileNewWidget|New Widget|Ctrl+N|",
    "FileOpen|Open...|Ctrl+O|",
    "UntitledSeparator|-||",
    "FileSave|Save|Ctrl+S|",
    "FileSaveAs|Save As...|Ctrl+Shift+S|",
    "UntitledSeparator0|-||",
    "FileClose|Close|Ctrl+W|",
    "UntitledSeparator1|-||",
    "FileQuit|&Quit|Ctrl+Q|quit",
    "EditMenu|&Edit||",
    "EditUndo|&Undo|Ctrl+Z|",
    "EditSeparator1|-||",
    "EditCut|Cu&t|Ctrl+X|",
    "EditCopy|&Copy|Ctrl+C|",
    "EditPaste|&Paste|Ctrl+V|",
    "EditClear|&Delete||",
    "UntitledSeparator2|-||",
    "EditDuplicate|Duplicate|Ctrl+D|",
    "UntitledSeparator3|-||",
    "EditFind|Find|Ctrl+F|",
    "EditFindAgain|Find Again|Ctrl+G|",
    "EditSeparator2|-||",
    "EditSelectAll|Select &All|Ctrl+A|",
    "HelpMenu|Help||",
    "HelpAbout|About...||about",
};

// Puts each title directly before the entries of its menu, the order kItems uses, so that one
// index serves both lists. Submenus are not descended into, and every title must have a menu, as
// its pointer is used without a test.
QList<QAction *> flatten(const QMenuBar *bar)
{
    QList<QAction *> all;
    for (QAction *title : bar->actions()) {
        all.append(title);
        all.append(title->menu()->actions());
    }
    return all;
}

// Any role but quit and about gives a null string. It compares equal to the empty last field of a
// kItems row, so such a row only demands that the item has neither of the two roles.
QString roleText(QAction::MenuRole role)
{
    return role == QAction::QuitRole ? QStringLiteral("quit") : role == QAction::AboutRole ? QStringLiteral("about") : QString();
}

// The name has to be one the bar knows, since callers use the result at once.
QAction *item(const char *name)
{
    return MenuBar1::shared()->lookup(QString::fromLatin1(name));
}

} // namespace

class TestAppMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void applicationRegistersItsThreeHandlers();
    void applicationCommandsAnswerWithoutAWindow();
    void everyMainWindowShowsTheSameItems();
    void namesReachHandlersWithoutRegardToCase();
    void ctrlNOpensOneMoreWindowEachTime();
    void selectAllIsTheBarsItemInEveryWindow();
    void selectAllFollowsTheFocusedList();
    void editCommandsReachAFocusedTextField_data();
    void editCommandsReachAFocusedTextField();
    void aHandlerOfTheProgramGoesFirst();

private:
    // Declared before m_scope, which points to it: members are destroyed in reverse order, so the
    // scope ends while the recorder still exists.
    RecordingInteraction m_user;
    std::unique_ptr<ScopedInteraction> m_scope;
};

void TestAppMenus::initTestCase()
{
    // New widgets are filled from the catalogues, which the open event loads.
    App::instance()->Event_Open();
}

void TestAppMenus::init()
{
    // Assigning in place empties the recorded calls and answers of the previous case but keeps the
    // object's address.
    m_user = RecordingInteraction();
    // The new scope is built before the pointer lets go of an old one. Because cleanup() has
    // already reset m_scope, no earlier scope can end after this one has begun.
    m_scope = std::make_unique<ScopedInteraction>(&m_user);
    // Cases close all their main windows and then carry on, so the last one to close must not end
    // the application.
    App::setQuitWithLastMainWindow(false);
}

void TestAppMenus::cleanup()
{
    // The windows go first, while the scope is still in force, so that anything they ask on
    // closing is put to m_user.
    closeAllWindows();
    m_scope.reset();
}

void TestAppMenus::applicationRegistersItsThreeHandlers()
{
    // The menu item is spelled HelpAbout; finding it as helpAbout relies on handler names being
    // matched without regard to case.
    for (const char *name : {"FileNewWidget", "FileOpen", "helpAbout"})
        QVERIFY2(MenuRouter::hasHandler(App::instance(), QString::fromLatin1(name)), name);
    // The quit item acts by itself; no handler of the program answers it.
    QVERIFY(!MenuRouter::hasHandler(App::instance(), QStringLiteral("FileQuit")));
    QVERIFY(!MenuRouter::hasHandler(App::instance(), QStringLiteral("EditCopy")));
    QVERIFY(MenuBar1::existing());
}

void TestAppMenus::applicationCommandsAnswerWithoutAWindow()
{
    // With no window registered, only the application itself can answer the commands below.
    QVERIFY(WindowRegistry::frontToBack().isEmpty());
    // Open... cancelled: handled, nothing opened; its dialog offers the four file types.
    QVERIFY(MenuBar1::dispatchItem(QStringLiteral("FileOpen")));
    // init() left the recorder with no file answers, so the request is recorded but yields no
    // file.
    QCOMPARE(m_user.calls, QStringList{QStringLiteral("openFile")});
    QCOMPARE(m_user.fileRequests.constFirst().filter, DropTypes::filterText(DropTypes::All()));
    QVERIFY(WindowRegistry::frontToBack().isEmpty());

    QVERIFY(MenuBar1::dispatchItem(QStringLiteral("HelpAbout")));
    // The whole list is compared, so the About window must be the only one registered. It stays
    // open below, yet the next count is 1 because mainWindows() leaves it out.
    QCOMPARE(WindowRegistry::frontToBack(), QList<QWidget *>{AboutWindow::instance()});
    QVERIFY(MenuBar1::dispatchItem(QStringLiteral("FileNewWidget")));
    QCOMPARE(App::mainWindows().size(), 1);
}

void TestAppMenus::everyMainWindowShowsTheSameItems()
{
    App::instance()->NewDocument();
    App::instance()->NewDocument();
    const QList<WNDMain *> windows = App::mainWindows();
    QCOMPARE(windows.size(), 2);
    const QList<QAction *> first = flatten(windows.at(0)->menuBar());
    for (WNDMain *window : windows) {
        const QList<QAction *> actions = flatten(window->menuBar());
        // This compares pointers: each window must show the very same action objects, not equal
        // copies.
        QCOMPARE(actions, first);
        // Equal sizes are established first, so that the index below is valid in both lists.
        QCOMPARE(actions.size(), kItems.size());
        for (int i = 0; i < kItems.size(); ++i) {
            // Splitting keeps empty parts, so every row yields four: "EditMenu|&Edit||" gives
            // "EditMenu", "&Edit", "" and "". That is why at(2) and at(3) need no check.
            const QStringList row = kItems.at(i).split(u'|');
            QAction *action = actions.at(i);
            QCOMPARE(action->objectName(), row.at(0));
            QCOMPARE(MenuBar1::shared()->lookup(row.at(0)), action);
            QCOMPARE(action->isSeparator(), row.at(1) == QLatin1String("-"));
            if (!action->isSeparator())
                QCOMPARE(action->text(), row.at(1));
            // An empty field makes an empty key sequence, which equals the shortcut of an item
            // that has none.
            QCOMPARE(action->shortcut(), QKeySequence(row.at(2)));
            if (!row.at(2).isEmpty())
                QCOMPARE(action->shortcutContext(), Qt::ApplicationShortcut);
            QCOMPARE(roleText(action->menuRole()), row.at(3));
        }
    }
    // A window opened after all others were closed takes the same items.
    closeAllWindows();
    App::instance()->NewDocument();
    QCOMPARE(flatten(App::mainWindows().constFirst()->menuBar()), first);
}

void TestAppMenus::namesReachHandlersWithoutRegardToCase()
{
    App::instance()->NewDocument();
    WNDMain *window = App::mainWindows().constFirst();
    WindowRegistry::bringToFront(window);
    QVERIFY(QTest::qWaitForWindowActive(window));

    int closes = 0;
    // The item is called FileClose, so the count rises only if the odd capital is ignored.
    // Returning true marks the command as handled, and the rest of the case needs the window to
    // stay open.
    MenuRouter::addHandler(window, QStringLiteral("FIleClose"), [&] { ++closes; return true; });
    window->FileClose()->trigger();
    QCOMPARE(closes, 1);

    QLineEdit *field = window->txtPluginName();
    field->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 2000));
    int copies = 0;
    MenuRouter::addHandler(field, QStringLiteral("Editcopy"), [&] { ++copies; return true; });
    window->EditCopy()->trigger();
    QCOMPARE(copies, 1);
    // The handler refers to the local variable copies, while the field lives until cleanup()
    // closes the window, so it is removed before the case returns. The same holds for closes at
    // the end.
    MenuRouter::removeHandler(field, QStringLiteral("Editcopy"));

    // About... is the application's, whichever window is in front.
    window->HelpAbout()->trigger();
    QVERIFY(AboutWindow::instance()->isVisible());
    QCOMPARE(WindowRegistry::frontmost(), AboutWindow::instance());
    // Choosing the item again must bring back the one About window instead of making a second.
    window->HelpAbout()->trigger();
    QCOMPARE(WindowRegistry::windowsOf<AboutWindow>().size(), 1);
    MenuRouter::removeHandler(window, QStringLiteral("FIleClose"));
}

void TestAppMenus::ctrlNOpensOneMoreWindowEachTime()
{
    App::instance()->NewDocument();
    WNDMain *first = App::mainWindows().constFirst();
    QVERIFY(QTest::qWaitForWindowActive(first));
    // The first pass starts with one window and expects 2; the second presses the key in the
    // window just added and expects 3.
    for (int expected = 2; expected <= 3; ++expected) {
        QWidget *front = WindowRegistry::frontmost();
        QTest::keyClick(front, Qt::Key_N, Qt::ControlModifier);
        const QList<WNDMain *> windows = App::mainWindows();
        QCOMPARE(windows.size(), expected);
        // The list runs from front to back, so the newest window comes first.
        WNDMain *added = windows.constFirst();
        QVERIFY(added != front);
        // windowTitle() returns the raw title, in which Qt's placeholder [*] for the modified mark
        // is still present.
        QCOMPARE(added->windowTitle(), QStringLiteral("Editor[*]"));
        QVERIFY(!added->isWindowModified());
        QVERIFY(QTest::qWaitForWindowActive(added));
    }
    // Untouched new widgets close without a word.
    for (WNDMain *window : App::mainWindows())
        QVERIFY(window->close());
    QVERIFY(m_user.calls.isEmpty());
}

void TestAppMenus::selectAllIsTheBarsItemInEveryWindow()
{
    App::instance()->NewDocument();
    App::instance()->NewDocument();
    QAction *selectAll = EditSelectAll();
    QCOMPARE(selectAll, item("EditSelectAll"));
    // Disabled through one pointer, the action must appear disabled in every window, as there is
    // only one state to change.
    selectAll->setEnabled(false);
    for (WNDMain *window : App::mainWindows()) {
        QCOMPARE(window->EditSelectAll(), selectAll);
        // By the order in kItems, the title at index 1 is Edit and its last entry is Select All.
        QAction *shown = window->menuBar()->actions().at(1)->menu()->actions().constLast();
        QCOMPARE(shown, selectAll);
        QVERIFY(!shown->isEnabled());
    }
    // The action outlives this case and later ones trigger it, so it has to be enabled again.
    selectAll->setEnabled(true);
}

void TestAppMenus::selectAllFollowsTheFocusedList()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *single = new MegaListbox;
    // Type 0 makes Select All unavailable while this list has the focus; type 1, set below, makes
    // it available.
    single->setSelectionType(0);
    auto *multiple = new MegaListbox;
    multiple->setSelectionType(1);
    auto *field = new QLineEdit(QStringLiteral("text"));
    layout->addWidget(single);
    layout->addWidget(multiple);
    layout->addWidget(field);
    MenuBar1::shared()->createMenuBar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QAction *selectAll = item("EditSelectAll");

    // Focus may arrive only after events are processed, so this waits up to two seconds and
    // reports whether it came.
    const auto focus = [](QWidget *w) {
        w->setFocus();
        return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 2000);
    };
    QVERIFY(focus(single));
    QVERIFY(!selectAll->isEnabled());
    QVERIFY(focus(field)); // no list's state is left behind
    QVERIFY(selectAll->isEnabled());
    QVERIFY(focus(single));
    QVERIFY(!selectAll->isEnabled());
    QVERIFY(focus(multiple));
    QVERIFY(selectAll->isEnabled());
    // The disabling list is focused last on purpose of the next check: closing the window must
    // release the item, even though no other widget takes the focus first.
    QVERIFY(focus(single));
    window.close();
    QVERIFY(QTest::qWaitFor([&] { return selectAll->isEnabled(); }, 2000));
}

void TestAppMenus::editCommandsReachAFocusedTextField_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("text");      // after the command
    QTest::addColumn<QString>("selected");  // after the command
    QTest::addColumn<QString>("clipboard"); // after the command
    // Each starts with "hello world", "world" selected, the clipboard holding "pasted".
    for (const char *kind : {"line", "plain", "rich"}) {
        const QString k = QString::fromLatin1(kind);
        QTest::addRow("%s select all", kind) << k << "EditSelectAll" << false << "hello world" << "hello world" << "pasted";
        QTest::addRow("%s copy", kind) << k << "EditCopy" << false << "hello world" << "world" << "world";
        QTest::addRow("%s cut", kind) << k << "EditCut" << false << "hello " << "" << "world";
        // The pasted text replaces the selected "world", and nothing stays selected afterwards.
        QTest::addRow("%s paste", kind) << k << "EditPaste" << false << "hello pasted" << "" << "pasted";
        QTest::addRow("%s delete", kind) << k << "EditClear" << false << "hello " << "" << "pasted";
        // Cutting from a read-only field must do nothing at all: not even the copying half
        // happens, so the clipboard keeps "pasted".
        QTest::addRow("%s read-only cut", kind) << k << "EditCut" << true << "hello world" << "world" << "pasted";
        QTest::addRow("%s read-only copy", kind) << k << "EditCopy" << true << "hello world" << "world" << "world";
    }
}

void TestAppMenus::editCommandsReachAFocusedTextField()
{
    QFETCH(QString, kind);
    QFETCH(QString, itemName);
    QFETCH(bool, readOnly);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    MenuBar1::shared()->createMenuBar(&window);
    QWidget *field = nullptr;
    // These two hide the differing interfaces of the three field classes, so the checks at the end
    // are written once.
    std::function<QString()> textOf, selectedOf;
    if (kind == QLatin1String("line")) {
        auto *line = new QLineEdit(QStringLiteral("hello world"));
        line->setReadOnly(readOnly);
        // Start 6 and length 5 select "world". The text cursors below take positions instead:
        // anchor 6, end 11.
        line->setSelection(6, 5);
        field = line;
        textOf = [line] { return line->text(); };
        selectedOf = [line] { return line->selectedText(); };
    } else {
        QTextEdit *rich = nullptr;
        QPlainTextEdit *plain = nullptr;
        if (kind == QLatin1String("plain"))
            field = plain = new QPlainTextEdit(QStringLiteral("hello world"));
        else
            field = rich = new QTextEdit(QStringLiteral("hello world"));
        // Exactly one of the two pointers is set. textCursor() returns a copy, so a changed cursor
        // takes effect only once it is handed back with setTextCursor().
        const auto cursorOf = [plain, rich] { return plain ? plain->textCursor() : rich->textCursor(); };
        QTextCursor cursor = cursorOf();
        cursor.setPosition(6);
        cursor.setPosition(11, QTextCursor::KeepAnchor);
        if (plain) {
            plain->setTextCursor(cursor);
            plain->setReadOnly(readOnly);
            textOf = [plain] { return plain->toPlainText(); };
        } else {
            rich->setTextCursor(cursor);
            rich->setReadOnly(readOnly);
            textOf = [rich] { return rich->toPlainText(); };
        }
        selectedOf = [cursorOf] { return cursorOf().selectedText(); };
    }
    layout->addWidget(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 2000));
    // The clipboard is shared by all rows, and a copy or cut before this one may have left "world"
    // in it.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    // Chosen from the menu: nothing of the program handles it.
    item(qPrintable(itemName))->trigger();

    QCOMPARE(textOf(), text);
    QCOMPARE(selectedOf(), selected);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);

    // Only an editable cut is followed by Undo, and a single step must bring the whole text back.
    if (itemName == QLatin1String("EditCut") && !readOnly) {
        item("EditUndo")->trigger();
        QCOMPARE(textOf(), QStringLiteral("hello world"));
    }
}

void TestAppMenus::aHandlerOfTheProgramGoesFirst()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(QStringLiteral("hello"));
    layout->addWidget(field);
    MenuBar1::shared()->createMenuBar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 2000));
    int calls = 0;
    // The handler sits on the window, not on the focused field, and still comes before the field's
    // own editing.
    MenuRouter::addHandler(&window, QStringLiteral("EditSelectAll"), [&] { ++calls; return true; });
    item("EditSelectAll")->trigger();
    QCOMPARE(calls, 1);
    QVERIFY(!field->hasSelectedText());
    // A handler that declines leaves the command to the field.
    MenuRouter::addHandler(&window, QStringLiteral("EditSelectAll"), [&] { ++calls; return false; });
    item("EditSelectAll")->trigger();
    // The count is 2, not 3, so adding a handler under the same name replaced the first one. Had
    // the first still answered, its true would have kept the command from the field.
    QCOMPARE(calls, 2);
    QCOMPARE(field->selectedText(), QStringLiteral("hello"));
}

GIZMORA_APP_TEST_MAIN(TestAppMenus)
#include "tst_appmenus.moc"
