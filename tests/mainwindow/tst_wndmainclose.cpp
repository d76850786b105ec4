/*
 * Closes main windows under controlled conditions and compares what was asked, in which order, and
 * what stayed open. A test stacks windows by bringing them forward one after another, queues the
 * answers the user will give, and then calls close. Answers are button positions: 0 is Save, 1
 * Cancel and 2 Don't Save. The editors write each close request and each completed close to a
 * shared log, while the recorded interaction keeps the questions, so the two together give the
 * full course of a close.
 */
#include "wndmainfixture.h"
#include "guardededitor.h"

#include "platform/windowregistry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <stdexcept>

namespace {

// Looks the pointer up by address among the registered windows without dereferencing it. The cast
// is needed only because that list holds non-const pointers.
bool isOpen(const QWidget *window)
{
    return window && WindowRegistry::frontToBack().contains(const_cast<QWidget *>(window));
}

// The main window's close guard, reachable with a close event of the test's own.
class GuardedMain : public WNDMain
{
public:
    using WNDMain::closeEvent;
};

// Answers every question by failing.
class FailingInteraction : public RecordingInteraction
{
public:
    // The exception leaves from the middle of the close guard, at the point where an answer would
    // normally come back.
    int showMessage(const MessageBoxRequest &) override { throw std::runtime_error("no answer"); }
};

const QString kWidgetQuestion = QStringLiteral("Do you want to save changes to this Widget before closing?");
const QString kPropertyQuestion = QStringLiteral("Do you want to save changes to this Property before closing?");

} // namespace

// Closing a main window: its value editors first, from the back, then the question whether to save.
class TestWNDMainClose : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void unchangedWindowWithoutEditorsClosesAtOnce();
    void widgetQuestion_data();
    void widgetQuestion();
    void editorsCloseFromTheBackLeavingOtherWindowsEditors();
    void cancelledEditorKeepsBothOpenAndIsAskedAgain();
    void editorDontSaveThenUnchangedWindowCloses();
    void editorSaveThatChangesTheWidgetIsFollowedByTheQuestion();
    void failureInsideTheGuardKeepsTheWindowOpen();
    void quittingStopsAtACancel();

private:
    // Registered by address as the global interaction, and reset by assignment, so the address
    // stays the same from test to test.
    RecordingInteraction m_user;
    // Each editor keeps a pointer to this log and writes to it when it closes.
    QStringList m_log;
};

void TestWNDMainClose::initTestCase()
{
    mWidgetControlHelper::LoadControlTypes();
}

void TestWNDMainClose::init()
{
    // Drops recorded calls and any answers an earlier test left unused, which would otherwise be
    // given to the wrong question.
    m_user = RecordingInteraction();
    setUserInteraction(&m_user);
    m_log.clear();
}

void TestWNDMainClose::cleanup()
{
    // Only the test's windows: the shared menus are top-level widgets too.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<WNDMain *>(w) || dynamic_cast<GuardedEditor *>(w))
            w->deleteLater();
    // deleteLater only queues the deletion. Carrying it out here keeps old windows out of the next
    // test's stacking order.
    flushDeletes();
}

void TestWNDMainClose::unchangedWindowWithoutEditorsClosesAtOnce()
{
    auto *window = new WNDMain;
    QVERIFY(bringForward(window));
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QVERIFY(m_user.calls.isEmpty());
}

void TestWNDMainClose::widgetQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Cancel keeps the window and its changes") << 1 << false;
    QTest::newRow("Don't Save closes") << 2 << true;
}

void TestWNDMainClose::widgetQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    auto *window = new WNDMain;
    QVERIFY(bringForward(window));
    window->setWindowModified(true);
    m_user.messageAnswers = {answer};

    QCOMPARE(window->close(), closes);
    QCOMPARE(window->isVisible(), !closes);
    // Don't Save leaves the modified mark set even though the window closes; the flag is not
    // cleared on the way out.
    QCOMPARE(window->isWindowModified(), true);
    QCOMPARE(m_user.calls, QStringList{"message"});
    const MessageBoxRequest &asked = m_user.messages.first();
    QCOMPARE(asked.icon, MessageBoxRequest::Icon::Caution);
    QCOMPARE(asked.message, kWidgetQuestion);
    QCOMPARE(asked.explanation, QStringLiteral("If you don't save, your changes will be lost. "));
    QCOMPARE(asked.buttons, (QStringList{"Save", "Cancel", "Don't Save"}));
    QVERIFY(asked.sheet);
    QCOMPARE(asked.parent.data(), window);

    // After a Cancel the window must be as closable as before, so the question comes up a second
    // time.
    if (!closes) { // a second close asks again
        m_user.messageAnswers = {2};
        QVERIFY(window->close());
        QCOMPARE(m_user.messageTexts(), (QStringList{kWidgetQuestion, kWidgetQuestion}));
    }
}

// Front to back: window, nested (opened from mine1), other (of the second window), mine1, mine2.
void TestWNDMainClose::editorsCloseFromTheBackLeavingOtherWindowsEditors()
{
    auto *second = new WNDMain;
    auto *window = new WNDMain;
    auto *mine2 = new GuardedEditor(window, QStringLiteral("mine2"), &m_log);
    auto *mine1 = new GuardedEditor(window, QStringLiteral("mine1"), &m_log);
    auto *other = new GuardedEditor(second, QStringLiteral("other"), &m_log);
    auto *nested = new GuardedEditor(mine1, QStringLiteral("nested"), &m_log);
    // Each call puts its window in front of the earlier ones, so the list reads from back to
    // front.
    for (QWidget *w : std::initializer_list<QWidget *>{second, mine2, mine1, other, nested, window})
        QVERIFY(bringForward(w));
    QPointer<QWidget> nestedGuard(nested), mine1Guard(mine1), mine2Guard(mine2);

    QVERIFY(window->close());
    // mine2 is rearmost yet logged without "(behind)", so the main window brings an editor forward
    // before closing it. GuardedEditor does not do so for its own nested editor, hence the
    // "(behind)" there. mine1 completes last because its guard closes nested first.
    QCOMPARE(m_log, (QStringList{"ask mine2", "closed mine2", "ask mine1", "ask nested (behind)", "closed nested",
                                 "closed mine1"}));
    QVERIFY(!window->isVisible());
    QVERIFY(isOpen(other));
    QVERIFY(isOpen(second));
    QVERIFY(m_user.calls.isEmpty());
    // Closing only schedules the editors' deletion, so the guarded pointers become null after this
    // call.
    flushDeletes();
    QVERIFY(!nestedGuard && !mine1Guard && !mine2Guard);
}

void TestWNDMainClose::cancelledEditorKeepsBothOpenAndIsAskedAgain()
{
    auto *window = new WNDMain;
    auto *front = new GuardedEditor(window, QStringLiteral("front"), &m_log);
    auto *changed = new GuardedEditor(window, QStringLiteral("changed"), &m_log);
    auto *back = new GuardedEditor(window, QStringLiteral("back"), &m_log);
    for (QWidget *w : std::initializer_list<QWidget *>{back, changed, front, window})
        QVERIFY(bringForward(w));
    changed->setWindowModified(true);
    window->setWindowModified(true);
    // One answer is enough: the Cancel in the changed editor ends the whole close, and neither the
    // front editor nor the widget's own question is reached.
    m_user.messageAnswers = {1};

    QVERIFY(!window->close());
    QVERIFY(isOpen(window));
    QVERIFY(window->isWindowModified());
    QVERIFY(isOpen(changed));
    QVERIFY(isOpen(front)); // not reached
    QVERIFY(!isOpen(back)); // closed before, stays closed
    QCOMPARE(m_log, (QStringList{"ask back", "closed back", "ask changed"}));
    QCOMPARE(m_user.messageTexts(), QStringList{kPropertyQuestion}); // the widget is not asked

    // Asked again: every step again, from the editors on; the one asked before is in front now.
    m_log.clear();
    // The first attempt left the changed editor in front, so the unchanged one is now rearmost and
    // closes without a question. The 2 then discards the editor's change and the 1 cancels the
    // widget's question.
    m_user.messageAnswers = {2, 1};
    QVERIFY(!window->close());
    QCOMPARE(m_log, (QStringList{"ask front", "closed front", "ask changed", "closed changed"}));
    // The log was cleared but the recorded questions were not, so the first entry comes from the
    // earlier attempt.
    QCOMPARE(m_user.messageTexts(), (QStringList{kPropertyQuestion, kPropertyQuestion, kWidgetQuestion}));
    QVERIFY(isOpen(window));
    QVERIFY(window->isWindowModified());
}

void TestWNDMainClose::editorDontSaveThenUnchangedWindowCloses()
{
    auto *window = new WNDMain;
    auto *editor = new GuardedEditor(window, QStringLiteral("editor"), &m_log);
    QVERIFY(bringForward(window));
    QVERIFY(bringForward(editor));
    // Brought forward twice so that the order ends with the window in front and the editor behind
    // it.
    QVERIFY(bringForward(window));
    editor->setWindowModified(true);
    m_user.messageAnswers = {2};
    QVERIFY(window->close());
    QCOMPARE(m_log, (QStringList{"ask editor", "closed editor"}));
    // Discarding the editor's change leaves the window unmodified, so no question about the widget
    // follows.
    QCOMPARE(m_user.messageTexts(), QStringList{kPropertyQuestion});
}

void TestWNDMainClose::editorSaveThatChangesTheWidgetIsFollowedByTheQuestion()
{
    auto *window = new WNDMain;
    auto *editor = new GuardedEditor(window, QStringLiteral("editor"), &m_log);
    // Saving in the editor modifies the window while that window is already closing. The guard
    // therefore has to look at its modified flag after the editors are done; reading it earlier
    // would lose the change without asking.
    editor->onSave = [window] { window->setWindowModified(true); };
    QVERIFY(bringForward(window));
    QVERIFY(bringForward(editor));
    QVERIFY(bringForward(window));
    editor->setWindowModified(true);
    // Save for the property, then Don't Save for the widget.
    m_user.messageAnswers = {0, 2};
    QVERIFY(window->close());
    QCOMPARE(m_user.messageTexts(), (QStringList{kPropertyQuestion, kWidgetQuestion}));
}

void TestWNDMainClose::failureInsideTheGuardKeepsTheWindowOpen()
{
    FailingInteraction failing;
    // Declared after the failing interaction, so it is destroyed before the object it points to.
    ScopedInteraction scope(&failing);
    auto *window = new GuardedMain;
    window->setWindowModified(true);
    QCloseEvent event;
    // A close event starts out accepted. The check after the exception thus proves that the guard
    // refuses the event before it asks anything, and accepts it only at the end.
    QVERIFY(event.isAccepted());
    // Called directly instead of through close(), because Qt does not support exceptions passing
    // through its event delivery.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, window->closeEvent(&event));
    QVERIFY(!event.isAccepted());
}

// Quitting closes each window in turn; a Cancel in one stops there.
void TestWNDMainClose::quittingStopsAtACancel()
{
    auto *first = new WNDMain;
    auto *second = new WNDMain;
    first->setWindowModified(true);
    second->setWindowModified(true);
    // Whichever window is asked first receives the Cancel. A second question would show up as an
    // extra text below, so a single text means that quitting stopped there.
    m_user.messageAnswers = {1};
    QApplication::closeAllWindows();
    QCOMPARE(m_user.messageTexts(), QStringList{kWidgetQuestion});
    QVERIFY(first->isVisible());
    QVERIFY(second->isVisible());
}

QTEST_MAIN(TestWNDMainClose)
#include "tst_wndmainclose.moc"
