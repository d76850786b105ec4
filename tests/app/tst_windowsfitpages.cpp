#include "windowsfitfixture.h"

using namespace WindowsFit;

namespace {

// The sizes a page is looked at in.
enum class Size { Least, Opening, Design };

// Scrolls the area until the control shows. A text field answers the scroll area with its cursor
// alone, so the control's whole rectangle is asked for as well.
void scrollTo(ScrolledCanvas *area, QWidget *control)
{
    area->ensureWidgetVisible(control, 0, 0);
    const QRect r = inCanvas(area, control);
    area->ensureVisible(r.left() + r.width() / 2, r.top() + r.height() / 2, r.width() / 2, r.height() / 2);
}

// In view: all of it inside the viewport, or, along a side on which it is larger than the viewport,
// all that the viewport shows.
bool inView(const ScrolledCanvas *area, const QWidget *control)
{
    const QRect r(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
    const QRect view = area->viewport()->rect();
    const QRect seen = r & view;
    return seen.width() >= std::min(r.width(), view.width()) && seen.height() >= std::min(r.height(), view.height());
}

// Two controls lie over each other where they share more than a one-pixel seam: the design's rows
// meet on one in places (the icon-size slider and the border caption).
bool overlap(const QRect &a, const QRect &b)
{
    const QRect shared = a & b;
    return shared.width() > 1 && shared.height() > 1;
}

} // namespace

// On each page, at the window's least size, as it opens and at its design size, every control can
// be scrolled into view, none lies over another and none runs past its page.
class TestWindowsFitPages : public QObject, WindowsFitFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { setUp(); }
    void cleanup() { tearDown(); }

    void pagesShowEveryControl_data();
    void pagesShowEveryControl();
};

void TestWindowsFitPages::pagesShowEveryControl_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("size");
    for (const auto &[size, sizeName] : {std::pair{Size::Least, "least"}, std::pair{Size::Opening, "opening"},
                                         std::pair{Size::Design, "design"}}) {
        for (int page = 0; page < 3; ++page)
            QTest::addRow("main page %d, %s size", page, sizeName) << int(Window::Main) << page << int(size);
        for (int page = 0; page < WNDValueEditor::kPageCount; ++page)
            QTest::addRow("value editor page %d, %s size", page, sizeName) << int(Window::ValueEditor) << page << int(size);
    }
}

void TestWindowsFitPages::pagesShowEveryControl()
{
    QFETCH(int, window);
    QFETCH(int, page);
    QFETCH(int, size);
    ScrolledCanvas *area = nullptr;
    if (Window(window) == Window::Main) {
        WNDMain *main = openMain();
        QSize target = main->contentArea()->size();
        if (Size(size) == Size::Least)
            target = main->contentArea()->minimumSize();
        else if (Size(size) == Size::Design)
            target = DesignScale::scaled(WNDMain::designContentSize(), main->designScale());
        main->resizeContent(target);
        QTRY_COMPARE(main->contentArea()->size(), target);
        // Every control of the page shown: the icon settings and the Controls page's buttons enabled.
        QTest::mouseClick(main->chkUseBackground(), Qt::LeftButton, {}, QPoint(8, main->chkUseBackground()->height() / 2));
        main->chkUseGradient()->setChecked(true);
        main->TabPanel1()->setCurrentIndex(page);
        area = main->TabPanel1()->page(page);
        QTRY_VERIFY(area->isVisible());
    } else {
        WNDValueEditor *editor = openEditor(page);
        QCOMPARE(editor->PagePanel1()->currentIndex(), page);
        if (Size(size) != Size::Opening) {
            const QSize target = Size(size) == Size::Least ? WNDValueEditor::kMinimumSize
                                                           : DesignScale::scaled(WNDValueEditor::kDesignSize, DesignScale::factor());
            editor->setContentSize(target);
            QTRY_COMPARE(editor->contentScroll()->size(), target);
        }
        area = editor->contentScroll();
    }
    QTRY_COMPARE(area->viewport()->size(), area->size() - QSize(area->verticalScrollBar()->isVisible()
                                                                     ? area->verticalScrollBar()->width() : 0,
                                                                 area->horizontalScrollBar()->isVisible()
                                                                     ? area->horizontalScrollBar()->height() : 0));
    const QList<QWidget *> shown = shownControls(area);
    QVERIFY(shown.size() >= 2);
    const QRect canvas = area->canvas()->rect();
    // The canvas is never smaller than the viewport: it scrolls only where there is more to show.
    QVERIFY(canvas.width() >= area->viewport()->width() && canvas.height() >= area->viewport()->height());
    for (QWidget *control : shown) {
        const QRect r = inCanvas(area, control);
        QVERIFY2(canvas.contains(r), qPrintable(QStringLiteral("runs past the page: ") + describe(control, r)
                                                + QStringLiteral(" on %1x%2").arg(canvas.width()).arg(canvas.height())));
        scrollTo(area, control);
        QVERIFY2(inView(area, control),
                 qPrintable(QStringLiteral("out of view: ") + describe(control, r)
                            + QStringLiteral(" in a viewport of %1x%2 scrolled to %3,%4 of %5,%6")
                                  .arg(area->viewport()->width())
                                  .arg(area->viewport()->height())
                                  .arg(area->horizontalScrollBar()->value())
                                  .arg(area->verticalScrollBar()->value())
                                  .arg(area->horizontalScrollBar()->maximum())
                                  .arg(area->verticalScrollBar()->maximum())));
        for (QWidget *other : shown)
            if (other != control && !control->isAncestorOf(other) && !other->isAncestorOf(control))
                QVERIFY2(!overlap(r, inCanvas(area, other)),
                         qPrintable(describe(control, r) + QStringLiteral(" lies over ")
                                    + describe(other, inCanvas(area, other))));
    }
}

GIZMORA_APP_TEST_MAIN(TestWindowsFitPages)
#include "tst_windowsfitpages.moc"
