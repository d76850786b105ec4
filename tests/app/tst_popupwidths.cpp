#include "appfixture.h"

#include "dialogs/wndcreatecontrol.h"
#include "lists/callbackref.h"
#include "lists/popcontrollist.h"
#include "mainwindow/tabpanel.h"
#include "model/ccontrolproperty.h"
#include "model/econtroltype.h"
#include "model/mcallback.h"
#include "catalogue/controltypes.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/designscale.h"
#include "platform/edgelocks.h"
#include "platform/recordinginteraction.h"
#include "platform/scrolledcanvas.h"
#include "valueeditor/wndvalueeditor.h"

#include <QComboBox>
#include <memory>

// Every pop-up menu of the main window, the value editor and the Create Quick Control sheet has
// its final place and width from the first show on, at every font from 9 to 14 pt on the screen
// this run has: the width the window's layout gives it, never narrower than its design width, the
// same before and after the window is resized and back.
namespace {

class Opener : public QObject, public mCallBack
{
public:
    bool SendMessage(const QString &, const QVariant &) override { return false; }
};

// A pop-up and the layout that places it.
struct Placed
{
    QComboBox *popup = nullptr;
    EdgeLocks *locks = nullptr;
    QRect design; // in the layout's design coordinates, before scaling
};

EdgeLocks *locksOf(QWidget *window, QWidget *control)
{
    for (EdgeLocks *locks : window->findChildren<EdgeLocks *>())
        if (locks->controls().contains(control))
            return locks;
    return nullptr;
}

// The pop-up's rectangle in the root its layout places it in.
QRect inRoot(const EdgeLocks *locks, const QComboBox *popup)
{
    const auto *root = static_cast<const QWidget *>(locks->parent());
    return QRect(popup->mapTo(root, QPoint(0, 0)), popup->size());
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void bringForward(QWidget *window)
{
    WindowRegistry::bringToFront(window);
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("%s not exposed", window->metaObject()->className());
}

// Lets the pop-ups finish what they do after their items change (Qt fits a pop-up sized by its
// items on a short timer).
void settle()
{
    QTest::qWait(100);
}

} // namespace

class TestPopupWidths : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void popupsKeepTheirWidth_data();
    void popupsKeepTheirWidth();

private:
    RecordingInteraction m_user;
    Opener m_opener;
    QFont m_font;
};

void TestPopupWidths::initTestCase()
{
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
    WNDValueEditor::install();
    m_font = QApplication::font();
}

void TestPopupWidths::cleanup()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<WNDValueEditor *>(window))
            editor->setWindowModified(false);
    for (WNDMain *main : App::mainWindows())
        main->setWindowModified(false);
    AppFixture::closeAllWindows();
    QApplication::setFont(m_font);
}

void TestPopupWidths::popupsKeepTheirWidth_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("pointSize");
    for (const char *window : {"main window", "value editor", "Create Quick Control"})
        for (int size = 9; size <= 14; ++size)
            QTest::addRow("%s, %d pt", window, size) << QString::fromLatin1(window) << size;
}

void TestPopupWidths::popupsKeepTheirWidth()
{
    QFETCH(QString, window);
    QFETCH(int, pointSize);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    QApplication::setFont(font);

    QList<Placed> popups;
    std::function<void(bool)> resize; // grows the window, or gives it its opening size back
    if (window == QLatin1String("main window")) {
        auto *main = new WNDMain;
        bringForward(main);
        // Every page shown once, as the designer goes through them.
        for (int page = 0; page < main->TabPanel1()->count(); ++page) {
            main->TabPanel1()->setCurrentIndex(page);
            settle();
        }
        popups = {{main->popExtraHelp(), nullptr, {166, 222, 80, 20}},
                  {main->popBorderStyle(), nullptr, {241, 759, 80, 20}},
                  {main->popControls(), nullptr, {40, 689, 271, 20}}};
        for (Placed &p : popups)
            p.locks = locksOf(main, p.popup);
        resize = [main, opening = main->contentArea()->size()](bool grown) {
            main->resizeContent(grown ? opening + QSize(40, 40) : opening);
        };
    } else if (window == QLatin1String("value editor")) {
        // One editor on the control-list page, one on the font page.
        auto controls = std::make_shared<cControlProperty>();
        controls->internalName = QStringLiteral("rowTags");
        controls->Type = 3;
        auto *listEditor = new WNDValueEditor;
        listEditor->ShowMe(&m_opener, nullptr, controls, mWidgetControlHelper::CreateControl(eControlType::AssetsList),
                           {});
        bringForward(listEditor);
        auto fontValue = std::make_shared<cControlProperty>();
        fontValue->internalName = QStringLiteral("defaultValue");
        auto *fontEditor = new WNDValueEditor;
        fontEditor->ShowMe(&m_opener, nullptr, fontValue, mWidgetControlHelper::CreateControl(eControlType::SelectFont),
                           {});
        bringForward(fontEditor);
        popups = {{listEditor->popControls(), locksOf(listEditor, listEditor->popControls()), {20, 312, 211, 20}},
                  {fontEditor->popFontName(), locksOf(fontEditor, fontEditor->popFontName()), {117, 72, 236, 20}}};
        resize = [listEditor, fontEditor, listOpening = listEditor->contentScroll()->size(),
                  fontOpening = fontEditor->contentScroll()->size()](bool grown) {
            listEditor->setContentSize(grown ? listOpening + QSize(40, 40) : listOpening);
            fontEditor->setContentSize(grown ? fontOpening + QSize(40, 40) : fontOpening);
        };
    } else {
        auto *editor = new WNDValueEditor;
        auto html = std::make_shared<cControlProperty>();
        html->internalName = QStringLiteral("htmlCode");
        html->Type = 5;
        editor->ShowMe(&m_opener, nullptr, html, nullptr, {});
        bringForward(editor);
        WNDCreateControl *sheet = WNDCreateControl::instance();
        sheet->ShowMe(&m_opener, CallBackDictionary(), {});
        bringForward(sheet);
        popups = {{sheet->popControlType(), locksOf(sheet, sheet->popControlType()), {122, 30, 237, 20}}};
        // The sheet has one size; only its owner's resizing reaches it.
        resize = [editor, opening = editor->contentScroll()->size()](bool grown) {
            editor->setContentSize(grown ? opening + QSize(40, 40) : opening);
        };
    }
    settle();

    QList<QRect> first;
    for (const Placed &p : std::as_const(popups)) {
        QVERIFY(p.locks);
        QVERIFY2(p.popup->count() > 0, qPrintable(p.popup->objectName()));
        const QRect r = inRoot(p.locks, p.popup);
        const auto *root = static_cast<const QWidget *>(p.locks->parent());
        const int designWidth = DesignScale::scaled(p.design, p.locks->scale()).width();
        QVERIFY2(r.width() >= designWidth, qPrintable(QStringLiteral("%1 opens at %2, narrower than %3")
                                                          .arg(p.popup->objectName(), describe(r))
                                                          .arg(designWidth)));
        QVERIFY2(r == p.locks->rectAt(p.popup, root->size()),
                 qPrintable(QStringLiteral("%1 opens at %2, its layout gives %3")
                                .arg(p.popup->objectName(), describe(r),
                                     describe(p.locks->rectAt(p.popup, root->size())))));
        first << r;
    }
    resize(true);
    settle();
    resize(false);
    settle();
    for (int k = 0; k < popups.size(); ++k) {
        const QRect r = inRoot(popups[k].locks, popups[k].popup);
        QVERIFY2(r == first[k], qPrintable(QStringLiteral("%1 at %2 after a resize and back, %3 as it opened")
                                               .arg(popups[k].popup->objectName(), describe(r), describe(first[k]))));
    }
}

GIZMORA_APP_TEST_MAIN(TestPopupWidths)
#include "tst_popupwidths.moc"
