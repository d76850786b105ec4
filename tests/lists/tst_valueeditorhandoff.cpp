/*
 * Drives a control list's edit button and the messages that editors send back, with a recording
 * double in place of the real editor window. A press makes the list ask the installed factory for
 * an editor, or bring forward the open one that answers isEditing for that window, control and
 * property. Saving in the double writes the value into the shared property object and then sends
 * ValueSet to the list, which finds the row again and refreshes it. Failures show up as counted
 * beeps, and the window's modified flag tells whether a message changed anything.
 */
#include "listfixture.h"
#include "valueeditordouble.h"

#include "lists/valueeditors.h"

#include "model/epropertytype.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

// "Edit..." on a property row, and what the list does with the editors' messages.
class tst_ValueEditorHandOff : public QObject
{
    Q_OBJECT

    QList<ValueEditorDouble *> made;

    // Emits the list's button signal directly, so tests need no mouse position and the window need
    // not be exposed.
    void press(ListWindow &w, int row) { emit w.list->ListButtonAction(w.list->Buts.first(), row); }

private slots:
    void init()
    {
        // The pointers are not owning: cleanup deletes the editors, so those left from the test
        // before are dangling by now.
        made.clear();
        ValueEditors::setFactory([this] {
            auto *editor = new ValueEditorDouble;
            made << editor;
            return editor;
        });
    }
    void cleanup()
    {
        // The factory lambda captures this test object, so it is taken out again after each test.
        ValueEditors::setFactory(nullptr);
        // Editors are created without a Qt parent and therefore count as top-level widgets. The
        // call returns a list of its own, so deleting while looping does not disturb the
        // iteration.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<ValueEditorDouble *>(w))
                delete w;
    }

    void editOpensOneEditorPerProperty()
    {
        ListWindow w;
        w.show();
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->setExpanded(0, true);

        press(w, 0); // a control row: nothing
        QCOMPARE(made.size(), 0);

        const int help = w.propertyRow(0, "helpText");
        press(w, help);
        QCOMPARE(made.size(), 1);
        // A press also moves the list's selection to the pressed row.
        QCOMPARE(w.list->ListIndex(), help);
        ValueEditorDouble *first = made.first();
        QCOMPARE(first->shown, 1);
        QCOMPARE(first->m_property, w.list->propertyAt(help)); // the property object itself
        QCOMPARE(first->m_control, w.list->controlAt(0));
        QCOMPARE(first->m_parent.data(), &w.window);
        QVERIFY(first->m_variables.isEmpty());
        QCOMPARE(first->m_caller.get(), static_cast<mCallBack *>(w.list));

        // Again: the open editor comes to the front instead of a second one.
        press(w, help);
        QCOMPARE(made.size(), 1);
        // The double counts calls of editorWindow, so 1 here means the list asked the existing
        // editor for its window.
        QCOMPARE(first->raised, 1);

        // The same property of another control opens its own editor.
        const int secondRow = w.list->ListCount() - 1;
        w.list->setExpanded(secondRow, true);
        press(w, w.propertyRow(secondRow, "helpText"));
        QCOMPARE(made.size(), 2);

        // An editor of another window is not this list's editor.
        ListWindow other;
        other.show();
        // The other window gets a control loaded from the first one's code, with the same property
        // name. What must tell the editors apart is the parent window, which isEditing compares
        // first.
        other.list->FromCode(w.list->controlAt(0)->AsCode());
        other.list->setExpanded(0, true);
        press(other, other.propertyRow(0, "helpText"));
        QCOMPARE(made.size(), 3);
    }

    void clickingTheEditButton()
    {
        ListWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->setExpanded(0, true);
        w.list->setColumnWidths("200,250");
        const int row = w.propertyRow(0, "helpText");
        const QRect cell = w.list->cellRect(row, 1);
        QPoint hit(-1, -1);
        // Walks left from the cell's right edge to the first x that counts as inside the button,
        // then steps 10 pixels further in, away from the border. A negative x means nothing has
        // been found yet.
        for (int x = cell.right(); x > cell.left() && hit.x() < 0; --x)
            if (w.list->InButton(x, cell.center().y()))
                hit = QPoint(x - 10, cell.center().y());
        QVERIFY(hit.x() > 0);
        QVERIFY(w.list->InButton(hit.x(), hit.y()));
        // The hit point is in the list's coordinates, while the mouse event goes to the viewport,
        // which has its own origin.
        const QPoint at = w.list->viewport()->mapFrom(w.list, hit);
        QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(made.size(), 1);
        QCOMPARE(made.first()->m_property->internalName, QString("helpText"));
    }

    void withoutAValueEditorTheListBeeps()
    {
        // Replaces the factory that init installed, so the list has no way to get an editor.
        ValueEditors::setFactory(nullptr);
        ListWindow w;
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->setExpanded(0, true);
        // Row 0 is the control and row 1 the first property of the expanded control.
        press(w, 1);
        QCOMPARE(w.user.beeps, 1);
    }

    void valueSetUpdatesTheRow_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        // When true, the control is collapsed between opening the editor and saving, so the
        // property has no visible row when the message arrives.
        QTest::addColumn<bool>("collapseFirst");
        QTest::newRow("text") << "helpText" << "new help" << false;
        QTest::newRow("collapsed control") << "helpText" << "line" << true;
        QTest::newRow("boolean yes") << "isBold" << "yes" << false;
        QTest::newRow("boolean 1") << "isBold" << "1" << true;
        // Just "yes" and "1" are expected to tick the box; "on" is stored as the value but leaves
        // it unticked.
        QTest::newRow("boolean other") << "isBold" << "on" << false;
        QTest::newRow("name") << "displayName" << "Speed" << true;
    }
    void valueSetUpdatesTheRow()
    {
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(bool, collapseFirst);
        ListWindow w;
        w.show();
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Checkbox), -1);
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->setExpanded(1, true);
        press(w, w.propertyRow(1, property));
        QCOMPARE(made.size(), 1);
        // Adding the controls may have marked the window, so the flag is cleared to let the final
        // check speak for the save alone.
        w.window.setWindowModified(false);
        if (collapseFirst)
            w.list->setExpanded(1, false);

        QVERIFY(made.first()->save(value)); // the value landed in its row
        // A control collapsed before the save has to be expanded again by the message. Its row is
        // looked up afresh below because expanding shifts row numbers.
        QVERIFY(w.list->Expanded(1));
        const int row = w.propertyRow(1, property);
        QCOMPARE(w.list->propertyAt(row)->value, value);
        if (w.list->propertyAt(row)->Type == ePropertyType::Boolean)
            QCOMPARE(w.list->CellCheck(row, 1), value == "yes" || value == "1");
        else
            QCOMPARE(w.list->Cell(row, 1), value);
        if (property == "displayName") {
            QCOMPARE(w.list->controlAt(1)->displayName, value);
            // Forces the control's row to be drawn before its caption is read, so the new name is
            // checked as of painting.
            w.list->viewport()->repaint();
            QCOMPARE(w.list->Cell(1, 0), value);
        }
        QVERIFY(w.window.isWindowModified());
        QCOMPARE(w.user.beeps, 0);
        // The other control's property of that name is untouched.
        QVERIFY(w.list->controlAt(0)->GetPropertyByInternalName(property)->value != value || value.isEmpty());
    }

    void valueSetForWhatIsGoneBeeps()
    {
        ListWindow w;
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w.list->setExpanded(0, true);
        press(w, w.propertyRow(0, "helpText"));
        w.window.setWindowModified(false);

        // A property that its control no longer has: only this control's rows are searched.
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
        w.window.setWindowModified(false);
        // Collapsed first, so no property row on display belongs to the property about to be
        // removed.
        w.list->setExpanded(0, false);
        // The editor still holds a shared pointer to the property, so its save writes to a live
        // object that its control no longer lists.
        w.list->controlAt(0)->properties.removeIf([](const auto &p) { return p->internalName == "helpText"; });
        QVERIFY(!made.first()->save("x"));
        QCOMPARE(w.user.beeps, 1);
        // The other control has a property of the same name; it must stay empty, or the value has
        // been delivered to the wrong control.
        QCOMPARE(w.list->GetAllControls().at(1)->GetPropertyByInternalName("helpText")->value, QString());

        // The control deleted while its editor was open.
        w.list->RemoveRow(0);
        // The editor's shared pointer keeps the removed control alive, so the message still
        // carries it, but the list finds no such row. The beep count rises from 1 to 2.
        made.first()->save("y");
        QCOMPARE(w.user.beeps, 2);
        QVERIFY(!w.window.isWindowModified());
    }

    void messagesToAClosedListAreDropped()
    {
        // On the heap, so that the list can be destroyed while its editor stays open.
        auto *w = new ListWindow;
        w->list->AddControl(mWidgetControlHelper::CreateControl(eControlType::Slider), -1);
        w->list->setExpanded(0, true);
        press(*w, w->propertyRow(0, "helpText"));
        delete w;
        // The reference to the caller turns false once the list is destroyed, and a save through
        // it then returns false instead of reaching a dead object.
        QVERIFY(!made.first()->m_caller);
        QVERIFY(!made.first()->save("late"));
    }

    void doSaveRaisesSaveContent_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("saves");
        QTest::newRow("as sent") << "doSave" << 1;
        QTest::newRow("lower") << "dosave" << 1;
        QTest::newRow("capitals") << "DOSAVE" << 1;
        QTest::newRow("other") << "CreateQuickControl" << 0;
    }
    void doSaveRaisesSaveContent()
    {
        QFETCH(QString, message);
        QFETCH(int, saves);
        ListWindow w;
        QSignalSpy spy(w.list, &cLSTControlEditor::SaveContent);
        // The message returns false even when it is recognised as a save; the signal count is what
        // shows its effect.
        QVERIFY(!w.list->SendMessage(message, QString()));
        QCOMPARE(spy.count(), saves);
        // "valueset" in any case is recognised too: with no such control it beeps.
        w.list->SendMessage("VALUESET", QVariant::fromValue(CallBackDictionary()));
        QCOMPARE(w.user.beeps, 1);
    }
};

QTEST_MAIN(tst_ValueEditorHandOff)
#include "tst_valueeditorhandoff.moc"
