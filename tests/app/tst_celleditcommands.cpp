#include "appfixture.h"

#include "listbox/megalistbox.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "mainwindow/bevelbutton.h"
#include "mainwindow/tabpanel.h"
#include "mainwindow/textarea.h"
#include "catalogue/controltypes.h"
#include "model/econtroltype.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/longlineedit.h"
#include "platform/menubar1.h"
#include "platform/recordinginteraction.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

using namespace AppFixture;

namespace {

const QString kWidgetQuestion = QStringLiteral("Do you want to save changes to this Widget before closing?");
const QString kRequired = QStringLiteral("This property requires a value.");

} // namespace

// Whatever the designer typed in a list cell is what saving, closing, quitting and the commands
// that read the lists take, without Return first; a cell left as it was changes nothing.
class TestCellEditCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedTextIsSavedOrAskedAbout_data();
    void typedTextIsSavedOrAskedAbout();
    void cellLeftAsItWasMarksNothing_data();
    void cellLeftAsItWasMarksNothing();
    void refusedEntryStopsTheCommand_data();
    void refusedEntryStopsTheCommand();
    void readingCommandsTakeTheTypedValue_data();
    void readingCommandsTakeTheTypedValue();
    void clipboardItemsActInTheOpenCell_data();
    void clipboardItemsActInTheOpenCell();

private:
    // A saved widget with a text field control, in front, the list's page shown; its modified
    // mark clear.
    WNDMain *savedWindow(const QString &list);
    // Opens a value cell as the designer does: selects its row and clicks the cell. The property is
    // a control's internal name ("control name": the control's name cell), or a setting's name.
    MegaListbox *openCell(WNDMain *window, const QString &list, const QString &property);
    void press(WNDMain *window, const QString &command);

    class App *app() const { return App::instance(); }

    RecordingInteraction m_user;
    std::unique_ptr<ScopedInteraction> m_scope;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bundle;
    QPointer<WNDMain> m_window;
};

void TestCellEditCommands::initTestCase()
{
    mWidgetControlHelper::LoadControlTypes();
}

void TestCellEditCommands::init()
{
    m_user = RecordingInteraction();
    m_scope = std::make_unique<ScopedInteraction>(&m_user);
    App::setQuitWithLastMainWindow(false);
    m_dir = std::make_unique<QTemporaryDir>();
    m_bundle = m_dir->filePath(QStringLiteral("Typed.qvwdgt"));
}

void TestCellEditCommands::cleanup()
{
    // Deleted without a close: a window kept open holds a refused cell.
    delete m_window.data();
    closeAllWindows();
    app()->resetQuitForTests();
    m_scope.reset();
    m_dir.reset();
}

WNDMain *TestCellEditCommands::savedWindow(const QString &list)
{
    auto *window = new WNDMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_window = window;
    window->NewWidget();
    cLSTControlEditor *controls = window->LSTControls();
    controls->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
    if (LongLineEdit *name = controls->ActiveCell()) // the new control's name cell
        QTest::keyClick(name, Qt::Key_Return);
    controls->setExpanded(0, true);
    window->TabPanel1()->setCurrentIndex(list == QLatin1String("Controls") ? 2 : 1);
    if (!window->Save(m_bundle, QString()))
        return nullptr;
    WindowRegistry::bringToFront(window);
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

MegaListbox *TestCellEditCommands::openCell(WNDMain *window, const QString &list, const QString &property)
{
    MegaListbox *shown = nullptr;
    int row = -1;
    int column = 1;
    if (list == QLatin1String("Controls")) {
        cLSTControlEditor *controls = window->LSTControls();
        for (int r = 0; r < controls->ListCount(); ++r)
            if (controls->isControlProperty(r) && controls->propertyAt(r)->internalName == property)
                row = r;
        if (property == QLatin1String("control name"))
            row = column = 0;
        shown = controls;
    } else {
        shown = window->LSTPluginProps();
        row = shown->IndexOf(property, 0, 0);
    }
    if (row < 0)
        return nullptr;
    shown->setListIndex(row);
    const QRect cell = shown->cellRect(row, column).translated(-shown->viewport()->pos());
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {},
                      column == 0 ? cell.center() : cell.topLeft() + QPoint(8, cell.height() / 2));
    if (!QTest::qWaitFor([shown] { return shown->ActiveCell() != nullptr; }))
        return nullptr;
    return shown;
}

void TestCellEditCommands::press(WNDMain *window, const QString &command)
{
    if (command == QLatin1String("Ctrl+S"))
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    else if (command == QLatin1String("Ctrl+Shift+S"))
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    else if (command == QLatin1String("Save button"))
        window->BBSaveOptions()->rowMenu()->actions().at(0)->trigger(); // its menu's "Save" row
    else if (command == QLatin1String("Ctrl+W"))
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    else if (command == QLatin1String("Ctrl+Q"))
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    else
        QFAIL(qPrintable(command));
}

void TestCellEditCommands::typedTextIsSavedOrAskedAbout_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("command");
    for (const char *list : {"Controls", "Widget Settings"})
        for (const char *command : {"Ctrl+S", "Ctrl+Shift+S", "Save button", "Ctrl+W", "Ctrl+Q"})
            QTest::addRow("%s, %s", list, command) << QString::fromLatin1(list) << QString::fromLatin1(command);
}

// Typed without Return, then the command at once: the saved info.xml holds the typed text; a close
// or quit asks first, and its Save writes the typed text.
void TestCellEditCommands::typedTextIsSavedOrAskedAbout()
{
    QFETCH(QString, list);
    QFETCH(QString, command);
    WNDMain *window = savedWindow(list);
    QVERIFY(window);
    MegaListbox *shown = openCell(window, list,
                                  list == QLatin1String("Controls") ? QStringLiteral("helpText") : QStringLiteral("Plugin Name"));
    QVERIFY(shown);
    const QString typed = QStringLiteral("Typed but not entered");
    QTest::keyClicks(shown->ActiveCell(), typed);
    QSignalSpy quit(app(), &App::quitCompleted);
    const bool closes = command == QLatin1String("Ctrl+W") || command == QLatin1String("Ctrl+Q");
    const bool saveAs = command == QLatin1String("Ctrl+Shift+S");
    const QString target = saveAs ? m_dir->filePath(QStringLiteral("Other.qvwdgt")) : m_bundle;
    if (saveAs)
        m_user.fileAnswers = {target};
    if (closes)
        m_user.messageAnswers = {0}; // Save

    press(window, command);

    QVERIFY(readAll(target + "/info.xml").contains(typed));
    if (closes) {
        QCOMPARE(m_user.messageTexts(), QStringList{kWidgetQuestion});
        QVERIFY(!m_window || !m_window->isVisible());
        QCOMPARE(quit.count(), command == QLatin1String("Ctrl+Q") ? 1 : 0);
    } else {
        QVERIFY(m_user.messages.isEmpty());
        QVERIFY(!window->isWindowModified());
        QVERIFY(!shown->isEditing());
        QCOMPARE(window->pFolderDir().absoluteFilePath(), QFileInfo(target).absoluteFilePath());
    }
}

void TestCellEditCommands::cellLeftAsItWasMarksNothing_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("property"); // of the control, or the setting
    QTest::addColumn<QString>("other");    // opened afterwards
    QTest::newRow("Controls, empty value") << "Controls" << "helpText" << "displayName";
    QTest::newRow("Controls, option name") << "Controls" << "optionName" << "helpText";
    QTest::newRow("Widget Settings") << "Widget Settings" << "Plugin Name" << "Default Width";
}

// Opened and left with Return, nothing typed: no "*", and the close asks nothing.
void TestCellEditCommands::cellLeftAsItWasMarksNothing()
{
    QFETCH(QString, list);
    QFETCH(QString, property);
    QFETCH(QString, other);
    WNDMain *window = savedWindow(list);
    QVERIFY(window);
    MegaListbox *shown = openCell(window, list, property);
    QVERIFY(shown);
    QTest::keyClick(shown->ActiveCell(), Qt::Key_Return);
    QVERIFY(!shown->isEditing());
    QVERIFY(!window->isWindowModified());
    QVERIFY(!window->windowHandle()->title().contains(QLatin1Char('*')));

    // Another cell opened and closed at once with the window.
    QVERIFY(openCell(window, list, other));
    press(window, QStringLiteral("Ctrl+W"));
    QVERIFY(m_user.calls.isEmpty());
    QVERIFY(!m_window || !m_window->isVisible());
}

void TestCellEditCommands::refusedEntryStopsTheCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Ctrl+S") << "Ctrl+S";
    QTest::newRow("Ctrl+W") << "Ctrl+W";
    QTest::newRow("Ctrl+Q") << "Ctrl+Q";
}

// A required value emptied in its cell: the command stops with the list's message, nothing is
// written, and the cell is open again with the value it had.
void TestCellEditCommands::refusedEntryStopsTheCommand()
{
    QFETCH(QString, command);
    WNDMain *window = savedWindow(QStringLiteral("Controls"));
    QVERIFY(window);
    const QString info = m_bundle + "/info.xml";
    const auto before = fileStamp(info);
    MegaListbox *shown = openCell(window, QStringLiteral("Controls"), QStringLiteral("displayName"));
    QVERIFY(shown);
    const QString value = shown->ActiveCell()->text();
    QVERIFY(!value.isEmpty());
    shown->ActiveCell()->selectAll();
    QTest::keyClick(shown->ActiveCell(), Qt::Key_Backspace);
    QSignalSpy quit(app(), &App::quitCompleted);

    press(window, command);

    QCOMPARE(m_user.messageTexts(), QStringList{kRequired});
    QCOMPARE(fileStamp(info), before);
    QVERIFY(m_window && m_window->isVisible());
    QCOMPARE(quit.count(), 0);
    QVERIFY(!window->isWindowModified());
    QTRY_VERIFY(shown->ActiveCell());
    QCOMPARE(shown->ActiveCell()->text(), value);
}

void TestCellEditCommands::readingCommandsTakeTheTypedValue_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Edit > Copy") << "EditCopy";
    QTest::newRow("Ctrl+D") << "Ctrl+D";
    QTest::newRow("code button") << "PushButton1";
}

// Copy, Duplicate and the code view read the value the open cell shows.
void TestCellEditCommands::readingCommandsTakeTheTypedValue()
{
    QFETCH(QString, command);
    WNDMain *window = savedWindow(QStringLiteral("Controls"));
    QVERIFY(window);
    auto *controls = window->LSTControls();
    // Duplicate takes the selected control: its name cell is the one open.
    const bool duplicate = command == QLatin1String("Ctrl+D");
    MegaListbox *shown = openCell(window, QStringLiteral("Controls"),
                                  duplicate ? QStringLiteral("control name") : QStringLiteral("helpText"));
    QVERIFY(shown);
    const QString typed = QStringLiteral("Seen as typed");
    QTest::keyClicks(shown->ActiveCell(), typed);

    if (command == QLatin1String("EditCopy")) {
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        MenuBar1::shared()->lookup(command)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), typed);
    } else if (duplicate) {
        QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
        const auto all = controls->GetAllControls();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(0)->displayName, typed);
        QCOMPARE(all.at(1)->displayName, typed + " 2");
    } else {
        window->PushButton1()->click();
        QVERIFY(window->TextArea1()->toPlainText().contains(typed));
    }
    QVERIFY(m_user.messages.isEmpty());
}

void TestCellEditCommands::clipboardItemsActInTheOpenCell_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("clipboard"); // before the item
    QTest::addColumn<QString>("cellText");  // after it
    QTest::addColumn<QString>("clipboardAfter");
    const QString option = QStringLiteral("<option><controlType>1</controlType></option>");
    QTest::newRow("Copy") << "EditCopy" << "kept" << "Seen as typed" << "as";
    QTest::newRow("Cut") << "EditCut" << "kept" << "Seen  typed" << "as";
    QTest::newRow("Paste, a control") << "EditPaste" << option << QString("Seen " + option + " typed") << option;
    QTest::newRow("Select All") << "EditSelectAll" << "kept" << "Seen as typed" << "kept";
}

// From the Edit menu with text selected in an open cell, the clipboard items act on the cell's
// field, as their keys do: the cell stays open and nothing is committed.
void TestCellEditCommands::clipboardItemsActInTheOpenCell()
{
    QFETCH(QString, item);
    QFETCH(QString, clipboard);
    QFETCH(QString, cellText);
    QFETCH(QString, clipboardAfter);
    WNDMain *window = savedWindow(QStringLiteral("Controls"));
    QVERIFY(window);
    auto *controls = window->LSTControls();
    MegaListbox *shown = openCell(window, QStringLiteral("Controls"), QStringLiteral("helpText"));
    QVERIFY(shown);
    LongLineEdit *cell = shown->ActiveCell();
    QTest::keyClicks(cell, QStringLiteral("Seen as typed"));
    cell->setSelection(5, 2);
    QGuiApplication::clipboard()->setText(clipboard);

    MenuBar1::shared()->lookup(item)->trigger();

    QCOMPARE(shown->ActiveCell(), cell);
    QCOMPARE(cell->text(), cellText);
    if (item == QLatin1String("EditSelectAll"))
        QCOMPARE(cell->selectedText(), cellText);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
    QCOMPARE(controls->GetAllControls().size(), 1);
    QCOMPARE(controls->controlAt(0)->GetPropertyByInternalName(QStringLiteral("helpText"))->value, QString());
    QVERIFY(!window->isWindowModified());
    QVERIFY(m_user.messages.isEmpty());
}

GIZMORA_APP_TEST_MAIN(TestCellEditCommands)

#include "tst_celleditcommands.moc"
