#include "dialogfixtures.h"

#include "dialogs/wndfind.h"
#include "platform/menubar1.h"
#include "platform/menurouter.h"
#include "platform/recordinginteraction.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

// The Find window and how it asks the frontmost searchable window.
class tst_Find : public QObject
{
    Q_OBJECT

    RecordingInteraction user;
    // Owned by this class: init creates it, cleanup deletes it and sets it back to null.
    ScopedInteraction *scope = nullptr;

    // Returns null when the window cannot be brought to the front, so callers check the result
    // with QVERIFY before using it. QVERIFY itself cannot stand in here, since it returns without
    // a value. The text is replaced even if the window was already open.
    WNDFind *openFind(const QString &text = QString())
    {
        WNDFind *find = WNDFind::instance();
        find->txtSearch()->setText(text);
        if (!bringForward(find))
            return nullptr;
        return find;
    }

private slots:
    void init()
    {
        // Assigning a new value empties the recorder but keeps its address, which the scope on the
        // next line is given.
        user = RecordingInteraction();
        scope = new ScopedInteraction(&user);
    }
    void cleanup()
    {
        // A test that closed its window leaves existing() null, and deleting null does nothing.
        // Windows that were closed but still wait for deferred deletion are freed by flushDeletes.
        delete WNDFind::existing();
        flushDeletes();
        delete scope;
        scope = nullptr;
    }

    void windowAndControls()
    {
        WNDFind *find = WNDFind::instance();
        QVERIFY(find->isVisible());
        QCOMPARE(find->windowTitle(), QStringLiteral("Find"));
        QCOMPARE(find->size(), QSize(592, 71));
        QCOMPARE(find->minimumSize(), QSize(64, 64));
        QCOMPARE(find->maximumSize(), QSize(32000, 32000));
        QCOMPARE(find->windowType(), Qt::Window);
        // The flags are tested one at a time, so extra flags added by the platform do no harm.
        const Qt::WindowFlags flags = find->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
        QCOMPARE(find->windowModality(), Qt::NonModal);
        // No menu bar of its own.
        QVERIFY(!find->findChild<QMenuBar *>());

        QCOMPARE(find->txtSearch()->geometry(), QRect(120, 29, 343, 22));
        QVERIFY(find->txtSearch()->text().isEmpty());
        QVERIFY(find->txtSearch()->placeholderText().isEmpty());
        QCOMPARE(find->Label1()->geometry(), QRect(8, 29, 100, 20));
        QCOMPARE(find->Label1()->text(), QStringLiteral("Search"));
        QVERIFY(find->Label1()->alignment() & Qt::AlignRight);
        QCOMPARE(find->PBSearch()->pos(), QPoint(475, 30));
        QVERIFY(find->PBSearch()->width() >= 80 && find->PBSearch()->height() >= 20);
        // QRect::bottom() is top + height - 1. With the top at 30, a button 41 high ends at 70 and
        // still fits the window's 71 pixels, while one 42 high does not.
        QVERIFY(find->PBSearch()->geometry().bottom() < 71);
        QCOMPARE(find->PBSearch()->text(), QStringLiteral("Search"));
        QVERIFY(find->PBSearch()->isDefault());
        // The accessors and the object names must lead to the same widgets, so renaming an object
        // breaks these lookups even when the accessor still works.
        QCOMPARE(find->txtSearch(), find->findChild<QLineEdit *>(QStringLiteral("txtSearch")));
        QCOMPARE(find->PBSearch(), find->findChild<QPushButton *>(QStringLiteral("PBSearch")));
        QCOMPARE(find->Label1(), find->findChild<QLabel *>(QStringLiteral("Label1")));

        // The Find window answers Find Again and Close itself, which the shortcut tests further
        // down depend on. It registers nothing for EditFind.
        QVERIFY(MenuRouter::hasHandler(find, QStringLiteral("EditFindAgain")));
        QVERIFY(MenuRouter::hasHandler(find, QStringLiteral("FileClose")));
        QVERIFY(!MenuRouter::hasHandler(find, QStringLiteral("EditFind")));
    }

    // The field and the button are the only two tab stops, so the second Tab wraps back to the
    // field. The final check shows that Tab was not typed into the text.
    void tabGoesFromFieldToButton()
    {
        WNDFind *find = openFind();
        QVERIFY(find);
        find->txtSearch()->setFocus();
        QTest::keyClick(find->txtSearch(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), find->PBSearch());
        QTest::keyClick(find->PBSearch(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), find->txtSearch());
        QVERIFY(find->txtSearch()->text().isEmpty());
    }

    // Separates the two ways to reach the window: existing() only looks and may give null, while
    // instance() creates the window when there is none and otherwise returns the open one with its
    // text untouched.
    void accessorKeepsTheOpenWindowAndStartsFreshAfterClosing()
    {
        QVERIFY(!WNDFind::existing());
        QVERIFY(!WNDFind::existing()); // asking creates none
        WNDFind *find = openFind(QStringLiteral("red"));
        QVERIFY(find);
        QWidget other;
        QVERIFY(bringForward(&other));
        QCOMPARE(WNDFind::instance(), find);
        QCOMPARE(WNDFind::existing(), find);
        QCOMPARE(WindowRegistry::frontmost(), &other); // the accessor raises nothing
        QCOMPARE(find->txtSearch()->text(), QStringLiteral("red"));

        // Turns null when the window is destroyed. existing() must be empty right after close(),
        // before deferred deletes run, or a Find opened in between would get the dying window.
        QPointer<WNDFind> old(find);
        QVERIFY(find->close());
        QVERIFY(!WNDFind::existing());
        flushDeletes();
        QVERIFY(old.isNull());
        WNDFind *fresh = WNDFind::instance();
        QVERIFY(fresh->isVisible());
        QVERIFY(fresh->txtSearch()->text().isEmpty());
    }

    void searchAsksTheFrontmostSearchableWindowOnce_data()
    {
        // Windows behind the Find window, front first: S = searchable finding, s = searchable
        // finding nothing, w = any other window.
        QTest::addColumn<QString>("windows");
        // The index counts every letter of the string, w included, so in "wS" the searchable
        // window is number 1. With -1 no index matches, and every searchable window is expected to
        // stay unasked.
        QTest::addColumn<int>("asked"); // index of the window asked, -1 none
        QTest::addColumn<int>("beeps");
        // With nobody to ask there is no beep either. A beep means that a window was asked and
        // found nothing.
        QTest::newRow("no window") << "" << -1 << 0;
        QTest::newRow("only other windows") << "ww" << -1 << 0;
        QTest::newRow("found") << "S" << 0 << 0;
        QTest::newRow("not found") << "s" << 0 << 1;
        // A failed search ends at the first searchable window: S would have found the text, yet
        // the result is still one beep.
        QTest::newRow("front finds nothing, back not tried") << "sS" << 0 << 1;
        QTest::newRow("front finds, back not tried") << "Ss" << 0 << 0;
        QTest::newRow("other window in front passed over") << "wS" << 1 << 0;
        QTest::newRow("other windows between") << "wwsS" << 2 << 1;
    }

    void searchAsksTheFrontmostSearchableWindowOnce()
    {
        QFETCH(QString, windows);
        QFETCH(int, asked);
        QFETCH(int, beeps);
        // Owns the windows, also when a failed check returns early. It fills back to front, the
        // reverse of the string, so later lookups go through searchable instead.
        std::vector<std::unique_ptr<QWidget>> made;
        // Lines up with the letters of windows: entry i is null where letter i is w. It owns
        // nothing.
        QList<SearchableTestWindow *> searchable(windows.size(), nullptr);
        // Shown back to front, so the first letter ends in front.
        for (qsizetype i = windows.size() - 1; i >= 0; --i) {
            const QChar kind = windows.at(i);
            if (kind == u'w') {
                made.push_back(std::make_unique<QWidget>());
            } else {
                // The typed pointer is kept before ownership passes to made, which knows the
                // window only as a QWidget.
                auto *s = new SearchableTestWindow(kind == u'S');
                searchable[i] = s;
                made.push_back(std::unique_ptr<QWidget>(s));
            }
            made.back()->resize(150, 80);
            QVERIFY(bringForward(made.back().get()));
        }
        // Outer spaces and mixed case show that the text is handed over as typed, neither trimmed
        // nor folded.
        WNDFind *find = openFind(QStringLiteral(" Mixed Case "));
        QVERIFY(find);
        QCOMPARE(WindowRegistry::frontmost(), find);

        QTest::mouseClick(find->PBSearch(), Qt::LeftButton);

        for (int i = 0; i < searchable.size(); ++i) {
            if (!searchable.at(i))
                continue;
            // Comparing whole lists also catches a second request to the same window. For "wwsS"
            // with asked 2, entry 2 must hold the text exactly once and entry 3 must be empty.
            QCOMPARE(searchable.at(i)->searches,
                     i == asked ? QStringList{QStringLiteral(" Mixed Case ")} : QStringList());
        }
        QCOMPARE(user.beeps, beeps);
        // A failed search is reported by the beep alone, without a message.
        QVERIFY(user.messages.isEmpty());
        // The window and its text stay; the order is unchanged.
        QCOMPARE(WNDFind::existing(), find);
        QCOMPARE(find->txtSearch()->text(), QStringLiteral(" Mixed Case "));
        QCOMPARE(WindowRegistry::frontmost(), find);
    }

    void emptyTextIsSearchedToo()
    {
        SearchableTestWindow main(false);
        QVERIFY(bringForward(&main));
        WNDFind *find = openFind();
        QVERIFY(find);
        find->PBSearch()->click();
        // A list holding one empty string differs from an empty list: the window was asked, with
        // empty text. It was built to find nothing, hence the one beep.
        QCOMPARE(main.searches, QStringList{QString()});
        QCOMPARE(user.beeps, 1);
    }

    void onlyTheButtonStartsASearch()
    {
        SearchableTestWindow main(true);
        QVERIFY(bringForward(&main));
        WNDFind *find = openFind();
        QVERIFY(find);
        find->txtSearch()->setFocus();
        // Typing alone must not search, so the list is still empty after three letters.
        QTest::keyClicks(find->txtSearch(), QStringLiteral("abc"));
        QVERIFY(main.searches.isEmpty());
        QTest::keyClick(find->txtSearch(), Qt::Key_Return); // the default button
        QCOMPARE(main.searches, QStringList{"abc"});
        // Key_Enter is the keypad key. Repeating an unchanged text searches again, so the list
        // grows to two equal entries.
        QTest::keyClick(find->txtSearch(), Qt::Key_Enter);
        QCOMPARE(main.searches, (QStringList{"abc", "abc"}));
        QCOMPARE(find->txtSearch()->text(), QStringLiteral("abc"));
    }

    // Escape closes the window as its close box does: gone, and the next Find opens a new one.
    void escapeClosesTheWindow_data()
    {
        QTest::addColumn<bool>("inField");
        QTest::newRow("in the field") << true;
        QTest::newRow("on the button") << false;
    }

    void escapeClosesTheWindow()
    {
        QFETCH(bool, inField);
        SearchableTestWindow main(true);
        QVERIFY(bringForward(&main));
        // Guards the window, so the check after flushDeletes can see that it was really freed and
        // not just hidden.
        QPointer<WNDFind> find = openFind(QStringLiteral("abc"));
        QVERIFY(find);
        // The two branches have unrelated pointer types, so one is cast to QWidget and the other
        // converts to match.
        QWidget *target = inField ? static_cast<QWidget *>(find->txtSearch()) : find->PBSearch();
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!WNDFind::existing());
        flushDeletes();
        QVERIFY(find.isNull());
        // Nothing was searched on the way out.
        QVERIFY(main.searches.isEmpty());
        // Opens a second window, which must not inherit "abc". cleanup deletes it.
        WNDFind *fresh = WNDFind::instance();
        QVERIFY(fresh->txtSearch()->text().isEmpty());
    }

    // With and without a main window that shows the shared menu bar.
    void shortcutsReachTheFindWindowInFront_data()
    {
        QTest::addColumn<bool>("withMainWindow");
        QTest::newRow("main window open") << true;
        QTest::newRow("no main window") << false;
    }

    void shortcutsReachTheFindWindowInFront()
    {
        QFETCH(bool, withMainWindow);
        // Stands in for a main window: its own bar, searchable, answering Close by closing itself.
        class MainStandIn : public QMainWindow, public searchableWindow
        {
        public:
            // Notes the text and reports that nothing was found, which is why exactly one beep is
            // expected after Ctrl+G.
            bool Search(const QString &text) override
            {
                searches << text;
                return false;
            }
            QStringList searches;
        };
        std::unique_ptr<MainStandIn> main;
        int mainCloses = 0;
        if (withMainWindow) {
            main = std::make_unique<MainStandIn>();
            MenuBar1::shared()->createMenuBar(main.get());
            // Only counts Close requests and leaves the window open, so a Ctrl+W that went past
            // the Find window would show up in mainCloses.
            MenuRouter::addHandler(main.get(), QStringLiteral("FileClose"), [&] { ++mainCloses; return true; });
            main->resize(300, 200);
            QVERIFY(bringForward(main.get()));
        }
        WNDFind *find = openFind(QStringLiteral("needle"));
        QVERIFY(find);
        QPointer<WNDFind> guard(find);
        find->txtSearch()->setFocus();

        // The key goes to the text field, yet it must act as Find Again on the Find window, which
        // passes "needle" to the window behind it.
        QTest::keyClick(find->txtSearch(), Qt::Key_G, Qt::ControlModifier);
        if (withMainWindow) {
            QCOMPARE(main->searches, QStringList{"needle"});
            QCOMPARE(user.beeps, 1);
        } else {
            QCOMPARE(user.beeps, 0); // nothing to search
        }
        QCOMPARE(WNDFind::existing(), find);

        // Close must hit the Find window only. Afterwards the main window is still visible and its
        // count of searches is still 1, so closing did not search either.
        QTest::keyClick(find->txtSearch(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!WNDFind::existing());
        flushDeletes();
        QVERIFY(guard.isNull());
        QCOMPARE(mainCloses, 0);
        if (main) {
            QVERIFY(main->isVisible());
            QCOMPARE(main->searches.size(), 1);
        }
    }

    // From front to back the order ends as main, Find, behind. If Ctrl+G reached the Find window
    // instead of main, behind would note a search for "x".
    void menuItemsInAnotherWindowGoToThatWindow()
    {
        QMainWindow main;
        MenuBar1::shared()->createMenuBar(&main);
        int mainFindAgain = 0;
        MenuRouter::addHandler(&main, QStringLiteral("EditFindAgain"), [&] { ++mainFindAgain; return true; });
        SearchableTestWindow behind(true);
        QVERIFY(bringForward(&behind));
        WNDFind *find = openFind(QStringLiteral("x"));
        QVERIFY(find);
        main.resize(300, 200);
        QVERIFY(bringForward(&main));
        QTest::keyClick(&main, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(mainFindAgain, 1);
        QVERIFY(behind.searches.isEmpty());
        QTest::keyClick(&main, Qt::Key_W, Qt::ControlModifier); // not answered there: nothing closes
        QCOMPARE(WNDFind::existing(), find);
    }

    void resizingMovesNoControl_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << QSize(900, 300);
        // The field covers x 120 to 462 and the button starts at 475, so at width 200 the button
        // lies wholly outside the window. It must keep its place even then.
        QTest::newRow("smaller") << QSize(200, 64);
        QTest::newRow("minimum") << QSize(64, 64);
    }

    void resizingMovesNoControl()
    {
        QFETCH(QSize, size);
        WNDFind *find = openFind();
        QVERIFY(find);
        const QRect field = find->txtSearch()->geometry();
        const QRect label = find->Label1()->geometry();
        const QRect button = find->PBSearch()->geometry();
        find->resize(size);
        // A window system may apply a new size later, so this polls until the size arrives.
        // Comparing the controls earlier could pass before any resize took place.
        QTRY_COMPARE(find->size(), size);
        QCOMPARE(find->txtSearch()->geometry(), field);
        QCOMPARE(find->Label1()->geometry(), label);
        QCOMPARE(find->PBSearch()->geometry(), button);
    }
};

QTEST_MAIN(tst_Find)
#include "tst_find.moc"
