/*
 * Drives the "Create Quick Control" sheet through its public accessors and checks what it shows,
 * refuses and sends to its opener. The usual path is instance() to get the sheet, ShowMe() to fill
 * it, edits in the fields, then OK or Cancel, with a RecordingCaller as the opener that logs
 * messages. init() puts an editor window in front and routes message boxes and beeps into a
 * recorder, and cleanup() takes both down again. The class hands out one open sheet at a time, so
 * a sheet left over from one test would be found by the next. The control types have to be loaded
 * before the first test, because the helpers and the expected rows depend on them.
 */
#include "dialogfixtures.h"

#include "catalogue/controltypes.h"
#include "dialogs/wndcreatecontrol.h"
#include "model/econtroltype.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/recordinginteraction.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using Controls = QList<std::shared_ptr<cWidgetControl>>;

namespace {

// A widget's control of the type with that option name.
std::shared_ptr<cWidgetControl> control(qint64 type, const QString &optionName)
{
    std::shared_ptr<cWidgetControl> c = mWidgetControlHelper::CreateControl(type);
    // The sheet reads this property as the control's variable name: it is what ends up in
    // strUsedOptionNames and blocks a proposal.
    c->SetPropertyValue(QStringLiteral("optionName"), optionName);
    return c;
}

// Order, repeats and empty strings are kept, because tests compare the sheet's list of used names
// with the input element by element.
Controls textFieldsNamed(const QStringList &names)
{
    Controls controls;
    for (const QString &name : names)
        controls << control(eControlType::TextField, name);
    return controls;
}

QString valueOf(const std::shared_ptr<cWidgetControl> &c, const QString &name)
{
    const auto property = c->GetPropertyByInternalName(name);
    return property ? property->value : QStringLiteral("<none>");
}

} // namespace

// The "Create Quick Control" sheet: its layout, its filling and its two buttons.
class tst_CreateControl : public QObject
{
    Q_OBJECT

    RecordingInteraction user;
    // Created in init() and deleted in cleanup(), so it spans the test function between them. It
    // is built on the address of user, a member that outlives it.
    ScopedInteraction *scope = nullptr;
    // Becomes null by itself when the window is destroyed. The test that closes the editor relies
    // on this, and cleanup() then deletes a null pointer, which does nothing.
    QPointer<QWidget> editor; // the value editor whose button asked

    // Passes no window to instance(), so the sheet goes to the active one, which is the editor
    // after init(). It does not wait for activation: a test that depends on keyboard focus must
    // first wait until the sheet is the active window.
    WNDCreateControl *openSheet(RecordingCaller *caller, const Controls &controls = {},
                                const CallBackDictionary &settings = {})
    {
        WNDCreateControl *sheet = WNDCreateControl::instance();
        sheet->ShowMe(caller, settings, controls);
        return sheet;
    }

    QStringList rowTexts(const QComboBox *pop) const
    {
        QStringList texts;
        for (int i = 0; i < pop->count(); ++i)
            texts << pop->itemText(i);
        return texts;
    }

private slots:
    // Runs once, ahead of the tests. The control() helper creates controls by type, and the copy
    // check after OK indexes the loaded prototypes.
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }

    void init()
    {
        // Assigning a new recorder drops the calls logged by the previous test, so counts such as
        // messages.size() start at zero. It happens before the scope is set up on it.
        user = RecordingInteraction();
        scope = new ScopedInteraction(&user);
        editor = new QWidget;
        editor->resize(500, 400);
        // The editor has to be active before a test asks for the sheet, since a call to instance()
        // without an argument takes its parent from the active window.
        QVERIFY(bringForward(editor));
    }
    void cleanup()
    {
        // The sheet goes before the editor it normally stands on. If the test already closed it,
        // existing() returns null and the delete has no effect.
        delete WNDCreateControl::existing();
        delete editor;
        // A closed sheet is only queued for deletion. Running the queue here keeps it from being
        // destroyed in the middle of the next test, and the scope stays in place until that is
        // done.
        flushDeletes();
        delete scope;
        scope = nullptr;
    }

    void windowOnTheAskingWindow()
    {
        // Stops after instance(), without ShowMe(), so the checks below see the state in which the
        // sheet is created: visible and on its parent, but without rows, texts, caller or
        // controls.
        WNDCreateControl *sheet = WNDCreateControl::instance();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->parentWidget(), editor);
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Create Quick Control"));
        // Size, minimum and maximum are the same, which is what makes the sheet impossible to
        // resize.
        QCOMPARE(sheet->size(), QSize(379, 210));
        QCOMPARE(sheet->minimumSize(), QSize(379, 210));
        QCOMPARE(sheet->maximumSize(), QSize(379, 210));
        const Qt::WindowFlags flags = sheet->windowFlags();
        // With this hint Qt drops its default title bar buttons and goes by the hints set
        // explicitly. The three missing ones below therefore mean no close, minimise, maximise or
        // full-screen button.
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));
        QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
        // An empty sheet until it is filled.
        QCOMPARE(sheet->popControlType()->count(), 0);
        QVERIFY(sheet->txtVarName()->text().isEmpty());
        QVERIFY(sheet->txtLabel()->text().isEmpty());
        QVERIFY(sheet->txtDefaultValue()->text().isEmpty());
        QVERIFY(!sheet->myCaller);
        QVERIFY(sheet->myControls.isEmpty());
        QVERIFY(sheet->strUsedOptionNames.isEmpty());
    }

    void opensOnTheAskingWindowWithTheNameSelected()
    {
        RecordingCaller caller;
        QWidget other;
        other.resize(300, 200);
        QVERIFY(bringForward(&other)); // the active window is not the one that asks
        // The parent is named explicitly here, and must win over the active window, which is the
        // other one at this point.
        WNDCreateControl *sheet = WNDCreateControl::instance(editor);
        sheet->ShowMe(&caller, {}, textFieldsNamed({"newControl"}));
        // Activation comes from the window system after ShowMe() has returned, so the test has to
        // poll for it before it looks at focus.
        QTRY_COMPARE(QApplication::activeWindow(), sheet);

        QString problem = notASheetOf(sheet, editor, sheet->txtVarName());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(sheet->txtVarName()->text(), QStringLiteral("newControl-1"));
        // The keys go to whatever has the focus, as a user's would. The result is "speed" only if
        // the proposed name was selected; with the cursor merely at its end it would read
        // "newControl-1speed".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("speed"));
        QCOMPARE(sheet->txtVarName()->text(), QStringLiteral("speed"));

        // A request from another window (whose button was pressed) moves the open sheet there.
        QVERIFY(bringForward(&other));
        // The open sheet is handed out again under a new parent, not a second one created.
        QCOMPARE(WNDCreateControl::instance(&other), sheet);
        // With no controls this time, "newControl" is free again, so the proposal loses the "-1"
        // it had for the first request.
        sheet->ShowMe(&caller, {}, {});
        QTRY_COMPARE(QApplication::activeWindow(), sheet);
        problem = notASheetOf(sheet, &other, sheet->txtVarName());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(sheet->txtVarName()->text(), QStringLiteral("newControl"));
        delete sheet; // before the window it stands on
    }

    // One row per control: object name, design rectangle and caption. The caption is compared for
    // labels and buttons only, so fields leave it empty. Fields and the OK button share a right
    // edge: 122 + 237 and 279 + 80 both give 359.
    void controlsInPlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("design");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label1") << "Label1" << QRect(10, 31, 100, 20) << "Control Type:";
        QTest::newRow("Label2") << "Label2" << QRect(10, 63, 100, 20) << "Variable Name:";
        QTest::newRow("Label4") << "Label4" << QRect(10, 96, 100, 20) << "Label:";
        QTest::newRow("Label3") << "Label3" << QRect(10, 129, 100, 20) << "Default Value:";
        QTest::newRow("popControlType") << "popControlType" << QRect(122, 30, 237, 20) << "";
        QTest::newRow("txtVarName") << "txtVarName" << QRect(122, 62, 237, 22) << "";
        QTest::newRow("txtLabel") << "txtLabel" << QRect(122, 95, 237, 22) << "";
        QTest::newRow("txtDefaultValue") << "txtDefaultValue" << QRect(122, 128, 237, 22) << "";
        QTest::newRow("PushButton2") << "PushButton2" << QRect(187, 170, 80, 20) << "Cancel";
        QTest::newRow("PushButton1") << "PushButton1" << QRect(279, 170, 80, 20) << "OK";
    }

    void controlsInPlace()
    {
        QFETCH(QString, name);
        QFETCH(QRect, design);
        QFETCH(QString, text);
        WNDCreateControl *sheet = WNDCreateControl::instance();
        // Restricting the search to direct children makes pos() a position in the sheet's own
        // coordinates, which is what the design rectangles use.
        auto *widget = sheet->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(widget);
        QVERIFY(widget->isVisible() && widget->isEnabled());
        // At its design place; pop-up and buttons may only grow to show their text whole.
        QCOMPARE(widget->pos(), design.topLeft());
        // The width has to match exactly; room to grow is given to the height alone.
        QCOMPARE(widget->width(), design.width());
        QVERIFY(widget->height() >= design.height());
        // Limits that growth. The buttons start at y 170 in a sheet 210 high, so they may become
        // 40 high at most before they leave it.
        QVERIFY(QRect(QPoint(0, 0), sheet->size()).contains(widget->geometry()));
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            QCOMPARE(label->text(), text);
            QVERIFY(label->alignment() & Qt::AlignRight);
            QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
            QVERIFY(label->fontMetrics().horizontalAdvance(text) <= label->width()); // not cut off
        } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
            QCOMPARE(button->text(), text);
            // Holds for both buttons: PushButton1 must be the default and PushButton2 must not, or
            // Return in a field would not end in OK.
            QCOMPARE(button->isDefault(), name == QLatin1String("PushButton1"));
        }
        QCOMPARE(sheet->findChild<QWidget *>(name), widget); // the accessor finds the same control
        // Ties each accessor to the object name it stands for, so two accessors swapped by mistake
        // fail even though both return a valid widget.
        const QHash<QString, QWidget *> accessors{
            {"Label1", sheet->Label1()},           {"Label2", sheet->Label2()},
            {"Label3", sheet->Label3()},           {"Label4", sheet->Label4()},
            {"popControlType", sheet->popControlType()}, {"txtVarName", sheet->txtVarName()},
            {"txtLabel", sheet->txtLabel()},       {"txtDefaultValue", sheet->txtDefaultValue()},
            {"PushButton1", sheet->PushButton1()}, {"PushButton2", sheet->PushButton2()}};
        QCOMPARE(accessors.value(name), widget);
    }

    void tabRunsDownTheRowsThenCancelAndOk()
    {
        RecordingCaller caller;
        WNDCreateControl *sheet = openSheet(&caller);
        QTRY_COMPARE(QApplication::activeWindow(), sheet);
        const QList<QWidget *> order{sheet->popControlType(), sheet->txtVarName(), sheet->txtLabel(),
                                     sheet->txtDefaultValue(), sheet->PushButton2(), sheet->PushButton1()};
        order.first()->setFocus();
        // Six presses for six controls. The modulo closes the ring: at i = 6 the expected index is
        // 0, so Tab on OK has to lead back to the type pop-up.
        for (int i = 1; i <= order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order.at(i % order.size()));
        }
        QCOMPARE(sheet->txtVarName()->text(), QStringLiteral("newControl")); // no tab typed
    }

    void accessorKeepsTheOpenSheetAndStartsFreshAfterClosing()
    {
        QVERIFY(!WNDCreateControl::existing());
        RecordingCaller caller;
        WNDCreateControl *sheet = openSheet(&caller, textFieldsNamed({"a"}));
        sheet->txtLabel()->setText(QStringLiteral("typed label"));
        // Asking for the sheet while it is open must not refill it; the label typed above and the
        // used names both have to survive the call.
        QCOMPARE(WNDCreateControl::instance(), sheet);
        QCOMPARE(WNDCreateControl::existing(), sheet);
        QCOMPARE(sheet->txtLabel()->text(), QStringLiteral("typed label"));
        QCOMPARE(sheet->strUsedOptionNames, QStringList{"a"});

        QPointer<WNDCreateControl> old(sheet);
        sheet->PushButton2()->click();
        // Closing takes effect in two steps: existing() forgets the sheet at once, while the
        // object itself lives until the queued deletion runs. The QPointer shows the second step.
        QVERIFY(!WNDCreateControl::existing());
        flushDeletes();
        QVERIFY(old.isNull());

        WNDCreateControl *fresh = openSheet(&caller, textFieldsNamed({"b"}));
        QVERIFY(fresh->isVisible());
        // Freshness is judged by content, not by address, because a new sheet may be allocated
        // where the old one was.
        QVERIFY(fresh->txtLabel()->text().isEmpty());
        QCOMPARE(fresh->strUsedOptionNames, QStringList{"b"});
    }

    // Describes the proposal rule: "newControl" if free, otherwise the first free "newControl-1",
    // "newControl-2" and so on, ignoring letter case. With "newControl" and "newControl-2" taken
    // the answer is "newControl-1", so gaps are filled rather than counting on from the highest
    // number.
    void showMeOffersTypesAndProposesAName_data()
    {
        QTest::addColumn<Controls>("controls");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QStringList>("used");
        QTest::newRow("no controls") << Controls() << "newControl" << QStringList();
        QTest::newRow("newControl and -1 taken") << textFieldsNamed({"newControl", "newControl-1"}) << "newControl-2"
                                                 << QStringList{"newControl", "newControl-1"};
        QTest::newRow("only -1 taken") << textFieldsNamed({"newControl-1"}) << "newControl" << QStringList{"newControl-1"};
        QTest::newRow("gap filled") << textFieldsNamed({"newControl", "newControl-2"}) << "newControl-1"
                                    << QStringList{"newControl", "newControl-2"};
        QTest::newRow("capitals block the name") << textFieldsNamed({"NEWCONTROL"}) << "newControl-1"
                                                 << QStringList{"NEWCONTROL"};
        QTest::newRow("capitals block a number") << textFieldsNamed({"newcontrol", "NEWCONTROL-1"}) << "newControl-2"
                                                 << QStringList{"newcontrol", "NEWCONTROL-1"};
        // Names are compared as text, not by their number: "newControl-01" differs from
        // "newControl-1", which therefore stays free.
        QTest::newRow("leading zero blocks nothing") << textFieldsNamed({"newControl", "newControl-01"})
                                                     << "newControl-1" << QStringList{"newControl", "newControl-01"};
        QTest::newRow("blank is part of the name") << textFieldsNamed({"newControl "}) << "newControl"
                                                   << QStringList{"newControl "};
        QTest::newRow("empty and repeated names kept")
            << textFieldsNamed({"", "newControl", "newControl", ""}) << "newControl-1"
            << QStringList{"", "newControl", "newControl", ""};
        // A null entry adds nothing to the used names and must not crash the search, yet it
        // remains in myControls, which is compared with the full input list.
        QTest::newRow("missing control passed over")
            << (Controls{nullptr} + textFieldsNamed({"newControl"})) << "newControl-1" << QStringList{"newControl"};
        // Ten names in use push the number to two digits.
        QTest::newRow("long series")
            << textFieldsNamed({"newControl", "newControl-1", "newControl-2", "newControl-3", "newControl-4",
                                "newControl-5", "newControl-6", "newControl-7", "newControl-8", "newControl-9"})
            << "newControl-10"
            << QStringList{"newControl", "newControl-1", "newControl-2", "newControl-3", "newControl-4",
                           "newControl-5", "newControl-6", "newControl-7", "newControl-8", "newControl-9"};
    }

    void showMeOffersTypesAndProposesAName()
    {
        QFETCH(Controls, controls);
        QFETCH(QString, proposed);
        QFETCH(QStringList, used);
        RecordingCaller caller;
        WNDCreateControl *sheet = openSheet(&caller, controls);

        // The caller has two bases. The cast selects its mCallBack part and gives QCOMPARE the
        // same pointer type on both sides.
        QCOMPARE(sheet->myCaller.get(), static_cast<mCallBack *>(&caller));
        QCOMPARE(sheet->myControls, controls); // the same control objects
        QCOMPARE(sheet->strUsedOptionNames, used);
        QCOMPARE(sheet->txtVarName()->text(), proposed);

        QComboBox *pop = sheet->popControlType();
        QCOMPARE(pop->count(), 19);
        QCOMPARE(pop->currentIndex(), 0);
        // Without an assets list among the controls, row i carries type i + 1, from 1 in the first
        // row to 19 in the last.
        for (int i = 0; i < 19; ++i) {
            QCOMPARE(pop->itemData(i).toLongLong(), qint64(i + 1));
            QCOMPARE(pop->itemText(i), mWidgetControlHelper::GetControlTypeString(i + 1));
        }
        QCOMPARE(pop->itemText(0), QStringLiteral("Text Field"));
        QCOMPARE(pop->itemText(18), QStringLiteral("Select Time"));
    }

    // One existing assets list removes type 8 from the pop-up and shifts what follows. Rows 0 to 6
    // still hold types 1 to 7, but row 7 holds type 9 and row 17 type 19. Code must therefore take
    // the type from the row's data and not compute it from the index.
    void anAssetsListLeavesItsTypeOut()
    {
        RecordingCaller caller;
        Controls controls{control(eControlType::Slider, "s"), control(eControlType::AssetsList, "assets")};
        WNDCreateControl *sheet = openSheet(&caller, controls);
        QComboBox *pop = sheet->popControlType();
        QCOMPARE(pop->count(), 18);
        QVERIFY(!rowTexts(pop).contains(QStringLiteral("Assets List")));
        QCOMPARE(pop->itemText(6), QStringLiteral("Control Label"));
        QCOMPARE(pop->itemData(6).toLongLong(), qint64(7));
        QCOMPARE(pop->itemText(7), QStringLiteral("Single Asset Selection"));
        QCOMPARE(pop->itemData(7).toLongLong(), qint64(9));
        QCOMPARE(pop->itemText(17), QStringLiteral("Select Time"));
        QCOMPARE(pop->itemData(17).toLongLong(), qint64(19));
        for (int i = 7; i < 18; ++i)
            QCOMPARE(pop->itemData(i).toLongLong(), qint64(i + 2));
        QCOMPARE(pop->currentIndex(), 0);
        QCOMPARE(pop->currentText(), QStringLiteral("Text Field"));
    }

    void defaultValueIsTakenUnchanged_data()
    {
        QTest::addColumn<CallBackDictionary>("settings");
        QTest::addColumn<QString>("expected");
        CallBackDictionary plain, padded, lines, otherKeys, otherCase;
        plain.insert(QStringLiteral("defaultValue"), QStringLiteral("42"));
        padded.insert(QStringLiteral("defaultValue"), QStringLiteral("  red  "));
        lines.insert(QStringLiteral("defaultValue"), QStringLiteral("a\nb"));
        otherKeys.insert(QStringLiteral("label"), QStringLiteral("x"));
        // The key is found whatever its letter case, so this value is expected in the field just
        // like one stored under "defaultValue".
        otherCase.insert(QStringLiteral("DEFAULTVALUE"), QStringLiteral("v"));
        QTest::newRow("empty dictionary") << CallBackDictionary() << "";
        QTest::newRow("plain") << plain << "42";
        QTest::newRow("blanks kept") << padded << "  red  ";
        QTest::newRow("other keys only") << otherKeys << "";
        QTest::newRow("key in other letter case") << otherCase << "v";
        QTest::newRow("line break") << lines << "a\nb";
    }

    void defaultValueIsTakenUnchanged()
    {
        QFETCH(CallBackDictionary, settings);
        QFETCH(QString, expected);
        RecordingCaller caller;
        WNDCreateControl *sheet = openSheet(&caller, {}, settings);
        // A one-line field shows a line break as it is given; its text stays the given one.
        QCOMPARE(sheet->txtDefaultValue()->text(), expected);
        // The label stays empty even in the row whose settings carry a "label" key: that key is
        // not used to fill the sheet.
        QVERIFY(sheet->txtLabel()->text().isEmpty());
    }

    void aSecondRequestOnAnOpenSheetStartsEmpty()
    {
        RecordingCaller first, second;
        // The first request includes an assets list, so the pop-up starts with 18 rows. The second
        // has none, and must bring the full 19 back.
        WNDCreateControl *sheet =
            openSheet(&first, {control(eControlType::AssetsList, "assets"), control(eControlType::TextField, "newControl")});
        // Leaves traces of the first request, a chosen row and a typed label, that the second
        // ShowMe() has to wipe out.
        sheet->popControlType()->setCurrentIndex(3);
        sheet->txtLabel()->setText(QStringLiteral("typed"));

        CallBackDictionary settings;
        settings.insert(QStringLiteral("defaultValue"), QStringLiteral("sel"));
        QCOMPARE(WNDCreateControl::instance(), sheet);
        sheet->ShowMe(&second, settings, textFieldsNamed({"newControl-1"}));

        QComboBox *pop = sheet->popControlType();
        QCOMPARE(pop->count(), 19);
        for (int i = 0; i < 19; ++i)
            QCOMPARE(pop->itemData(i).toLongLong(), qint64(i + 1));
        QCOMPARE(pop->currentIndex(), 0);
        QCOMPARE(sheet->strUsedOptionNames, QStringList{"newControl-1"});
        // Shows that used names are replaced, not added to. Had "newControl" from the first
        // request been kept beside "newControl-1", the proposal would be "newControl-2".
        QCOMPARE(sheet->txtVarName()->text(), QStringLiteral("newControl"));
        QCOMPARE(sheet->txtDefaultValue()->text(), QStringLiteral("sel"));
        QVERIFY(sheet->txtLabel()->text().isEmpty());

        // Every row creates its own type, for the opener that asked last.
        pop->setCurrentIndex(18);
        sheet->PushButton1()->click();
        QVERIFY(first.received.isEmpty());
        QCOMPARE(second.received.size(), 1);
        const auto made = second.received.at(0).payload.value<std::shared_ptr<cWidgetControl>>();
        QVERIFY(made);
        // Row 18 stands for type 19, so the row data has to be right again after the rebuild.
        QCOMPARE(made->internalID, qint64(eControlType::SelectTime));
    }

    // A used name and an empty one get different messages, and only the empty one moves the focus
    // to the name field. The used-name check ignores letter case but quotes the name as typed.
    void okRefusesAUsedOrEmptyName_data()
    {
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<bool>("focusMoves");
        const QString inUse = QStringLiteral("Please choose a different name as all variable names must be unique.");
        const QString emptyText = QStringLiteral("Please enter a unique variable name for this control.");
        const QString emptyWhy =
            QStringLiteral("All controls must have a unique name so they can be referenced in the HTML, CSS or other code.");
        QTest::newRow("used") << QStringList{"title"} << "title" << "The variable name 'title' is already in use." << inUse
                              << false;
        QTest::newRow("used in other case, quoted as typed")
            << QStringList{"title"} << "TiTle" << "The variable name 'TiTle' is already in use." << inUse << false;
        QTest::newRow("empty") << QStringList{"title"} << "" << emptyText << emptyWhy << true;
        // Both refusals could apply here. The used-name message is expected, so that check has to
        // come before the one for an empty name.
        QTest::newRow("empty among used names") << QStringList{"title", ""} << ""
                                                << "The variable name '' is already in use." << inUse << false;
        QTest::newRow("blanks among used names") << QStringList{"  "} << "  "
                                                 << "The variable name '  ' is already in use." << inUse << false;
    }

    void okRefusesAUsedOrEmptyName()
    {
        QFETCH(QStringList, used);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        QFETCH(bool, focusMoves);
        RecordingCaller caller;
        CallBackDictionary settings;
        settings.insert(QStringLiteral("defaultValue"), QStringLiteral("dv"));
        WNDCreateControl *sheet = openSheet(&caller, textFieldsNamed(used), settings);
        QTRY_COMPARE(QApplication::activeWindow(), sheet);
        sheet->popControlType()->setCurrentIndex(4);
        sheet->txtVarName()->setText(typed);
        sheet->txtLabel()->setText(QStringLiteral("lbl"));
        // Puts the focus away from the name field. Otherwise the case where the focus has to move
        // could not be told from the one where it has to stay.
        sheet->txtDefaultValue()->setFocus();

        sheet->PushButton1()->click();

        QVERIFY(caller.received.isEmpty());
        QCOMPARE(user.messages.size(), 1);
        QCOMPARE(user.messages.at(0).message, message);
        QCOMPARE(user.messages.at(0).explanation, explanation);
        QCOMPARE(user.beeps, 0);
        QCOMPARE(QApplication::focusWidget(), focusMoves ? sheet->txtVarName() : sheet->txtDefaultValue());
        // A refusal leaves the sheet open with the texts and the chosen row as they were, so the
        // user can correct the name alone.
        QCOMPARE(WNDCreateControl::existing(), sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->txtVarName()->text(), typed);
        QCOMPARE(sheet->txtLabel()->text(), QStringLiteral("lbl"));
        QCOMPARE(sheet->txtDefaultValue()->text(), QStringLiteral("dv"));
        QCOMPARE(sheet->popControlType()->currentIndex(), 4);
    }

    // No assets list is in use, so each row index is its type minus one. The names probe the
    // comparison: "titles" merely begins with the used "title", and " title " differs by its
    // blanks, so both are accepted and sent untrimmed.
    void okSendsOneCopyOfTheChosenTypeAsTyped_data()
    {
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("defaultValue");
        QTest::newRow("proposed name") << QStringList{"title"} << 0 << qint64(eControlType::TextField) << "newControl"
                                       << "Title" << "Hello";
        QTest::newRow("used name as its beginning") << QStringList{"title"} << 1 << qint64(eControlType::Slider)
                                                    << "titles" << "Size" << "12";
        QTest::newRow("blanks not trimmed") << QStringList{"title"} << 3 << qint64(eControlType::Checkbox) << " title "
                                            << "  Show  " << " yes ";
        QTest::newRow("blanks only") << QStringList{"title"} << 2 << qint64(eControlType::DropDownMenu) << "   " << ""
                                     << "";
        QTest::newRow("any characters") << QStringList() << 18 << qint64(eControlType::SelectTime) << "a b<&>\"é"
                                        << "Time & date" << "12:00";
    }

    void okSendsOneCopyOfTheChosenTypeAsTyped()
    {
        QFETCH(QStringList, used);
        QFETCH(int, row);
        QFETCH(qint64, type);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(QString, defaultValue);
        RecordingCaller caller;
        WNDCreateControl *sheet = openSheet(&caller, textFieldsNamed(used));
        QPointer<WNDCreateControl> guard(sheet);
        bool openWhileSent = false;
        // The state has to be captured while the message is being delivered. After click() returns
        // the sheet is already closed, and it would be too late to tell which came first.
        caller.onMessage = [&](const QString &, const QVariant &) {
            openWhileSent = WNDCreateControl::existing() == sheet && sheet->isVisible();
        };
        sheet->popControlType()->setCurrentIndex(row);
        sheet->txtVarName()->setText(name);
        sheet->txtLabel()->setText(label);
        sheet->txtDefaultValue()->setText(defaultValue);

        sheet->PushButton1()->click();

        QCOMPARE(caller.received.size(), 1);
        QCOMPARE(caller.received.at(0).name, QStringLiteral("QuickControlCreated"));
        QVERIFY(openWhileSent);
        const auto made = caller.received.at(0).payload.value<std::shared_ptr<cWidgetControl>>();
        QVERIFY(made);
        QCOMPARE(made->internalID, type);
        QCOMPARE(valueOf(made, "optionName"), name);
        QCOMPARE(valueOf(made, "defaultValue"), defaultValue);
        QCOMPARE(valueOf(made, "displayName"), label);
        // The label ends up in two places, the displayName property and the control's own
        // displayName field, and the two have to agree.
        QCOMPARE(made->displayName, label);
        QVERIFY(user.calls.isEmpty());

        // A copy of the catalogue's type: the prototype and its properties stay untouched.
        const auto prototype = mWidgetControlHelper::pControlTypes.at(int(type - 1));
        QCOMPARE(made->GetPropertyCount(), prototype->GetPropertyCount());
        // Comparing the property pointers shows that the copy is deep. If the two shared property
        // objects, writing the typed name into the new control would change the catalogue's type
        // and every control made from it later.
        for (qint64 i = 0; i < made->GetPropertyCount(); ++i)
            QVERIFY(made->GetProperty(i) != prototype->GetProperty(i));
        QCOMPARE(prototype->displayName, mWidgetControlHelper::GetControlTypeString(type));
        // An empty name is exempt because it could equal the prototype's own value without
        // anything having been written there.
        QVERIFY(valueOf(prototype, "optionName") != name || name.isEmpty());

        QVERIFY(!WNDCreateControl::existing());
        flushDeletes();
        QVERIFY(guard.isNull());
    }

    void cancelEscapeAndWindowCloseSendNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape in a field") << "escape";
        QTest::newRow("closed by the window manager") << "close";
    }

    void cancelEscapeAndWindowCloseSendNothing()
    {
        QFETCH(QString, how);
        RecordingCaller caller;
        WNDCreateControl *sheet = openSheet(&caller);
        QTRY_COMPARE(QApplication::activeWindow(), sheet);
        QPointer<WNDCreateControl> guard(sheet);
        // Counts presses of the Cancel button itself, so the test can see whether the other two
        // ways out pass through it.
        QSignalSpy cancelPressed(sheet->PushButton2(), &QPushButton::clicked);
        if (how == QLatin1String("cancel")) {
            QTest::mouseClick(sheet->PushButton2(), Qt::LeftButton);
        } else if (how == QLatin1String("escape")) {
            sheet->txtLabel()->setFocus();
            QTest::keyClick(sheet->txtLabel(), Qt::Key_Escape);
        } else {
            QVERIFY(sheet->close());
        }
        // Exactly one in each case: Escape and close() are turned into a Cancel press, and the
        // closing that follows that press must not trigger another.
        QCOMPARE(cancelPressed.count(), 1);
        QVERIFY(caller.received.isEmpty());
        QVERIFY(user.calls.isEmpty());
        QVERIFY(!WNDCreateControl::existing());
        flushDeletes();
        QVERIFY(guard.isNull());
        QVERIFY(editor && editor->isVisible()); // the asking window stays
    }

    void returnInAFieldPressesOk_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("variable name") << "txtVarName";
        QTest::newRow("label") << "txtLabel";
        QTest::newRow("default value") << "txtDefaultValue";
    }

    void returnInAFieldPressesOk()
    {
        QFETCH(QString, field);
        RecordingCaller caller;
        WNDCreateControl *sheet = openSheet(&caller);
        QTRY_COMPARE(QApplication::activeWindow(), sheet);
        auto *target = sheet->findChild<QLineEdit *>(field);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // The caller has no answer queued and so returns false, yet the sheet closes: it does not
        // let the answer decide whether it stays open.
        QCOMPARE(caller.received.size(), 1);
        QVERIFY(!WNDCreateControl::existing());
    }

    void theAskingWindowClosingTakesTheSheetAlong()
    {
        RecordingCaller caller;
        WNDCreateControl *sheet = openSheet(&caller);
        QPointer<WNDCreateControl> guard(sheet);
        // With this attribute close() also queues the editor's deletion. flushDeletes() carries it
        // out, and the sheet is destroyed with it as its child.
        editor->setAttribute(Qt::WA_DeleteOnClose);
        QVERIFY(editor->close());
        flushDeletes();
        QVERIFY(!editor);
        QVERIFY(guard.isNull());
        QVERIFY(!WNDCreateControl::existing());
        // The editor is gone, so another window has to be active for openSheet() to find a parent.
        // The new sheet is a child of this one and is deleted with it when the function ends.
        QWidget next;
        QVERIFY(bringForward(&next));
        WNDCreateControl *fresh = openSheet(&caller);
        QVERIFY(fresh->isVisible());
        QCOMPARE(fresh->parentWidget(), &next);
        QVERIFY(caller.received.isEmpty());
    }

    void okAfterTheCallerClosedSendsNothing()
    {
        auto *caller = new RecordingCaller;
        WNDCreateControl *sheet = openSheet(caller);
        // The sheet stands on the editor, not on the caller, so it survives this. OK must notice
        // that its opener is gone, and then closes without a message box or beep.
        delete caller;
        sheet->PushButton1()->click();
        QVERIFY(user.calls.isEmpty());
        QVERIFY(!WNDCreateControl::existing());
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in this source file rather than in a header.
QTEST_MAIN(tst_CreateControl)
#include "tst_createcontrol.moc"
