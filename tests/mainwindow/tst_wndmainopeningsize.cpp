#include "wndmainfixture.h"

#include "mainwindow/tabpanel.h"
#include "platform/edgelocks.h"
#include "platform/scrolledcanvas.h"

#include <QScreen>
#include <QScrollBar>

// The size the main window opens at on the screen this run has, at application fonts from 9 to
// 14 pt: where its height is capped by the screen, its pages scroll down, and none scrolls
// sideways only because the vertical scroll bar took its room.
class TestWNDMainOpeningSize : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void noPageScrollsSideways_data();
    void noPageScrollsSideways();

private:
    RecordingInteraction m_user;
    QFont m_font;
};

void TestWNDMainOpeningSize::initTestCase()
{
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
    m_font = QApplication::font();
}

void TestWNDMainOpeningSize::cleanup()
{
    deleteMainWindows();
    QApplication::setFont(m_font);
}

void TestWNDMainOpeningSize::noPageScrollsSideways_data()
{
    QTest::addColumn<int>("pointSize");
    for (int size = 9; size <= 14; ++size)
        QTest::addRow("%d pt", size) << size;
}

void TestWNDMainOpeningSize::noPageScrollsSideways()
{
    QFETCH(int, pointSize);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    QApplication::setFont(font);

    auto *window = new WNDMain;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect screen = window->screen()->availableGeometry();
    QTRY_VERIFY(screen.contains(window->frameGeometry()));
    for (int page = 0; page < window->TabPanel1()->count(); ++page) {
        window->TabPanel1()->setCurrentIndex(page);
        ScrolledCanvas *area = window->TabPanel1()->page(page);
        QTRY_VERIFY(area->isVisible());
        const int least = area->locks()->leastSize().width();
        const int design = area->locks()->designSize().width();
        const int bar = area->verticalScrollBar()->sizeHint().width();
        // The widest the page could be on this screen.
        const int room = area->width() + screen.width() - window->frameGeometry().width();
        const QString what = QStringLiteral("page %1 of a %2x%3 window on %4x%5: least width %6, design width %7, "
                                            "area %8x%9, viewport %10")
                                 .arg(page)
                                 .arg(window->width())
                                 .arg(window->height())
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .arg(least)
                                 .arg(design)
                                 .arg(area->width())
                                 .arg(area->height())
                                 .arg(area->viewport()->width());
        // Only a page that cannot fit beside its scroll bar on this screen may scroll sideways.
        if (least + bar <= room) {
            QVERIFY2(area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff, qPrintable(what));
            QVERIFY2(area->canvas()->width() <= area->viewport()->width(), qPrintable(what));
        }
        // A page that scrolls down keeps its design width beside the bar, where the screen has room.
        if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn && design + bar <= room)
            QVERIFY2(area->viewport()->width() >= design, qPrintable(what));
    }
}

QTEST_MAIN(TestWNDMainOpeningSize)
#include "tst_wndmainopeningsize.moc"
