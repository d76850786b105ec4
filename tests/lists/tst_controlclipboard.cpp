/*
 * Exercises copying and pasting in the control list against the real system clipboard. Text goes
 * onto the clipboard, the list's copy or paste action runs, directly or through
 * MenuRouter::dispatch, and the tests then look at the rows, the window's modified flag and the
 * messages recorded in w.user. The boolean an action returns says whether the list took charge of
 * the command, not whether anything was added. The clipboard outlives each ListWindow, so every
 * test sets its own content before relying on it.
 */
#include "listfixture.h"

#include "model/runtimeexceptionplus.h"
#include "platform/menurouter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

// Copy and paste of controls and property values through the system clipboard.
class tst_ControlClipboard : public QObject
{
    Q_OBJECT

    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
    static void setClipboardText(const QString &text) { QGuiApplication::clipboard()->setText(text); }

    // Serves both as the exact text a copy must produce and as the input of most pastes, so its
    // tabs and line breaks count: the copy test compares the whole string.
    static const QString kSlider;

private slots:
    void copyPutsTheRowOnTheClipboard()
    {
        ListWindow w;
        // The index -1 adds at the end, so the slider becomes row 0 and the checkbox row 1.
        w.list->AddControl(ListWindow::bareControl(eControlType::Slider, {{"optionName", "speed"}, {"minValue", "3"}}), -1);
        w.list->AddControl(ListWindow::bareControl(eControlType::Checkbox, {{"optionName", "on"}, {"UpdateUI", "TRUE"}}), -1);

        // Nothing selected: not handled, clipboard untouched.
        setClipboardText("keep");
        QVERIFY(!w.list->_Editcopy_Action());
        QCOMPARE(clipboardText(), QString("keep"));

        w.list->setListIndex(0);
        QVERIFY(MenuRouter::dispatch("EditCopy", w.list)); // registered as "Editcopy"
        QCOMPARE(clipboardText(), kSlider);

        // Property rows copy their value exactly as stored.
        w.list->setExpanded(1, true);
        auto control = w.list->controlAt(1);
        // The slider stays collapsed, so rows 0 and 1 are the two controls and the checkbox's
        // properties start at row 2.
        const auto valueRow = [&](const QString &name) {
            for (int r = 2; r < w.list->ListCount(); ++r)
                if (w.list->propertyAt(r)->internalName == name)
                    return r;
            return -1;
        };
        w.list->setListIndex(valueRow("UpdateUI"));
        QVERIFY(w.list->_Editcopy_Action());
        QCOMPARE(clipboardText(), QString("TRUE"));
        // An empty value is nothing to copy: not handled, clipboard untouched.
        w.list->setListIndex(valueRow("helpText"));
        QVERIFY(!w.list->_Editcopy_Action());
        QCOMPARE(clipboardText(), QString("TRUE"));
        setClipboardText(QString());
        QVERIFY(!w.list->_EditPaste_Action()); // an empty text is no control XML
    }

    void paste_data()
    {
        QTest::addColumn<QString>("clipboard");
        // False means the text was not taken for controls at all and nothing is said. True with no
        // new names means it was taken for controls but none could be added, which the user is
        // told.
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QStringList>("optionNames"); // after pasting into a list holding "speed" (a slider)
        QTest::addColumn<int>("windowOptions");
        QTest::addColumn<QString>("told"); // the one message of the paste, "" for none

        const QString other = "<option>\n\t\t<controlType>4</controlType>\n\t\t<optionName>box</optionName>\n\t</option>";
        const QString unreadable = "The clipboard holds no controls Gizmora can read.";
        // The list already holds "speed", so the pasted copy becomes "speed1". A single renaming
        // like this produces no message.
        QTest::newRow("copied control, name taken") // numbered silently, as Duplicate does
            << kSlider << true << QStringList({"speed", "speed1"}) << 0 << QString();
        QTest::newRow("blank lines before") << "\n\n   " + other + "\n  " << true << QStringList({"speed", "box"}) << 0
                                            << QString();
        QTest::newRow("capitals") << "<OPTION><controlType>4</controlType><optionName>Box</optionName></OPTION>" << true
                                  << QStringList({"speed", "Box"}) << 0 << QString();
        QTest::newRow("several in order") << other + "\n" + kSlider << true << QStringList({"speed", "box", "speed1"})
                                          << 0 << QString();
        // A whole options element is accepted too. Its option becomes a row, while its
        // windowOption adds no row and is passed on through the ParseWindowOption signal, hence
        // one expected emission.
        QTest::newRow("options element") << "<options>" + other + "<windowOption><applyButton>TRUE</applyButton>"
                                                                  "</windowOption></options>"
                                         << true << QStringList({"speed", "box"}) << 1 << QString();
        // The second option carries no name and gets "textfield", the default for its type.
        QTest::newRow("nested list value") << "<options><option><controlType>1</controlType><optionName>t</optionName>"
                                              "</option><option><controlType>1</controlType></option></options>"
                                           << true << QStringList({"speed", "t", "textfield"}) << 0 << QString();
        QTest::newRow("xml declaration first") << "<?xml version=\"1.0\"?>" + other << false << QStringList({"speed"})
                                               << 0 << QString();
        QTest::newRow("boolean value") << "TRUE" << false << QStringList({"speed"}) << 0 << QString();
        // The option element is never closed. The text still counts as an attempt to paste
        // controls, so it is handled and answered with a message instead of being ignored.
        QTest::newRow("not well-formed") << "<option><controlType>2</controlType>" << true << QStringList({"speed"})
                                         << 0 << unreadable;
        QTest::newRow("unknown type") << "<option><controlType>42</controlType></option>" << true
                                      << QStringList({"speed"}) << 0 << unreadable;
        // The names x0 to x1000 all differ, because a repeated attribute name would already make
        // the XML malformed and the row would then test something else.
        QString attributes;
        for (int i = 0; i < 1001; ++i)
            attributes += QStringLiteral(" x%1=''").arg(i);
        QTest::newRow("a start tag of 1,001 attributes")
            << "<options><option" + attributes + "><controlType>2</controlType></option></options>" << true
            << QStringList({"speed"}) << 0 << unreadable;
        // One unreadable option does not discard its neighbours: type 42 is left out, "box" is
        // added and the message counts the one that was lost.
        QTest::newRow("one of two unknown") << "<option><controlType>42</controlType></option>" + other << true
                                            << QStringList({"speed", "box"}) << 0
                                            << "One control on the clipboard could not be read and was not pasted.";
        // All three copies clash with the loaded "speed" and become "speed1" to "speed3". Unlike a
        // single renaming, three are reported, in one message.
        QTest::newRow("same control three times")
            << kSlider + kSlider + "\n" + kSlider << true << QStringList({"speed", "speed1", "speed2", "speed3"}) << 0
            << "3 pasted controls got new option names, as their names were already in use.";
        // The space inside the pasted name is kept, whereas typing a name into its cell drops
        // spaces.
        QTest::newRow("name filtered") << "<option><controlType>2</controlType><optionName>sp eed</optionName></option>"
                                       << true << QStringList({"speed", "sp eed"}) << 0 << QString();
    }
    void paste()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, handled);
        QFETCH(QStringList, optionNames);
        QFETCH(int, windowOptions);
        QFETCH(QString, told);
        ListWindow w;
        w.list->FromCode(kSlider);
        w.list->setListIndex(0);
        // Created after FromCode, so the spy counts only what the paste emits.
        QSignalSpy spy(w.list, &cLSTControlEditor::ParseWindowOption);
        setClipboardText(clipboard);
        QCOMPARE(MenuRouter::dispatch("EditPaste", w.list), handled);
        QCOMPARE(w.optionNames(), optionNames);
        QCOMPARE(spy.count(), windowOptions);
        // The list starts with one control, so more than one name means the paste added something.
        // A window option alone also marks the window as modified, and a paste that adds nothing
        // must leave it unmodified.
        QCOMPARE(w.window.isWindowModified(), optionNames.size() > 1 || windowOptions > 0);
        // The selection stays on the original control, and the pasted ones arrive collapsed.
        QCOMPARE(w.list->ListIndex(), 0);
        for (int r = 0; r < w.list->ListCount(); ++r)
            QVERIFY(!w.list->Expanded(r));
        QCOMPARE(w.user.messageTexts(), told.isEmpty() ? QStringList() : QStringList{told});
    }

    void manySameNamedControlsAreToldOnce()
    {
        // Names run out after "speed99": the rest cannot be added, and the paste says so once.
        ListWindow w;
        w.list->FromCode(kSlider);
        // "speed" is taken, so the copies receive "speed1" to "speed99". That makes 99 added
        // controls and 100 rows with the original, and leaves 250 - 99 = 151 refused.
        setClipboardText(kSlider.repeated(250));
        QVERIFY(w.list->_EditPaste_Action());
        QCOMPARE(w.list->ListCount(), 100);
        QCOMPARE(w.optionNames().constLast(), QString("speed99"));
        QCOMPARE(w.user.messageTexts(),
                 QStringList{"Can't make unique option names for 151 controls, so they can't be added."});
        // The renamings travel as the explanation of the same message, so the user sees one box
        // for both facts.
        QCOMPARE(w.user.messages.constFirst().explanation,
                 QString("99 pasted controls got new option names, as their names were already in use."));
    }

    void pastedControlsFollowTheAddingRules()
    {
        ListWindow w;
        w.list->AddControl(mWidgetControlHelper::CreateControl(eControlType::AssetsList), -1);
        w.list->setListIndex(0);
        QVERIFY(w.list->_Editcopy_Action());
        // The paste counts as handled although the one-per-widget rule refuses the control and the
        // list keeps a single row.
        QVERIFY(w.list->_EditPaste_Action());
        QCOMPARE(w.list->ListCount(), 1);
        QCOMPARE(w.user.messages.last().message, QString("You can only have one Asset List per Widget"));

        // Into another widget's list the same text is welcome, with its own names.
        ListWindow other;
        // The text is still on the clipboard from the copy in the first window. This list has no
        // Asset List and no clashing name, so the control is accepted without a message.
        QVERIFY(other.list->_EditPaste_Action());
        QCOMPARE(other.optionNames(), QStringList({"assetslist"}));
        QCOMPARE(other.rowNames(), QStringList({"Assets List"}));
        QVERIFY(other.user.messages.isEmpty());
    }

    void deepClipboardTextAddsNothing_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("oneLevelLessReads");
        // 4,200 nested elements in a value ended the program when the value was written out again.
        QTest::newRow("30 KB of nested elements")
            << "<option><controlType>2</controlType><rowtags>" + QString("<a>").repeated(4200)
                   + QString("</a>").repeated(4200) + "</rowtags></option>"
            << false;
        // The 254 elements sit inside option and rowtags, so the text nests 256 deep, which is
        // already refused.
        QTest::newRow("just over the limit")
            << "<option><controlType>2</controlType><rowtags>" + QString("<a>").repeated(254)
                   + QString("</a>").repeated(254) + "</rowtags></option>"
            << true;
    }
    void deepClipboardTextAddsNothing()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, oneLevelLessReads);
        ListWindow w;
        w.list->FromCode(kSlider);
        setClipboardText(clipboard);
        QVERIFY(w.list->_EditPaste_Action());
        QCOMPARE(w.optionNames(), QStringList({"speed"}));
        QVERIFY(!w.window.isWindowModified());
        // value(0) gives an empty entry when the log is empty, so a missing report fails the check
        // instead of reading out of range.
        QVERIFY(RuntimeExceptionPlus::mDebugLog().value(0).contains("deeper than 256 levels"));

        if (!oneLevelLessReads)
            return;
        // "<a></a>" occurs once, at the innermost point. Replacing it removes exactly one level,
        // from 256 to 255, and the same text then reads. The option has no name and becomes
        // "slider".
        setClipboardText(clipboard.replace("<a></a>", "x"));
        QVERIFY(w.list->_EditPaste_Action());
        QCOMPARE(w.optionNames(), QStringList({"speed", "slider"}));
    }

    void clipboardWithoutText()
    {
        ListWindow w;
        QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
        // If the platform offers a text form alongside the image, the clipboard is emptied, so
        // that the paste below meets no text either way.
        if (QGuiApplication::clipboard()->mimeData()->hasText())
            QGuiApplication::clipboard()->clear();
        QVERIFY(!w.list->_EditPaste_Action());
        QCOMPARE(w.list->ListCount(), 0);
    }
};

const QString tst_ControlClipboard::kSlider =
    "<option>\n\t\t<controlType>2</controlType>\n\t\t<optionName>speed</optionName>\n\t\t<displayName>Slider</displayName>\n"
    "\t\t<minValue>3</minValue>\n\t</option>";

// The test class is declared in a .cpp file, so its moc output has to be included after the class
// definition.
QTEST_MAIN(tst_ControlClipboard)
#include "tst_controlclipboard.moc"
