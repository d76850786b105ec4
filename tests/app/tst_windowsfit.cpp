#include "appfixture.h"

#include "app/aboutwindow.h"
#include "catalogue/controltypes.h"
#include "codeeditor/graffitisyntaxeditor.h"
#include "colour/selectcolorbevel.h"
#include "dialogs/wndcreatecontrol.h"
#include "dialogs/wndentertext.h"
#include "dialogs/wndfind.h"
#include "lists/callbackref.h"
#include "lists/clstcontroleditor.h"
#include "lists/popcontrollist.h"
#include "mainwindow/bevelbutton.h"
#include "mainwindow/tabpanel.h"
#include "model/ccontrolproperty.h"
#include "model/cwidgetcontrol.h"
#include "model/econtroltype.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/designscale.h"
#include "platform/edgelocks.h"
#include "platform/recordinginteraction.h"
#include "platform/scrolledcanvas.h"
#include "valueeditor/wndvalueeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <memory>

// Every window on the screen this run has (a desktop, a laptop of 1366 x 768, or twice the scale
// on 1600 x 1000): it opens within the screen's available area; on each page, at the window's
// least size, as it opens and at its design size, every control can be scrolled into view, none
// lies over another and none runs past its page; captions keep their text at larger fonts; and Tab
// reads each page row by row.
namespace {

// The main window's pages and the value editor's pages, each as a case.
enum class Window { Main, ValueEditor };
enum class Size { Least, Opening, Design };

struct PageCase
{
    Window window;
    int page;
};

// What the value editor opens on for each page: the property and, for pages 8 and 9, the control
// whose default value it is.
struct EditedValue
{
    const char *name;
    qint64 type;
    const char *value;
    qint64 control; // 0: a widget setting
};

const EditedValue kEditedValues[WNDValueEditor::kPageCount] = {
    {"widgetName", 0, "My Widget", 0},
    {"width", 1, "120", 0},
    {"isBold", 2, "TRUE", 0},
    {"rowTags", 3, "<option><controlType>1</controlType><optionName>first</optionName></option>", eControlType::AssetsList},
    {"code", 4, "If x Then\n  y\nEnd If", eControlType::Slider},
    {"htmlCode", 5, "<b>{!-speed-!}</b>", 0},
    {"cssCode", 6, "b { color: red; }", 0},
    {"jsFiles", 7, "https://example.com/x.js", 0},
    {"defaultValue", 0, "", eControlType::SelectFont},
    {"defaultValue", 0, "#FF0000", eControlType::SelectColor},
};

// Shows the window and makes it the frontmost, active one.
void bringForward(QWidget *window)
{
    WindowRegistry::bringToFront(window);
    if (!QTest::qWaitForWindowActive(window))
        qWarning("%s not active", window->metaObject()->className());
}

// A value editor whose focus the test can move on the way Tab does, also past a code editor,
// which keeps Tab for its text.
class FocusEditor : public WNDValueEditor
{
public:
    bool next() { return focusNextChild(); }
};

class Opener : public QObject, public mCallBack
{
public:
    bool SendMessage(const QString &, const QVariant &) override { return false; }
};

QRect screenArea(const QWidget *window)
{
    return window->screen()->availableGeometry();
}

// A control's rectangle in the canvas of its scrolled area.
QRect inCanvas(const ScrolledCanvas *area, const QWidget *control)
{
    return QRect(control->mapTo(area->canvas(), QPoint(0, 0)), control->size());
}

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

// The controls an area shows, the value editor's page panel aside (its page's controls lie on it).
QList<QWidget *> shownControls(const ScrolledCanvas *area)
{
    QList<QWidget *> shown;
    for (QWidget *control : area->locks()->controls())
        if (control->isVisible() && !qobject_cast<QStackedWidget *>(control))
            shown.append(control);
    return shown;
}

QString describe(const QWidget *control, const QRect &r)
{
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(control->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// Why a caption does not fit its control, or an empty text.
QString cutCaption(QWidget *control)
{
    const QFontMetrics metrics(control->font());
    const auto tooWide = [&](const QString &text, int width) {
        return metrics.horizontalAdvance(text) > width
                   ? QStringLiteral("%1: \"%2\" needs %3, has %4")
                         .arg(control->objectName(), text)
                         .arg(metrics.horizontalAdvance(text))
                         .arg(width)
                   : QString();
    };
    if (auto *label = qobject_cast<QLabel *>(control)) {
        if (label->text().isEmpty())
            return {};
        const QRect inside = label->contentsRect();
        if (label->wordWrap())
            return label->heightForWidth(label->width()) > label->height()
                       ? QStringLiteral("%1: wrapped text needs %2, has %3")
                             .arg(label->objectName())
                             .arg(label->heightForWidth(label->width()))
                             .arg(label->height())
                       : QString();
        if (metrics.height() > inside.height())
            return QStringLiteral("%1: line needs %2, has %3").arg(label->objectName()).arg(metrics.height()).arg(inside.height());
        return tooWide(label->text(), inside.width());
    }
    // A check box's or push button's text against the part the style gives the text.
    const auto buttonContents = [](QAbstractButton *button, QStyle::SubElement contents) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(contents, &option, button).width();
    };
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->text().isEmpty() ? QString() : tooWide(box->text(), buttonContents(box, QStyle::SE_CheckBoxContents));
    if (auto *button = qobject_cast<QPushButton *>(control))
        return button->text().isEmpty() ? QString()
                                        : tooWide(button->text(), buttonContents(button, QStyle::SE_PushButtonContents));
    if (auto *button = qobject_cast<QToolButton *>(control)) {
        const int frame = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const int menu = button->menu() ? button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button) : 0;
        return tooWide(button->text(), button->width() - frame - menu);
    }
    if (auto *popup = qobject_cast<QComboBox *>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(popup);
        option.editable = popup->isEditable();
        const QRect field =
            popup->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);
        for (int k = 0; k < popup->count(); ++k)
            if (const QString why = tooWide(popup->itemText(k), field.width()); !why.isEmpty())
                return why;
    }
    return {};
}

} // namespace

class TestWindowsFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void windowsOpenWithinTheScreen_data();
    void windowsOpenWithinTheScreen();
    void pagesShowEveryControl_data();
    void pagesShowEveryControl();
    void captionsKeepTheirText_data();
    void captionsKeepTheirText();
    void tabReadsEachPage_data();
    void tabReadsEachPage();

private:
    // The windows as the program opens them.
    WNDMain *openMain();
    WNDValueEditor *openEditor(int page);
    QList<QWidget *> openEveryWindow();

    RecordingInteraction m_user;
    Opener m_opener;
    QFont m_font;
};

void TestWindowsFit::initTestCase()
{
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
    WNDValueEditor::install();
    m_font = QApplication::font();
}

void TestWindowsFit::cleanup()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<WNDValueEditor *>(window))
            editor->setWindowModified(false);
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<WNDMain *>(window))
            main->setWindowModified(false);
    AppFixture::closeAllWindows();
    QApplication::setFont(m_font);
}

WNDMain *TestWindowsFit::openMain()
{
    auto *window = new WNDMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    bringForward(window);
    return window;
}

WNDValueEditor *TestWindowsFit::openEditor(int page)
{
    const EditedValue &edited = kEditedValues[page];
    auto property = std::make_shared<cControlProperty>();
    property->internalName = QString::fromLatin1(edited.name);
    property->Type = edited.type;
    property->value = QString::fromLatin1(edited.value);
    const auto control = edited.control == 0 ? nullptr : mWidgetControlHelper::CreateControl(edited.control);
    auto *editor = new FocusEditor;
    editor->ShowMe(&m_opener, nullptr, property, control, {QStringLiteral("speed")});
    bringForward(editor);
    return editor;
}

// The six kinds of window: a main window, a value editor, About, Find, Enter and the Create Quick
// Control sheet, opened as their commands open them.
QList<QWidget *> TestWindowsFit::openEveryWindow()
{
    QList<QWidget *> windows{openMain()};
    WNDValueEditor *editor = openEditor(5);
    windows << editor;
    AboutWindow::showAbout();
    windows << AboutWindow::instance();
    windows << WNDFind::instance();
    windows << WNDEnterText::instance();
    bringForward(editor);
    WNDCreateControl *sheet = WNDCreateControl::instance();
    sheet->ShowMe(&m_opener, CallBackDictionary(), {});
    windows << sheet;
    for (QWidget *window : windows)
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("%s not exposed", window->metaObject()->className());
    return windows;
}

void TestWindowsFit::windowsOpenWithinTheScreen_data()
{
    QTest::addColumn<int>("pointSize"); // 0: the application's own font
    QTest::newRow("application font") << 0;
    QTest::newRow("14 pt") << 14;
}

void TestWindowsFit::windowsOpenWithinTheScreen()
{
    QFETCH(int, pointSize);
    if (pointSize > 0) {
        QFont font = QApplication::font();
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    for (QWidget *window : openEveryWindow()) {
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
    if (screenArea(main).size().expandedTo(design + frame) == screenArea(main).size())
        QCOMPARE(main->contentArea()->size(), design);
    else
        QVERIFY(main->contentArea()->width() < design.width() || main->contentArea()->height() < design.height());
}

void TestWindowsFit::pagesShowEveryControl_data()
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

void TestWindowsFit::pagesShowEveryControl()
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

void TestWindowsFit::captionsKeepTheirText_data()
{
    QTest::addColumn<int>("pointSize"); // 0: the application's own
    QTest::newRow("application font") << 0;
    for (int size : {10, 11, 12, 13, 14})
        QTest::addRow("%d pt", size) << size;
}

void TestWindowsFit::captionsKeepTheirText()
{
    QFETCH(int, pointSize);
    QFont font = QApplication::font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    QApplication::setFont(font);
    QList<QWidget *> windows = openEveryWindow();
    for (int page : {0, 3, 7, 8, 9})
        windows << openEditor(page);
    QStringList cut;
    for (QWidget *window : std::as_const(windows)) {
        QCOMPARE(window->font().pointSize(), font.pointSize());
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // Every page's controls, shown or not; the main window's hidden code view aside.
            if (control->isHidden() || control->objectName().isEmpty() || control->y() < 0)
                continue;
            if (const QString why = cutCaption(control); !why.isEmpty())
                cut << QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(": ") + why;
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
}

void TestWindowsFit::tabReadsEachPage_data()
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
void TestWindowsFit::tabReadsEachPage()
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

GIZMORA_APP_TEST_MAIN(TestWindowsFit)
#include "tst_windowsfit.moc"
