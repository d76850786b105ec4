#include "platform/edgelocks.h"
#include "platform/windowregistry.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QCloseEvent>
#include <QWidget>

// The edge-lock layout and the front-to-back window registry that the windows build on.
class TestWindowLayoutHelpers : public QObject
{
    Q_OBJECT
private slots:
    void lockedRect_data();
    void lockedRect();
    void placesAtOnceInsideContainers();
    void growToHintKeepsTheLockedEdge();
    void newDesignSurvivesRelayout();
    void shrinkAndLeftwardGrowthKeepTheirEdges();
    void registryOrderFollowsShowAndActivation();
    void registryIdsAreNeverReused();
    void refusedCloseKeepsTheWindowListed();
};

void TestWindowLayoutHelpers::lockedRect_data()
{
    QTest::addColumn<int>("locks");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    const int L = EdgeLocks::LockLeft, T = EdgeLocks::LockTop, R = EdgeLocks::LockRight, B = EdgeLocks::LockBottom;
    // Design: 600 x 400 window, control at (20, 30) 100 x 50.
    QTest::newRow("left top stays") << (L | T) << QSize(800, 500) << QRect(20, 30, 100, 50);
    QTest::newRow("none stays") << 0 << QSize(800, 500) << QRect(20, 30, 100, 50);
    QTest::newRow("right moves") << (R | T) << QSize(800, 500) << QRect(220, 30, 100, 50);
    QTest::newRow("bottom moves") << (L | B) << QSize(800, 500) << QRect(20, 130, 100, 50);
    QTest::newRow("all stretch") << EdgeLocks::LockAll << QSize(800, 500) << QRect(20, 30, 300, 150);
    QTest::newRow("all shrink") << EdgeLocks::LockAll << QSize(550, 380) << QRect(20, 30, 50, 30);
    QTest::newRow("never negative") << EdgeLocks::LockAll << QSize(100, 100) << QRect(20, 30, 0, 0);
}

void TestWindowLayoutHelpers::lockedRect()
{
    QFETCH(int, locks);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    QCOMPARE(EdgeLocks::lockedRect(QRect(20, 30, 100, 50), locks, QSize(600, 400), size), expected);
}

void TestWindowLayoutHelpers::placesAtOnceInsideContainers()
{
    QWidget root;
    root.resize(600, 400);
    auto *locks = new EdgeLocks(&root, QSize(600, 400));
    auto *panel = new QStackedWidget(&root);
    auto *page = new QWidget;
    panel->addWidget(page);
    auto *ok = new QPushButton(QStringLiteral("OK"), &root);
    auto *field = new QWidget(page);
    locks->add(panel, QRect(0, 52, 600, 290), EdgeLocks::LockAll);
    locks->add(ok, QRect(500, 354, 80, 20), EdgeLocks::LockRight | EdgeLocks::LockBottom);
    locks->add(field, QRect(20, 100, 560, 22), EdgeLocks::LockLeft | EdgeLocks::LockTop | EdgeLocks::LockRight);
    // Hidden window: the geometry follows at once, without waiting for resize events.
    root.resize(700, 500);
    locks->relayout();
    QCOMPARE(panel->geometry(), QRect(0, 52, 700, 390));
    QCOMPARE(ok->geometry(), QRect(600, 454, 80, 20));
    QCOMPARE(field->geometry(), QRect(20, 48, 660, 22));
    QCOMPARE(locks->rectAt(field, QSize(600, 400)), QRect(20, 100, 560, 22));
}

void TestWindowLayoutHelpers::newDesignSurvivesRelayout()
{
    // A control re-placed at a grown size keeps its new place through later resizes, which a
    // plain setGeometry would not.
    QWidget root;
    root.resize(600, 400);
    EdgeLocks locks(&root, QSize(600, 400));
    auto *editor = new QWidget(&root);
    auto *side = new QWidget(&root);
    locks.add(editor, QRect(0, 52, 600, 282), EdgeLocks::LockAll);
    locks.add(side, QRect(210, -192, 200, 123), EdgeLocks::LockTop | EdgeLocks::LockRight | EdgeLocks::LockBottom);
    root.resize(600, 406);
    locks.relayout();
    const int sideLocks = EdgeLocks::LockTop | EdgeLocks::LockRight | EdgeLocks::LockBottom;
    const QSize now = root.size();
    QCOMPARE(EdgeLocks::designRectFor(QRect(0, 52, 400, 288), EdgeLocks::LockAll, QSize(600, 400), now),
             QRect(0, 52, 400, 282));
    locks.setDesign(editor, EdgeLocks::designRectFor(QRect(0, 52, 400, 288), EdgeLocks::LockAll, QSize(600, 400), now),
                    EdgeLocks::LockAll);
    locks.setDesign(side, EdgeLocks::designRectFor(QRect(400, 52, 200, 288), sideLocks, QSize(600, 400), now), sideLocks);
    QCOMPARE(editor->geometry(), QRect(0, 52, 400, 288));
    QCOMPARE(side->geometry(), QRect(400, 52, 200, 288));
    root.resize(800, 500);
    locks.relayout();
    QCOMPARE(editor->geometry(), QRect(0, 52, 600, 382));
    QCOMPARE(side->geometry(), QRect(600, 52, 200, 382));
    for (const QSize size : {QSize(560, 370), QSize(900, 1000)})
        for (const int l : {0, int(EdgeLocks::LockAll), sideLocks, int(EdgeLocks::LockRight | EdgeLocks::LockBottom)}) {
            const QRect design(20, 30, 100, 50);
            QCOMPARE(EdgeLocks::designRectFor(EdgeLocks::lockedRect(design, l, QSize(600, 400), size), l,
                                              QSize(600, 400), size),
                     design);
        }
}

void TestWindowLayoutHelpers::growToHintKeepsTheLockedEdge()
{
    QWidget root;
    root.resize(600, 400);
    EdgeLocks locks(&root, QSize(600, 400));
    auto *button = new QPushButton(QStringLiteral("A rather long caption for a small button"), &root);
    locks.add(button, QRect(500, 354, 20, 4), EdgeLocks::LockRight | EdgeLocks::LockBottom | EdgeLocks::GrowToHint);
    const QRect r = locks.rectAt(button, QSize(600, 400));
    QCOMPARE(r.right(), 519);
    QCOMPARE(r.bottom(), 357);
    QCOMPARE(r.size(), button->sizeHint());
}

void TestWindowLayoutHelpers::shrinkAndLeftwardGrowthKeepTheirEdges()
{
    QWidget root;
    root.resize(600, 400);
    EdgeLocks locks(&root, QSize(600, 400));
    auto *narrow = new QPushButton(QStringLiteral("Go"), &root);
    auto *wide = new QPushButton(QStringLiteral("A caption far wider than forty points"), &root);
    locks.add(narrow, QRect(20, 30, 400, 20), EdgeLocks::LockLeft | EdgeLocks::LockTop | EdgeLocks::ShrinkToHint);
    locks.add(wide, QRect(200, 30, 40, 20),
              EdgeLocks::LockLeft | EdgeLocks::LockTop | EdgeLocks::GrowToHint | EdgeLocks::GrowLeftward);
    const QRect n = locks.rectAt(narrow, QSize(600, 400));
    QCOMPARE(n.topLeft(), QPoint(20, 30));
    QCOMPARE(n.width(), narrow->sizeHint().width());
    QCOMPARE(n.height(), 20);
    const QRect w = locks.rectAt(wide, QSize(800, 400));
    QCOMPARE(w.right(), 239);
    QCOMPARE(w.width(), wide->sizeHint().width());
}

void TestWindowLayoutHelpers::registryOrderFollowsShowAndActivation()
{
    WindowRegistry::ensureInstalled();
    QWidget a, b, c;
    a.show();
    b.show();
    c.show();
    QCOMPARE(WindowRegistry::frontToBack().mid(0, 3), (QList<QWidget *>{&c, &b, &a}));
    a.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&a));
    QCOMPARE(WindowRegistry::frontmost(), &a);
    b.hide();
    QCOMPARE(WindowRegistry::frontToBack().mid(0, 2), (QList<QWidget *>{&a, &c}));
    WindowRegistry::bringToFront(&b);
    QCOMPARE(WindowRegistry::frontmost(), &b);
}

void TestWindowLayoutHelpers::registryIdsAreNeverReused()
{
    auto *first = new QWidget;
    first->show();
    const quint64 firstId = WindowRegistry::windowId(first);
    QVERIFY(firstId != 0);
    QCOMPARE(WindowRegistry::windowId(first), firstId);
    delete first;
    QWidget second;
    second.show();
    QVERIFY(WindowRegistry::windowId(&second) != firstId);
    QCOMPARE(WindowRegistry::windowId(nullptr), quint64(0));
}

class Refusing : public QWidget
{
protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

void TestWindowLayoutHelpers::refusedCloseKeepsTheWindowListed()
{
    Refusing window;
    window.show();
    QVERIFY(!window.close());
    QVERIFY(WindowRegistry::frontToBack().contains(&window));
}

QTEST_MAIN(TestWindowLayoutHelpers)
#include "tst_windowlayouthelpers.moc"
