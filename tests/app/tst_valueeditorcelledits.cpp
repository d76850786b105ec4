#include "appfixture.h"

#include "listbox/megalistbox.h"
#include "lists/clstcontroleditor.h"
#include "catalogue/controltypes.h"
#include "catalogue/pluginproperties.h"
#include "lists/clstmainproperties.h"
#include "model/econtroltype.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/longlineedit.h"
#include "platform/recordinginteraction.h"
#include "valueeditor/wndvalueeditor.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace AppFixture;

namespace {

const QString kPropertyQuestion = QStringLiteral("Do you want to save changes to this Property before closing?");
const QString kRequired = QStringLiteral("This property requires a value.");
const QString kListedAddress = QStringLiteral("https://listed.example.org/old.js");

// The row of the property of that internal name among the rows of the control at controlRow,
// opened; -1 for none.
int propertyRow(cLSTControlEditor *list, int controlRow, const QString &internalName)
{
    list->setExpanded(controlRow, true);
    for (int r = controlRow + 1; r < list->ListCount() && list->RowDepth(r) > list->RowDepth(controlRow); ++r)
        if (list->propertyAt(r) && list->propertyAt(r)->internalName == internalName)
            return r;
    return -1;
}

} // namespace

// Whatever the designer typed in a cell of a value editor's lists is what the editor's save, OK and
// close take, without Return first; a refused entry stops the command.
class TestValueEditorCellEdits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedTextReachesTheOpener_data();
    void typedTextReachesTheOpener();
    void refusedEntryStopsTheCommand_data();
    void refusedEntryStopsTheCommand();

private:
    // A saved widget with a script-files setting holding one address and an Assets List holding a
    // text field; the value editor of the list's value ("file list", "value list": the setting;
    // "nested control list": the Assets List's controls) in front, unchanged.
    WNDValueEditor *openEditor(const QString &list);
    // Opens a cell of the editor's list as the designer does and returns its field.
    LongLineEdit *openCell(WNDValueEditor *editor, const QString &list, const QString &property);
    void run(WNDValueEditor *editor, const QString &command);

    RecordingInteraction m_user;
    std::unique_ptr<ScopedInteraction> m_scope;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_bundle;
    QPointer<WNDMain> m_window;
    QPointer<WNDValueEditor> m_editor;
};

void TestValueEditorCellEdits::initTestCase()
{
    mWidgetControlHelper::LoadControlTypes();
}

void TestValueEditorCellEdits::init()
{
    m_user = RecordingInteraction();
    m_scope = std::make_unique<ScopedInteraction>(&m_user);
    App::setQuitWithLastMainWindow(false);
    m_dir = std::make_unique<QTemporaryDir>();
    m_bundle = m_dir->filePath(QStringLiteral("Typed.qvwdgt"));
}

void TestValueEditorCellEdits::cleanup()
{
    // Deleted without a close: a window kept open holds a refused cell.
    delete m_editor.data();
    delete m_window.data();
    closeAllWindows();
    App::instance()->resetQuitForTests();
    m_scope.reset();
    m_dir.reset();
}

WNDValueEditor *TestValueEditorCellEdits::openEditor(const QString &list)
{
    auto *window = new WNDMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_window = window;
    window->NewWidget();
    cLSTMainProperties *settings = window->LSTPluginProps();
    settings->AddNewPropery(
        mWidgetControlHelper::GetPluginPropertyFromDisplayName(QStringLiteral("External Javascript Files/Links")));
    const int settingRow = settings->LastIndex();
    settings->setCell(settingRow, 1, kListedAddress);

    cLSTControlEditor *controls = window->LSTControls();
    auto assets = mWidgetControlHelper::CreateControl(eControlType::AssetsList);
    assets->SetPropertyValue(QStringLiteral("optionName"), QStringLiteral("assets"));
    auto field = mWidgetControlHelper::CreateControl(eControlType::TextField);
    field->SetPropertyValue(QStringLiteral("optionName"), QStringLiteral("title"));
    field->SetPropertyValue(QStringLiteral("displayName"), QStringLiteral("Title"));
    assets->SetPropertyValue(QStringLiteral("rowTags"), field->AsCode());
    if (!controls->AddControl(assets, -1))
        return nullptr;
    if (!window->Save(m_bundle, QString()))
        return nullptr;

    if (list == QLatin1String("nested control list")) {
        const int row = propertyRow(controls, 0, QStringLiteral("rowTags"));
        if (row < 0)
            return nullptr;
        emit controls->ListButtonAction(controls->Buts.first(), row);
    } else {
        emit settings->ListButtonAction(settings->Buts.first(), settingRow);
    }
    const QList<WNDValueEditor *> editors = WindowRegistry::windowsOf<WNDValueEditor>();
    if (editors.size() != 1)
        return nullptr;
    m_editor = editors.first();
    WindowRegistry::bringToFront(m_editor);
    if (!QTest::qWaitForWindowActive(m_editor) || m_editor->isWindowModified() || window->isWindowModified())
        return nullptr;
    return m_editor;
}

LongLineEdit *TestValueEditorCellEdits::openCell(WNDValueEditor *editor, const QString &list, const QString &property)
{
    MegaListbox *shown = nullptr;
    if (list == QLatin1String("file list")) {
        // "Add URL" opens the new row's address for typing.
        shown = editor->LSTArrayValues();
        QTest::mouseClick(editor->PBAddURL(), Qt::LeftButton);
    } else if (list == QLatin1String("value list")) {
        // The listed address, opened with Return.
        shown = editor->LSTArrayValues();
        shown->setFocus();
        shown->setListIndex(0);
        QTest::keyClick(shown, Qt::Key_Return);
    } else {
        cLSTControlEditor *controls = editor->LSTControls();
        shown = controls;
        const int row = propertyRow(controls, 0, property);
        if (row < 0)
            return nullptr;
        controls->setListIndex(row);
        const QRect cell = controls->cellRect(row, 1).translated(-controls->viewport()->pos());
        QTest::mouseClick(controls->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(8, cell.height() / 2));
    }
    if (!QTest::qWaitFor([shown] { return shown->ActiveCell() != nullptr; }))
        return nullptr;
    return shown->ActiveCell();
}

void TestValueEditorCellEdits::run(WNDValueEditor *editor, const QString &command)
{
    // Keys go where the designer's keys go: to the open cell.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus && focus->window() == editor);
    if (command == QLatin1String("Ctrl+S"))
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    else if (command == QLatin1String("Ctrl+W"))
        QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
    else if (command == QLatin1String("OK"))
        QTest::mouseClick(editor->PBOk(), Qt::LeftButton);
    else if (command == QLatin1String("close box"))
        editor->close();
    else
        QFAIL(qPrintable(command));
}

void TestValueEditorCellEdits::typedTextReachesTheOpener_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("list");
    for (const char *command : {"Ctrl+S", "OK", "Ctrl+W", "close box"})
        for (const char *list : {"file list", "value list", "nested control list"})
            QTest::addRow("%s, %s", command, list) << QString::fromLatin1(command) << QString::fromLatin1(list);
}

// Typed without Return, then the command at once: Ctrl+S stores the typed text and saves the widget
// with it; OK stores it; a close asks first, and its Save stores it.
void TestValueEditorCellEdits::typedTextReachesTheOpener()
{
    QFETCH(QString, command);
    QFETCH(QString, list);
    WNDValueEditor *editor = openEditor(list);
    QVERIFY(editor);
    const bool nested = list == QLatin1String("nested control list");
    LongLineEdit *cell = openCell(editor, list, QStringLiteral("helpText"));
    QVERIFY(cell);
    const QString typed = nested ? QStringLiteral("Typed but not entered") : QStringLiteral("https://typed.example.org/new.js");
    cell->selectAll();
    QTest::keyClicks(cell, typed);
    const bool closes = command != QLatin1String("Ctrl+S");
    if (command == QLatin1String("Ctrl+W") || command == QLatin1String("close box"))
        m_user.messageAnswers = {0}; // Save

    run(editor, command);

    // What the main window holds, and for Ctrl+S what it wrote.
    QVERIFY2(m_window->AsCode().contains(typed), qPrintable(m_window->AsCode()));
    if (list == QLatin1String("value list"))
        QVERIFY(!m_window->AsCode().contains(kListedAddress));
    if (closes) {
        const bool asks = command != QLatin1String("OK");
        QCOMPARE(m_user.messageTexts(), asks ? QStringList{kPropertyQuestion} : QStringList());
        QVERIFY(!m_editor || !m_editor->isVisible());
        QVERIFY(m_window->isWindowModified());
    } else {
        QVERIFY(m_user.messages.isEmpty());
        QVERIFY(m_editor && m_editor->isVisible());
        QVERIFY(!editor->isWindowModified());
        QVERIFY(!editor->LSTArrayValues()->isEditing() && !editor->LSTControls()->isEditing());
        QVERIFY(readAll(m_bundle + "/info.xml").contains(typed));
        QVERIFY(!m_window->isWindowModified());
        // Nothing left to ask about.
        QVERIFY(editor->close());
        QVERIFY(m_user.messages.isEmpty());
    }
}

void TestValueEditorCellEdits::refusedEntryStopsTheCommand_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command : {"Ctrl+S", "OK", "Ctrl+W", "close box"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

// A required value emptied in a cell of the nested control list: the command stops with the list's
// message, nothing reaches the main window or the disk, the editor stays open with the cell open
// again on the value it had.
void TestValueEditorCellEdits::refusedEntryStopsTheCommand()
{
    QFETCH(QString, command);
    const QString list = QStringLiteral("nested control list");
    WNDValueEditor *editor = openEditor(list);
    QVERIFY(editor);
    const QString info = m_bundle + "/info.xml";
    const auto before = fileStamp(info);
    const QString stored = m_window->AsCode();
    LongLineEdit *cell = openCell(editor, list, QStringLiteral("displayName"));
    QVERIFY(cell);
    const QString value = cell->text();
    QVERIFY(!value.isEmpty());
    cell->selectAll();
    QTest::keyClick(cell, Qt::Key_Backspace);

    run(editor, command);

    QCOMPARE(m_user.messageTexts(), QStringList{kRequired});
    QVERIFY(m_editor && m_editor->isVisible());
    QVERIFY(!editor->isWindowModified());
    QCOMPARE(m_window->AsCode(), stored);
    QVERIFY(!m_window->isWindowModified());
    QCOMPARE(fileStamp(info), before);
    QTRY_VERIFY(editor->LSTControls()->ActiveCell());
    QCOMPARE(editor->LSTControls()->ActiveCell()->text(), value);
}

GIZMORA_APP_TEST_MAIN(TestValueEditorCellEdits)

#include "tst_valueeditorcelledits.moc"
