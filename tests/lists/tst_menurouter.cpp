/*
 * Checks how a named command finds its handler: the search starts at a given widget or at the one
 * with focus, climbs through parents to the window and ends at the application, stopping at the
 * first handler that returns true. Most tests build their own RouterFixture and register lambdas
 * that record who was asked. Widget handlers go when their widget does, but qApp outlives each
 * test, so handlers placed there have to be removed explicitly.
 */
#include "platform/exceptions.h"
#include "platform/menurouter.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

// A window holding two controls; the first one, a container, holds the second.
struct RouterFixture
{
    RouterFixture()
    {
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        panel = new QWidget(window);
        layout->addWidget(panel);
        field = new QLineEdit(panel);
        other = new QLineEdit(window);
        layout->addWidget(other);
    }
    // Deleting the window also deletes its child widgets. If a test has already destroyed it, the
    // QPointer is null and the delete does nothing.
    ~RouterFixture() { delete window; }

    // Becomes null by itself when the window is destroyed; the raw pointers below do not, and must
    // not be used after that.
    QPointer<QWidget> window;
    QWidget *panel = nullptr;
    QLineEdit *field = nullptr;
    QLineEdit *other = nullptr;
};

class tst_MenuRouter : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Qt Test calls this after each test function and each data row, even a failed one. The
        // lambdas on qApp capture locals of the test by reference, so they must not outlive it.
        MenuRouter::removeHandler(qApp, QStringLiteral("EditCopy"));
    }

    void namesMatchWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("registered");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("handled");
        QTest::newRow("same") << "EditPaste" << "EditPaste" << true;
        QTest::newRow("design spelling") << "Editcopy" << "EditCopy" << true;
        QTest::newRow("capitals") << "EditDuplicate" << "EDITDUPLICATE" << true;
        QTest::newRow("other item") << "EditCopy" << "EditCut" << false;
    }
    void namesMatchWithoutRegardToCase()
    {
        QFETCH(QString, registered);
        QFETCH(QString, asked);
        QFETCH(bool, handled);
        RouterFixture f;
        int runs = 0;
        MenuRouter::addHandler(f.field, registered, [&] { ++runs; return true; });
        QCOMPARE(MenuRouter::dispatch(asked, f.field), handled);
        QCOMPARE(MenuRouter::canHandle(asked, f.field), handled);
        // Stays at 1 for a match although two calls were made: dispatch runs the handler, while
        // canHandle only looks for one.
        QCOMPARE(runs, handled ? 1 : 0);
    }

    void focusedControlFirstThenWindowThenApplication()
    {
        RouterFixture f;
        QStringList order;
        bool fieldAnswer = false;
        bool windowAnswer = false;
        // The answers are captured by reference, so changing a flag below alters what a handler
        // returns without registering it again.
        MenuRouter::addHandler(f.field, "EditCopy", [&] { order << "field"; return fieldAnswer; });
        MenuRouter::addHandler(f.window, "editcopy", [&] { order << "window"; return windowAnswer; });
        MenuRouter::addHandler(qApp, "EDITCOPY", [&] { order << "app"; return true; });
        MenuRouter::addHandler(f.other, "EditCopy", [&] { order << "other"; return true; });

        fieldAnswer = true;
        QVERIFY(MenuRouter::dispatch("EditCopy", f.field));
        QCOMPARE(order, QStringList({"field"}));

        // A handler that declines lets the command go on; a sibling control is never asked.
        order.clear();
        fieldAnswer = false;
        QVERIFY(MenuRouter::dispatch("EditCopy", f.field));
        QCOMPARE(order, QStringList({"field", "window", "app"}));
        order.clear();
        windowAnswer = true;
        QVERIFY(MenuRouter::dispatch("EditCopy", f.field));
        QCOMPARE(order, QStringList({"field", "window"}));

        // A control without a handler passes the command through its parent to its window.
        order.clear();
        // windowAnswer is still true from the step before, so the search ends at the window and
        // "app" is not recorded. The field lies below the starting panel and is not asked.
        QVERIFY(MenuRouter::dispatch("EditCopy", f.panel));
        QCOMPARE(order, QStringList({"window"}));
    }

    void realFocusIsTheStart()
    {
        RouterFixture f;
        QString who;
        MenuRouter::addHandler(f.field, "EditCopy", [&] { who = "field"; return true; });
        MenuRouter::addHandler(f.other, "EditCopy", [&] { who = "other"; return true; });
        f.window->show();
        QApplication::setActiveWindow(f.window);
        // QApplication reports a focus widget only while a window is active, so activation has to
        // be awaited before focus is checked.
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        f.other->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.other));
        QVERIFY(MenuRouter::dispatch("EditCopy"));
        QCOMPARE(who, QString("other"));
        f.field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.field));
        QVERIFY(MenuRouter::dispatch("editcopy"));
        QCOMPARE(who, QString("field"));
    }

    void handlersGoWithTheirHolder()
    {
        auto *f = new RouterFixture;
        MenuRouter::addHandler(f->field, "EditCopy", [] { return true; });
        QVERIFY(MenuRouter::hasHandler(f->field, "editCOPY"));
        MenuRouter::addHandler(f->field, "EditCopy", [] { return false; });
        QVERIFY(!MenuRouter::dispatch("EditCopy", f->field)); // replaced, not added
        MenuRouter::removeHandler(f->field, "EditCOPY");
        QVERIFY(!MenuRouter::canHandle("EditCopy", f->field));
        delete f;
        QVERIFY(!MenuRouter::dispatch("EditCopy", nullptr));
        // A null holder is refused with an exception instead of being ignored.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, MenuRouter::addHandler(nullptr, "EditCopy", [] { return true; }));
    }

    void aHandlerMayCloseItsWindow()
    {
        auto *f = new RouterFixture;
        bool appRan = false;
        // The handler destroys its own holder while dispatch is still running, then declines.
        // Dispatch must therefore still reach qApp after the widgets on its path are gone.
        MenuRouter::addHandler(f->field, "FileClose", [&] { delete f->window.data(); return false; });
        MenuRouter::addHandler(qApp, "FileClose", [&] { appRan = true; return true; });
        QVERIFY(MenuRouter::dispatch("FileClose", f->field));
        QVERIFY(appRan);
        QVERIFY(f->window.isNull());
        delete f;
        // cleanup() removes only "EditCopy", so this handler, which refers to the local appRan, is
        // removed here.
        MenuRouter::removeHandler(qApp, "FileClose");
    }

    void actionsDispatchTheirItem()
    {
        RouterFixture f;
        int runs = 0;
        MenuRouter::addHandler(qApp, "EditCopy", [&] { ++runs; return true; });
        QAction action("&Copy");
        MenuRouter::bindAction(&action, "EditCopy");
        action.trigger();
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(tst_MenuRouter)
#include "tst_menurouter.moc"
