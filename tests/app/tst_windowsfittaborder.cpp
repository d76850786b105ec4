#include "windowsfitfixture.h"

using namespace WindowsFit;

// Tab reads each page of the main window and of the value editor row by row.
class TestWindowsFitTabOrder : public QObject, WindowsFitFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { setUp(); }
    void cleanup() { tearDown(); }

    void tabReadsEachPage_data();
    void tabReadsEachPage();
};

void TestWindowsFitTabOrder::tabReadsEachPage_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("page");
    for (int page = 0; page < 3; ++page)
        QTest::addRow("main page %d", page) << int(Window::Main) << page;
    for (int page = 0; page < WNDValueEditor::kPageCount; ++page)
        QTest::addRow("value editor page %d", page) << int(Window::ValueEditor) << page;
}

// From a page's first control, Tab visits every control of the page that takes input, each in a
// later row than the one before or further right in the same row, the swatches and sliders among
// them; then it leaves the page.
void TestWindowsFitTabOrder::tabReadsEachPage()
{
    QFETCH(int, window);
    QFETCH(int, page);
    ScrolledCanvas *area = nullptr;
    QWidget *top = nullptr;
    if (Window(window) == Window::Main) {
        WNDMain *main = openMain();
        QTest::mouseClick(main->chkUseBackground(), Qt::LeftButton, {}, QPoint(8, main->chkUseBackground()->height() / 2));
        QTest::mouseClick(main->chkUseGradient(), Qt::LeftButton, {}, QPoint(8, main->chkUseGradient()->height() / 2));
        main->popControls()->setCurrentIndex(2);
        main->PBDuplicateControl()->setEnabled(true);
        main->BBAddProperty()->setEnabled(true);
        main->TabPanel1()->setCurrentIndex(page);
        area = main->TabPanel1()->page(page);
        top = main;
    } else {
        WNDValueEditor *editor = openEditor(page);
        editor->popControls()->setCurrentIndex(2);
        area = editor->contentScroll();
        top = editor;
    }
    QTRY_VERIFY(area->isVisible());
    QList<QWidget *> inputs;
    for (QWidget *control : shownControls(area)) {
        QWidget *target = control->focusProxy() ? control->focusProxy() : control;
        if (control->isEnabled() && (target->focusPolicy() & Qt::TabFocus))
            inputs << control;
    }
    QVERIFY(!inputs.isEmpty());
    // The page's first control as it is read.
    QWidget *first = inputs.first();
    for (QWidget *control : std::as_const(inputs)) {
        const QRect a = inCanvas(area, control), b = inCanvas(area, first);
        if (a.bottom() < b.top() || (a.top() <= b.bottom() && b.top() <= a.bottom() && a.left() < b.left()))
            first = control;
    }
    const auto holder = [&inputs](QWidget *focus) -> QWidget * {
        for (QWidget *control : inputs)
            if (control == focus || control->isAncestorOf(focus))
                return control;
        return nullptr;
    };
    // A value editor opens with the keyboard there, so typing goes into the value.
    if (Window(window) == Window::ValueEditor)
        QTRY_COMPARE(holder(QApplication::focusWidget()), first);
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus() || first->isAncestorOf(QApplication::focusWidget()));
    QList<QWidget *> visited{first};
    for (int step = 0; step < 40; ++step) {
        // A code editor keeps Tab for its text; the window moves the focus on as Tab would.
        if (qobject_cast<GraffitiSyntaxEditor *>(holder(QApplication::focusWidget())))
            static_cast<FocusEditor *>(top)->next();
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = holder(QApplication::focusWidget());
        if (!now || visited.contains(now))
            break;
        const QRect before = inCanvas(area, visited.last()), after = inCanvas(area, now);
        const auto within = [](const QRect &r, const QRect &of) {
            const int middle = r.top() + r.height() / 2;
            return middle >= of.top() && middle <= of.bottom();
        };
        const bool sameRow = within(after, before) || within(before, after);
        QVERIFY2(sameRow ? after.left() > before.left() : after.top() > before.top(),
                 qPrintable(describe(visited.last(), before) + QStringLiteral(" then ") + describe(now, after)));
        visited << now;
    }
    QStringList missed;
    for (QWidget *control : std::as_const(inputs))
        if (!visited.contains(control))
            missed << control->objectName();
    QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("Tab never reaches ") + missed.join(QStringLiteral(", "))));
    QVERIFY(top->isActiveWindow());
}

GIZMORA_APP_TEST_MAIN(TestWindowsFitTabOrder)
#include "tst_windowsfittaborder.moc"
