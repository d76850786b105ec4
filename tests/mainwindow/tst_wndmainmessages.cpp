/*
 * Sends a main window the named messages that its dialogs and value editors send, and checks what
 * each one changes in the control list, the settings, the extra files and the open editors. A
 * message ends in one of three ways: true when handled, false when refused, or an exception when
 * the payload has the wrong form. The tests call SendMessage directly or press the buttons of the
 * real dialogs, then compare snapshots, the window's modified mark and the calls recorded by the
 * user double. That double, the window and the single-instance dialogs are reset around every
 * test.
 */
#include "wndmainfixture.h"
#include "quickeditordouble.h"

#include "dialogs/wndcreatecontrol.h"
#include "dialogs/wndentertext.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "listbox/megalistbox.h"
#include "mainwindow/bevelbutton.h"
#include "model/econtroltype.h"
#include "model/epropertytype.h"
#include "platform/exceptions.h"
#include "platform/guardedapplication.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The user of the recording double, except that one chosen message box fails as it opens.
class FailingInteraction : public RecordingInteraction
{
public:
    int failMessage = -1; // the index of the message box that throws, -1 for none
    // Counts down to the box that is to fail. With failMessage at 1, the first box lowers it to 0
    // and is recorded as usual, and the second one throws. The index goes back to -1 before the
    // throw, so later boxes work again, and the failing box leaves no trace in the recorded
    // messages.
    int showMessage(const MessageBoxRequest &request) override
    {
        if (failMessage == 0) {
            failMessage = -1;
            throw IOException(QStringLiteral("the message box failed"));
        }
        if (failMessage > 0)
            --failMessage;
        return RecordingInteraction::showMessage(request);
    }
};

// Gives the encoded form, in which a blank in the path becomes %20, so paths with special
// characters still make one well-formed line of a file list.
QString fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// Builds a control from the loaded control types, so initTestCase() must have run first. Without a
// label the option name is shown as the caption as well, which is enough for tests that look only
// at option names.
std::shared_ptr<cWidgetControl> quickControl(qint64 type, const QString &name, const QString &label = QString())
{
    auto control = mWidgetControlHelper::CreateControl(type);
    control->SetPropertyValue(QStringLiteral("optionName"), name);
    control->SetPropertyValue(QStringLiteral("displayName"), label.isEmpty() ? name : label);
    return control;
}

// Runs an action from inside an event, as the event loop runs a button's handler, so that an
// escaping exception meets the application's boundary.
class EventRunner : public QObject
{
public:
    void run(std::function<void()> action)
    {
        // The event carries nothing but its type, so the action waits in a member until event()
        // picks it up. sendEvent() delivers at once, which means the action has finished, or its
        // exception has been dealt with by the application, when run() returns.
        m_action = std::move(action);
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(this, &event);
    }

protected:
    bool event(QEvent *event) override
    {
        // Events of other kinds, such as timers or deferred deletes, keep their normal handling;
        // only the User event starts the action.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

// Compared as a whole text, so the blank before the line breaks counts. The refusal tests also use
// it to tell this message, which has no explanation, from the others, which have one.
const QString kTaken = QStringLiteral("A property with this name already exists for this control. \n\nPlease choose another one.");

} // namespace

// The messages a main window receives from the dialogs and value editors it opened.
class TestWNDMainMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void namesAnyCaseOthersRefused_data();
    void namesAnyCaseOthersRefused();
    void wrongPayloadFailsAndChangesNothing_data();
    void wrongPayloadFailsAndChangesNothing();
    void failingHandlerLeavesTheSenderOpen();

    void newPropertyGoesToTheSelectedControl_data();
    void newPropertyGoesToTheSelectedControl();
    void newPropertyRefusals_data();
    void newPropertyRefusals();
    void newPropertyRowShowsItsDescription();
    void newPropertyWithoutSelection();
    void newPropertySameNameTwice();
    void newPropertyFromTheDialog();

    void createQuickControlFillsTheSheet();
    void quickControlCreatedAppendsACopy();
    void quickControlThroughTheSheet();
    void quickControlRefusals_data();
    void quickControlRefusals();
    void quickControlReachesThisWindowsEditors();
    void quickControlOfASupersededRequest();
    void refusedQuickControlLeavesTheEditors();
    void cancelledQuickControlLeavesNoEditorWaiting_data();
    void cancelledQuickControlLeavesNoEditorWaiting();

    void valueSetCheckCell_data();
    void valueSetCheckCell();
    void valueSetTextCells();
    void valueSetWithoutRow();
    void valueSetFileList();
    void valueSetFileOfAListedName();

private:
    QStringList settingsSnapshot() const;
    QStringList extraFilesSnapshot() const;
    int controlRows() const;
    // Two controls, a Text Field "title" and a Slider "speed", both collapsed.
    void addTwoControls();
    // The payload the value editor sends for a widget setting.
    static QVariant valueSet(const QString &displayName, qint64 type, const QString &value);

    FailingInteraction m_user;
    WNDMain *m_window = nullptr;
};

void TestWNDMainMessages::initTestCase()
{
    // Registered once by address. init() later assigns a new value to the same object, so the
    // registered pointer stays good for the whole run.
    setUserInteraction(&m_user);
    mWidgetControlHelper::LoadControlTypes();
}

void TestWNDMainMessages::init()
{
    // Also puts failMessage back to -1, so a failure planned by one test cannot strike in the
    // next.
    m_user = FailingInteraction();
    m_window = new WNDMain;
    // The tests read the modified mark as proof that a handler changed something, so it has to
    // start unset.
    m_window->setWindowModified(false);
}

void TestWNDMainMessages::cleanup()
{
    // The dialogs go first because a refused or failed one may still be open with m_window as its
    // caller. Where no dialog exists, the delete gets a null pointer and does nothing.
    delete WNDEnterText::existing();
    delete WNDCreateControl::existing();
    delete m_window;
    m_window = nullptr;
}

QStringList TestWNDMainMessages::settingsSnapshot() const
{
    QStringList rows;
    const cLSTMainProperties *list = m_window->LSTPluginProps();
    // One text per row holds name, value and check state, so a single list comparison notices a
    // change in any of them as well as an added, lost or moved row.
    for (int row = 0; row < list->ListCount(); ++row)
        rows << list->Cell(row, 0) + QLatin1Char('=') + list->Cell(row, 1) + QLatin1Char('/')
                    + QString::number(list->CellCheck(row, 1));
    return rows;
}

QStringList TestWNDMainMessages::extraFilesSnapshot() const
{
    QStringList rows;
    const MegaListbox *list = m_window->LSTExtraFiles();
    // The row's tag holds the file itself, while the cell shows only its name. Joining both, as in
    // "a.js@/folder/a.js", makes two files of the same name distinguishable.
    for (int row = 0; row < list->ListCount(); ++row)
        rows << list->Cell(row, 0) + QLatin1Char('@') + list->RowTag(row).value<QFileInfo>().absoluteFilePath();
    return rows;
}

int TestWNDMainMessages::controlRows() const
{
    // Counts controls, not visible rows: expanding a control, which shows its property rows,
    // leaves this number as it is.
    return int(m_window->LSTControls()->GetAllControls().size());
}

void TestWNDMainMessages::addTwoControls()
{
    // The position -1 puts a control at the end, so "title" has index 0 and "speed" index 1, as
    // the tests expect. The modified mark is cleared afterwards so that this preparation doesn't
    // look like the effect of a message. A failing QVERIFY here leaves only this helper, not the
    // test that called it.
    cLSTControlEditor *list = m_window->LSTControls();
    QVERIFY(list->AddControl(quickControl(eControlType::TextField, QStringLiteral("title"), QStringLiteral("Title")), -1));
    QVERIFY(list->AddControl(quickControl(eControlType::Slider, QStringLiteral("speed"), QStringLiteral("Speed")), -1));
    m_window->setWindowModified(false);
}

QVariant TestWNDMainMessages::valueSet(const QString &displayName, qint64 type, const QString &value)
{
    auto property = std::make_shared<cControlProperty>();
    // The internal name is the display name without its blanks, for example "Default Width"
    // becomes "DefaultWidth".
    property->internalName = displayName.simplified().remove(QLatin1Char(' '));
    property->setDisplayName(displayName);
    property->Type = type;
    property->value = value;
    CallBackDictionary entries;
    // The control is a null pointer of the right type, because a widget setting belongs to no
    // control.
    entries.insert(QStringLiteral("Control"), QVariant::fromValue(std::shared_ptr<cWidgetControl>()));
    entries.insert(QStringLiteral("Property"), QVariant::fromValue(property));
    return QVariant::fromValue(entries);
}

// ---- The dispatch

void TestWNDMainMessages::namesAnyCaseOthersRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("handled");
    QTest::newRow("ValueSet") << "ValueSet" << true;
    QTest::newRow("small letters") << "valueset" << true;
    QTest::newRow("capitals") << "VALUESET" << true;
    QTest::newRow("mixed") << "vALUEsET" << true;
    QTest::newRow("ColorChanged") << "ColorChanged" << false;
    QTest::newRow("unknown") << "Refresh" << false;
    QTest::newRow("empty") << "" << false;
    // Only letter case is forgiven. A blank at the end or inside makes another name, which is
    // refused like an unknown one.
    QTest::newRow("trailing blank") << "ValueSet " << false;
    QTest::newRow("inner blank") << "Value Set" << false;
}

void TestWNDMainMessages::namesAnyCaseOthersRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, handled);
    addTwoControls();
    m_window->LSTPluginProps()->AddStoredSetting(QStringLiteral("Default Width"), QStringLiteral("300"), std::nullopt, nullptr);
    // Taken before the message is sent, so it shows the row still at 300 and can prove that a
    // refused name left it alone.
    const QStringList settings = settingsSnapshot();

    QCOMPARE(m_window->SendMessage(name, valueSet(QStringLiteral("Default Width"), ePropertyType::Integer, QStringLiteral("480"))),
             handled);
    QCOMPARE(m_window->LSTPluginProps()->Cell(0, 1), handled ? QStringLiteral("480") : QStringLiteral("300"));
    QCOMPARE(m_window->isWindowModified(), handled);
    // An unknown name is refused in silence: no message box and no beep, only the result false.
    if (!handled) {
        QCOMPARE(settingsSnapshot(), settings);
        QCOMPARE(controlRows(), 2);
        QCOMPARE(m_user.calls, QStringList());
    }

    // The other names in the same letter cases reach their handlers too.
    m_window->LSTControls()->setListIndex(0);
    // Picks the spelling that matches the case of the current row, for example "VALUESET" leads to
    // "NEW PROPERTY" and "vALUEsET" to "nEW pROPERTY". Refused names also end in the last branch,
    // but their value is not used.
    const QString property = name == QLatin1String("ValueSet") ? QStringLiteral("New Property")
                             : name == QLatin1String("valueset") ? QStringLiteral("new property")
                             : name == QLatin1String("VALUESET") ? QStringLiteral("NEW PROPERTY")
                                                                : QStringLiteral("nEW pROPERTY");
    if (handled) {
        QVERIFY(m_window->SendMessage(property, QVariant(QStringLiteral("custom"))));
        QVERIFY(m_window->LSTControls()->GetAllControls().at(0)->GetPropertyByInternalName(QStringLiteral("custom")));
    }
}

void TestWNDMainMessages::wrongPayloadFailsAndChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("payload");
    // A dictionary of the expected type that lacks the "Property" entry, so the failure has to
    // come from looking inside the payload and not just from its type.
    CallBackDictionary noProperty;
    noProperty.insert(QStringLiteral("Control"), QVariant());
    QTest::newRow("ValueSet with a text") << "ValueSet" << QVariant(QStringLiteral("Default Width"));
    QTest::newRow("ValueSet without a property") << "ValueSet" << QVariant::fromValue(noProperty);
    // A QVariant holding 12 can be converted to the text "12", so this row passes only if the
    // handler looks at the type it was given and doesn't accept whatever converts.
    QTest::newRow("New Property with a number") << "New Property" << QVariant(12);
    QTest::newRow("CreateQuickControl with a text") << "CreateQuickControl" << QVariant(QStringLiteral("x"));
    QTest::newRow("QuickControlCreated with a text") << "QuickControlCreated" << QVariant(QStringLiteral("x"));
    // The type is right but the pointer is null, a separate case from the text payload above.
    QTest::newRow("QuickControlCreated with no control")
        << "QuickControlCreated" << QVariant::fromValue(std::shared_ptr<cWidgetControl>());
}

void TestWNDMainMessages::wrongPayloadFailsAndChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QVariant, payload);
    addTwoControls();
    // With a control selected and a setting present, each message has something it could change.
    // Without them, unchanged lists would prove little.
    m_window->LSTControls()->setListIndex(0);
    m_window->LSTPluginProps()->AddStoredSetting(QStringLiteral("Default Width"), QStringLiteral("300"), std::nullopt, nullptr);
    const QStringList settings = settingsSnapshot();
    const qsizetype properties = m_window->LSTControls()->GetAllControls().at(0)->properties.size();

    // A wrong payload is an error of the sender and throws, whereas a value the user may correct
    // is refused with false. The checks below require the throw to come before any change, message
    // box or new sheet.
    QVERIFY_THROWS_EXCEPTION(RuntimeException, m_window->SendMessage(name, payload));
    QCOMPARE(settingsSnapshot(), settings);
    QCOMPARE(controlRows(), 2);
    QCOMPARE(m_window->LSTControls()->GetAllControls().at(0)->properties.size(), properties);
    QVERIFY(!m_window->isWindowModified());
    QVERIFY(!WNDCreateControl::existing());
    QCOMPARE(m_user.calls, QStringList());
}

void TestWNDMainMessages::failingHandlerLeavesTheSenderOpen()
{
    addTwoControls();
    m_window->LSTControls()->setListIndex(0);
    QStringList logged;
    // The application's boundary writes one line for each exception it stops. Collecting the lines
    // shows that the failure arrived there and wasn't swallowed on the way.
    GuardedApplication::setLogSink([&logged](const QString &line) { logged << line; });

    // "Enter": the taken-name message box fails inside the window's handler.
    WNDEnterText *dialog = WNDEnterText::instance();
    dialog->ShowMe(m_window, QStringLiteral("Default Value"));
    // Set to 0 so that the very next message box fails. "Default Value" is a name the selected
    // control already shows, so the handler is certain to open that box.
    m_user.failMessage = 0;
    EventRunner runner;
    runner.run([dialog] { dialog->PBOk_Action(dialog->PBOk()); });
    QVERIFY(WNDEnterText::existing() == dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("Default Value"));
    // A plain refusal makes the dialog beep. Here the exception leaves the dialog's code before it
    // gets an answer, so there is no beep, and the dialog stays open with its text.
    QCOMPARE(m_user.beeps, 0);
    QCOMPARE(logged.size(), 1);
    QVERIFY(logged.first().contains(QLatin1String("the message box failed")));

    // The sheet: a control named like the new one arrives while it is open, and the message
    // that says so fails.
    CallBackDictionary request;
    request.insert(QStringLiteral("defaultValue"), QStringLiteral("x"));
    QVERIFY(m_window->SendMessage(QStringLiteral("CreateQuickControl"), QVariant::fromValue(request)));
    WNDCreateControl *sheet = WNDCreateControl::existing();
    QVERIFY(sheet);
    sheet->txtVarName()->setText(QStringLiteral("late"));
    // The sheet collected the used names when it was filled, so it doesn't know this one and lets
    // "late" through. The window's own check then finds the name taken and opens the message box
    // that is to fail.
    m_window->LSTControls()->AddControl(quickControl(eControlType::TextField, QStringLiteral("late")), -1);
    m_window->setWindowModified(false);
    m_user.failMessage = 0;
    runner.run([sheet] { sheet->PushButton1_Action(sheet->PushButton1()); });
    QVERIFY(WNDCreateControl::existing() == sheet);
    QVERIFY(sheet->isVisible());
    // Two controls from the start plus the "late" added by hand. A fourth would mean that the
    // sheet's control had been added before the failure.
    QCOMPARE(controlRows(), 3);
    QVERIFY(!m_window->isWindowModified());
    QCOMPARE(logged.size(), 2);
    QVERIFY(m_window->isVisible());
    // The sink refers to the local list of lines, so it must be taken off before that list goes
    // out of scope.
    GuardedApplication::setLogSink(nullptr);
}

// ---- "New Property"

void TestWNDMainMessages::newPropertyGoesToTheSelectedControl_data()
{
    QTest::addColumn<int>("control");    // 0 or 1
    QTest::addColumn<bool>("expand");    // the control row expanded before
    QTest::addColumn<int>("propertyRow"); // -1: the control row selected, else that property row
    QTest::addColumn<bool>("changed");   // the window's state before
    QTest::newRow("collapsed control row") << 0 << false << -1 << false;
    QTest::newRow("expanded control row") << 0 << true << -1 << false;
    QTest::newRow("property row of the second control") << 1 << true << 2 << false;
    QTest::newRow("changed window stays changed") << 1 << false << -1 << true;
}

void TestWNDMainMessages::newPropertyGoesToTheSelectedControl()
{
    QFETCH(int, control);
    QFETCH(bool, expand);
    QFETCH(int, propertyRow);
    QFETCH(bool, changed);
    addTwoControls();
    cLSTControlEditor *list = m_window->LSTControls();
    const std::shared_ptr<cWidgetControl> target = list->GetAllControls().at(control);
    // With two controls, 1 - control is the index of the one that must stay untouched: 0 gives 1,
    // and 1 gives 0.
    const std::shared_ptr<cWidgetControl> other = list->GetAllControls().at(1 - control);
    const qsizetype before = target->properties.size();
    const qsizetype otherBefore = other->properties.size();
    int row = list->GetRowByControl(target);
    if (expand)
        list->setExpanded(row, true);
    // Property rows follow directly below their control. For the second control with property 2,
    // the collapsed first control takes row 0, the target is row 1, and the selected row is 1 + 1
    // + 2 = 4.
    list->setListIndex(propertyRow < 0 ? row : row + 1 + propertyRow);
    m_window->setWindowModified(changed);

    // A name that the other control shows is free on this one.
    QVERIFY(m_window->SendMessage(QStringLiteral("New Property"), QVariant(QStringLiteral("Custom_1.x"))));

    QCOMPARE(target->properties.size(), before + 1);
    QCOMPARE(other->properties.size(), otherBefore);
    // The new property is appended as the last one, with the entered name used both as internal
    // and as display name, an empty value, the type Text and no requirement to fill it.
    const std::shared_ptr<cControlProperty> added = target->properties.last();
    QCOMPARE(added->internalName, QStringLiteral("Custom_1.x"));
    QCOMPARE(added->displayName(), QStringLiteral("Custom_1.x"));
    QCOMPARE(added->description, QStringLiteral("Custom property"));
    QCOMPARE(added->value, QString());
    QCOMPARE(added->Type, qint64(ePropertyType::Text));
    QCOMPARE(added->Required, false);

    // Looked up again because rows may have been inserted. The control must now be expanded even
    // if it was collapsed before, since the new row is selected and has to be visible.
    row = list->GetRowByControl(target);
    QVERIFY(list->Expanded(row));
    const int selected = list->ListIndex();
    QCOMPARE(selected, list->GetLastChildOfRow(row));
    QCOMPARE(list->GetParentRow(selected), row);
    QCOMPARE(list->propertyAt(selected), added);
    QCOMPARE(list->Cell(selected, 0), QStringLiteral("Custom_1.x"));
    // Adding an empty property does not mark the window as changed, and it doesn't clear a mark
    // that was there, unlike adding a control, which sets the mark.
    QCOMPARE(m_window->isWindowModified(), changed);
    QCOMPARE(m_user.calls, QStringList());
}

void TestWNDMainMessages::newPropertyRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // the start of the message shown
    const QString invalid = QStringLiteral("The name '");
    QTest::newRow("display name in other letters") << "default value" << kTaken;
    QTest::newRow("display name as shown") << "Default Value" << kTaken;
    QTest::newRow("empty") << "" << invalid;
    // The text the dialog proposes is not accepted as a name, so pressing OK without typing
    // creates nothing.
    QTest::newRow("the proposed name") << "New Property" << invalid;
    QTest::newRow("markup") << "a<b" << invalid;
    QTest::newRow("starts with a digit") << "1st" << invalid;
    QTest::newRow("controlType") << "controlType" << invalid;
    QTest::newRow("CONTROLTYPE") << "CONTROLTYPE" << invalid;
    // "defaultValue" differs from the display name "Default Value" by the blank, so it passes the
    // first comparison and is caught by the one against internal names. That gives a different
    // message, which names the property concerned.
    QTest::newRow("internal name of a property") << "defaultValue" << QStringLiteral("The name 'defaultValue' is already used by the property \"Default Value\"");
    QTest::newRow("internal name in other letters") << "OPTIONNAME" << QStringLiteral("The name 'OPTIONNAME' is already used by the property");
}

void TestWNDMainMessages::newPropertyRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    addTwoControls();
    cLSTControlEditor *list = m_window->LSTControls();
    const std::shared_ptr<cWidgetControl> target = list->GetAllControls().at(0);
    // These two checks secure the data rows: if the Text Field lacked the property, the names in
    // them would be free and the refusals would have another cause.
    QVERIFY(target->HasPropertyByDisplayName(QStringLiteral("Default Value")));
    QVERIFY(target->GetPropertyByInternalName(QStringLiteral("defaultValue")));
    const qsizetype before = target->properties.size();
    list->setListIndex(0);

    QCOMPARE(m_window->SendMessage(QStringLiteral("New Property"), QVariant(name)), false);
    QCOMPARE(target->properties.size(), before);
    // A refusal leaves the view as it was, too: the control row stays selected and collapsed.
    QCOMPARE(list->ListIndex(), 0);
    QVERIFY(!list->Expanded(0));
    QVERIFY(!m_window->isWindowModified());
    // Exactly one message and no beep. The beep belongs to the dialog, which isn't involved when
    // the message is sent directly.
    QCOMPARE(m_user.calls, QStringList{QStringLiteral("message")});
    QVERIFY2(m_user.messages.first().message.startsWith(message), qPrintable(m_user.messages.first().message));
    if (message == kTaken)
        QCOMPARE(m_user.messages.first().explanation, QString());
    else
        QVERIFY(!m_user.messages.first().explanation.isEmpty());
}

// The new row's selection runs the window's own selection handling.
void TestWNDMainMessages::newPropertyRowShowsItsDescription()
{
    addTwoControls();
    m_window->LSTControls()->setListIndex(0);
    // The button is enabled while a control row is selected. It must turn disabled below, when the
    // selection moves to the new property row, which shows that the window's selection handling
    // has run.
    QVERIFY(m_window->PBDuplicateControl()->isEnabled());
    QVERIFY(m_window->LBLPropDescription()->text() != QStringLiteral("Custom property"));

    QVERIFY(m_window->SendMessage(QStringLiteral("New Property"), QVariant(QStringLiteral("extra"))));
    QCOMPARE(m_window->LBLPropDescription()->text(), QStringLiteral("Custom property"));
    QVERIFY(m_window->BBAddProperty()->isEnabled());
    QVERIFY(!m_window->PBDuplicateControl()->isEnabled());
}

void TestWNDMainMessages::newPropertyWithoutSelection()
{
    addTwoControls();
    QCOMPARE(m_window->LSTControls()->ListIndex(), -1);
    // Without a selected row there is no control to receive the property. The window refuses in
    // silence and leaves the feedback to the sender.
    QCOMPARE(m_window->SendMessage(QStringLiteral("New Property"), QVariant(QStringLiteral("extra"))), false);
    for (const auto &control : m_window->LSTControls()->GetAllControls())
        QVERIFY(!control->GetPropertyByInternalName(QStringLiteral("extra")));
    QCOMPARE(m_user.calls, QStringList());
}

void TestWNDMainMessages::newPropertySameNameTwice()
{
    addTwoControls();
    m_window->LSTControls()->setListIndex(0);
    QVERIFY(m_window->SendMessage(QStringLiteral("New Property"), QVariant(QStringLiteral("extra"))));
    // The first property shows the name "extra", so "Extra" meets the comparison of display names,
    // which ignores case, and gets the message for a taken name.
    QCOMPARE(m_window->SendMessage(QStringLiteral("New Property"), QVariant(QStringLiteral("Extra"))), false);
    QCOMPARE(m_user.messages.size(), 1);
    QCOMPARE(m_user.messages.first().message, kTaken);
}

void TestWNDMainMessages::newPropertyFromTheDialog()
{
    addTwoControls();
    cLSTControlEditor *list = m_window->LSTControls();
    list->setListIndex(0);
    WNDEnterText *dialog = WNDEnterText::instance();
    dialog->ShowMe(m_window, QStringLiteral("New Property"));

    // The target is the row selected when OK is pressed, not when the dialog opened.
    list->setListIndex(list->GetRowByControl(list->GetAllControls().at(1)));
    dialog->TXTValue()->setText(QStringLiteral("Title"));
    QTest::mouseClick(dialog->PBOk(), Qt::LeftButton);
    QVERIFY(!WNDEnterText::existing());
    QCOMPARE(list->GetAllControls().at(1)->properties.last()->internalName, QStringLiteral("Title"));

    // Refused (the slider now shows "Title"): a message, a beep, and the dialog keeps the text.
    dialog = WNDEnterText::instance();
    // After the first OK the new property row of the slider is selected. A property row stands for
    // its control, so the slider is still the target, and "title" collides with the "Title" just
    // added.
    dialog->ShowMe(m_window, QStringLiteral("title"));
    QTest::mouseClick(dialog->PBOk(), Qt::LeftButton);
    QVERIFY(WNDEnterText::existing() == dialog);
    QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("title"));
    // The order shows who reacts: the window explains the refusal in its message box, returns
    // false, and then the dialog beeps.
    QCOMPARE(m_user.calls, (QStringList{QStringLiteral("message"), QStringLiteral("beep")}));

    // No row selected: a beep alone.
    list->setListIndex(-1);
    QTest::mouseClick(dialog->PBOk(), Qt::LeftButton);
    QVERIFY(WNDEnterText::existing() == dialog);
    QCOMPARE(m_user.calls, (QStringList{QStringLiteral("message"), QStringLiteral("beep"), QStringLiteral("beep")}));
    QVERIFY(!m_window->isWindowModified());
}

// ---- Quick controls

void TestWNDMainMessages::createQuickControlFillsTheSheet()
{
    addTwoControls();
    // Uses up the name the sheet would propose, so the proposal has to move on to "newControl-1".
    m_window->LSTControls()->AddControl(quickControl(eControlType::Checkbox, QStringLiteral("newControl")), -1);
    m_window->setWindowModified(false);
    CallBackDictionary request;
    request.insert(QStringLiteral("defaultValue"), QStringLiteral("<b>Hello</b>"));

    QVERIFY(m_window->SendMessage(QStringLiteral("CreateQuickControl"), QVariant::fromValue(request)));
    WNDCreateControl *sheet = WNDCreateControl::existing();
    QVERIFY(sheet);
    QCOMPARE(sheet->myCaller.get(), static_cast<mCallBack *>(m_window));
    QCOMPARE(sheet->myControls, m_window->LSTControls()->GetAllControls());
    QCOMPARE(sheet->strUsedOptionNames, (QStringList{"title", "speed", "newControl"}));
    QCOMPARE(sheet->txtDefaultValue()->text(), QStringLiteral("<b>Hello</b>"));
    QCOMPARE(sheet->txtVarName()->text(), QStringLiteral("newControl-1"));

    // A second window's request takes over the one sheet.
    WNDMain second;
    // The empty dictionary has no "defaultValue" entry, so the field must be emptied and not keep
    // the text of the first request. The lower-case name reaches the same handler.
    QVERIFY(second.SendMessage(QStringLiteral("createquickcontrol"), QVariant::fromValue(CallBackDictionary())));
    QVERIFY(WNDCreateControl::existing() == sheet);
    QCOMPARE(sheet->myCaller.get(), static_cast<mCallBack *>(&second));
    QCOMPARE(sheet->txtDefaultValue()->text(), QString());
    QVERIFY(!m_window->isWindowModified());
}

void TestWNDMainMessages::quickControlCreatedAppendsACopy()
{
    addTwoControls();
    // The option name is new but the caption "Title" is already shown, which separates the two
    // rules: a caption is numbered, an option name is kept as given.
    const auto control = quickControl(eControlType::TextField, QStringLiteral("Price"), QStringLiteral("Title"));

    QVERIFY(m_window->SendMessage(QStringLiteral("QuickControlCreated"), QVariant::fromValue(control)));
    const auto controls = m_window->LSTControls()->GetAllControls();
    QCOMPARE(controls.size(), 3);
    // The list holds another object than the one sent, so the sender's pointer cannot be used to
    // find or change the added control.
    QVERIFY(controls.last() != control);
    QCOMPARE(controls.last()->GetPropertyByInternalName(QStringLiteral("optionName"))->value, QStringLiteral("Price"));
    // The list numbers the caption of a second Text Field; the option name stays as entered.
    const int row = m_window->LSTControls()->GetRowByControl(controls.last());
    QCOMPARE(m_window->LSTControls()->Cell(row, 0), QStringLiteral("Title 2"));
    QVERIFY(m_window->isWindowModified());
    QCOMPARE(m_user.calls, QStringList());
}

void TestWNDMainMessages::quickControlThroughTheSheet()
{
    addTwoControls();
    CallBackDictionary request;
    request.insert(QStringLiteral("defaultValue"), QStringLiteral("12px"));
    m_window->SendMessage(QStringLiteral("CreateQuickControl"), QVariant::fromValue(request));
    WNDCreateControl *sheet = WNDCreateControl::existing();
    QVERIFY(sheet);
    sheet->popControlType()->setCurrentIndex(1); // Slider
    // The names are set after the type, and the default value isn't touched, so "12px" in the new
    // control must have come through the sheet from the request.
    sheet->txtVarName()->setText(QStringLiteral("gap"));
    sheet->txtLabel()->setText(QStringLiteral("Gap"));
    QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);

    QVERIFY(!WNDCreateControl::existing());
    // Read from the list after the sheet has gone, so the values are those the widget keeps and
    // not those in the sheet's fields.
    const auto added = m_window->LSTControls()->GetAllControls().last();
    QCOMPARE(added->internalID, qint64(eControlType::Slider));
    QCOMPARE(added->GetPropertyByInternalName(QStringLiteral("optionName"))->value, QStringLiteral("gap"));
    QCOMPARE(added->GetPropertyByInternalName(QStringLiteral("defaultValue"))->value, QStringLiteral("12px"));
    QVERIFY(m_window->isWindowModified());
}

void TestWNDMainMessages::quickControlRefusals_data()
{
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // The name "pictures2" is free, so this row can be refused only because of the control's type.
    QTest::newRow("second Assets List") << qint64(eControlType::AssetsList) << "pictures2"
                                        << "You can only have one Asset List per Widget";
    QTest::newRow("option name used") << qint64(eControlType::TextField) << "speed"
                                      << "The variable name 'speed' is already in use.";
    QTest::newRow("option name used in other letters") << qint64(eControlType::TextField) << "SPEED"
                                                       << "The variable name 'SPEED' is already in use.";
}

void TestWNDMainMessages::quickControlRefusals()
{
    QFETCH(qint64, type);
    QFETCH(QString, name);
    QFETCH(QString, message);
    addTwoControls();
    // The first Assets List is allowed and makes the second one fail. It also brings the number of
    // controls to three, which has to stay so after the refusal.
    QVERIFY(m_window->LSTControls()->AddControl(quickControl(eControlType::AssetsList, QStringLiteral("pictures")), -1));
    m_window->setWindowModified(false);

    QCOMPARE(m_window->SendMessage(QStringLiteral("QuickControlCreated"), QVariant::fromValue(quickControl(type, name))), false);
    QCOMPARE(controlRows(), 3);
    QVERIFY(!m_window->isWindowModified());
    QCOMPARE(m_user.calls, QStringList{QStringLiteral("message")});
    QCOMPARE(m_user.messages.first().message, message);
}

void TestWNDMainMessages::quickControlReachesThisWindowsEditors()
{
    addTwoControls();
    WNDMain other;
    const QString code = QStringLiteral("<b>Hello</b>");
    // Five editors cover who may be reached: the one that asks, two more that belong to this
    // window, one of another window, and one opened from a list inside an editor. All start with
    // the same code and selection, so any difference at the end comes from the message.
    QuickEditor asking(m_window, m_window, 5, code);
    QuickEditor waitingSince(m_window, m_window, 6, code); // its request was cancelled
    QuickEditor script(m_window, m_window->LSTControls(), 4, code); // opened from the control list
    QuickEditor ofOther(&other, &other, 5, code);
    QuickEditor nested(&asking, asking.LSTControls(), 5, code); // opened from a list inside an editor
    // Position 3 and length 5 in "<b>Hello</b>" cover the word "Hello": the three characters of
    // "<b>" come before it.
    for (QuickEditor *editor : {&asking, &waitingSince, &script, &ofOther, &nested})
        editor->select(3, 5);
    // These flags are set by hand to show that waiting alone doesn't entitle an editor to have its
    // code changed. The asking editor gets its flag from its own request.
    waitingSince.WaitingForNewControl = true;
    ofOther.WaitingForNewControl = true;
    nested.WaitingForNewControl = true;

    asking.requestQuickControl();
    QVERIFY(asking.WaitingForNewControl);
    WNDCreateControl *sheet = WNDCreateControl::existing();
    QVERIFY(sheet);
    QCOMPARE(sheet->txtDefaultValue()->text(), QStringLiteral("Hello"));
    sheet->txtVarName()->setText(QStringLiteral("Greeting"));
    QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);
    QVERIFY(!WNDCreateControl::existing());

    QCOMPARE(controlRows(), 3);
    QVERIFY(m_window->isWindowModified());
    QCOMPARE(asking.variables(), QStringList{QStringLiteral("Greeting")});
    // The selected "Hello" is replaced by the marker with the new option name, while the tags
    // around it stay. Only the editor whose request was answered gets this, and its flag is
    // cleared with it.
    QCOMPARE(asking.gseHTMLCode()->Content(), QStringLiteral("<b>{!-Greeting-!}</b>"));
    QVERIFY(!asking.WaitingForNewControl);
    // Editors of this window that did not ask still learn the new variable, so they can offer it,
    // but their code stays as it was.
    for (QuickEditor *editor : {&waitingSince, &script}) {
        QCOMPARE(editor->variables(), QStringList{QStringLiteral("Greeting")});
        QCOMPARE(editor->codeEditor()->Content(), code);
    }
    // The flag is left alone in an editor whose request wasn't the one answered.
    QVERIFY(waitingSince.WaitingForNewControl);
    // The other window's editor and the nested one belong to different control lists, so they get
    // neither the variable nor a change of code or flag.
    for (QuickEditor *editor : {&ofOther, &nested}) {
        QCOMPARE(editor->variables(), QStringList());
        QCOMPARE(editor->codeEditor()->Content(), code);
        QVERIFY(editor->WaitingForNewControl);
    }
    QVERIFY(!other.isWindowModified());
}

void TestWNDMainMessages::quickControlOfASupersededRequest()
{
    const QString code = QStringLiteral("<b>Hello</b>");
    QuickEditor first(m_window, m_window, 5, code);
    QuickEditor second(m_window, m_window, 6, code);
    first.select(3, 5);
    // Covers the three characters "<b>", unlike the first editor's "Hello", so the text in the
    // sheet tells which request filled it last.
    second.select(0, 3);
    first.requestQuickControl();
    second.requestQuickControl(); // fills the open sheet again
    WNDCreateControl *sheet = WNDCreateControl::existing();
    QCOMPARE(sheet->txtDefaultValue()->text(), QStringLiteral("<b>"));
    sheet->txtVarName()->setText(QStringLiteral("tag"));
    QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);

    // The three characters "<b>" are replaced and the rest is kept. The first editor belongs to
    // the same window, so it gets the variable but not the marker, and it goes on waiting.
    QCOMPARE(second.codeEditor()->Content(), QStringLiteral("{!-tag-!}Hello</b>"));
    QCOMPARE(first.codeEditor()->Content(), code);
    QCOMPARE(first.variables(), QStringList{QStringLiteral("tag")});
    QVERIFY(first.WaitingForNewControl);

    // A control that nobody asked for since reaches no code either.
    QVERIFY(m_window->SendMessage(QStringLiteral("QuickControlCreated"),
                                  QVariant::fromValue(quickControl(eControlType::TextField, QStringLiteral("later")))));
    // The answered request is used up, so a control sent afterwards finds no editor to fill even
    // though the first one still has its flag set. Both names have been added to its variables, in
    // the order they arrived.
    QCOMPARE(first.codeEditor()->Content(), code);
    QCOMPARE(first.variables(), (QStringList{QStringLiteral("tag"), QStringLiteral("later")}));
}

void TestWNDMainMessages::refusedQuickControlLeavesTheEditors()
{
    addTwoControls();
    const QString code = QStringLiteral("<b>Hello</b>");
    QuickEditor asking(m_window, m_window, 5, code);
    asking.select(3, 5);
    asking.requestQuickControl();
    WNDCreateControl *sheet = WNDCreateControl::existing();
    QVERIFY(sheet);
    sheet->txtVarName()->setText(QStringLiteral("late"));
    // A control of that name joins the widget while the sheet is open.
    m_window->LSTControls()->AddControl(quickControl(eControlType::TextField, QStringLiteral("LATE")), -1);
    m_window->setWindowModified(false);
    QTest::mouseClick(sheet->PushButton1(), Qt::LeftButton);

    // An ordinary refusal closes the sheet, in contrast to a handler that throws, which leaves it
    // open.
    QVERIFY(!WNDCreateControl::existing());
    // The two controls from the start and "LATE"; the refused one isn't among them.
    QCOMPARE(controlRows(), 3);
    QVERIFY(!m_window->isWindowModified());
    QCOMPARE(asking.variables(), QStringList());
    QCOMPARE(asking.codeEditor()->Content(), code);
    // The refusal doesn't reach the editor, so it keeps its flag, its code and an unchanged list
    // of variables. Cancelling the sheet, by contrast, clears the flag.
    QVERIFY(asking.WaitingForNewControl);
    QCOMPARE(m_user.calls, QStringList{QStringLiteral("message")});
}

void TestWNDMainMessages::cancelledQuickControlLeavesNoEditorWaiting_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("window closed") << "close";
}

void TestWNDMainMessages::cancelledQuickControlLeavesNoEditorWaiting()
{
    QFETCH(QString, how);
    addTwoControls();
    const QString code = QStringLiteral("<b>Hello</b>");
    QuickEditor asking(m_window, m_window, 5, code);
    // The sheet's activation and focus are checked below, and these depend on the editor's window
    // being active before the button is clicked.
    QVERIFY(QTest::qWaitForWindowActive(&asking));
    asking.select(3, 5);
    QTest::mouseClick(asking.PBCreateQuickControl(), Qt::LeftButton);
    QVERIFY(asking.WaitingForNewControl);
    WNDCreateControl *sheet = WNDCreateControl::existing();
    QVERIFY(sheet);
    // A sheet of the editor that asked, with the proposed name selected in its focused field.
    QCOMPARE(sheet->parentWidget(), &asking);
    QCOMPARE(sheet->windowModality(), Qt::WindowModal);
    // Activation comes through the window system and may take a moment, so this check waits. The
    // focus and selection checks after it rely on the sheet being active.
    QTRY_COMPARE(QApplication::activeWindow(), sheet);
    QCOMPARE(QApplication::focusWidget(), sheet->txtVarName());
    QCOMPARE(sheet->txtVarName()->selectedText(), QStringLiteral("newControl"));

    // The three ways out must have the same result: the sheet is gone at once, the editor no
    // longer waits, and neither code nor controls have changed.
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(sheet->PushButton2(), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        QVERIFY(sheet->close());
    QVERIFY(!WNDCreateControl::existing());
    // If the flag stayed set, the editor would go on looking as if it expected a control that
    // nobody is going to create.
    QVERIFY(!asking.WaitingForNewControl);
    QCOMPARE(asking.codeEditor()->Content(), code);
    QCOMPARE(controlRows(), 2);
    QVERIFY(!m_window->isWindowModified());

    // A control that arrives later is offered as a variable but changes no code.
    QVERIFY(m_window->SendMessage(QStringLiteral("QuickControlCreated"),
                                  QVariant::fromValue(quickControl(eControlType::TextField, QStringLiteral("later")))));
    QVERIFY(asking.variables().contains(QStringLiteral("later")));
    QCOMPARE(asking.codeEditor()->Content(), code);
}

// ---- "ValueSet"

void TestWNDMainMessages::valueSetCheckCell_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("checked");
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("yes in small letters") << "yes" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("t") << "t" << true;
    QTest::newRow("FALSE") << "FALSE" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("another word") << "on" << false;
    QTest::newRow("empty") << "" << false;
    // The value is compared untrimmed, so a leading blank is enough to make it count as unchecked,
    // as does a word outside the accepted ones, such as "on".
    QTest::newRow("blank before") << " TRUE" << false;
}

void TestWNDMainMessages::valueSetCheckCell()
{
    QFETCH(QString, value);
    QFETCH(bool, checked);
    cLSTMainProperties *list = m_window->LSTPluginProps();
    // The cell starts in the opposite state, so every data row has to bring about a real change.
    // Otherwise a handler that did nothing would pass for half of them, and the modified mark
    // would stay unset.
    list->AddStoredSetting(QStringLiteral("Full Width"), QString(), !checked, nullptr);

    QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"), valueSet(QStringLiteral("Full Width"), ePropertyType::Boolean, value)));
    // The cell remains a checkbox and its text stays empty: the value goes into the check state,
    // not into the text as well.
    QCOMPARE(list->effectiveCellType(0, 1), int(MegaListbox::TypeCheckbox));
    QCOMPARE(list->CellCheck(0, 1), checked);
    QCOMPARE(list->Cell(0, 1), QString());
    QVERIFY(m_window->isWindowModified());
}

void TestWNDMainMessages::valueSetTextCells()
{
    cLSTMainProperties *list = m_window->LSTPluginProps();
    // A check state of std::nullopt makes a plain text cell, whereas true or false makes a
    // checkbox. The handling of a value depends on this kind of cell, not only on the property's
    // type.
    list->AddStoredSetting(QStringLiteral("HTML Code"), QStringLiteral("<p>old</p>"), std::nullopt, nullptr);
    list->AddStoredSetting(QStringLiteral("html code"), QStringLiteral("<p>second</p>"), std::nullopt, nullptr);
    list->AddStoredSetting(QStringLiteral("Unique Head Coder"), QStringLiteral("FALSE"), std::nullopt, nullptr);

    // The upper of two rows of the name takes the value.
    QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"), valueSet(QStringLiteral("HTML Code"), ePropertyType::Html, QStringLiteral("<p>new</p>\n"))));
    // Names are matched in any case, so both rows would fit "HTML Code", and the upper one is
    // taken. The line break at the end of the value is kept.
    QCOMPARE(list->Cell(0, 1), QStringLiteral("<p>new</p>\n"));
    QCOMPARE(list->Cell(1, 1), QStringLiteral("<p>second</p>"));

    // A boolean held in a text cell gets its text.
    QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"), valueSet(QStringLiteral("Unique Head Coder"), ePropertyType::Boolean, QStringLiteral("TRUE"))));
    QCOMPARE(list->Cell(2, 1), QStringLiteral("TRUE"));
    QVERIFY(list->effectiveCellType(2, 1) != MegaListbox::TypeCheckbox);

    // A value equal to what the row holds leaves the mark as it was, unset or set.
    for (const bool marked : {false, true}) {
        // Both starting states are needed: with the mark unset, an equal value must not set it,
        // and with the mark set, it must not clear it.
        m_window->setWindowModified(marked);
        QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"), valueSet(QStringLiteral("HTML Code"), ePropertyType::Html, QStringLiteral("<p>new</p>\n"))));
        QCOMPARE(m_window->isWindowModified(), marked);
        QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"), valueSet(QStringLiteral("Unique Head Coder"), ePropertyType::Boolean, QStringLiteral("TRUE"))));
        QCOMPARE(m_window->isWindowModified(), marked);
    }
    QCOMPARE(m_user.calls, QStringList());
}

void TestWNDMainMessages::valueSetWithoutRow()
{
    QTemporaryDir dir;
    // The file really exists and its URL is well formed, so the missing settings row is the only
    // reason left for the refusal.
    QFile file(dir.filePath(QStringLiteral("a.js")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    cLSTMainProperties *list = m_window->LSTPluginProps();
    list->AddStoredSetting(QStringLiteral("HTML Code"), QStringLiteral("<p>old</p>"), std::nullopt, nullptr);
    const QStringList settings = settingsSnapshot();

    QCOMPARE(m_window->SendMessage(QStringLiteral("ValueSet"),
                                   valueSet(QStringLiteral("JavaScript Files"), ePropertyType::FileList, fileUrl(file.fileName()))),
             false);
    // A single beep tells the user that the value had nowhere to go. The file must not reach the
    // extra files either, so the row is looked for before the list is processed.
    QCOMPARE(m_user.calls, QStringList{QStringLiteral("beep")});
    QCOMPARE(settingsSnapshot(), settings);
    QCOMPARE(extraFilesSnapshot(), QStringList());
    QVERIFY(!m_window->isWindowModified());
}

void TestWNDMainMessages::valueSetFileList()
{
    QTemporaryDir dir;
    for (const char *name : {"a.js", "b.css"}) {
        // Opening for writing creates an empty file, and the destructor closes it at the end of
        // each pass. The list handling needs files that exist, not their contents.
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("images")));
    const QString a = dir.filePath(QStringLiteral("a.js"));
    const QString b = dir.filePath(QStringLiteral("b.css"));
    const QString images = dir.filePath(QStringLiteral("images"));
    const QString relative = QStringLiteral("file:a.js");
    const QString workingFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path())); // so a relative name would find a file if it were read
    // Runs on each way out of the test, also when a check fails and returns early. Being declared
    // after the temporary folder, it is destroyed first, so the process has left that folder
    // before it is removed.
    const auto restore = qScopeGuard([&workingFolder] { QDir::setCurrent(workingFolder); });
    // Of these ten lines three bring a file: b.css, a.js through a scheme in capitals, and the
    // folder. The web address, the empty line, the relative URL, the missing file, the repeated
    // b.css and the two bare words add nothing and cause no message.
    const QStringList lines{
        fileUrl(b),
        QStringLiteral("https://cdn.example.org/jquery.js"),
        QString(),
        relative,
        fileUrl(dir.filePath(QStringLiteral("gone.js"))),
        QStringLiteral("FILE://") + QUrl::fromLocalFile(a).path(),
        fileUrl(images),
        fileUrl(b),
        QStringLiteral("a.js"),
        QStringLiteral("file"),
    };
    cLSTMainProperties *list = m_window->LSTPluginProps();
    list->AddStoredSetting(QStringLiteral("Full Width"), QString(), true, nullptr);
    list->AddStoredSetting(QStringLiteral("JavaScript Files"), QString(), std::nullopt, nullptr);

    QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"),
                                  valueSet(QStringLiteral("JavaScript Files"), ePropertyType::FileList, lines.join('\n'))));
    // The files appear in the order of their lines, so b.css stands before a.js.
    QCOMPARE(extraFilesSnapshot(), (QStringList{QStringLiteral("b.css@") + b, QStringLiteral("a.js@") + a,
                                                QStringLiteral("images@") + images}));
    // The setting keeps the whole text, including the lines that gave no extra file.
    QCOMPARE(list->Cell(1, 1), lines.join('\n'));
    QCOMPARE(m_user.calls, QStringList());
    QVERIFY(m_window->isWindowModified());

    // The same list again changes nothing and leaves the window unmarked; a file taken off the
    // extra files meanwhile comes back, which is a change.
    m_window->setWindowModified(false);
    QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"),
                                  valueSet(QStringLiteral("JavaScript Files"), ePropertyType::FileList, lines.join('\n'))));
    QCOMPARE(extraFilesSnapshot().size(), 3);
    QVERIFY(!m_window->isWindowModified());
    // Takes b.css away, leaving two files, so the same value as before brings the count back to
    // three. Only the count is compared, not the order. The setting itself is unchanged, so the
    // mark set below comes from the extra file alone.
    m_window->LSTExtraFiles()->RemoveRow(0);
    QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"),
                                  valueSet(QStringLiteral("JavaScript Files"), ePropertyType::FileList, lines.join('\n'))));
    QCOMPARE(extraFilesSnapshot().size(), 3);
    QVERIFY(m_window->isWindowModified());

    // Saved again with a line fewer: the listed files stay; an empty list adds nothing.
    QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"),
                                  valueSet(QStringLiteral("JavaScript Files"), ePropertyType::FileList, QString())));
    // The list only adds to the extra files. Emptying the setting clears its cell but takes no
    // file away, since the widget may still need it.
    QCOMPARE(extraFilesSnapshot().size(), 3);
    QCOMPARE(list->Cell(1, 1), QString());
    QCOMPARE(m_user.calls, QStringList());
}

void TestWNDMainMessages::valueSetFileOfAListedName()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bundle")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("src")));
    // The names differ only in case and stand in separate folders, so both files can exist even on
    // a file system that ignores case.
    const QString listed = dir.filePath(QStringLiteral("bundle/Slider.js"));
    const QString other = dir.filePath(QStringLiteral("src/slider.js"));
    for (const QString &path : {listed, other}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    MegaListbox *extra = m_window->LSTExtraFiles();
    extra->AddRow(QStringLiteral("Slider.js"));
    // The tag holds the file behind the row. It is what allows the same file, which is passed over
    // silently, to be told from another one of an equal name.
    extra->setRowTag(0, QVariant::fromValue(QFileInfo(listed)));
    m_window->LSTPluginProps()->AddStoredSetting(QStringLiteral("JavaScript Files"), QString(), std::nullopt, nullptr);
    const QStringList before = extraFilesSnapshot();

    // The same file again: nothing, silently.
    QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"),
                                  valueSet(QStringLiteral("JavaScript Files"), ePropertyType::FileList, fileUrl(listed))));
    QCOMPARE(extraFilesSnapshot(), before);
    QCOMPARE(m_user.calls, QStringList());

    // Another file of that name: the listed one stays, and the message names both.
    QVERIFY(m_window->SendMessage(QStringLiteral("ValueSet"),
                                  valueSet(QStringLiteral("JavaScript Files"), ePropertyType::FileList, fileUrl(other))));
    QCOMPARE(extraFilesSnapshot(), before);
    QCOMPARE(m_user.calls, QStringList{QStringLiteral("message")});
    // Both paths are looked for in the form the platform shows to users, with its own separators,
    // because the names alone would not tell the files apart.
    QVERIFY(m_user.messages.first().explanation.contains(QDir::toNativeSeparators(listed)));
    QVERIFY(m_user.messages.first().explanation.contains(QDir::toNativeSeparators(other)));
    QCOMPARE(m_window->LSTPluginProps()->Cell(0, 1), fileUrl(other));
}

int main(int argc, char **argv)
{
    // Written out instead of using QTEST_MAIN because the application object has to be a
    // GuardedApplication: EventRunner relies on it to stop and log exceptions that leave an event
    // handler. It must exist before the test object makes any widget.
    GuardedApplication app(argc, argv);
    TestWNDMainMessages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wndmainmessages.moc"
