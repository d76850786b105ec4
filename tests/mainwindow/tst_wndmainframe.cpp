/*
 * Drives real WNDMain windows through Qt Test and checks their title and size limits, the order
 * and placement of their controls, event routing, a build that breaks off, and the menu actions
 * that windows share. A test builds its windows with new, waits where it needs the platform to
 * expose or activate them, then acts through synthetic clicks, keys and resizes. Static hooks on
 * WNDMain reach into construction itself, so a build hook or a RouteRecorder has to be in place
 * before the window is built. Because those hooks outlast a single test, cleanup() resets them and
 * removes the windows before the next one starts.
 */
#include "wndmainfixture.h"

#include "icon/ccvicon.h"
#include "listbox/editselectall.h"
#include "mainwindow/bevelbutton.h"
#include "mainwindow/pathlabel.h"
#include "mainwindow/tabpanel.h"
#include "mainwindow/textarea.h"
#include "platform/menubar1.h"
#include "platform/menurouter.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

// The main window's frame: its settings, the creation protocol, the controls on the window itself,
// the menu bar and the accessors.
namespace {

// Reads the chosen row where the window's handler does, before that handler's own use of it.
class MenuValueWindow : public WNDMain
{
public:
    // Starts at -2 because -1 already stands for "no row chosen" in the test. A value still at -2
    // therefore means that the handler never ran.
    int valueSeen = -2;

protected:
    // The base handler is not called, so choosing a row in this window records the index and does
    // nothing else.
    void BBSaveOptions_Action(BevelButton *button) override { valueSeen = button->MenuValue(); }
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot with a matching _data partner
// runs once for each row of that partner, and cleanup() follows each of those runs.
class TestWNDMainFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void newWindow();
    void cannotLeaveItsSizeLimits();
    void secondWindowOpensStaggered();
    void windowControls_data();
    void windowControls();
    void windowControlRectangles_data();
    void windowControlRectangles();
    void hiddenControlsNeverShowNorTakeFocus();
    void savedPathElidesWithItsFullTooltip();
    void saveMenuReportsTheChosenRow();
    void routedEventsReachTheirHandlers();
    void noHandlerRunsWhileBuilding();
    void failedBuildLeavesNoWindow();
    void menuBarShowsTheSharedItems_data();
    void menuBarShowsTheSharedItems();
    void menuAccessorsReturnTheSharedActions();
    void triggeredItemReachesItsHandler();
    void controlAccessorsAreStable();

private:
    // One recorder serves the whole run, so entries left by an earlier test are still in it. A
    // test that counts entries clears the list first.
    RecordingInteraction m_user;
};

void TestWNDMainFrame::initTestCase()
{
    // Installed before the first window exists. It is handed over by address, and as a member it
    // outlives the windows that the tests create.
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
}

void TestWNDMainFrame::cleanup()
{
    // Qt Test calls cleanup() even after a failed check has left the test early. Without this
    // reset, the hook from failedBuildLeavesNoWindow() would go on writing to a local list that no
    // longer exists, and would break later builds.
    WNDMain::setBuildHook(nullptr);
    WNDMain::setRouteObserver(nullptr);
    // The tests never delete the windows they make with new. Later tests rely on their removal
    // here, since one of them requires that no WNDMain is left among the top-level widgets.
    deleteMainWindows();
}

void TestWNDMainFrame::newWindow()
{
    auto *window = new WNDMain;
    // No show() comes before this check: the constructor itself has to leave the window visible.
    QVERIFY(window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Qt keeps the "[*]" marker in windowTitle() and replaces it only in the title passed to the
    // platform window. An unmodified document shows nothing in its place, hence plain "Editor" on
    // the handle.
    QCOMPARE(window->windowTitle(), QStringLiteral("Editor[*]"));
    QCOMPARE(window->windowHandle()->title(), QStringLiteral("Editor"));
    QVERIFY(!window->isWindowModified());
    QCOMPARE(window->contentArea()->size(), QSize(812, 854));
    QCOMPARE(window->centralWidget(), window->contentArea());
    TabPanel *tabs = window->TabPanel1();
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Main Settings"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Widget Settings"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Controls"));
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(tabs->widget(0)->isVisible());
    // isVisible() also depends on the parents, so a page that is not the current one reports false
    // although the window is on screen.
    QVERIFY(!tabs->widget(2)->isVisible());
    tabs->setCurrentIndex(2);
    QCOMPARE(tabs->currentIndex(), 2);
    QVERIFY(tabs->widget(2)->isVisible());
}

void TestWNDMainFrame::cannotLeaveItsSizeLimits()
{
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The band is what the window adds around its content area. The limits are set for the
    // content, so the band must be added to compare them with the window's own limits. With a band
    // of 0 x 22, for example, the minimum window size would be 400 x 522.
    const QSize band = window->size() - window->contentArea()->size();
    window->resize(100, 100);
    // The platform may apply a resize later, so the clamped size is awaited for up to two seconds
    // instead of being read at once.
    QVERIFY(QTest::qWaitFor([&] { return window->contentArea()->size() == QSize(400, 500); }, 2000));
    QCOMPARE(window->minimumSize(), QSize(400, 500) + band);
    QCOMPARE(window->maximumSize(), QSize(32000, 32000) + band);
    // Asking the content area for less gives the smallest size.
    window->resizeContent(QSize(10, 10));
    QCOMPARE(window->contentArea()->size(), QSize(400, 500));
}

void TestWNDMainFrame::secondWindowOpensStaggered()
{
    auto *first = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(first));
    auto *second = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(second));
    // The tests do not fix the step itself. It is enough that the second window opens further
    // right and further down than the first.
    QVERIFY(second->pos() != first->pos());
    const QPoint offset = second->pos() - first->pos();
    QVERIFY2(offset.x() > 0 && offset.y() > 0, qPrintable(QStringLiteral("offset %1,%2").arg(offset.x()).arg(offset.y())));
}

void TestWNDMainFrame::windowControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    // The last two columns are the enabled and visible flags. TextArea1 and both push buttons
    // count as visible although they lie outside the content area; CVIcon alone is really hidden.
    QTest::newRow("TabPanel1") << "TabPanel1" << "TabPanel" << "" << true << true;
    QTest::newRow("TextArea1") << "TextArea1" << "TextArea" << "" << true << true;
    QTest::newRow("PushButton3") << "PushButton3" << "QPushButton" << "Code" << true << true;
    QTest::newRow("PushButton1") << "PushButton1" << "QPushButton" << "Code" << true << true;
    QTest::newRow("lBlSavedPath") << "lBlSavedPath" << "PathLabel" << "Not Saved" << true << true;
    QTest::newRow("BBSaveOptions") << "BBSaveOptions" << "BevelButton" << "Save" << true << true;
    QTest::newRow("CVIcon") << "CVIcon" << "cCVIcon" << "" << true << false;
}

void TestWNDMainFrame::windowControls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    auto *window = new WNDMain;
    QWidget *c = window->_ControlByName(name);
    QVERIFY(c);
    QCOMPARE(c->objectName(), name);
    // The meta-object gives the exact class of the instance, so a control built as a base class or
    // as a further subclass fails here, even where a cast would succeed.
    QCOMPARE(QString::fromLatin1(c->metaObject()->className()), className);
    QCOMPARE(c->parentWidget(), window->contentArea());
    QCOMPARE(c->isEnabled(), enabled);
    QCOMPARE(c->isVisible(), visible);
    // A control that is none of the kinds below leaves this empty, which matches the empty caption
    // in its row.
    QString text;
    if (auto *button = qobject_cast<QAbstractButton *>(c))
        text = button->text();
    else if (auto *label = qobject_cast<QLabel *>(c))
        text = label->text();
    else if (auto *area = qobject_cast<TextArea *>(c))
        text = area->toPlainText();
    QCOMPARE(text, caption);
    if (auto *label = qobject_cast<QLabel *>(c)) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->wordWrap());
        QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
    }
    if (auto *button = qobject_cast<QPushButton *>(c)) {
        // QPushButton can answer Return when it is a default or auto-default button. Both are
        // switched off, and routedEventsReachTheirHandlers() depends on that.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // The window's own controls stand in the order of creation after the tab panel.
    const QStringList own = {"TabPanel1", "TextArea1", "PushButton3", "PushButton1", "lBlSavedPath",
                             "BBSaveOptions", "CVIcon"};
    // controlNames() may list other controls in between. They are filtered out, so the comparison
    // tests the relative order of these seven and ignores the rest.
    QStringList ownInOrder;
    for (const QString &n : window->controlNames())
        if (own.contains(n))
            ownInOrder.append(n);
    QCOMPARE(ownInOrder, own);
    QCOMPARE(window->controlNames().first(), QStringLiteral("TabPanel1"));
    QCOMPARE(window->controlNames().last(), QStringLiteral("CVIcon"));
}

// The three rectangles of a row show which edges a control follows. TabPanel1 keeps its corner at
// 20,38 and loses 40 in width and 58 in height to margins: 812 - 40 = 772 and 854 - 58 = 796 at
// design size, 400 - 40 = 360 and 500 - 58 = 442 at the minimum.
void TestWNDMainFrame::windowControlRectangles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("atDesign");
    QTest::addColumn<QRect>("atMinimum");
    QTest::addColumn<QRect>("atLarge");
    // Design 812 x 854, minimum 400 x 500, large 1600 x 1200.
    QTest::newRow("TabPanel1") << "TabPanel1" << QRect(20, 38, 772, 796) << QRect(20, 38, 360, 442) << QRect(20, 38, 1560, 1142);
    // Stretches with the width, 812 - 80 = 732 and 400 - 80 = 320, but its top stays at -132. With
    // a height of 56 it ends at -76, above the content.
    QTest::newRow("TextArea1") << "TextArea1" << QRect(-296, -132, 732, 56) << QRect(-296, -132, 320, 56) << QRect(-296, -132, 1520, 56);
    // Keeps its distance from the right edge: 812 - 149 = 663, so x is 400 - 663 = -263 at the
    // minimum and 1600 - 663 = 937 at the large size. PushButton1 does the same with a distance of
    // 488.
    QTest::newRow("PushButton3") << "PushButton3" << QRect(149, -64, 139, 20) << QRect(-263, -64, 139, 20) << QRect(937, -64, 139, 20);
    QTest::newRow("PushButton1") << "PushButton1" << QRect(324, -64, 80, 20) << QRect(-88, -64, 80, 20) << QRect(1112, -64, 80, 20);
    // The width is the content width less 154, so the label ends 12 short of BBSaveOptions at all
    // three sizes. At design size it ends at 678 and the button starts at 690.
    QTest::newRow("lBlSavedPath") << "lBlSavedPath" << QRect(20, 14, 658, 20) << QRect(20, 14, 246, 20) << QRect(20, 14, 1446, 20);
    QTest::newRow("BBSaveOptions") << "BBSaveOptions" << QRect(690, 14, 102, 22) << QRect(278, 14, 102, 22) << QRect(1478, 14, 102, 22);
    // Follows no edge. It spans x from -113 to -13 and so stays left of the content at any width.
    QTest::newRow("CVIcon") << "CVIcon" << QRect(-113, 209, 100, 100) << QRect(-113, 209, 100, 100) << QRect(-113, 209, 100, 100);
}

void TestWNDMainFrame::windowControlRectangles()
{
    QFETCH(QString, name);
    QFETCH(QRect, atDesign);
    QFETCH(QRect, atMinimum);
    QFETCH(QRect, atLarge);
    // A single window goes through all the sizes. Coming back to the design size at the end shows
    // that repeated resizing leaves no accumulated offset.
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QWidget *c = window->_ControlByName(name);
    QCOMPARE(contentRect(*window, c), atDesign);
    QVERIFY(resizeShown(*window, QSize(400, 500)));
    QCOMPARE(contentRect(*window, c), atMinimum);
    QVERIFY(resizeShown(*window, QSize(1600, 1200)));
    QCOMPARE(contentRect(*window, c), atLarge);
    QVERIFY(resizeShown(*window, QSize(812, 854)));
    QCOMPARE(contentRect(*window, c), atDesign);
    // A hidden window places its controls at once.
    window->hide();
    // There is no wait after this call, so the rectangles have to be right by the time
    // resizeContent() returns.
    window->resizeContent(QSize(400, 500));
    QCOMPARE(contentRect(*window, c), atMinimum);
}

void TestWNDMainFrame::hiddenControlsNeverShowNorTakeFocus()
{
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    // Keyboard focus exists only in the active window, so the Tab walk below needs this wait.
    QVERIFY(QTest::qWaitForWindowActive(window));
    const QList<QWidget *> hidden = {window->TextArea1(), window->PushButton3(), window->PushButton1(), window->CVIcon()};
    // The last size goes well past the rectangle rows. A control that follows the right edge moves
    // far to the right here, so it has to stay outside by its height above the content: a button
    // at y -64 with height 20 ends at -44.
    for (const QSize &size : {QSize(400, 500), QSize(812, 854), QSize(1600, 1200), QSize(4000, 3000)}) {
        QVERIFY(resizeShown(*window, size));
        const QRect content(QPoint(0, 0), size);
        for (QWidget *c : hidden) {
            QVERIFY2(!contentRect(*window, c).intersects(content), qPrintable(c->objectName()));
            QCOMPARE(c->focusPolicy(), Qt::NoFocus);
        }
    }
    QVERIFY(!window->CVIcon()->isVisible());
    // Walking the whole focus chain never lands on them.
    window->TabPanel1()->setFocus();
    // Sixty is a fixed number of presses, not one computed from the controls. When nothing has
    // focus the key goes to the window, and a null focus widget passes the check because it is not
    // in the list.
    for (int k = 0; k < 60; ++k) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        QVERIFY(!hidden.contains(QApplication::focusWidget()));
    }
}

void TestWNDMainFrame::savedPathElidesWithItsFullTooltip()
{
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    PathLabel *label = window->lBlSavedPath();
    m_user.toolTips.clear();
    // The help event is sent straight to the label, so no hovering or tooltip delay is involved.
    // "Not Saved" fits the label, and text that is not shortened must raise no tooltip.
    QHelpEvent shortHelp(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &shortHelp);
    QVERIFY(m_user.toolTips.isEmpty());

    // The path has 118 characters, while the label is 246 pixels wide at the minimum size. That
    // leaves about two pixels per character, so it has to be shortened whatever the font.
    const QString path = QStringLiteral("/home/designer/") + QString(40, QLatin1Char('x'))
        + QStringLiteral("/deep/") + QString(40, QLatin1Char('y')) + QStringLiteral("/My Widget.qvwdgt");
    label->setText(path);
    QVERIFY(resizeShown(*window, QSize(400, 500)));
    QVERIFY(label->isElided());
    const QString shown = label->shownText();
    // Both ends must survive, so the cut falls in the middle and the start of the path and the
    // file extension remain readable.
    QVERIFY(shown.startsWith(QStringLiteral("/home/")));
    QVERIFY(shown.endsWith(QStringLiteral(".qvwdgt")));
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width());
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &help);
    QCOMPARE(m_user.toolTips.size(), 1);
    QCOMPARE(m_user.toolTips.first().text, path);
    // Shortening affects only what is drawn. text() still returns the full path for code that
    // reads it back.
    QCOMPARE(label->text(), path);
}

void TestWNDMainFrame::saveMenuReportsTheChosenRow()
{
    RouteRecorder recorder;
    auto *window = new MenuValueWindow;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    BevelButton *button = window->BBSaveOptions();
    QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
    QVERIFY(button->menu());
    button->AddRow(QStringLiteral("Save"));
    button->AddRow(QStringLiteral("Save As..."));
    // Starting from -1 ensures that the index seen later comes from the choice made in the menu.
    button->setMenuValue(-1);
    int &valueSeen = window->valueSeen;
    // A press opens the menu at once; choosing the second row reports index 1.
    QTimer::singleShot(0, this, [&] {
        // The timer is queued before the click because an open menu may hold up mouseClick() until
        // it closes. The lambda then runs from within the menu's event loop.
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        menu->actions().at(1)->trigger();
        // Triggering an action from code does not close its menu, so the popup is closed
        // explicitly.
        menu->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // The Action may arrive after the click has returned, so the value is polled instead of
    // compared once.
    QTRY_COMPARE(valueSeen, 1);
    QCOMPARE(recorder.count(window, QStringLiteral("BBSaveOptions_Action")), 1);
    // A press that chooses nothing raises no Action.
    button->setMenuValue(-1);
    QTimer::singleShot(0, this, [&] {
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
        QApplication::activePopupWidget()->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->MenuValue(), -1);
    // Still 1, the count from the first round: opening and dismissing the menu added no call.
    QCOMPARE(recorder.count(window, QStringLiteral("BBSaveOptions_Action")), 1);
}

void TestWNDMainFrame::routedEventsReachTheirHandlers()
{
    RouteRecorder recorder;
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Drops what was recorded while the window was built and opened, such as BBSaveOptions_Open,
    // so that the list below holds the clicks alone.
    recorder.clear();
    // Both buttons lie above the content area, where no pointer could reach them. QTest delivers
    // the click to the widget itself, so their position does not matter.
    QTest::mouseClick(window->PushButton3(), Qt::LeftButton);
    QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
    QCOMPARE(recorder.handlersOf(window), (QStringList{"PushButton3_Action", "PushButton1_Action"}));
    // Return and Escape press neither button.
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_Escape);
    // The size covers the whole record, so these keys may not have reached any other recorded
    // handler either.
    QCOMPARE(recorder.handlersOf(window).size(), 2);
}

void TestWNDMainFrame::noHandlerRunsWhileBuilding()
{
    // Must exist before the window, since the calls of interest happen inside its constructor.
    RouteRecorder recorder;
    auto *window = new WNDMain;
    const int total = int(window->controlNames().size());
    // Only the opening steps run handlers, once each, after both passes.
    QCOMPARE(recorder.count(window, QStringLiteral("BBSaveOptions_Open")), 1);
    // One entry belongs to each recorded call and holds the number of controls at that moment. A
    // handler run halfway through building would have stored a number below the total.
    for (int made : recorder.controlsAtCall)
        QCOMPARE(made, total);
    const QStringList beforeShow = recorder.handlersOf(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->hide();
    window->show();
    QCOMPARE(recorder.count(window, QStringLiteral("BBSaveOptions_Open")), 1);
    // Later events may add calls to the end, so only the part recorded before the wait is
    // compared. It must be unchanged, with nothing inserted or repeated in it.
    QCOMPARE(recorder.handlersOf(window).mid(0, beforeShow.size()), beforeShow);
}

void TestWNDMainFrame::failedBuildLeavesNoWindow()
{
    // Taken as a baseline, so the later check measures the effect of the failed build alone.
    const int before = int(WindowRegistry::windowsOf<WNDMain>().size());
    QStringList made;
    WNDMain::setBuildHook([&made](const QString &name) {
        // The hook is called with the name of each control during the build. Throwing at
        // PushButton1 stops between two known neighbours: PushButton3 is noted before it, and
        // lBlSavedPath comes after it and is never reached.
        if (name == QLatin1String("PushButton1"))
            throw NilObjectException(QStringLiteral("injected"));
        made.append(name);
    });
    // C++ normally skips the destructor of an object whose constructor throws, so whatever the
    // constructor registered has to be undone another way. The two checks on windows below test
    // this.
    QVERIFY_THROWS_EXCEPTION(NilObjectException, WNDMain());
    QCOMPARE(made.last(), QStringLiteral("PushButton3"));
    QVERIFY(!made.contains(QStringLiteral("lBlSavedPath")));
    QCOMPARE(int(WindowRegistry::windowsOf<WNDMain>().size()), before);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<WNDMain *>(w));
    // The hook must go before the next build, or it would throw again outside the macro that
    // expects the exception. The new window then shows that a failed build does not spoil later
    // ones.
    WNDMain::setBuildHook(nullptr);
    auto *window = new WNDMain;
    QVERIFY(window->lBlSavedPath());
}

void TestWNDMainFrame::menuBarShowsTheSharedItems_data()
{
    // The three lists run in parallel: position k in each describes the same menu entry. They must
    // stay equally long, because the test checks only the length of the names against the menu.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");    // names; separators included
    QTest::addColumn<QStringList>("captions"); // "-" for a separator
    QTest::addColumn<QStringList>("shortcuts");
    QTest::newRow("File") << "FileMenu"
        << QStringList{"FileNewWidget", "FileOpen", "UntitledSeparator", "FileSave", "FileSaveAs",
                       "UntitledSeparator0", "FileClose", "UntitledSeparator1", "FileQuit"}
        << QStringList{"New Widget", "Open...", "-", "Save", "Save As...", "-", "Close", "-", "&Quit"}
        << QStringList{"Ctrl+N", "Ctrl+O", "", "Ctrl+S", "Ctrl+Shift+S", "", "Ctrl+W", "", "Ctrl+Q"};
    // Names and captions can differ: EditClear, the sixth entry, is shown as "&Delete" and has no
    // shortcut.
    QTest::newRow("Edit") << "EditMenu"
        << QStringList{"EditUndo", "EditSeparator1", "EditCut", "EditCopy", "EditPaste", "EditClear",
                       "UntitledSeparator2", "EditDuplicate", "UntitledSeparator3", "EditFind", "EditFindAgain",
                       "EditSeparator2", "EditSelectAll"}
        << QStringList{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Duplicate", "-", "Find",
                       "Find Again", "-", "Select &All"}
        << QStringList{"Ctrl+Z", "", "Ctrl+X", "Ctrl+C", "Ctrl+V", "", "", "Ctrl+D", "", "Ctrl+F", "Ctrl+G", "", "Ctrl+A"};
    QTest::newRow("Help") << "HelpMenu" << QStringList{"HelpAbout"} << QStringList{"About..."} << QStringList{""};
}

void TestWNDMainFrame::menuBarShowsTheSharedItems()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, shortcuts);
    auto *first = new WNDMain;
    auto *second = new WNDMain;
    const QList<QAction *> titles = first->menuBar()->actions();
    QCOMPARE(titles.size(), 3);
    QCOMPARE(titles.at(0)->text(), QStringLiteral("&File"));
    QCOMPARE(titles.at(1)->text(), QStringLiteral("&Edit"));
    QCOMPARE(titles.at(2)->text(), QStringLiteral("Help"));
    // Comparing the lists compares pointers, so both windows must hold the very same actions and
    // not equal copies. The menu bars that show them are still separate widgets.
    QCOMPARE(second->menuBar()->actions(), titles);
    QVERIFY(first->menuBar() != second->menuBar());
    QAction *title = nullptr;
    // The title is found by object name, because captions carry "&" markers for their access keys.
    for (QAction *t : titles)
        if (t->objectName() == menu)
            title = t;
    QVERIFY(title && title->menu());
    const QList<QAction *> actions = title->menu()->actions();
    // Checked before the loop, because at(k) needs an index within the list.
    QCOMPARE(actions.size(), items.size());
    for (int k = 0; k < items.size(); ++k) {
        QAction *a = actions.at(k);
        QCOMPARE(a->objectName(), items.at(k));
        if (captions.at(k) == QLatin1String("-")) {
            QVERIFY(a->isSeparator());
        } else {
            QVERIFY(!a->isSeparator());
            QCOMPARE(a->text(), captions.at(k));
        }
        // toString() uses the portable form by default, so "Ctrl+" is expected on macOS as well,
        // where the key shown is Command.
        QCOMPARE(a->shortcut().toString(), shortcuts.at(k));
    }
}

void TestWNDMainFrame::menuAccessorsReturnTheSharedActions()
{
    auto *first = new WNDMain;
    auto *second = new WNDMain;
    using Accessor = QAction *(WNDMain::*)() const;
    // Member pointers let one loop call the same accessor on two windows and compare the results.
    const QList<QPair<QString, Accessor>> accessors = {
        {"HelpMenu", &WNDMain::HelpMenu}, {"HelpAbout", &WNDMain::HelpAbout}, {"EditMenu", &WNDMain::EditMenu},
        {"EditSelectAll", &WNDMain::EditSelectAll}, {"EditSeparator2", &WNDMain::EditSeparator2},
        {"EditFindAgain", &WNDMain::EditFindAgain}, {"EditFind", &WNDMain::EditFind},
        {"UntitledSeparator3", &WNDMain::UntitledSeparator3}, {"EditDuplicate", &WNDMain::EditDuplicate},
        {"UntitledSeparator2", &WNDMain::UntitledSeparator2}, {"EditClear", &WNDMain::EditClear},
        {"EditPaste", &WNDMain::EditPaste}, {"EditCopy", &WNDMain::EditCopy}, {"EditCut", &WNDMain::EditCut},
        {"EditSeparator1", &WNDMain::EditSeparator1}, {"EditUndo", &WNDMain::EditUndo},
        {"FileMenu", &WNDMain::FileMenu}, {"FileQuit", &WNDMain::FileQuit},
        {"UntitledSeparator1", &WNDMain::UntitledSeparator1}, {"FileClose", &WNDMain::FileClose},
        {"UntitledSeparator0", &WNDMain::UntitledSeparator0}, {"FileSaveAs", &WNDMain::FileSaveAs},
        {"FileSave", &WNDMain::FileSave}, {"UntitledSeparator", &WNDMain::UntitledSeparator},
        {"FileOpen", &WNDMain::FileOpen}, {"FileNewWidget", &WNDMain::FileNewWidget},
    };
    // The 26 are the three menu titles and their entries: 9 under File, 13 under Edit and 1 under
    // Help.
    QCOMPARE(accessors.size(), 26);
    QSet<QAction *> distinct;
    for (const auto &[name, accessor] : accessors) {
        QAction *item = (first->*accessor)();
        QVERIFY2(item, qPrintable(name));
        QCOMPARE(item->objectName(), name);
        QCOMPARE((second->*accessor)(), item);
        QCOMPARE(item, MenuBar1::shared()->lookup(name));
        distinct.insert(item);
    }
    // A set drops repeats, so 26 here proves that no two accessors return the same action.
    QCOMPARE(distinct.size(), 26);
    // The left side is the window's member and the right side a free function of the same name.
    // Both must lead to one action.
    QCOMPARE(first->EditSelectAll(), EditSelectAll());
    // On macOS, Qt moves items with the About and Quit roles into the application menu. NoRole
    // keeps an item where it was placed, whatever its caption.
    QCOMPARE(first->HelpAbout()->menuRole(), QAction::AboutRole);
    QCOMPARE(first->FileQuit()->menuRole(), QAction::QuitRole);
    QCOMPARE(first->EditCopy()->menuRole(), QAction::NoRole);
    QVERIFY(first->EditSeparator2()->isSeparator());
    QVERIFY(first->EditMenu()->menu());
}

void TestWNDMainFrame::triggeredItemReachesItsHandler()
{
    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The action is shared between windows and does not itself say which one is meant, so the test
    // first makes its own window the active one.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    int found = 0;
    // Registered as "editfind" although the action is named EditFind, so the handler must be found
    // despite the different case.
    MenuRouter::addHandler(window, QStringLiteral("editfind"), [&found] {
        ++found;
        return true;
    });
    window->EditFind()->trigger();
    // Compared without waiting, so the handler has to run before trigger() returns.
    QCOMPARE(found, 1);
    // The handler holds a reference to the local counter and must not stay registered once the
    // test has ended.
    MenuRouter::removeHandler(window, QStringLiteral("editfind"));
}

void TestWNDMainFrame::controlAccessorsAreStable()
{
    auto *first = new WNDMain;
    auto *second = new WNDMain;
    // Each accessor hands out the window's own control of that name, the same one every time.
    const QList<QPair<QString, QWidget *>> accessed = {
        {QStringLiteral("TabPanel1"), first->TabPanel1()},
        {QStringLiteral("TextArea1"), first->TextArea1()},
        {QStringLiteral("PushButton3"), first->PushButton3()},
        {QStringLiteral("PushButton1"), first->PushButton1()},
        {QStringLiteral("lBlSavedPath"), first->lBlSavedPath()},
        {QStringLiteral("BBSaveOptions"), first->BBSaveOptions()},
        {QStringLiteral("CVIcon"), first->CVIcon()},
    };
    for (const auto &[name, widget] : accessed) {
        QVERIFY(widget);
        QCOMPARE(widget->objectName(), name);
        // findChildren() searches all levels below the window, so a second widget of this name
        // inside a tab page would be counted too.
        QCOMPARE(first->findChildren<QWidget *>(name).size(), 1);
    }
    // Entry 4 is lBlSavedPath in the list above, so this index depends on the order there. A
    // repeated call has to return the same pointer.
    QCOMPARE(static_cast<QWidget *>(first->lBlSavedPath()), accessed.at(4).second);
    QVERIFY(first->lBlSavedPath() != second->lBlSavedPath());
    QVERIFY(first->CVIcon() != second->CVIcon());
    first->lBlSavedPath()->setText(QStringLiteral("/tmp/A.qvwdgt"));
    QCOMPARE(first->lBlSavedPath()->text(), QStringLiteral("/tmp/A.qvwdgt"));
    // The text set on the first window must not reach the second, which still shows its initial
    // caption.
    QCOMPARE(second->lBlSavedPath()->text(), QStringLiteral("Not Saved"));
    QCOMPARE(first->_ControlByName(QStringLiteral("CVIcon")), first->CVIcon());
    // An unknown name gives a null pointer, so callers have to check the result before using it.
    QVERIFY(!first->_ControlByName(QStringLiteral("NoSuchControl")));
    // The names of one window are all different.
    const QStringList names = first->controlNames();
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

// Supplies main() with a QApplication and runs the class. The .moc file is included because a
// Q_OBJECT class defined in a source file needs its generated code in the same unit.
QTEST_MAIN(TestWNDMainFrame)
#include "tst_wndmainframe.moc"
