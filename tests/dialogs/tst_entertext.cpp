/*
 * Checks the "Enter" dialog, which takes one line of text, tests whether it can serve as a name
 * and offers it to the window that opened it. There are two stages of refusal: the dialog itself
 * turns down unsuitable names with a message box, and the caller can turn down the rest by
 * answering false, which leads to a beep. In both cases the dialog stays open; it closes when the
 * caller answers true, on Cancel, or on OK once the caller is gone. RecordingCaller answers false
 * when its queue is empty, so a test that wants the dialog to close on an accepted name has to
 * queue a true first.
 */
#include "dialogfixtures.h"

#include "dialogs/wndentertext.h"
#include "platform/recordinginteraction.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// The "Enter" dialog in which the designer names a new custom property.
class tst_EnterText : public QObject
{
    Q_OBJECT

    RecordingInteraction user;
    // While this exists, message boxes and beeps land in user, where the tests count them and read
    // their order from calls.
    ScopedInteraction *scope = nullptr;

    // A dialog opened for the caller with the text, in front and active.
    WNDEnterText *openFor(RecordingCaller *caller, const QString &text)
    {
        WNDEnterText *dialog = WNDEnterText::instance();
        dialog->ShowMe(caller, text);
        // Gives null when the dialog does not become active in time. QVERIFY cannot be used here,
        // as it returns without a value, so callers check the pointer themselves before using it.
        if (!QTest::qWaitForWindowActive(dialog))
            return nullptr;
        return dialog;
    }

private slots:
    void init()
    {
        // Clears the log of the previous test. No asking window is opened here; a test that needs
        // one creates its own.
        user = RecordingInteraction();
        scope = new ScopedInteraction(&user);
    }
    void cleanup()
    {
        // Removes a dialog the test left open, or does nothing on null. The queued deletions
        // follow while the recorder is still connected, so the next test starts with no dialog.
        delete WNDEnterText::existing();
        flushDeletes();
        delete scope;
        scope = nullptr;
    }

    void windowAndControls()
    {
        WNDEnterText *dialog = WNDEnterText::instance();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Enter"));
        QCOMPARE(dialog->size(), QSize(332, 110));
        // Equal minimum and maximum fix the size at 332 by 110.
        QCOMPARE(dialog->minimumSize(), QSize(332, 110));
        QCOMPARE(dialog->maximumSize(), QSize(332, 110));
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
        // Modal to the window that asks, yet shown without waiting for the answer.
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);

        QCOMPARE(dialog->PBOk()->text(), QStringLiteral("OK"));
        QCOMPARE(dialog->PBCancel()->text(), QStringLiteral("Cancel"));
        // Being the default is what lets Return in the field act as OK.
        QVERIFY(dialog->PBOk()->isDefault());
        QVERIFY(!dialog->PBCancel()->isDefault());
        QVERIFY(dialog->TXTValue()->text().isEmpty());
        QVERIFY(dialog->TXTValue()->placeholderText().isEmpty());
        QVERIFY(dialog->TXTValue()->inputMask().isEmpty());
        QCOMPARE(dialog->TXTValue()->echoMode(), QLineEdit::Normal);

        // Design places; a button may only grow to show its caption whole.
        QCOMPARE(dialog->TXTValue()->geometry(), QRect(20, 28, 292, 22));
        QCOMPARE(dialog->PBOk()->pos(), QPoint(232, 70));
        QCOMPARE(dialog->PBCancel()->pos(), QPoint(140, 70));
        QVERIFY(dialog->PBOk()->width() >= 80 && dialog->PBOk()->height() >= 20);
        // Sets how far the buttons may grow. Cancel starts at x 140 and has to end before OK at
        // 232, so it may be 92 wide at most. OK can reach 100 in width and 40 in height before it
        // touches the dialog's edge.
        QVERIFY(dialog->PBCancel()->geometry().right() < dialog->PBOk()->x());
        QVERIFY(dialog->PBOk()->geometry().bottom() < 110);
        QVERIFY(dialog->PBOk()->geometry().right() < 332);
    }

    void opensOnTheAskingWindowWithItsTextSelected()
    {
        RecordingCaller first, second;
        // The callers are widgets themselves, so here they serve as the asking windows as well as
        // the receivers of the answer.
        for (RecordingCaller *caller : {&first, &second})
            caller->resize(300, 200);
        QVERIFY(bringForward(&first));
        WNDEnterText *dialog = WNDEnterText::instance(&first);
        dialog->ShowMe(&first, QStringLiteral("New Property"));
        QTRY_COMPARE(QApplication::activeWindow(), dialog);

        // A sheet of the window that asked, the keys in its field, whose text typing replaces.
        QString problem = notASheetOf(dialog, &first, dialog->TXTValue());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("New Property"));
        // Typing through the focused widget proves the selection: the text becomes "width" only if
        // the keys replace "New Property" instead of being added to it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("width"));
        QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("width"));

        // Another window that asks takes the open dialog over, with its text selected again.
        QVERIFY(bringForward(&second));
        // The same dialog is moved to the new parent. Its text and caller change only with the
        // ShowMe() call that follows.
        QCOMPARE(WNDEnterText::instance(&second), dialog);
        dialog->ShowMe(&second, QStringLiteral("New Property"));
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        problem = notASheetOf(dialog, &second, dialog->TXTValue());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("New Property"));
        QCOMPARE(dialog->inCaller.get(), static_cast<mCallBack *>(&second));
        delete dialog; // before the windows it stands on
    }

    void tabOrderRunsOkCancelField()
    {
        RecordingCaller caller;
        WNDEnterText *dialog = openFor(&caller, QStringLiteral("x"));
        QVERIFY(dialog);
        // The ring is entered at OK by hand, since an opened dialog has its focus in the field.
        dialog->PBOk()->setFocus();
        QTest::keyClick(dialog->PBOk(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->PBCancel());
        QTest::keyClick(dialog->PBCancel(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->TXTValue());
        QTest::keyClick(dialog->TXTValue(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->PBOk());
        QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("x")); // no tab typed into the field
    }

    void accessorKeepsTheOpenDialogAndStartsFreshAfterClosing()
    {
        QVERIFY(!WNDEnterText::existing());
        QVERIFY(!WNDEnterText::existing()); // the query creates nothing
        RecordingCaller caller;
        WNDEnterText *dialog = openFor(&caller, QStringLiteral("New Property"));
        QVERIFY(dialog);
        dialog->TXTValue()->setText(QStringLiteral("typed"));
        QCOMPARE(WNDEnterText::instance(), dialog);
        QCOMPARE(WNDEnterText::existing(), dialog);
        // instance() on an open dialog hands it out untouched; a refill here would lose what the
        // user has typed.
        QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("typed"));
        QCOMPARE(dialog->inCaller.get(), static_cast<mCallBack *>(&caller));

        QPointer<WNDEnterText> old(dialog);
        dialog->PBCancel()->click();
        // The dialog is forgotten as soon as it closes, but destroyed only when the queued
        // deletions run, which the QPointer confirms.
        QVERIFY(!WNDEnterText::existing());
        flushDeletes();
        QVERIFY(old.isNull());

        WNDEnterText *fresh = WNDEnterText::instance();
        QVERIFY(fresh->isVisible());
        QVERIFY(fresh->TXTValue()->text().isEmpty());
        // Without ShowMe() a new dialog has no caller, so nothing of the cancelled request carries
        // over.
        QVERIFY(!fresh->inCaller);
    }

    void showMeReplacesCallerAndTextAndComesToFront()
    {
        RecordingCaller first, second;
        WNDEnterText *dialog = openFor(&first, QStringLiteral("New Property"));
        QVERIFY(dialog);
        dialog->TXTValue()->setText(QStringLiteral("halfTyped"));

        QWidget other;
        other.resize(100, 100);
        QVERIFY(bringForward(&other));
        QCOMPARE(WindowRegistry::frontmost(), &other);

        // One call on the open dialog does three things: it discards the half-typed text, switches
        // to the second caller and brings the dialog in front of the other window.
        WNDEnterText::instance()->ShowMe(&second, QStringLiteral("New Property"));
        QCOMPARE(WindowRegistry::frontmost(), dialog);
        QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("New Property"));

        // Queued before the click because the caller answers from within it.
        second.answers << true;
        dialog->TXTValue()->setText(QStringLiteral("width2"));
        dialog->PBOk()->click();
        QVERIFY(first.received.isEmpty());
        QCOMPARE(second.received.size(), 1);
    }

    void okSendsTheTextAndClosesWhenTaken()
    {
        RecordingCaller caller;
        caller.answers << true;
        WNDEnterText *dialog = openFor(&caller, QStringLiteral("New Property"));
        QVERIFY(dialog);
        QPointer<WNDEnterText> guard(dialog);
        bool openWhileAsked = false;
        // Looks at the dialog during delivery. It has to be still open then, because the answer
        // that decides whether it closes has not been given yet.
        caller.onMessage = [&](const QString &, const QVariant &) { openWhileAsked = WNDEnterText::existing() == dialog; };
        dialog->TXTValue()->setText(QStringLiteral("borderWidth"));
        dialog->PBOk()->click();

        QCOMPARE(caller.received.size(), 1);
        QCOMPARE(caller.received.at(0).name, QStringLiteral("New Property"));
        // The type is checked separately, since toString() would also convert other kinds of
        // payload.
        QCOMPARE(caller.received.at(0).payload.typeId(), QMetaType::QString);
        QCOMPARE(caller.received.at(0).payload.toString(), QStringLiteral("borderWidth"));
        QVERIFY(openWhileAsked);
        QCOMPARE(user.beeps, 0);
        QVERIFY(!WNDEnterText::existing());
        flushDeletes();
        QVERIFY(guard.isNull());
        // This call creates a new dialog, and the accepted name must not show up in it.
        QVERIFY(WNDEnterText::instance()->TXTValue()->text().isEmpty());
    }

    void refusedNameBeepsOnceAndKeepsEverything()
    {
        RecordingCaller caller;
        caller.answers << false << false;
        // The receiver's own message box comes before the beep.
        caller.onMessage = [](const QString &, const QVariant &) {
            // Runs inside SendMessage(), before the false answer is returned. That is why the
            // expected log reads "message" and then "beep", the beep being the dialog's own
            // reaction to the refusal.
            userInteraction().message(QStringLiteral("A property with this name already exists for this control. "),
                                      QStringLiteral("Please choose another one."));
        };
        WNDEnterText *dialog = openFor(&caller, QStringLiteral("New Property"));
        QVERIFY(dialog);
        dialog->TXTValue()->setText(QStringLiteral("Taken"));
        dialog->PBOk()->click();

        QCOMPARE(caller.received.size(), 1);
        QCOMPARE(user.calls, (QStringList{"message", "beep"}));
        QCOMPARE(WNDEnterText::existing(), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->TXTValue()->text(), QStringLiteral("Taken"));
        QCOMPARE(dialog->inCaller.get(), static_cast<mCallBack *>(&caller));

        // A refusal leaves nothing blocked: the unchanged text goes out again and earns a second
        // beep.
        dialog->PBOk()->click(); // the same text is sent again
        QCOMPARE(caller.received.size(), 2);
        QCOMPARE(caller.received.at(1).payload.toString(), QStringLiteral("Taken"));
        QCOMPARE(user.beeps, 2);
    }

    // Lists which names reach the caller. Blanks anywhere, a leading digit, markup characters and
    // a colon are refused, as is "controlType" in any letter case. That last rule compares the
    // whole name, so "controlTypes" passes.
    void namesThatCannotBeElementsAreRefusedHere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sent");
        // The text offered at opening contains a blank, so pressing OK without changing it is
        // refused.
        QTest::newRow("opener's initial text") << "New Property" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading blank") << " width" << false;
        QTest::newRow("trailing blank") << "width " << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("digit first") << "2width" << false;
        QTest::newRow("markup") << "a<b" << false;
        QTest::newRow("colon") << "x:y" << false;
        QTest::newRow("control type") << "controlType" << false;
        QTest::newRow("control type in capitals") << "CONTROLTYPE" << false;
        QTest::newRow("plain") << "width" << true;
        QTest::newRow("letter case kept") << "BorderWidth" << true;
        QTest::newRow("longer than control type") << "controlTypes" << true;
        QTest::newRow("underscore hyphen and stop") << "_a-b.c" << true;
        QTest::newRow("non-latin letters") << "größe" << true;
    }

    void namesThatCannotBeElementsAreRefusedHere()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        RecordingCaller caller;
        // The caller would accept anything, so a refusal seen below can come only from the
        // dialog's own check.
        caller.answers << true;
        WNDEnterText *dialog = openFor(&caller, QStringLiteral("New Property"));
        QVERIFY(dialog);
        dialog->TXTValue()->setText(text);
        dialog->PBOk()->click();

        if (sent) {
            QCOMPARE(caller.received.size(), 1);
            QCOMPARE(caller.received.at(0).payload.toString(), text); // exactly as typed
            QVERIFY(user.messages.isEmpty());
            QVERIFY(!WNDEnterText::existing());
            return;
        }
        QVERIFY(caller.received.isEmpty());
        // A message box without a beep marks the dialog's own refusal; the beep belongs to a
        // refusal by the caller.
        QCOMPARE(user.calls, QStringList{"message"});
        const MessageBoxRequest &box = user.messages.first();
        // The message quotes the text between apostrophes exactly as typed, blanks included. For
        // an empty text it has to contain two apostrophes in a row.
        QVERIFY2(box.message.contains(QLatin1Char('\'') + text + QLatin1Char('\'')), qPrintable(box.message));
        QVERIFY(!box.explanation.isEmpty());
        QCOMPARE(WNDEnterText::existing(), dialog);
        QCOMPARE(dialog->TXTValue()->text(), text);
    }

    void cancelEscapeAndCloseBoxSendNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape in the field") << "escape";
        QTest::newRow("close box") << "close";
    }

    void cancelEscapeAndCloseBoxSendNothing()
    {
        QFETCH(QString, how);
        RecordingCaller caller;
        caller.answers << true;
        WNDEnterText *dialog = openFor(&caller, QStringLiteral("width"));
        QVERIFY(dialog);
        QPointer<WNDEnterText> guard(dialog);
        // The spy sits on the button, so Escape and close() are counted only if they are passed on
        // as a press of Cancel.
        QSignalSpy cancelPressed(dialog->PBCancel(), &QPushButton::clicked);
        if (how == QLatin1String("cancel")) {
            QTest::mouseClick(dialog->PBCancel(), Qt::LeftButton);
        } else if (how == QLatin1String("escape")) {
            dialog->TXTValue()->setFocus();
            QTest::keyClick(dialog->TXTValue(), Qt::Key_Escape);
        } else {
            QVERIFY(dialog->close());
        }
        QCOMPARE(cancelPressed.count(), 1); // each acts as Cancel
        QVERIFY(caller.received.isEmpty());
        QCOMPARE(user.beeps, 0);
        QVERIFY(!WNDEnterText::existing());
        flushDeletes();
        QVERIFY(guard.isNull());
    }

    void returnPressesOk_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("in the field") << "TXTValue";
        // A focused auto-default button in a QDialog would normally take Return for itself. Here
        // the key has to reach OK even with the focus on Cancel.
        QTest::newRow("on Cancel") << "PBCancel";
    }

    void returnPressesOk()
    {
        QFETCH(QString, focus);
        RecordingCaller caller;
        WNDEnterText *dialog = openFor(&caller, QStringLiteral("width"));
        QVERIFY(dialog);
        auto *target = dialog->findChild<QWidget *>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // No answer is queued, so the caller returns false. The message proves that OK was
        // pressed, although the dialog does not close.
        QCOMPARE(caller.received.size(), 1);
        QCOMPARE(caller.received.at(0).payload.toString(), QStringLiteral("width"));
        QCOMPARE(WNDEnterText::existing(), dialog); // refused: still open
    }

    void okAfterTheCallerClosedSendsNothing()
    {
        auto *caller = new RecordingCaller;
        WNDEnterText *dialog = openFor(caller, QStringLiteral("width"));
        QVERIFY(dialog);
        // The dialog is not a child of the caller and outlives it. OK then has nobody to ask: it
        // closes without a beep or a message.
        delete caller;
        dialog->PBOk()->click();
        QCOMPARE(user.beeps, 0);
        QVERIFY(user.messages.isEmpty());
        QVERIFY(!WNDEnterText::existing());
    }

    void fieldTakesTextOfAnyLength()
    {
        RecordingCaller caller;
        caller.answers << true;
        WNDEnterText *dialog = openFor(&caller, QString());
        QVERIFY(dialog);
        // Beyond a line edit's usual limit of 32767 characters: nothing is cut off.
        const QString huge = QStringLiteral("p") + QString(40000, QLatin1Char('x'));
        // Covers both ways in: 40 characters arrive as key presses and the other 39961 in one
        // insertion. A length limit on the field would cut the insertion short.
        QTest::keyClicks(dialog->TXTValue(), huge.left(40));
        dialog->TXTValue()->insert(huge.mid(40));
        QCOMPARE(dialog->TXTValue()->text(), huge);
        // Too long for the file's reader to take back as an element: refused, named briefly.
        dialog->PBOk()->click();
        // Refused before the caller is asked, so the queued true is still there for the second
        // attempt.
        QVERIFY(caller.received.isEmpty());
        QCOMPARE(user.messages.size(), 1);
        // The name of 40001 characters must be shortened in the message, while its first 50 still
        // have to appear so the user can recognise it.
        QVERIFY(user.messages.at(0).message.size() < 200);
        QVERIFY(user.messages.at(0).message.contains(huge.left(50)));

        // A name of 3001 characters is still accepted and sent whole, so the limit lies somewhere
        // between this length and 40001.
        const QString longName = QStringLiteral("p") + QString(3000, QLatin1Char('x'));
        dialog->TXTValue()->setText(longName);
        dialog->PBOk()->click();
        QCOMPARE(caller.received.size(), 1);
        QCOMPARE(caller.received.at(0).payload.toString(), longName);
    }
};

QTEST_MAIN(tst_EnterText)
#include "tst_entertext.moc"
