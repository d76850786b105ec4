/*
 * Checks where windows open and how large, once per font row. The chosen font goes to the
 * application before openEveryWindow creates anything, so each window is laid out with it; every
 * frame must then lie inside its screen. A second main window is opened last and measured against
 * its scaled design size. cleanup runs after each row, closing the windows and restoring the font
 * that setUp stored once.
 */
#include "windowsfitfixture.h"

using namespace WindowsFit;

namespace {

QRect screenArea(const QWidget *window)
{
    return window->screen()->availableGeometry();
}

} // namespace

// Every window opens within the screen's available area, at the application's font and at 14 pt.
class TestWindowsFitScreen : public QObject, WindowsFitFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { setUp(); }
    void cleanup() { tearDown(); }

    void windowsOpenWithinTheScreen_data();
    void windowsOpenWithinTheScreen();
};

void TestWindowsFitScreen::windowsOpenWithinTheScreen_data()
{
    QTest::addColumn<int>("pointSize"); // 0: the application's own font
    QTest::newRow("application font") << 0;
    QTest::newRow("14 pt") << 14;
}

void TestWindowsFitScreen::windowsOpenWithinTheScreen()
{
    QFETCH(int, pointSize);
    if (pointSize > 0) {
        QFont font = QApplication::font();
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    for (QWidget *window : openEveryWindow()) {
        // Polls, since the window system may still move or resize a frame after the window is
        // exposed.
        QTRY_VERIFY2(screenArea(window).contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("%1 %2,%3 %4x%5 on %6x%7")
                                    .arg(QString::fromLatin1(window->metaObject()->className()))
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width())
                                    .arg(window->frameGeometry().height())
                                    .arg(screenArea(window).width())
                                    .arg(screenArea(window).height())));
    }
    // A main window opens at its design size, larger with a larger font, where the screen has room.
    WNDMain *main = openMain();
    const QSize design = DesignScale::scaled(WNDMain::designContentSize(), main->designScale());
    const QSize frame = main->frameGeometry().size() - main->contentArea()->size();
    // expandedTo takes the larger value per dimension, so equality means design plus frame fits
    // both ways. With 1366x728 available and 1200x800 needed it gives 1366x800, which differs, and
    // the content must then be smaller in at least one dimension.
    if (screenArea(main).size().expandedTo(design + frame) == screenArea(main).size())
        QCOMPARE(main->contentArea()->size(), design);
    else
        QVERIFY(main->contentArea()->width() < design.width() || main->contentArea()->height() < design.height());
}

GIZMORA_APP_TEST_MAIN(TestWindowsFitScreen)
#include "tst_windowsfitscreen.moc"
