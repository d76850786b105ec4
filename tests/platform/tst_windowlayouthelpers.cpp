#include "platform/designscale.h"
#include "platform/edgelocks.h"
#include "platform/readingorder.h"
#include "platform/scrolledcanvas.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QCloseEvent>
#include <QWidget>

namespace {

// A root of 600 x 400, at its design size, with its edge locks.
struct DesignRoot
{
    DesignRoot() { root.resize(600, 400); }
    QWidget root;
    EdgeLocks locks{&root, QSize(600, 400)};
};

} // namespace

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
    void designScaleFollowsTheFont_data();
    void designScaleFollowsTheFont();
    void leastSizeKeepsControlsApartAndInside();
    void seamsGrowWithTheScale_data();
    void seamsGrowWithTheScale();
    void controlsAreCutBackToTheirContainer();
    void canvasScrollsOnlyWhereTheControlsNeedMore();
    void readingOrderGoesRowByRow();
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
    DesignRoot fixture;
    QWidget &root = fixture.root;
    EdgeLocks &locks = fixture.locks;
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
    DesignRoot fixture;
    QWidget &root = fixture.root;
    EdgeLocks &locks = fixture.locks;
    auto *button = new QPushButton(QStringLiteral("A rather long caption for a small button"), &root);
    locks.add(button, QRect(500, 354, 20, 4), EdgeLocks::LockRight | EdgeLocks::LockBottom | EdgeLocks::GrowToHint);
    const QRect r = locks.rectAt(button, QSize(600, 400));
    QCOMPARE(r.right(), 519);
    QCOMPARE(r.bottom(), 357);
    QCOMPARE(r.size(), button->sizeHint());
}

void TestWindowLayoutHelpers::shrinkAndLeftwardGrowthKeepTheirEdges()
{
    DesignRoot fixture;
    QWidget &root = fixture.root;
    EdgeLocks &locks = fixture.locks;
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

void TestWindowLayoutHelpers::designScaleFollowsTheFont_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("most");
    // The design font holds every design rectangle as it is.
    QTest::newRow("design font") << 9 << 1.0 << 1.0;
    QTest::newRow("smaller") << 7 << 1.0 << 1.0;
    QTest::newRow("12 pt") << 12 << 1.25 << 1.45;
    QTest::newRow("14 pt") << 14 << 1.5 << 1.7;
}

void TestWindowLayoutHelpers::designScaleFollowsTheFont()
{
    QFETCH(int, pointSize);
    QFETCH(double, least);
    QFETCH(double, most);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    const double factor = DesignScale::factor(font);
    QVERIFY2(factor >= least && factor <= most, qPrintable(QString::number(factor)));
    if (pointSize <= 9)
        QCOMPARE(factor, 1.0);
    QCOMPARE(DesignScale::scaled(QRect(40, 630, 189, 20), 1.0), QRect(40, 630, 189, 20));
    // Edges are scaled, so controls that meet in the design still meet.
    const QRect left = DesignScale::scaled(QRect(40, 630, 109, 20), factor);
    const QRect right = DesignScale::scaled(QRect(149, 630, 80, 22), factor);
    QCOMPARE(left.right() + 1, right.left());
    QCOMPARE(DesignScale::scaled(QSize(812, 854), factor), DesignScale::scaled(QRect(0, 0, 812, 854), factor).size());
    // A small window grows only as far as the room lets it.
    QCOMPARE(DesignScale::factorWithin(QSize(500, 100), QSize(600, 1000), font), std::min(factor, 1.2));
    QCOMPARE(DesignScale::factorWithin(QSize(500, 100), QSize(300, 1000), font), 1.0);
}

void TestWindowLayoutHelpers::leastSizeKeepsControlsApartAndInside()
{
    DesignRoot fixture;
    QWidget &root = fixture.root;
    EdgeLocks &locks = fixture.locks;
    auto *list = new QTreeWidget(&root);
    auto *fixed = new QPushButton(QStringLiteral("Fixed"), &root);
    auto *mover = new QPushButton(QStringLiteral("Mover"), &root);
    locks.add(list, QRect(20, 20, 560, 300), EdgeLocks::LockAll);
    locks.add(fixed, QRect(20, 340, 200, 20), EdgeLocks::LockLeft | EdgeLocks::LockTop);
    locks.add(mover, QRect(500, 340, 80, 20), EdgeLocks::LockRight | EdgeLocks::LockBottom);
    // The button that follows the right edge comes within 8 points of the fixed one at width 328,
    // not pressed against it; the fixed one keeps 8 points below it at height 368.
    QCOMPARE(locks.leastSize(), QSize(328, 368));
    // A hidden control counts for nothing; a shown one counts again.
    fixed->hide();
    QCOMPARE(locks.leastSize(), QSize(140, 200)); // the list keeps 100 x 100
    fixed->show();
    QCOMPARE(locks.leastSize(), QSize(328, 368));
    // A wrapped label below them keeps the width at which its text fits its two lines.
    auto *label = new QLabel(QStringLiteral("Words that wrap onto a second line where the label grows narrow, "
                                            "as every description does when its page narrows"),
                             &root);
    label->setWordWrap(true);
    const int twoLines = 2 * label->fontMetrics().height() + 2;
    locks.add(label, QRect(20, 396 - twoLines, 560, twoLines),
              EdgeLocks::LockLeft | EdgeLocks::LockTop | EdgeLocks::LockRight);
    const QSize least = locks.leastSize();
    QVERIFY(least.width() > 328);
    const int width = locks.rectAt(label, least).width();
    QVERIFY(label->heightForWidth(width) <= twoLines);
    QVERIFY(label->heightForWidth(width - 1) > twoLines);
    // Given another text or another font, the label is measured again.
    const QString words = label->text();
    label->setText(QStringLiteral("Few words"));
    locks.invalidate();
    QCOMPARE(locks.leastSize().width(), 328);
    label->setText(words);
    locks.invalidate();
    QCOMPARE(locks.leastSize(), least);
    QFont larger = label->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    label->setFont(larger);
    locks.invalidate();
    QVERIFY(locks.leastSize().width() > least.width());
}

void TestWindowLayoutHelpers::seamsGrowWithTheScale_data()
{
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("second");
    QTest::addColumn<double>("scale");
    // Rows of the icon settings: a slider over the caption below it, a caption beside its swatch;
    // each pair meets on one point of the design, which at 4/3 rounds to two pixels.
    const QRect slider(40, 738, 189, 23), caption(40, 760, 97, 20);
    const QRect label(40, 598, 109, 20), swatch(148, 596, 80, 22);
    QTest::newRow("one above the other") << slider << caption << 1.0;
    QTest::newRow("one above the other, scaled") << slider << caption << 4.0 / 3.0;
    QTest::newRow("side by side") << label << swatch << 1.0;
    QTest::newRow("side by side, scaled") << label << swatch << 4.0 / 3.0;
}

// Controls that meet on a seam in the design still let the root narrow at a larger scale, where
// the seam's edges round to two pixels apart.
void TestWindowLayoutHelpers::seamsGrowWithTheScale()
{
    QFETCH(QRect, first);
    QFETCH(QRect, second);
    QFETCH(double, scale);
    const QSize design(600, 800);
    QWidget root;
    root.resize(DesignScale::scaled(design, scale));
    EdgeLocks locks(&root, design, scale);
    auto *a = new QWidget(&root);
    auto *b = new QWidget(&root);
    locks.add(a, first, EdgeLocks::LockLeft | EdgeLocks::LockTop);
    locks.add(b, second, EdgeLocks::LockLeft | EdgeLocks::LockTop);
    const QRect shared = locks.rectAt(a, root.size()) & locks.rectAt(b, root.size());
    QVERIFY(!shared.isEmpty());
    QCOMPARE(std::min(shared.width(), shared.height()), scale == 1.0 ? 1 : 2);
    // The root narrows to where the controls keep their margin, and no further.
    const int right = std::max(locks.rectAt(a, root.size()).right(), locks.rectAt(b, root.size()).right());
    QCOMPARE(locks.leastSize().width(), right + 1 + int(8 * scale));
}

void TestWindowLayoutHelpers::controlsAreCutBackToTheirContainer()
{
    DesignRoot fixture;
    QWidget &root = fixture.root;
    EdgeLocks &locks = fixture.locks;
    auto *field = new QLineEdit(&root);
    auto *swatch = new QWidget(&root);
    locks.add(field, QRect(20, 72, 560, 22), EdgeLocks::LockLeft | EdgeLocks::LockTop);
    locks.add(swatch, QRect(400, 120, 80, 22), EdgeLocks::LockLeft | EdgeLocks::LockTop);
    // At and above the design size the rectangles stand as designed.
    QCOMPARE(locks.rectAt(field, QSize(600, 400)), QRect(20, 72, 560, 22));
    QCOMPARE(locks.rectAt(field, QSize(900, 400)), QRect(20, 72, 560, 22));
    // Narrower, the field ends 8 points inside the root; never narrower than its text.
    QCOMPARE(locks.rectAt(field, QSize(300, 400)), QRect(20, 72, 272, 22));
    QCOMPARE(locks.rectAt(field, QSize(60, 400)).width(), field->sizeHint().width());
    // A control with nothing to cut keeps its size.
    QCOMPARE(locks.rectAt(swatch, QSize(300, 400)), QRect(400, 120, 80, 22));
}

void TestWindowLayoutHelpers::canvasScrollsOnlyWhereTheControlsNeedMore()
{
    ScrolledCanvas area;
    auto *locks = new EdgeLocks(area.canvas(), QSize(600, 400));
    area.setLocks(locks);
    auto *list = new QTreeWidget(area.canvas());
    auto *button = new QPushButton(QStringLiteral("OK"), area.canvas());
    locks->add(list, QRect(0, 0, 600, 340), EdgeLocks::LockAll);
    locks->add(button, QRect(500, 354, 80, 20), EdgeLocks::LockRight | EdgeLocks::LockBottom);
    QCOMPARE(area.focusPolicy(), Qt::NoFocus);
    area.resize(700, 500);
    area.fitTo(area.size());
    QCOMPARE(area.canvas()->size(), QSize(700, 500));
    QCOMPARE(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(button->geometry(), QRect(600, 454, 80, 20));
    // Shorter than the list needs: the canvas keeps that height and scrolls, narrowed by the bar.
    area.resize(700, 100);
    area.fitTo(area.size());
    const int bar = area.verticalScrollBar()->sizeHint().width();
    QCOMPARE(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(area.canvas()->size(), QSize(700 - bar, locks->leastSize().height()));
    QCOMPARE(list->height(), 100);
    QCOMPARE(button->geometry().right(), 700 - bar - 21);
}

void TestWindowLayoutHelpers::readingOrderGoesRowByRow()
{
    QWidget root;
    QHash<const QWidget *, QRect> rects;
    const auto make = [&](const char *name, const QRect &r) {
        auto *w = new QWidget(&root);
        w->setObjectName(QLatin1String(name));
        rects.insert(w, r);
        return w;
    };
    // A swatch a little higher than the slider beside it shares its row; the check box under
    // both comes after.
    const QList<QWidget *> widgets = {make("slider", {40, 791, 189, 23}), make("swatch", {241, 785, 80, 22}),
                                      make("popup", {241, 759, 80, 20}), make("check", {40, 830, 100, 20}),
                                      make("field", {258, 123, 514, 22})};
    QStringList names;
    for (QWidget *w : ReadingOrder::sorted(widgets, [&](const QWidget *w) { return rects.value(w); }))
        names << w->objectName();
    QCOMPARE(names, (QStringList{"field", "popup", "slider", "swatch", "check"}));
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
