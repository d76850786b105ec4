#pragma once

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

// The windows as the program opens them, on the screen a run has (a desktop, a laptop of 1366 x 768,
// or twice the scale on 1600 x 1000), and how a test finds their controls on a page.
namespace WindowsFit {

// The main window's pages and the value editor's pages, each as a case.
enum class Window { Main, ValueEditor };

// What the value editor opens on for each page: the property and, for pages 8 and 9, the control
// whose default value it is.
struct EditedValue
{
    const char *name;
    qint64 type;
    const char *value;
    qint64 control; // 0: a widget setting
};

inline const EditedValue kEditedValues[WNDValueEditor::kPageCount] = {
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
inline void bringForward(QWidget *window)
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

// A control's rectangle in the canvas of its scrolled area.
inline QRect inCanvas(const ScrolledCanvas *area, const QWidget *control)
{
    return QRect(control->mapTo(area->canvas(), QPoint(0, 0)), control->size());
}

// The controls an area shows, the value editor's page panel aside (its page's controls lie on it).
inline QList<QWidget *> shownControls(const ScrolledCanvas *area)
{
    QList<QWidget *> shown;
    for (QWidget *control : area->locks()->controls())
        if (control->isVisible() && !qobject_cast<QStackedWidget *>(control))
            shown.append(control);
    return shown;
}

inline QString describe(const QWidget *control, const QRect &r)
{
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(control->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// What every windows-fit program shares: its slots call setUp and tearDown.
class WindowsFitFixture
{
protected:
    void setUp();
    void tearDown();

    // The windows as the program opens them.
    WNDMain *openMain();
    WNDValueEditor *openEditor(int page);
    QList<QWidget *> openEveryWindow();

    RecordingInteraction m_user;
    Opener m_opener;
    QFont m_font;
};

inline void WindowsFitFixture::setUp()
{
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
    WNDValueEditor::install();
    m_font = QApplication::font();
}

inline void WindowsFitFixture::tearDown()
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

inline WNDMain *WindowsFitFixture::openMain()
{
    auto *window = new WNDMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    bringForward(window);
    return window;
}

inline WNDValueEditor *WindowsFitFixture::openEditor(int page)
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
inline QList<QWidget *> WindowsFitFixture::openEveryWindow()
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

} // namespace WindowsFit
