/*
 * Checks the combo box that offers control types: what its rows hold, when it raises Open and how
 * a button can follow its selection. Row 0 is the prompt, row 1 a separator, and the types start
 * at row 2 in the order of the shared prototype list. That list must be loaded before the chooser
 * opens, so it is loaded once for the whole run. The chooser opens either by being shown inside a
 * holder or by a direct handleOpen call.
 */
#include "lists/popcontrollist.h"

#include "catalogue/controltypes.h"
#include "model/econtroltype.h"
#include "model/mwidgetcontrolhelper.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

// The control-type chooser, with a holder's "Add Control" button following its selection.
class tst_PopControlList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }

    void offersThePromptASeparatorAndTheTypes()
    {
        QWidget holder;
        auto *chooser = new popControlList(&holder);
        auto *add = new QPushButton("Add Control", &holder);
        // Rows 0 and 1 are the prompt and the separator, so an index above 1 means a type is
        // selected.
        connect(chooser, &QComboBox::currentIndexChanged, add, [&] { add->setEnabled(chooser->currentIndex() > 1); });
        QSignalSpy opened(chooser, &popControlList::Open);
        // Nothing has been selected yet, so the button still has its default state. This makes the
        // later disabled check prove that opening emitted an index change.
        QVERIFY(add->isEnabled());
        holder.show();
        QCOMPARE(opened.count(), 1);
        // One prompt, one separator and 19 types.
        QCOMPARE(chooser->count(), 21);
        QCOMPARE(chooser->currentIndex(), 0);
        QVERIFY(!add->isEnabled()); // told of the selection of row 0
        QCOMPARE(chooser->itemText(0), QString("Select Control"));
        QVERIFY(!chooser->RowTag(0));
        QVERIFY(!chooser->RowTag(1));
        QCOMPARE(chooser->itemData(1, Qt::AccessibleDescriptionRole).toString(), QString("separator"));
        for (int k = 0; k < 19; ++k) {
            QCOMPARE(chooser->RowTag(k + 2), mWidgetControlHelper::pControlTypes.at(k)); // the prototype itself
            QCOMPARE(chooser->itemText(k + 2), mWidgetControlHelper::pControlTypes.at(k)->displayName);
        }
        QCOMPARE(chooser->itemText(2), QString("Text Field"));
        QCOMPARE(chooser->itemText(20), QString("Select Time"));

        // Chosen with the keyboard: the button follows, and only type rows enable it.
        chooser->setFocus();
        QTest::keyClick(chooser, Qt::Key_Down);
        QVERIFY(chooser->currentIndex() >= 2); // the separator is passed over
        QVERIFY(add->isEnabled());
        QVERIFY(chooser->hasTypeSelected());
        chooser->setCurrentIndex(0);
        QVERIFY(!add->isEnabled());
        QVERIFY(!chooser->hasTypeSelected());

        // Opening happens once.
        holder.hide();
        holder.show();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(chooser->count(), 21);
    }

    void valueEditorVariantOffersNoAssetsList()
    {
        popControlList chooser;
        // The removal runs inside Open, which works only because the rows are filled before the
        // signal is raised: 21 rows become 20.
        connect(&chooser, &popControlList::Open, &chooser, [&] { chooser.removeControlType(eControlType::AssetsList); });
        chooser.handleOpen();
        QCOMPARE(chooser.count(), 20);
        for (int row = 2; row < chooser.count(); ++row)
            QVERIFY(chooser.RowTag(row)->internalID != eControlType::AssetsList);
        QCOMPARE(chooser.RowTag(9)->internalID, qint64(eControlType::SingleAssetSelection));
        // The type is already gone, so a second removal reports false.
        QVERIFY(!chooser.removeControlType(eControlType::AssetsList));
    }

    void emptyCatalogue()
    {
        const auto saved = mWidgetControlHelper::pControlTypes;
        mWidgetControlHelper::pControlTypes.clear();
        popControlList chooser;
        chooser.handleOpen();
        // Restored before the checks, because a failing check returns from the function at once
        // and would leave the shared list empty for whatever runs next.
        mWidgetControlHelper::pControlTypes = saved;
        QCOMPARE(chooser.count(), 2);
        QCOMPARE(chooser.currentIndex(), 0);
        QVERIFY(!chooser.selectedControl());
    }
};

QTEST_MAIN(tst_PopControlList)
#include "tst_popcontrollist.moc"
