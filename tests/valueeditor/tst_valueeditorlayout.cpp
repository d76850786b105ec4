/*
 * Checks the bare value editor window against a table of expected controls: their classes,
 * parents, start texts, tab order and rectangles at many window sizes. The data functions turn
 * that table into test rows, and the tests look an entry up again by name and reach the widget
 * through its accessor. Properties that hold while hidden are read from windows that are never
 * shown; focus, key and painting tests use shownOnPage(), which shows and activates one first.
 * Since the window deletes itself on close, its ownership differs between the tests that close it
 * and those that do not.
 */
#include "valueeditorfixture.h"

#include "catalogue/controltypes.h"
#include "platform/edgelocks.h"
#include "platform/recordinginteraction.h"

#include <QApplication>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// A value editor window as its layout builds it, before any value is loaded.
class tst_ValueEditorLayout : public QObject
{
    Q_OBJECT

    // Steps the focus the way Tab does, also past controls that keep Tab for themselves.
    class FocusWindow : public WNDValueEditor
    {
    public:
        // focusNextChild() is protected in QWidget, so a subclass has to expose it; false means
        // that the focus found no other place to go.
        bool next() { return focusNextChild(); }
    };

    // Selects the page before showing, so the window appears on it at once. The caller owns the
    // window although closing it also posts a delete: after a close, pending deletes must not run
    // before the pointer goes out of scope. A failed activation only warns here and shows up later
    // in the focus checks.
    static std::unique_ptr<FocusWindow> shownOnPage(int page)
    {
        auto w = std::make_unique<FocusWindow>();
        w->PagePanel1()->setCurrentIndex(page);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not active");
        return w;
    }

private slots:
    // Loaded once for all tests, before the first window is built.
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }

    void windowSettings()
    {
        WNDValueEditor w;
        // windowTitle() returns the raw text; "[*]" is the place where Qt shows the modified mark.
        QCOMPARE(w.windowTitle(), QString("Edit Value[*]"));
        QVERIFY(!w.isWindowModified());
        QVERIFY(!w.isModal());
        // Because of this attribute, a window held on the stack, as here, must never be closed: Qt
        // would try to delete it.
        QVERIFY(w.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(w.isWindow());
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));

        // The design size is the content area's, below the window's own menu bar.
        QCOMPARE(w.contentSize(), QSize(600, 394));
        // The menu bar's height depends on style and font, so it is measured rather than fixed.
        // With a bar of 22, for example, the whole window would be 600 by 416.
        const int bar = w.menuBarWidget()->sizeHint().height();
        QVERIFY(bar > 0);
        QCOMPARE(w.contentArea()->mapTo(&w, QPoint(0, 0)).y(), bar);
        QCOMPARE(w.size(), QSize(600, 394 + bar));
        // The limits apply to the content area too, so the bar is added to the height and never to
        // the width.
        QCOMPARE(w.minimumSize(), QSize(250, 160 + bar));
        QCOMPARE(w.maximumSize(), QSize(32000, 32000 + bar));
        // Resizable, but never below the minimum.
        w.setContentSize(QSize(100, 100));
        // 100 by 100 is raised to the minimum in both directions.
        QCOMPARE(w.contentSize(), QSize(250, 160));
        w.setContentSize(QSize(900, 700));
        QCOMPARE(w.contentSize(), QSize(900, 700));

        // Ten pages, so the valid page indexes run from 0 to 9.
        QCOMPARE(w.PagePanel1()->count(), 10);
        QCOMPARE(w.PagePanel1()->currentIndex(), 0);
        QVERIFY(w.PBOk()->isDefault());
    }

    // Sends Return first to another button and then to a text field, and expects OK to be pressed
    // both times.
    void returnPressesOkOnlyAndEscapeClosesTheWindow()
    {
        auto w = shownOnPage(7);
        QSignalSpy ok(w->PBOk(), &QPushButton::clicked);
        QSignalSpy addUrl(w->PBAddURL(), &QPushButton::clicked);
        // A push button in a dialog is normally auto-default and would take Return while focused;
        // the two counts below show that PBAddURL does not.
        w->PBAddURL()->setFocus();
        QTest::keyClick(w->PBAddURL(), Qt::Key_Return);
        QCOMPARE(ok.count(), 1);
        QCOMPARE(addUrl.count(), 0);

        // The string field is on page 0 and cannot take the focus while another page is in front.
        w->PagePanel1()->setCurrentIndex(0);
        w->TXTStringValue()->setFocus();
        QTest::keyClick(w->TXTStringValue(), Qt::Key_Return);
        QCOMPARE(ok.count(), 2);

        // Escape closes the window, through its close guard (QDialog's own reject() would only
        // hide it): unchanged, it closes without a question.
        RecordingInteraction user;
        // Declared after the recorder it points to, so it is destroyed first and the recorder
        // outlives it.
        ScopedInteraction scope(&user);
        QTest::keyClick(w->TXTStringValue(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QVERIFY(user.calls.isEmpty());
    }

    // Uses a heap window without an owner, as the window itself has to do the deleting, and a
    // QPointer, which turns null when that happens.
    void closingDeletesTheWindow()
    {
        QPointer<WNDValueEditor> w = new WNDValueEditor;
        w->show();
        QVERIFY(w->close());
        // No event loop runs inside a test function, so the deferred delete is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
    }

    // One row per table entry, named after the control, so a failure names the control at once.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        for (const ExpectedControl &entry : expectedControls())
            QTest::newRow(entry.name) << QString::fromLatin1(entry.name);
    }

    // Looks the entry up by name and compares the widget with it. A page below zero stands for the
    // window's content area instead of one of the pages.
    void controls()
    {
        QFETCH(QString, name);
        const ExpectedControl &entry = *findExpected(name);
        WNDValueEditor w;
        QWidget *control = entry.accessor(w);
        QVERIFY(control);
        // inherits() also accepts subclasses of the expected class; on failure the message gives
        // the actual class.
        QVERIFY2(control->inherits(entry.className), control->metaObject()->className());
        QCOMPARE(control->objectName(), name);
        QCOMPARE(entry.accessor(w), control); // the same object on every call
        QCOMPARE(w.findChild<QWidget *>(name), control);
        QCOMPARE(control->parentWidget(), entry.page < 0 ? w.contentArea() : w.page(entry.page));
        // The window is not shown, so isVisible() would be false for all controls; isHidden()
        // tells which were hidden explicitly.
        QCOMPARE(control->isHidden(), entry.hidden);
        QVERIFY(control->isEnabled());
        // A null text means that the entry has no caption to compare. For a widget that is neither
        // button, field nor label, shown stays empty and a non-empty expected text fails.
        if (entry.text) {
            QString shown;
            if (auto *button = qobject_cast<QAbstractButton *>(control))
                shown = button->text();
            else if (auto *field = qobject_cast<QLineEdit *>(control))
                shown = field->text();
            else if (auto *l = qobject_cast<QLabel *>(control))
                shown = l->text();
            QCOMPARE(shown, QString::fromUtf8(entry.text));
        }
    }

    // children() lists objects in the order they were added to their parent, so comparing it with
    // the table checks both membership and creation order.
    void everyControlInCreationOrder()
    {
        WNDValueEditor w;
        // A control added to the window needs a table entry, and this count changes with it.
        QCOMPARE(expectedControls().size(), 28);
        // The pages hold exactly their controls; the window holds the panel and five more.
        for (int page = -1; page < 10; ++page) {
            // The round for page -1 covers the content area, those for 0 to 9 the pages.
            QStringList expected, found;
            for (const ExpectedControl &entry : expectedControls())
                if (entry.page == page)
                    expected << QString::fromLatin1(entry.name);
            QWidget *holder = page < 0 ? w.contentArea() : w.page(page);
            // Skips children that are not in the table, such as layout helpers or unnamed widgets.
            for (QObject *child : holder->children())
                if (child->isWidgetType() && findExpected(child->objectName()))
                    found << child->objectName();
            QCOMPARE(found, expected);
        }
        QCOMPARE(w.BBFontColor()->parentWidget(), w.page(8));
        QCOMPARE(w.BBColor()->parentWidget(), w.page(9));
    }

    // Reads the values that a page shows when no property has been loaded into it.
    void startState()
    {
        WNDValueEditor w;
        QCOMPARE(w.LBLLabel()->text(), QString("Untitled"));
        // The mask drops the vertical flags, so only the horizontal alignment is compared.
        QCOMPARE(w.LBLLabel()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(!w.LBLLabel()->wordWrap());
        for (QLabel *l : {w.Label1(), w.Label2(), w.Label3()})
            QCOMPARE(l->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(w.TXTStringValue()->text().isEmpty());
        QVERIFY(w.txtIntValue()->text().isEmpty());
        QCOMPARE(w.txtFontSize()->text(), QString("12"));
        for (QCheckBox *box : {w.chkBooleanValue(), w.chkFontBold(), w.chkFontItalic(), w.chkFontunderline(), w.chkSoftWrap()})
            QCOMPARE(box->checkState(), Qt::Unchecked);
        QVERIFY(w.chkBooleanValue()->text().isEmpty());
        QCOMPARE(w.LSTControls()->ListCount(), 0);
        QCOMPARE(w.LSTArrayValues()->ListCount(), 0);
        QCOMPARE(w.LSTVariables()->topLevelItemCount(), 0);
        QCOMPARE(w.LSTVariables()->columnCount(), 1);
        QCOMPARE(w.LSTVariables()->headerItem()->text(0), QString("Variables"));
        QVERIFY(!w.LSTVariables()->isHeaderHidden());
        QCOMPARE(w.LSTVariables()->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(!w.LSTVariables()->rootIsDecorated());
        QCOMPARE(w.popFontName()->count(), 0);
        QCOMPARE(w.popControls()->count(), 0); // fills itself when it opens
        QVERIFY(w.PBAddControl()->isEnabled());
        QCOMPARE(w.BBColor()->GetColor(), ColorValue::fromRgb(0, 0, 0));
        QCOMPARE(w.BBFontColor()->GetColor(), ColorValue::fromRgb(0, 0, 0));
        // With this flag off the swatch reports its colour in hex form, as the GetHTMLColor()
        // check below expects.
        QVERIFY(!w.BBColor()->getAsRGB);
        QVERIFY(!w.BBFontColor()->getAsRGB);
        QCOMPARE(w.BBColor()->GetHTMLColor(), QString("#000000"));

        // The three code editors differ in their mode alone; the remaining settings are checked in
        // one loop.
        const struct { GraffitiSyntaxEditor *editor; int mode; } editors[] = {
            {w.gseScriptCode(), GraffitiSyntaxEditor::kModeScript},
            {w.gseHTMLCode(), GraffitiSyntaxEditor::kModeHTML},
            {w.gseCSSCode(), GraffitiSyntaxEditor::kModeCSS},
        };
        for (const auto &e : editors) {
            QCOMPARE(e.editor->Mode(), e.mode);
            QCOMPARE(e.editor->Theme(), int(GraffitiSyntaxEditor::kThemeDark));
            QVERIFY(e.editor->Content().isEmpty());
            QCOMPARE(e.editor->SelStart(), 0);
            QCOMPARE(e.editor->SelLength(), 0);
            QCOMPARE(e.editor->FontSize(), 12);
            QCOMPARE(e.editor->TabSize(), 4);
            QVERIFY(e.editor->UseSoftTabs());
            // The column is set although the margin is not shown.
            QCOMPARE(e.editor->PrintMarginColumn(), 80);
            QVERIFY(!e.editor->ShowPrintMargin());
            QVERIFY(e.editor->ShowFoldWidgets());
            QVERIFY(e.editor->DisplayIndentGuides());
            QVERIFY(e.editor->AutoMatching());
            QVERIFY(!e.editor->ShowInvisibles());
            QVERIFY(!e.editor->WordWrap());
            QVERIFY(e.editor->isEnabled());
        }
    }

    void longLoadedTextIsKept()
    {
        // QLineEdit's default maximum length would cut a long stored value.
        WNDValueEditor w;
        // QLineEdit stops at 32767 characters by default, so a field left that way would lose 7233
        // of these 40000.
        const QString text(40000, QLatin1Char('x'));
        w.TXTStringValue()->setText(text);
        QCOMPARE(w.TXTStringValue()->text(), text);
    }

    // Nine sizes times 28 controls give 252 rows. The sizes cover the design, growth in one or
    // both directions, the minimum and a large window; none is below 250 by 160, since the window
    // would clamp it and the size check in geometry() would fail.
    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const QList<QSize> sizes{{600, 394}, {700, 394}, {600, 444}, {700, 444}, {250, 160},
                                 {600, 160}, {600, 300}, {600, 400}, {1200, 900}};
        for (const QSize &size : sizes)
            for (const ExpectedControl &entry : expectedControls())
                QTest::addRow("%s %dx%d", entry.name, size.width(), size.height()) << QString::fromLatin1(entry.name) << size;
    }

    // Compares a control's rectangle, in content area coordinates, with the one computed from its
    // table entry. Three cases get looser rules: the chooser that grows with its font, the button
    // beside it, and controls that do not fit a narrow window.
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const ExpectedControl &entry = *findExpected(name);
        WNDValueEditor w;
        w.setContentSize(size);
        QCOMPARE(w.contentSize(), size);
        // Read at once, while the window is hidden.
        QWidget *control = entry.accessor(w);
        const QRect expected = expectedRect(entry, size);
        const QRect actual = contentRect(w, control);
        // The area a control may fill: the whole content area for window controls, the panel for
        // controls on a page.
        const QRect holder = entry.page < 0 ? QRect(QPoint(0, 0), size) : contentRect(w, w.PagePanel1());
        if (name == QLatin1String("popControls")) {
            // Wide enough for the longest control type's name in this font, which 211 points of
            // the design are not for the design font here; as high as its text needs, on its
            // locked bottom edge.
            QCOMPARE(actual.left(), expected.left());
            // With the bottom edge fixed, extra height goes upwards: a control designed 20 high
            // whose text needs 26 starts 6 higher.
            QCOMPARE(actual.bottom(), expected.bottom());
            QCOMPARE(actual.width(), qMax(expected.width(), control->sizeHint().width()));
            QCOMPARE(actual.height(), qMax(expected.height(), control->sizeHint().height()));
        } else if (name == QLatin1String("PBAddControl")) {
            // It keeps its gap of 12 to the chooser beside it.
            QCOMPARE(actual.top(), expected.top());
            QCOMPARE(actual.height(), expected.height());
            // right() is the last column inside a rectangle, so 13 more leaves 12 free columns. If
            // the chooser ends at 230, the button starts at 243 and 231 to 242 stay free.
            QCOMPARE(actual.left(), qMax(expected.left(), contentRect(w, w.popControls()).right() + 13));
        } else if (!entry.right && expected.right() > holder.right() - 8) {
            // Where the window is narrower than designed, a control that would run past its page
            // is cut back to the page's edge, never below what it shows.
            QCOMPARE(actual.topLeft(), expected.topLeft());
            QCOMPARE(actual.height(), expected.height());
            QVERIFY(actual.width() <= expected.width());
            // It ends inside its page, or is no wider than what it shows, or has nothing to cut.
            QVERIFY(actual == expected || actual.right() <= holder.right()
                    || actual.width() <= control->sizeHint().width());
            // The lower limit: cutting stops at the minimum size hint, or at the designed width
            // where that is smaller.
            QVERIFY(actual.width() >= qMin(expected.width(), control->minimumSizeHint().width()));
        } else {
            QCOMPARE(actual, expected);
        }
    }

    // Fixes exact numbers for single sizes, independently of the table formula that geometry()
    // uses.
    void geometryAtTheHeightsThePagesUse()
    {
        WNDValueEditor w;
        // Captures the window by reference, so each call reads the geometry after the latest
        // resize.
        auto at = [&w](QWidget *c) { return contentRect(w, c); };
        w.setContentSize(QSize(600, 160));
        // OK starts 40 above the bottom edge: 120 at height 160, and 360 at height 400 further
        // down.
        QCOMPARE(at(w.PBOk()).top(), 120);
        // The panel covers rows 52 to 107, which leaves 12 rows free above OK.
        QCOMPARE(at(w.PagePanel1()), QRect(0, 52, 600, 56));
        // The casts give the braced list a single element type, which the loop needs.
        for (QWidget *c : {static_cast<QWidget *>(w.TXTStringValue()), static_cast<QWidget *>(w.txtIntValue()),
                           static_cast<QWidget *>(w.chkBooleanValue()), static_cast<QWidget *>(w.BBColor())})
            QVERIFY(at(w.PagePanel1()).contains(at(c)));

        w.setContentSize(QSize(250, 394));
        // The text field stretches with the window and leaves 40 of the 250 columns free.
        QCOMPARE(at(w.TXTStringValue()).width(), 210);
        // OK starts 100 before the right edge, so 250 gives 150 and 700 gives 600.
        QCOMPARE(at(w.PBOk()).left(), 150);
        // The fixed-width integer field and check box are cut back to the window's edge.
        for (QWidget *c : {static_cast<QWidget *>(w.txtIntValue()), static_cast<QWidget *>(w.chkBooleanValue())}) {
            QCOMPARE(at(c).left(), 20);
            // The last column is 249, and the cut controls stop 8 before it, at 241.
            QCOMPARE(at(c).right(), 249 - 8);
        }

        w.setContentSize(QSize(600, 400));
        QCOMPARE(at(w.LSTControls()).height(), 254);
        // Written as top plus height minus one: a chooser 20 high that starts at 318 has 337 as
        // its last row.
        QCOMPARE(at(w.popControls()).bottom(), 318 + 19);
        QCOMPARE(at(w.PBAddControl()).top(), 319);
        QCOMPARE(at(w.PBOk()).top(), 360);
        QCOMPARE(at(w.gseCSSCode()).height(), at(w.gseHTMLCode()).height() - 1);

        w.setContentSize(QSize(600, 300));
        // The lowest check box of the font page must still fit into the panel at this height.
        QVERIFY(at(w.PagePanel1()).contains(at(w.chkFontunderline())));

        w.setContentSize(QSize(700, 444));
        // The list ends at row 339 and the buttons below start at 352, a gap of 12.
        QCOMPARE(at(w.LSTArrayValues()), QRect(0, 52, 700, 288));
        QCOMPARE(at(w.PBAddURL()), QRect(566, 352, 121, 20));
        // 433 plus 121 is 554, so 12 columns stay free before PBAddURL at 566.
        QCOMPARE(at(w.PBAddFile()), QRect(433, 352, 121, 20));
        QCOMPARE(at(w.popFontName()), QRect(117, 72, 236, 20));
        QCOMPARE(at(w.BBFontColor()), QRect(196, 104, 93, 22));
        QCOMPARE(at(w.BBColor()), QRect(125, 72, 80, 22));
        // Built wholly above the visible area.
        QVERIFY(at(w.LSTVariables()).bottom() < 0);
    }

    // Unlike the geometry tests, this resizes a window on screen, so the new size arrives through
    // the window system.
    void resizingAShownWindowMovesTheControls()
    {
        auto w = shownOnPage(7);
        // resize() sets the whole window, so the menu bar's height has to be added to reach a
        // content height of 444.
        const int bar = w->contentArea()->mapTo(w.get(), QPoint(0, 0)).y();
        w->resize(700, 444 + bar);
        // The resize may be applied later, so both the size and the first rectangle are waited
        // for; the others can then be read directly.
        QTRY_COMPARE(w->contentSize(), QSize(700, 444));
        QTRY_COMPARE(contentRect(*w, w->PBAddURL()), QRect(566, 352, 121, 20));
        QCOMPARE(contentRect(*w, w->PBOk()), QRect(600, 404, 80, 20));
        QCOMPARE(contentRect(*w, w->LSTArrayValues()), QRect(0, 52, 700, 288));
    }

    void digitFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("minus"); // one leading minus sign taken
        QTest::newRow("txtIntValue") << "txtIntValue" << 7 << true;
        QTest::newRow("txtFontSize") << "txtFontSize" << 3 << false;
    }

    // Typed keys are filtered one by one, while text set by the program passes unfiltered. The
    // test walks through the sign, the digit limit, deletion and loaded text that breaks the rule.
    void digitFields()
    {
        QFETCH(QString, name);
        QFETCH(int, digits);
        QFETCH(bool, minus);
        WNDValueEditor w;
        auto *field = qobject_cast<QLineEdit *>(controlNamed(w, name));
        QVERIFY(field);
        // An input mask would reshape loaded text and add blanks, so the limit must not be made
        // with one.
        QVERIFY(field->inputMask().isEmpty());
        // The font size field starts with "12", which would use up two of its three digits.
        field->clear();

        // Gives "9876543" for seven digits and "987" for three.
        const QString full = QString("98765432").left(digits);
        QTest::keyClicks(field, "-");
        QCOMPARE(field->text(), minus ? QString("-") : QString());
        if (minus) {
            // A second minus, a plus and a letter are refused, so the single sign remains.
            QTest::keyClicks(field, "-+a");
            QCOMPARE(field->text(), QString("-"));
            // With the sign the field takes eight characters, "-9876543"; the extra 1 is one digit
            // too many and the last minus is out of place.
            QTest::keyClicks(field, full + "1-"); // the sign is not one of the digits
            QCOMPARE(field->text(), "-" + full);
            // Directly behind the sign, where another minus would make "--9876543".
            field->setCursorPosition(1);
            QTest::keyClicks(field, "-");
            QCOMPARE(field->text(), "-" + full);
            field->clear();
            QTest::keyClicks(field, "5");
            // The sign may also be put in front of a digit that is already there.
            field->setCursorPosition(0);
            QTest::keyClicks(field, "-");
            QCOMPARE(field->text(), QString("-5"));
            field->clear();
        }
        // No sign here, so the field must stay empty in both modes.
        QTest::keyClicks(field, "+a x.");
        QCOMPARE(field->text(), QString());
        QTest::keyClicks(field, full);
        QCOMPARE(field->text(), full);
        QTest::keyClicks(field, "1");
        QCOMPARE(field->text(), full); // one digit too many
        // Deleting makes room for one digit again: "987" becomes "98" and then "980".
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, "0");
        QCOMPARE(field->text(), full.left(digits - 1) + "0");

        // Loaded text is shown as it is, however it breaks the rule.
        for (const QString &loaded : {QString("-5"), QString("12345678901"), QString("4.9"), QString("abc")}) {
            // Eleven digits exceed both limits, and "-5" breaks the rule of the font size field,
            // yet setText() keeps them.
            field->setText(loaded);
            QCOMPARE(field->text(), loaded);
        }
        // Typing cannot add to such text, deleting from it can.
        const QString outside = minus ? QString("5-") : QString("-5");
        // Picks a text that the field at hand would not accept from the keyboard: a trailing minus
        // where a sign is allowed, any minus where it is not.
        field->setText(outside);
        field->setCursorPosition(2);
        QTest::keyClicks(field, "3");
        QCOMPARE(field->text(), outside);
        // Places the cursor just behind the minus, at 2 in "5-" and at 1 in "-5", so that
        // Backspace removes it.
        field->setCursorPosition(outside.indexOf('-') + 1);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QString("5"));
        QTest::keyClicks(field, "3");
        // The cursor is where the minus was: behind the 5 in the first case, giving "53", and
        // before it in the second, giving "35".
        QCOMPARE(field->text(), minus ? QString("53") : QString("35"));
    }

    // Lists the controls in the expected focus order, starting with the one the test focuses. PBOk
    // closes each row because it belongs to the window and follows the panel.
    void tabOrder_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("0 text") << 0 << QStringList{"TXTStringValue", "PBOk"};
        QTest::newRow("1 integer") << 1 << QStringList{"txtIntValue", "PBOk"};
        QTest::newRow("2 boolean") << 2 << QStringList{"chkBooleanValue", "PBOk"};
        QTest::newRow("3 controls") << 3 << QStringList{"LSTControls", "popControls", "PBAddControl", "PBOk"};
        QTest::newRow("4 script") << 4 << QStringList{"gseScriptCode", "PBOk"};
        QTest::newRow("5 html") << 5 << QStringList{"gseHTMLCode", "PBOk"};
        QTest::newRow("6 css") << 6 << QStringList{"gseCSSCode", "PBOk"};
        // As read: row by row from the top, each row from the left, the swatches among them.
        QTest::newRow("7 files") << 7 << QStringList{"LSTArrayValues", "PBAddFile", "PBAddURL", "PBOk"};
        QTest::newRow("8 font") << 8 << QStringList{"popFontName", "txtFontSize", "BBFontColor", "chkFontBold",
                                                    "chkFontItalic", "chkFontunderline", "PBOk"};
        QTest::newRow("9 colour") << 9 << QStringList{"BBColor", "PBOk"};
    }

    // Takes as many steps as the row has names, so the last step must lead back to the start. For
    // the colour page that gives BBColor, PBOk, BBColor.
    void tabOrder()
    {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        auto w = shownOnPage(page);
        // Tab skips a disabled widget, so without a selection PBAddControl would be absent from
        // the names seen.
        if (page == 3)
            w->popControls()->setCurrentIndex(2); // "Add Control" is enabled only on a control type
        controlNamed(*w, order.first())->setFocus();
        QStringList seen{controlNameOf(*w, QApplication::focusWidget())};
        for (int k = 0; k < order.size(); ++k) {
            w->next(); // refused where a single control takes the focus: it keeps it
            seen << controlNameOf(*w, QApplication::focusWidget());
        }
        QCOMPARE(seen, order + QStringList{order.first()});
    }

    // Sends real Tab keys, each to the current focus widget, to show that no control on this page
    // swallows Tab. Seven presses pass the six other controls and return to the font chooser.
    void tabKeyOnTheFontPage()
    {
        auto w = shownOnPage(8);
        w->popFontName()->setFocus();
        QStringList seen;
        for (int k = 0; k < 7; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << controlNameOf(*w, QApplication::focusWidget());
        }
        QCOMPARE(seen, (QStringList{"txtFontSize", "BBFontColor", "chkFontBold", "chkFontItalic", "chkFontunderline",
                                    "PBOk", "popFontName"}));
    }

    void windowControlsFollowThePanelInTabOrder()
    {
        // As the code pages show them: beside the editor the variables, then the bottom row from
        // the left, OK last.
        auto w = shownOnPage(5);
        // These three are not in the tab order of a freshly built page 5, so they are shown by
        // hand first.
        w->LSTVariables()->show();
        w->PBCreateQuickControl()->show();
        w->chkSoftWrap()->show();
        w->gseHTMLCode()->setFocus();
        QStringList seen;
        for (int k = 0; k < 5; ++k) {
            // With several controls to visit, a step must never be refused; the fifth leads back
            // to the editor.
            QVERIFY(w->next());
            seen << controlNameOf(*w, QApplication::focusWidget());
        }
        QCOMPARE(seen, (QStringList{"LSTVariables", "PBCreateQuickControl", "chkSoftWrap", "PBOk", "gseHTMLCode"}));
    }

    void labelsTakeNoFocusAndSwatchesOnlyTab()
    {
        WNDValueEditor w;
        // Both focus bits are tested, so a label can be reached neither by Tab nor by a click.
        for (QWidget *c : {static_cast<QWidget *>(w.LBLLabel()), static_cast<QWidget *>(w.Label1()),
                           static_cast<QWidget *>(w.Label2()), static_cast<QWidget *>(w.Label3())})
            QVERIFY2(!(c->focusPolicy() & Qt::TabFocus) && !(c->focusPolicy() & Qt::ClickFocus), qPrintable(c->objectName()));
        for (QWidget *c : {static_cast<QWidget *>(w.BBColor()), static_cast<QWidget *>(w.BBFontColor())})
            QCOMPARE(c->focusPolicy(), Qt::TabFocus);
        // A click on a swatch leaves the focus where it was; Space on a swatch Tab reached opens
        // the colour picker.
        RecordingInteraction user;
        ScopedInteraction scope(&user);
        auto shown = shownOnPage(8);
        shown->txtFontSize()->setFocus();
        // Press and release are sent separately, so the focus can be checked before the click is
        // complete.
        QTest::mousePress(shown->BBFontColor(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), shown->txtFontSize());
        QTest::mouseRelease(shown->BBFontColor(), Qt::LeftButton);
        // Drops what the completed click may have requested, so that the single request counted
        // below comes from Space.
        user.colourRequests.clear();
        QTest::keyClick(shown->txtFontSize(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shown->BBFontColor());
        QTest::keyClick(shown->BBFontColor(), Qt::Key_Space);
        QCOMPARE(user.colourRequests.size(), 1);
    }

    void listsHaveTheirOwnSetUpOnceShown()
    {
        auto w = shownOnPage(0);
        // The window opens on page 0, so the control list becomes visible for the first time with
        // this switch.
        w->PagePanel1()->setCurrentIndex(3);
        cLSTControlEditor *controls = w->LSTControls();
        QTRY_VERIFY(controls->isVisible());
        QCOMPARE(controls->ColumnCount(), 2);
        QVERIFY(controls->HasHeading());
        QCOMPARE(controls->Heading(0), QString("Control Name"));
        QCOMPARE(controls->Heading(1), QString("Value"));
        QCOMPARE(controls->DefaultRowHeight(), 24);
        QVERIFY(controls->EnableTabColumns);
        // Editing buttons belong to the value column, index 1, and the single button is checked
        // below.
        QCOMPARE(controls->ButtonColumn, 1);
        QVERIFY(controls->EnableDragReorder());
        QVERIFY(controls->Hierarchical());
        QCOMPARE(controls->SelectionType(), 0);
        QVERIFY(!controls->UseAlternateRows);
        QVERIFY(!controls->UseGradient);
        QVERIFY(!controls->EnableTypeSelection);
        QCOMPARE(controls->Buts.size(), 1);
        QCOMPARE(controls->Buts.first()->Caption, QString("Edit..."));

        MegaListbox *files = w->LSTArrayValues();
        // Page 7 is never in front in this test, so the file list must have been set up without
        // being displayed.
        QVERIFY(files->isOpen()); // opened with the window
        QVERIFY(!files->Hierarchical());
        QCOMPARE(files->ColumnCount(), 1);
        QVERIFY(!files->HasHeading());
        QCOMPARE(files->DefaultRowHeight(), 24);
        QCOMPARE(files->SelectionType(), 0);
        QVERIFY(!files->UseAlternateRows);
        QVERIFY(!files->UseGradient);
        QVERIFY(!files->EnableTabColumns);
        QVERIFY(!files->EnableTypeSelection);
        QVERIFY(!files->EnableDragFeedback);
        QVERIFY(!files->EnableDragReorder());
        QVERIFY(!files->preventCellAction);
        QVERIFY(files->Buts.isEmpty());
        QCOMPARE(files->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    // Judges the painting by single pixels: it grabs the list and compares colours between rows,
    // the empty area and the selected row.
    void fileListRowsArePlain()
    {
        // Rows 24 high, no alternating fill, and the selection without a vertical blend.
        auto w = shownOnPage(7);
        MegaListbox *files = w->LSTArrayValues();
        for (const char *text : {"a.js", "b.css", "c.php", "d.png"})
            files->AddRow(QString::fromLatin1(text));
        files->setListIndex(3);
        // The row height is waited for, as the rectangles read below depend on it.
        QTRY_COMPARE(files->RowHeight(), 24);
        const QImage image = files->viewport()->grab().toImage();
        // A column close to the right edge, clear of the short file names, so the samples hit the
        // background.
        const int x = files->viewport()->width() - 8;
        const QRect r0 = files->visualItemRect(files->itemAtRow(0));
        const QRect r1 = files->visualItemRect(files->itemAtRow(1));
        const QRect r3 = files->visualItemRect(files->itemAtRow(3));
        QCOMPARE(r0.height(), 24);
        // Neighbouring rows of equal colour show that there is no alternating fill.
        QCOMPARE(image.pixelColor(x, r0.center().y()), image.pixelColor(x, r1.center().y()));
        // 30 below the last row lies the empty area, which must have the colour of an unselected
        // row.
        QCOMPARE(image.pixelColor(x, r0.center().y()), image.pixelColor(x, r3.bottom() + 30));
        // A vertical blend would make the selected row's upper and lower parts differ.
        QCOMPARE(image.pixelColor(x, r3.top() + 3), image.pixelColor(x, r3.bottom() - 3));
        // The selected row must differ from the others at all, or the comparison before it would
        // also pass with no selection painted.
        QVERIFY(image.pixelColor(x, r3.center().y()) != image.pixelColor(x, r0.center().y()));
    }
};

QTEST_MAIN(tst_ValueEditorLayout)
#include "tst_valueeditorlayout.moc"
