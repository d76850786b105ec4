/*
 * Checks that the controls of the value editor window reach its handlers, and that Edit menu items
 * reach the focused control. A subclass counts each handler call before passing it on, and a table
 * pairs every trigger with the handlers it should cause. For each row a fresh window is shown on
 * the right page, its counts are cleared once opening has settled, the trigger runs, and the whole
 * count map is compared, so extra calls fail as well as missing ones. Further tests cover handlers
 * that run on opening, the shared menu bar, menu routing by focus, and destruction of the window.
 */
#include "valueeditorfixture.h"

#include "catalogue/controltypes.h"
#include "model/econtroltype.h"
#include "platform/menubar1.h"
#include "platform/menurouter.h"
#include "platform/recordinginteraction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QtTest>
#include <memory>

namespace {

// Counts the calls of every handler the layout binds.
class CountingEditor : public WNDValueEditor
{
public:
    // Keyed by handler name. Public, so that a test can clear it after opening and compare it as a
    // whole.
    QMap<QString, int> hits;
    int total() const
    {
        int n = 0;
        for (int v : hits)
            n += v;
        return n;
    }

protected:
// The name is both the method to override and, through #name, the key in hits, so the two cannot
// drift apart. The base handler still runs, so follow-on effects such as a focus change are
// counted too.
#define COUNT0(name, T) \
    void name(T *s) override { ++hits[QStringLiteral(#name)]; WNDValueEditor::name(s); }
// The same for handlers with one argument besides the sender. Handlers that return a value or take
// more arguments are written out by hand below.
#define COUNT1(name, T, A) \
    void name(T *s, A a) override { ++hits[QStringLiteral(#name)]; WNDValueEditor::name(s, a); }
// Pastes the editor's name in front of each suffix: CODE_EDITOR(gseCSSCode) gives
// gseCSSCode_GotFocus and eight more. The three code editors therefore share one set of nine
// handlers.
#define CODE_EDITOR(e) \
    COUNT0(e##_GotFocus, GraffitiSyntaxEditor) \
    COUNT0(e##_LostFocus, GraffitiSyntaxEditor) \
    COUNT0(e##_Change, GraffitiSyntaxEditor) \
    COUNT1(e##_BreakpointAdded, GraffitiSyntaxEditor, int) \
    COUNT1(e##_BreakpointRemoved, GraffitiSyntaxEditor, int) \
    COUNT0(e##_SelChange, GraffitiSyntaxEditor) \
    COUNT1(e##_FileDropped, GraffitiSyntaxEditor, const QString &) \
    COUNT0(e##_Open, GraffitiSyntaxEditor) \
    COUNT0(e##_ControlLoaded, GraffitiSyntaxEditor)

    // Each override listed from here on, 53 in all, needs either a row in bindings() or a place
    // among the opening handlers.
    COUNT0(PBOk_Action, QPushButton)
    COUNT0(TXTStringValue_TextChange, LongLineEdit)
    COUNT0(txtIntValue_TextChange, QLineEdit)
    COUNT0(chkBooleanValue_Action, QCheckBox)
    COUNT0(popControls_Change, popControlList)
    COUNT0(popControls_Open, popControlList)
    COUNT0(PBAddControl_Action, QPushButton)
    CODE_EDITOR(gseScriptCode)
    CODE_EDITOR(gseHTMLCode)
    CODE_EDITOR(gseCSSCode)
    COUNT0(LSTArrayValues_Open, MegaListbox)
    COUNT1(LSTArrayValues_DoubleClick, MegaListbox, int)
    bool LSTArrayValues_DeleteKey(MegaListbox *s) override
    {
        // The result of the base handler is passed back unchanged, because it decides whether the
        // key press goes on to the KeyDown handler.
        ++hits[QStringLiteral("LSTArrayValues_DeleteKey")];
        return WNDValueEditor::LSTArrayValues_DeleteKey(s);
    }
    bool LSTArrayValues_KeyDown(MegaListbox *s, const QString &key) override
    {
        ++hits[QStringLiteral("LSTArrayValues_KeyDown")];
        return WNDValueEditor::LSTArrayValues_KeyDown(s, key);
    }
    void LSTArrayValues_CellAction(MegaListbox *s, int row, int column) override
    {
        ++hits[QStringLiteral("LSTArrayValues_CellAction")];
        WNDValueEditor::LSTArrayValues_CellAction(s, row, column);
    }
    void LSTArrayValues_DropObject(MegaListbox *s, const QMimeData *item, int row) override
    {
        ++hits[QStringLiteral("LSTArrayValues_DropObject")];
        WNDValueEditor::LSTArrayValues_DropObject(s, item, row);
    }
    COUNT0(PBAddURL_Action, QPushButton)
    COUNT0(PBAddFile_Action, QPushButton)
    COUNT0(popFontName_Open, QComboBox)
    COUNT0(popFontName_Change, QComboBox)
    COUNT0(chkFontBold_Action, QCheckBox)
    COUNT0(chkFontItalic_Action, QCheckBox)
    COUNT0(chkFontunderline_Action, QCheckBox)
    COUNT0(BBColor_ColorChanged, SelectColorBevel)
    COUNT0(BBFontColor_ColorChanged, SelectColorBevel)
    COUNT0(LSTVariables_DoubleClick, QTreeWidget)
    COUNT0(PBCreateQuickControl_Action, QPushButton)
    COUNT0(chkSoftWrap_Action, QCheckBox)
    COUNT0(chkSoftWrap_Open, QCheckBox)
#undef CODE_EDITOR
#undef COUNT1
#undef COUNT0
};

using Trigger = std::function<void(CountingEditor &)>;

// One row of the table. A name listed twice in handlers means that two calls are expected, and the
// order of the names plays no part.
struct Binding
{
    int page;              // shown while the trigger runs
    Trigger trigger;       // what the user (or the control) does
    QStringList handlers;  // the handlers it must reach, once per entry
};

// The focus moves as part of the trigger. If a code editor still had it, its LostFocus would be
// counted too, which is why handlers() parks the focus on PBOk beforehand.
void press(QWidget *control, Qt::Key key)
{
    control->setFocus();
    QTest::keyClick(control, key);
}

// Builds the table anew on each call, keyed by handler name. The triggers take the window as an
// argument and hold no pointer to one, so the table can be made before any window exists.
QMap<QString, Binding> bindings()
{
    // Makes the nine rows for one code editor. The getter is passed as a pointer to a member
    // function, so the same lambdas serve all three editors, and the signals are emitted directly
    // instead of being provoked through typing.
    auto codeEditor = [](const char *e, GraffitiSyntaxEditor *(WNDValueEditor::*get)() const, int page) {
        QMap<QString, Binding> rows;
        const QString p = QString::fromLatin1(e);
        rows[p + "_GotFocus"] = {page, [get](CountingEditor &w) { emit (w.*get)()->GotFocus(); }, {p + "_GotFocus"}};
        rows[p + "_LostFocus"] = {page, [get](CountingEditor &w) { emit (w.*get)()->LostFocus(); }, {p + "_LostFocus"}};
        rows[p + "_Change"] = {page, [get](CountingEditor &w) { emit (w.*get)()->Change(); }, {p + "_Change"}};
        rows[p + "_BreakpointAdded"] = {page, [get](CountingEditor &w) { emit (w.*get)()->BreakpointAdded(3); }, {p + "_BreakpointAdded"}};
        rows[p + "_BreakpointRemoved"] = {page, [get](CountingEditor &w) { emit (w.*get)()->BreakpointRemoved(3); }, {p + "_BreakpointRemoved"}};
        rows[p + "_SelChange"] = {page, [get](CountingEditor &w) { emit (w.*get)()->SelChange(); }, {p + "_SelChange"}};
        rows[p + "_FileDropped"] = {page, [get](CountingEditor &w) { emit (w.*get)()->FileDropped("/tmp/a.css"); }, {p + "_FileDropped"}};
        rows[p + "_Open"] = {page, [get](CountingEditor &w) { emit (w.*get)()->Open(); }, {p + "_Open"}};
        // The editor of the shown page takes the focus once it has loaded.
        rows[p + "_ControlLoaded"] = {page, [get](CountingEditor &w) { emit (w.*get)()->ControlLoaded(); },
                                      {p + "_ControlLoaded", p + "_GotFocus"}};
        return rows;
    };

    QMap<QString, Binding> rows{
        {"PBOk_Action", {0, [](CountingEditor &w) { QTest::mouseClick(w.PBOk(), Qt::LeftButton); }, {"PBOk_Action"}}},
        {"TXTStringValue_TextChange", {0, [](CountingEditor &w) { QTest::keyClicks(w.TXTStringValue(), "a"); }, {"TXTStringValue_TextChange"}}},
        {"txtIntValue_TextChange", {1, [](CountingEditor &w) { QTest::keyClicks(w.txtIntValue(), "4"); }, {"txtIntValue_TextChange"}}},
        {"chkBooleanValue_Action", {2, [](CountingEditor &w) { press(w.chkBooleanValue(), Qt::Key_Space); }, {"chkBooleanValue_Action"}}},
        {"popControls_Change", {3, [](CountingEditor &w) { w.popControls()->setCurrentIndex(4); }, {"popControls_Change"}}},
        // "Add Control" is enabled once a control type is chosen.
        {"PBAddControl_Action", {3, [](CountingEditor &w) {
             // Row 0 is already chosen after opening, so going to row 2 is a real change and adds
             // one popControls_Change before the click.
             w.popControls()->setCurrentIndex(2);
             QTest::mouseClick(w.PBAddControl(), Qt::LeftButton);
         }, {"popControls_Change", "PBAddControl_Action"}}},
        {"LSTArrayValues_DoubleClick", {7, [](CountingEditor &w) { emit w.LSTArrayValues()->DoubleClick(0); }, {"LSTArrayValues_DoubleClick"}}},
        // Delete goes on to KeyDown when the DeleteKey handler does not take it.
        {"LSTArrayValues_DeleteKey", {7, [](CountingEditor &w) { press(w.LSTArrayValues(), Qt::Key_Backspace); },
                                      {"LSTArrayValues_DeleteKey", "LSTArrayValues_KeyDown"}}},
        {"LSTArrayValues_KeyDown", {7, [](CountingEditor &w) { press(w.LSTArrayValues(), Qt::Key_X); }, {"LSTArrayValues_KeyDown"}}},
        {"LSTArrayValues_CellAction", {7, [](CountingEditor &w) { emit w.LSTArrayValues()->CellAction(0, 0); }, {"LSTArrayValues_CellAction"}}},
        {"LSTArrayValues_DropObject", {7, [](CountingEditor &w) {
             // The data lives only until the trigger returns, so a handler has to take what it
             // needs from it during the call.
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile("/tmp/a.js")});
             emit w.LSTArrayValues()->DropObject(&data, -1);
         }, {"LSTArrayValues_DropObject"}}},
        {"PBAddURL_Action", {7, [](CountingEditor &w) { QTest::mouseClick(w.PBAddURL(), Qt::LeftButton); }, {"PBAddURL_Action"}}},
        {"PBAddFile_Action", {7, [](CountingEditor &w) { QTest::mouseClick(w.PBAddFile(), Qt::LeftButton); }, {"PBAddFile_Action"}}},
        // The first item of an empty pop-up is selected as it is added.
        {"popFontName_Change", {8, [](CountingEditor &w) {
             // Two changes are expected: adding to the empty pop-up moves the index from -1 to 0,
             // and the next line moves it to 1. The row relies on the pop-up being empty at this
             // point.
             w.popFontName()->addItems({"Alpha", "Beta"});
             w.popFontName()->setCurrentIndex(1);
         }, {"popFontName_Change", "popFontName_Change"}}},
        {"chkFontBold_Action", {8, [](CountingEditor &w) { press(w.chkFontBold(), Qt::Key_Space); }, {"chkFontBold_Action"}}},
        {"chkFontItalic_Action", {8, [](CountingEditor &w) { press(w.chkFontItalic(), Qt::Key_Space); }, {"chkFontItalic_Action"}}},
        {"chkFontunderline_Action", {8, [](CountingEditor &w) { press(w.chkFontunderline(), Qt::Key_Space); }, {"chkFontunderline_Action"}}},
        {"BBFontColor_ColorChanged", {8, [](CountingEditor &w) { QTest::mouseClick(w.BBFontColor(), Qt::LeftButton); }, {"BBFontColor_ColorChanged"}}},
        {"BBColor_ColorChanged", {9, [](CountingEditor &w) { QTest::mouseClick(w.BBColor(), Qt::LeftButton); }, {"BBColor_ColorChanged"}}},
        {"LSTVariables_DoubleClick", {5, [](CountingEditor &w) {
             QTreeWidget *list = w.LSTVariables();
             // The list gets a known size and is made visible by the trigger itself, since a click
             // needs an item that has been laid out on screen.
             list->setGeometry(380, 52, 200, 200);
             list->show();
             auto *item = new QTreeWidgetItem(list, QStringList{"Caption"});
             // Without a finished layout visualItemRect() could be empty, and the click would miss
             // the item.
             list->doItemsLayout();
             QCoreApplication::processEvents();
             const QPoint at = list->visualItemRect(item).center();
             // An item view accepts a double click only on the item it last saw pressed, so a
             // single click comes first. Both go to the viewport, because the rectangle is given
             // in its coordinates.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
         }, // the name goes into the HTML editor, which takes the focus
         {"LSTVariables_DoubleClick", "gseHTMLCode_Change", "gseHTMLCode_SelChange", "gseHTMLCode_GotFocus"}}},
        {"PBCreateQuickControl_Action", {5, [](CountingEditor &w) {
             // Shown here explicitly, so the click does not depend on whether the page has the
             // button visible at that moment. The soft wrap box below is treated the same way.
             w.PBCreateQuickControl()->show();
             QTest::mouseClick(w.PBCreateQuickControl(), Qt::LeftButton);
         }, {"PBCreateQuickControl_Action"}}},
        {"chkSoftWrap_Action", {4, [](CountingEditor &w) {
             w.chkSoftWrap()->show();
             press(w.chkSoftWrap(), Qt::Key_Space);
         }, {"chkSoftWrap_Action"}}},
    };
    // Inserting a map merges its rows, so the 22 rows above grow by nine for each editor to 49.
    // The page numbers have to match the pages that hold these editors.
    rows.insert(codeEditor("gseScriptCode", &WNDValueEditor::gseScriptCode, 4));
    rows.insert(codeEditor("gseHTMLCode", &WNDValueEditor::gseHTMLCode, 5));
    rows.insert(codeEditor("gseCSSCode", &WNDValueEditor::gseCSSCode, 6));
    return rows;
}

// Shows a new window on the given page and waits until it is active, since widgets receive the
// keyboard focus only in an active window. A timeout merely warns, and the test goes on, with the
// warning in the log to explain a later focus failure. The caller owns the window.
std::unique_ptr<CountingEditor> shownEditor(int page)
{
    auto w = std::make_unique<CountingEditor>();
    w->PagePanel1()->setCurrentIndex(page);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    return w;
}

} // namespace

// The value editor's controls reach the window's handlers and the menu items reach the controls.
class tst_ValueEditorBindings : public QObject
{
    Q_OBJECT
    RecordingInteraction m_user;
    // Declared after m_user and therefore destroyed before it, so the pointer it was given stays
    // valid for its whole life.
    std::unique_ptr<ScopedInteraction> m_scope;

private slots:
    void initTestCase()
    {
        // Runs once, before the first window is built and before a test creates a control.
        mWidgetControlHelper::LoadControlTypes();
        m_scope = std::make_unique<ScopedInteraction>(&m_user);
    }

    // Only the name travels through the data table. handlers() looks the trigger up again, which
    // avoids making Binding known to the meta-type system.
    void handlers_data()
    {
        QTest::addColumn<QString>("handler");
        const QMap<QString, Binding> rows = bindings();
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }

    void handlers()
    {
        QFETCH(QString, handler);
        const Binding binding = bindings().value(handler);
        // Set again for every row, so that a trigger which uses up the answer leaves nothing
        // missing for the next one.
        m_user.colourAnswers = {QColor(0x12, 0x34, 0x56)};
        auto w = shownEditor(binding.page);
        // The list triggers on this page name row 0, so one row has to exist.
        if (binding.page == 7)
            w->LSTArrayValues()->AddRow("a.js");
        // Out of the page's first control, so that no code editor loses the focus to the trigger;
        // and past the code editors' own opening, which comes from the event loop.
        w->PBOk()->setFocus();
        QCoreApplication::processEvents();
        // Has to come after the events have been processed; otherwise calls from opening the
        // window would be counted as the trigger's.
        w->hits.clear();
        binding.trigger(*w);
        // Turns the list into counts: popFontName_Change is listed twice and becomes 2. Comparing
        // whole maps also catches handlers that should have stayed silent.
        QMap<QString, int> expected;
        for (const QString &name : binding.handlers)
            ++expected[name];
        QCOMPARE(w->hits, expected);
    }

    void everyHandlerIsBound()
    {
        // The opening handlers are reached as the window opens (below); all others by a row above.
        const QStringList opening{"popControls_Open", "LSTArrayValues_Open", "popFontName_Open", "chkSoftWrap_Open"};
        // The sum is 22 single rows, 27 rows for the three code editors and the four opening
        // handlers. A handler added to the window needs a row or a place in this list, and then a
        // new total.
        QCOMPARE(bindings().size() + opening.size(), 53);
    }

    void openingHandlersRunOnceAsTheWindowOpens()
    {
        CountingEditor w;
        // Building the window must not run any opening handler; they belong to the first show().
        QCOMPARE(w.total(), 0);
        w.show();
        QCOMPARE(w.hits.value("popControls_Open"), 1);
        QCOMPARE(w.hits.value("popControls_Change"), 1); // the chooser selects its first row
        QCOMPARE(w.hits.value("LSTArrayValues_Open"), 1);
        QCOMPARE(w.hits.value("popFontName_Open"), 1);
        QCOMPARE(w.hits.value("chkSoftWrap_Open"), 1);
        QCOMPARE(w.popControls()->count(), 20); // without "Assets List"
        QCOMPARE(w.popControls()->currentIndex(), 0);
        QVERIFY(w.LSTArrayValues()->isOpen());
        // The whole map is kept and compared after hiding and showing again, so no handler at all
        // may run the second time. No events are processed by the test in between, which keeps
        // calls from the event loop out of the comparison.
        const QMap<QString, int> afterOpening = w.hits;
        w.hide();
        w.show();
        QCOMPARE(w.hits, afterOpening);
    }

    void menuBarHoldsTheSharedItems()
    {
        WNDValueEditor w;
        QMenuBar *bar = w.menuBarWidget();
        QVERIFY(bar);
        QCOMPARE(bar->parentWidget(), &w);
        QList<QMenu *> menus;
        for (QAction *title : bar->actions())
            menus << title->menu();
        // Compares menu pointers, so the window has to show the shared menus themselves, in the
        // same order, and not copies of them.
        QCOMPARE(menus, MenuBar1::shared()->menus());
        // Finds an action by its object name, which is also the name used for routing, and gives
        // nullptr if the menu has none.
        auto item = [&](QMenu *menu, const QString &name) -> QAction * {
            for (QAction *a : menu->actions())
                if (a->objectName() == name)
                    return a;
            return nullptr;
        };
        QCOMPARE(menus.at(0)->title(), QString("&File"));
        for (const auto &[name, caption, keys] : {std::tuple<QString, QString, QString>{"FileSave", "Save", "Ctrl+S"},
                                                  {"FileClose", "Close", "Ctrl+W"}}) {
            QAction *a = item(menus.at(0), name);
            QVERIFY2(a, qPrintable(name));
            QCOMPARE(a->text(), caption);
            QCOMPARE(a->shortcut(), QKeySequence(keys));
        }
        QCOMPARE(menus.at(1)->title(), QString("&Edit"));
        QStringList edit;
        // Writes each action as name, caption and shortcut, and a separator as "-", so one
        // comparison covers order, grouping and texts. An action without a shortcut ends in a bare
        // "|", as EditClear does.
        for (QAction *a : menus.at(1)->actions())
            edit << (a->isSeparator() ? QString("-") : a->objectName() + "|" + a->text() + "|" + a->shortcut().toString());
        QCOMPARE(edit, (QStringList{"EditUndo|&Undo|Ctrl+Z", "-", "EditCut|Cu&t|Ctrl+X", "EditCopy|&Copy|Ctrl+C",
                                    "EditPaste|&Paste|Ctrl+V", "EditClear|&Delete|", "-", "EditDuplicate|Duplicate|Ctrl+D",
                                    "-", "EditFind|Find|Ctrl+F", "EditFindAgain|Find Again|Ctrl+G", "-",
                                    "EditSelectAll|Select &All|Ctrl+A"}));
    }

    void controlListAnswersItsEditItems()
    {
        auto w = shownEditor(3);
        cLSTControlEditor *list = w->LSTControls();
        list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        QCOMPARE(list->ListCount(), 1);
        list->setListIndex(0);
        // The menu items act on the focused control, so the focus has to be on the list before any
        // of them is triggered.
        list->setFocus();
        QCOMPARE(QApplication::focusWidget(), list);

        // The menu's own item, through the router to the list's "Editcopy" handler.
        QGuiApplication::clipboard()->setText("before");
        MenuBar1::shared()->lookup("EditCopy")->trigger();
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.contains("<option>") || copied.contains("<option "), qPrintable(copied));
        QVERIFY(copied.contains("<controlType>2</controlType>"));

        // The counts build on each other: duplicating makes two rows out of one, and pasting the
        // control copied above makes three.
        QVERIFY(MenuRouter::dispatch("EditDuplicate", list));
        QCOMPARE(list->ListCount(), 2);
        QVERIFY(MenuRouter::dispatch("EditPaste", list));
        QCOMPARE(list->ListCount(), 3);
        // One selected row at most: select-all declines and changes nothing.
        list->setListIndex(1);
        QVERIFY(!MenuRouter::dispatch("EditSelectAll", list));
        QCOMPARE(list->SelCount(), 1);
        QVERIFY(list->Selected(1));
        // The list's adding and pasting mark this window, not another.
        QVERIFY(w->isWindowModified());
    }

    void codeEditorsAnswerTheEditItems_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("gseScriptCode") << 4;
        QTest::newRow("gseHTMLCode") << 5;
        QTest::newRow("gseCSSCode") << 6;
    }

    void codeEditorsAnswerTheEditItems()
    {
        QFETCH(int, page);
        auto w = shownEditor(page);
        // The row's tag doubles as the control's name. A wrong name or a control of another type
        // gives nullptr, which the next check reports.
        auto *editor = qobject_cast<GraffitiSyntaxEditor *>(controlNamed(*w, QTest::currentDataTag()));
        QVERIFY(editor);
        editor->setContent("alpha beta");
        editor->setFocus();
        // The focus may sit on a widget inside the editor, so both cases are accepted, and the
        // router is asked with the widget that really has it.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus == editor || editor->isAncestorOf(focus));
        for (const char *item : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditFind", "EditSelectAll"})
            QVERIFY2(MenuRouter::canHandle(item, focus), item);
        // Through the menu's own items, as the designer chooses them.
        MenuBar1::shared()->lookup("EditSelectAll")->trigger();
        QCOMPARE(editor->SelText(), QString("alpha beta"));
        QGuiApplication::clipboard()->setText("before");
        MenuBar1::shared()->lookup("EditCopy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("alpha beta"));
        // Uses the selection that select-all made and copying left in place. The paste after it
        // then brings back exactly what was cut, so the order of these steps matters.
        MenuBar1::shared()->lookup("EditCut")->trigger();
        QCOMPARE(editor->Content(), QString());
        MenuBar1::shared()->lookup("EditPaste")->trigger();
        QCOMPARE(editor->Content(), QString("alpha beta"));
    }

    void noHandlerRunsWhileTheWindowIsDestroyed()
    {
        // Controls still report while the window deletes them (a code editor losing the focus);
        // a handler reached then would run on a half-destroyed window (the sanitizer stops here).
        auto *w = new CountingEditor;
        GraffitiSyntaxEditor *editor = w->gseHTMLCode();
        QCheckBox *box = w->chkFontBold();
        // The signal comes while the window is deleting its children, after its own destructor
        // body has run. The lambda uses the editor and the box, so PBOk has to be deleted before
        // both. With the editor as context, the connection would vanish if the editor went first.
        connect(w->PBOk(), &QObject::destroyed, editor, [editor, box] {
            emit editor->LostFocus();
            emit editor->Change();
            box->toggle();
        });
        QSignalSpy toggled(box, &QCheckBox::toggled);
        delete w;
        // Proves that the lambda ran and the box really changed during destruction. A count of 0
        // would mean that the situation never arose.
        QCOMPARE(toggled.count(), 1);
    }

    void fileListDeclinesSelectAll()
    {
        auto w = shownEditor(7);
        MegaListbox *files = w->LSTArrayValues();
        files->AddRow("a.js");
        files->AddRow("b.css");
        files->setListIndex(0);
        files->setFocus();
        // The router finds a handler for the item, yet dispatch() reports that it was not taken.
        // The two answers are separate, and the selection has to stay at the single row 0.
        QVERIFY(MenuRouter::canHandle("EditSelectAll", files));
        QVERIFY(!MenuRouter::dispatch("EditSelectAll", files));
        QCOMPARE(files->SelCount(), 1);
        QVERIFY(files->Selected(0));
    }
};

QTEST_MAIN(tst_ValueEditorBindings)
#include "tst_valueeditorbindings.moc"
