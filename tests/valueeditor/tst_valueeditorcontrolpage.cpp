/*
 * Opens the value editor on page 3 and works it as a user would, by picking a type in the chooser
 * and pressing Add Control, then reads the result back from the control list. The catalogue must
 * be loaded before the tests run, because the chooser's rows and the expected values come from its
 * prototypes. Messages to the user go to one shared recorder, emptied before each test. Several
 * tests clear the window's modified flag just ahead of the step they check, so that a set flag
 * afterwards can be put down to that step.
 */
#include "valueeditorpagefixture.h"

#include "catalogue/controltypes.h"
#include "lists/clstcontroleditor.h"
#include "lists/popcontrollist.h"
#include "model/econtroltype.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/recordinginteraction.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kOptionName = QStringLiteral("optionName");

QString optionNameOf(const std::shared_ptr<cWidgetControl> &control)
{
    return control->GetPropertyByInternalName(kOptionName)->value;
}

// The chooser's row of the type, -1 for none.
int rowOfType(const popControlList &chooser, qint64 id)
{
    // The prompt and the separator carry a null tag, so the tag is tested before its id is read.
    for (int row = 0; row < chooser.count(); ++row)
        if (chooser.RowTag(row) && chooser.RowTag(row)->internalID == id)
            return row;
    return -1;
}

} // namespace

// The control-list page: the type chooser, "Add Control" and the list's reports.
class tst_ValueEditorControlPage : public QObject
{
    Q_OBJECT
    RecordingInteraction m_user;
    // Declared after m_user, so it is destroyed first and does not outlive the recorder it was
    // given.
    std::unique_ptr<ScopedInteraction> m_scope;

private slots:
    void initTestCase()
    {
        mWidgetControlHelper::LoadControlTypes();
        m_scope = std::make_unique<ScopedInteraction>(&m_user);
    }

    // Assigns in place instead of making a new object, because m_scope was given the address of
    // m_user for the whole run.
    void init() { m_user = RecordingInteraction(); }

    void chooserOffersEveryTypeButAssetsList()
    {
        auto w = openOnPage(3);
        popControlList *chooser = w->popControls();
        QCOMPARE(chooser->count(), 20);
        QCOMPARE(chooser->itemText(0), QStringLiteral("Select Control"));
        QVERIFY(!chooser->RowTag(0));
        QCOMPARE(chooser->itemData(1, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
        QVERIFY(!chooser->RowTag(1));
        // Rows 0 and 1 are the prompt and the separator, so the types start at row 2. The row
        // advances only for an offered type, which means the types behind Assets List close the
        // gap.
        int row = 2;
        for (qint64 id = eControlType::First; id <= eControlType::Last; ++id) {
            if (id == eControlType::AssetsList)
                continue;
            // Ids count from 1 and the catalogue from 0, so id 1 is found at index 0.
            const std::shared_ptr<cWidgetControl> prototype = mWidgetControlHelper::pControlTypes.at(id - 1);
            QCOMPARE(chooser->itemText(row), prototype->displayName);
            // Compares addresses: the row shares the catalogue's object and does not hold a copy.
            QCOMPARE(chooser->RowTag(row).get(), prototype.get());
            ++row;
        }
        QCOMPARE(rowOfType(*chooser, eControlType::AssetsList), -1);
        QCOMPARE(chooser->findText(QStringLiteral("Assets List")), -1);
        QCOMPARE(chooser->currentIndex(), 0);
        QVERIFY(!w->PBAddControl()->isEnabled());
    }

    void addControlIsEnabledOnlyOnATypeRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("first type") << 2 << true;
        QTest::newRow("last type") << 19 << true;
        QTest::newRow("separator") << 1 << false;
        QTest::newRow("Select Control") << 0 << false;
        QTest::newRow("nothing") << -1 << false;
    }

    void addControlIsEnabledOnlyOnATypeRow()
    {
        QFETCH(int, row);
        QFETCH(bool, enabled);
        auto w = openOnPage(3);
        // A fresh page already sits on row 0, and a combo box signals only a real change of index.
        // Going to a type row first, 3 when the target is 2 and otherwise 2, means the disabled
        // cases have to switch an enabled button off.
        w->popControls()->setCurrentIndex(row == 2 ? 3 : 2); // a change, whatever the row
        w->popControls()->setCurrentIndex(row);
        QCOMPARE(w->PBAddControl()->isEnabled(), enabled);
    }

    void addingGivesNumberedUniquelyNamedCopies()
    {
        auto w = openOnPage(3);
        cLSTControlEditor *list = w->LSTControls();
        const std::shared_ptr<cWidgetControl> prototype = mWidgetControlHelper::pControlTypes.at(0);
        w->popControls()->setCurrentIndex(rowOfType(*w->popControls(), eControlType::TextField));
        QVERIFY(w->PBAddControl()->isEnabled());

        QTest::mouseClick(w->PBAddControl(), Qt::LeftButton);
        QVERIFY(w->isWindowModified());
        QCOMPARE(list->ListCount(), 1);
        QCOMPARE(list->Cell(0, 0), QStringLiteral("Text Field"));
        QCOMPARE(optionNameOf(list->controlAt(0)), QStringLiteral("textfield"));
        QVERIFY(list->isEditing());
        QCOMPARE(list->editingRow(), 0);

        // The chooser keeps its type: a second press adds another.
        w->setWindowModified(false);
        QVERIFY(w->PBAddControl()->isEnabled());
        // The first row's cell is still open for editing here; the second press has to move the
        // edit to row 1.
        QTest::mouseClick(w->PBAddControl(), Qt::LeftButton);
        QVERIFY(w->isWindowModified());
        QCOMPARE(list->ListCount(), 2);
        QCOMPARE(list->Cell(1, 0), QStringLiteral("Text Field 2"));
        QCOMPARE(optionNameOf(list->controlAt(1)), QStringLiteral("textfield2"));
        QCOMPARE(list->editingRow(), 1);

        // Copies: the catalogue's prototype is the chooser's row still, unnamed and unchanged.
        list->controlAt(0)->SetPropertyValue(QStringLiteral("defaultValue"), QStringLiteral("edited"));
        for (int row = 0; row < 2; ++row)
            QVERIFY(list->controlAt(row).get() != prototype.get());
        // The option name is given to the copy when it is added, so the prototype's stays empty.
        QCOMPARE(optionNameOf(prototype), QString());
        QCOMPARE(prototype->GetPropertyByInternalName(QStringLiteral("defaultValue"))->value,
                 mWidgetControlHelper::CreateControl(eControlType::TextField)
                     ->GetPropertyByInternalName(QStringLiteral("defaultValue"))->value);
        QCOMPARE(prototype->displayName, QStringLiteral("Text Field"));
        QCOMPARE(w->popControls()->RowTag(w->popControls()->currentIndex()).get(), prototype.get());
    }

    void aRefusedControlStillMarksTheWindowChanged()
    {
        auto w = openOnPage(3);
        cLSTControlEditor *list = w->LSTControls();
        // Sliders that hold every option name a first Text Field could get.
        for (int k = 0; k <= 99; ++k) {
            // k = 0 takes the bare name and k = 1 to 99 take textfield1 to textfield99, 100 names
            // in all, which leaves no free number for the new control.
            auto slider = mWidgetControlHelper::CreateControl(eControlType::Slider);
            slider->SetPropertyValue(kOptionName, k == 0 ? QStringLiteral("textfield") : QStringLiteral("textfield%1").arg(k));
            list->AddControl(slider, -1);
        }
        QCOMPARE(list->ListCount(), 100);
        QVERIFY(m_user.messages.isEmpty());
        w->setWindowModified(false);

        w->popControls()->setCurrentIndex(rowOfType(*w->popControls(), eControlType::TextField));
        QTest::mouseClick(w->PBAddControl(), Qt::LeftButton);
        QCOMPARE(m_user.messageTexts(),
                 QStringList{QStringLiteral("Can't make unique option name so the control can't be added.")});
        QCOMPARE(list->ListCount(), 100);
        // The count stayed at 100 while the flag went up: the press marks the window whether or
        // not the control was taken.
        QVERIFY(w->isWindowModified());
    }

    void addingWithoutATypeDoesNothing()
    {
        auto w = openOnPage(3);
        QCOMPARE(w->popControls()->currentIndex(), 0);
        // The button is disabled while the prompt is selected, so a click would not get through;
        // the handler is called directly to see what it does without a type.
        w->PBAddControl_Action(w->PBAddControl());
        QCOMPARE(w->LSTControls()->ListCount(), 0);
        QVERIFY(m_user.messages.isEmpty());
        QVERIFY(!w->isWindowModified());
    }

    void reportsOfANestedEditorReachThisEditor()
    {
        auto w = openOnPage(3);
        RecordingOpener opener;
        w->mcaller = CallBackRef(&opener);
        cLSTControlEditor *list = w->LSTControls();
        list->AddControl(mWidgetControlHelper::CreateControl(eControlType::TextField), -1);
        const std::shared_ptr<cWidgetControl> control = list->controlAt(0);
        const std::shared_ptr<cControlProperty> property = control->GetPropertyByInternalName(QStringLiteral("defaultValue"));
        QSignalSpy saveContent(list, &cLSTControlEditor::SaveContent);
        w->setWindowModified(false);

        // A nested editor saved: the row takes the value and this editor has unsaved changes.
        property->value = QStringLiteral("Hello");
        CallBackDictionary payload;
        payload.insert(QStringLiteral("Control"), QVariant::fromValue(control));
        payload.insert(QStringLiteral("Property"), QVariant::fromValue(property));
        // The value landed in its row: the list says so.
        QVERIFY(list->SendMessage(QStringLiteral("ValueSet"), QVariant::fromValue(payload)));
        int row = -1;
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->propertyAt(r) == property)
                row = r;
        // Row 0 is the control itself and -1 means not found, so this one test rules out both.
        QVERIFY(row > 0);
        QCOMPARE(list->Cell(row, 1), QStringLiteral("Hello"));
        QVERIFY(w->isWindowModified());

        // Its File > Save saves nothing: neither this editor's value nor its opener's document.
        w->setWindowModified(false);
        list->SendMessage(QStringLiteral("doSave"), QString());
        // The list did emit its signal, once, so the silence below comes from this editor not
        // acting on it. The spy was already watching during the ValueSet message, which therefore
        // emitted none.
        QCOMPARE(saveContent.count(), 1);
        QVERIFY(opener.messages.isEmpty());
        QVERIFY(!w->isWindowModified());
    }
};

QTEST_MAIN(tst_ValueEditorControlPage)
#include "tst_valueeditorcontrolpage.moc"
