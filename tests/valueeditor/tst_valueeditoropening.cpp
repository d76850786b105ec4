/*
 * Drives real editor windows from tables of stored values and compares what they display with
 * expected text, sizes and colours. Apart from the handler-counting and factory tests, a case goes
 * through OpenedEditor, whose open() returns the window and whose opener, user and editor members
 * record what happened to it. Two static readers turn the window into short strings, so that one
 * table can cover pages with quite different controls. Several checks run twice, directly after
 * opening and again after the event loop has run, because controls may still react then. Control
 * types are loaded once, before the tests that create controls.
 */
#include "valueeditorbehaviour.h"

#include "colour/mcolor.h"
#include "fontstyle/fontpanelstyle.h"
#include "lists/valueeditors.h"
#include "platform/darkmode.h"
#include "platform/edgelocks.h"

#include <Qsci/qsciscintilla.h>

#include <QCollator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStyle>
#include <QUrl>

// Opening an editor on a value: the page, heading, height and contents it shows, with nothing
// marked unsaved, and the values a page cannot read.
class tst_ValueEditorOpening : public QObject
{
    Q_OBJECT

    // What the shown page holds, in one comparable text.
    static QString shownContent(const WNDValueEditor &w)
    {
        // The page index alone decides which control is read, so a case has to check the index as
        // well as this text. An index outside 0 to 9 falls through to "?", which matches no
        // expected content in the table.
        switch (w.PagePanel1()->currentIndex()) {
        case 0:
            return w.TXTStringValue()->text();
        case 1:
            return w.txtIntValue()->text();
        case 2:
            return w.chkBooleanValue()->isChecked() ? "on" : "off";
        // Only the option names are read, in list order and joined with "|". Two controls named
        // first and second give "first|second", and an empty list gives an empty string.
        case 3: {
            QStringList names;
            for (const auto &control : w.LSTControls()->GetAllControls())
                names << ListOption(control);
            return names.join('|');
        }
        case 4:
            return w.gseScriptCode()->Content();
        case 5:
            return w.gseHTMLCode()->Content();
        case 6:
            return w.gseCSSCode()->Content();
        // A row counts as a file only when its tag holds a QFileInfo, and then "@" and the path
        // follow the shown text. With a temporary directory of /tmp, a file row reads "a
        // b#1%.js@/tmp/a b#1%.js", while a web address stays as it is.
        case 7: {
            QStringList rows;
            for (int r = 0; r < w.LSTArrayValues()->ListCount(); ++r) {
                const QVariant tag = w.LSTArrayValues()->RowTag(r);
                rows << w.LSTArrayValues()->Cell(r, 0) +
                            (tag.metaType() == QMetaType::fromType<QFileInfo>() ? "@" + tag.value<QFileInfo>().filePath() : "");
            }
            return rows.join('|');
        }
        // The six parts are size, bold, italic, underline, colour and font name.
        // "18|-|I|U|#123456|none" means size 18, not bold, italic, underlined. "none" stands for a
        // font list without a selected row, which is what a font that is not installed leads to.
        case 8:
            return QStringList{w.txtFontSize()->text(), w.chkFontBold()->isChecked() ? "B" : "-",
                               w.chkFontItalic()->isChecked() ? "I" : "-", w.chkFontunderline()->isChecked() ? "U" : "-",
                               mColor::ToHex(w.BBFontColor()->GetColor(), false),
                               w.popFontName()->currentIndex() < 0 ? "none" : w.popFontName()->currentText()}
                .join('|');
        case 9:
            return mColor::ToHex(w.BBColor()->GetColor(), false);
        }
        return "?";
    }
    // The property is dereferenced without a check, so the controls listed by a case must have an
    // optionName property.
    static QString ListOption(const std::shared_ptr<cWidgetControl> &control)
    {
        return control->GetPropertyByInternalName("optionName")->value;
    }

    // Three places in a fixed order: V for the variable list, Q for the quick-control button, S
    // for the soft-wrap box, with "-" for a hidden one. isVisible() is false for children of a
    // hidden window, so this tells something only after the editor has been shown.
    static QString shownExtras(const WNDValueEditor &w)
    {
        QString s;
        s += w.LSTVariables()->isVisible() ? "V" : "-";
        s += w.PBCreateQuickControl()->isVisible() ? "Q" : "-";
        s += w.chkSoftWrap()->isVisible() ? "S" : "-";
        return s;
    }

    // An editor that counts the change handlers that loading raises.
    class CountingEditor : public WNDValueEditor
    {
    public:
        // One counter for all five handlers. Each override counts first and then calls the base
        // handler, so the editor still reacts as usual. Without that call, the test could not tell
        // whether loading leaves the window unmodified in spite of the reaction.
        int raised = 0;

    protected:
        void TXTStringValue_TextChange(LongLineEdit *s) override { ++raised; WNDValueEditor::TXTStringValue_TextChange(s); }
        void txtIntValue_TextChange(QLineEdit *s) override { ++raised; WNDValueEditor::txtIntValue_TextChange(s); }
        void chkBooleanValue_Action(QCheckBox *s) override { ++raised; WNDValueEditor::chkBooleanValue_Action(s); }
        void popFontName_Change(QComboBox *s) override { ++raised; WNDValueEditor::popFontName_Change(s); }
        void chkFontBold_Action(QCheckBox *s) override { ++raised; WNDValueEditor::chkFontBold_Action(s); }
    };

private slots:
    // Qt Test runs this before the first test and its data function. The tests need the loaded
    // types for mWidgetControlHelper::CreateControl and for reading control lists from their code.
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }

    // For types 0 to 7 the expected page has the same number as the type. Pages 8 and 9 have no
    // type of their own in this table: they are reached by a type 0 property named defaultValue,
    // in any letter case, whose control is a Select Font or a Select Color.
    void opensOnThePageOfItsValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("display");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("controlType"); // 0: a widget setting
        QTest::addColumn<int>("page");
        // The height of the content area, without the window frame. The width is 600 on every page
        // and is checked in the test itself.
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("extras");

        const QString dir = QDir::tempPath();
        const QString file = dir + "/a b#1%.js";
        // The blank, "#" and "%" of the name have to be encoded, or the URL would end at the "#"
        // or be misread: "a b#1%.js" becomes "a%20b%231%25.js". The scheme is put in capitals to
        // show that a file row is recognised in either case.
        const QString fileUrl = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).replace("file:", "FILE:");

        // The blanks at both ends and the umlaut must arrive in the field unchanged, since
        // trimming on load would already alter the value.
        QTest::newRow("0 setting") << "widgetName" << "Widget Name" << qint64(0) << " Hallo Wörld " << qint64(0) << 0 << 160
                                   << "Edit Widget Name" << " Hallo Wörld " << "---";
        // With an empty display name the heading falls back to the internal name, and a given
        // control adds " for " and its type name. A setting, which has no control, gets the short
        // heading.
        QTest::newRow("0 property without display name") << "helpText" << "" << qint64(0) << "help" << qint64(eControlType::Slider)
                                                         << 0 << 160 << "Edit helpText for Slider" << "help" << "---";
        QTest::newRow("1 integer as stored") << "width" << "Width" << qint64(1) << "-5" << qint64(0) << 1 << 160
                                             << "Edit Width" << "-5" << "---";
        // TRUE, t, yes and 1 tick the box. FALSE, an empty value and also the word "on" leave it
        // unticked, so "on" must not be added to the accepted spellings without changing its row
        // below.
        QTest::newRow("2 TRUE") << "isBold" << "" << qint64(2) << "TRUE" << qint64(0) << 2 << 160 << "Edit isBold" << "on" << "---";
        QTest::newRow("2 t") << "isBold" << "" << qint64(2) << "t" << qint64(0) << 2 << 160 << "Edit isBold" << "on" << "---";
        QTest::newRow("2 yes") << "isBold" << "" << qint64(2) << "yes" << qint64(0) << 2 << 160 << "Edit isBold" << "on" << "---";
        QTest::newRow("2 1") << "isBold" << "" << qint64(2) << "1" << qint64(0) << 2 << 160 << "Edit isBold" << "on" << "---";
        QTest::newRow("2 FALSE") << "isBold" << "" << qint64(2) << "FALSE" << qint64(0) << 2 << 160 << "Edit isBold" << "off" << "---";
        QTest::newRow("2 on") << "isBold" << "" << qint64(2) << "on" << qint64(0) << 2 << 160 << "Edit isBold" << "off" << "---";
        QTest::newRow("2 empty") << "isBold" << "" << qint64(2) << "" << qint64(0) << 2 << 160 << "Edit isBold" << "off" << "---";
        // The control types inside the value are those of the listed options. The Assets List
        // passed beside it is the control that owns the property, and it only shows up in the
        // heading.
        QTest::newRow("3 controls") << "rowTags" << "Controls" << qint64(3)
                                    << "<option><controlType>1</controlType><optionName>first</optionName></option>\n"
                                       "<option><controlType>4</controlType><optionName>second</optionName></option>"
                                    << qint64(eControlType::AssetsList) << 3 << 400 << "Edit Controls for Assets List"
                                    << "first|second" << "---";
        QTest::newRow("3 empty") << "rowTags" << "Controls" << qint64(3) << "" << qint64(eControlType::AssetsList) << 3 << 400
                                 << "Edit Controls for Assets List" << "" << "---";
        // Line breaks and indentation must come through unchanged. The script page shows the
        // soft-wrap box but neither the variables nor the quick-control button, hence "--S",
        // whereas HTML and CSS show all three.
        QTest::newRow("4 script") << "code" << "Code" << qint64(4) << "If x Then\n  y\nEnd If" << qint64(eControlType::Slider)
                                  << 4 << 400 << "Edit Code for Slider" << "If x Then\n  y\nEnd If" << "--S";
        QTest::newRow("5 html") << "htmlCode" << "HTML Code" << qint64(5) << "<b>{!-speed-!}</b>" << qint64(0) << 5 << 400
                                << "Edit HTML Code" << "<b>{!-speed-!}</b>" << "VQS";
        QTest::newRow("6 css") << "cssCode" << "CSS Code" << qint64(6) << "b { color: red; }" << qint64(0) << 6 << 400
                               << "Edit CSS Code" << "b { color: red; }" << "VQS";
        // The value ends with a line break, and the empty text after it is a row of its own. That
        // is why the expected content ends with "|": two filled rows and one empty one.
        QTest::newRow("7 files") << "jsFiles" << "JavaScript Files" << qint64(7)
                                 << fileUrl + "\nhttps://example.com/x.js\n" << qint64(0) << 7 << 394 << "Edit JavaScript Files"
                                 << "a b#1%.js@" + file + "|https://example.com/x.js|" << "---";
        QTest::newRow("7 empty") << "jsFiles" << "" << qint64(7) << "" << qint64(0) << 7 << 394 << "Edit jsFiles" << "" << "---";
        // Beginning with "file:" does not make a row a file. These two lines stay plain text
        // without a tag, so no "@" appears behind them.
        QTest::newRow("7 file: without a file") << "jsFiles" << "" << qint64(7) << "file:relative/x\nfile://" << qint64(0) << 7
                                                << 394 << "Edit jsFiles" << "file:relative/x|file://" << "---";
        // An empty value opens with the starting style: size 10, no bold, italic or underline,
        // black, and no font selected. The ten characters of the next row are no stored style
        // either and give the same page without a message, unlike the longer unreadable text
        // further down that is refused.
        QTest::newRow("8 empty font") << "defaultValue" << "Default Value" << qint64(0) << "" << qint64(eControlType::SelectFont)
                                      << 8 << 300 << "Edit Default Value for Select Font" << "10|-|-|-|#000000|none" << "---";
        QTest::newRow("8 short font") << "DEFAULTVALUE" << "" << qint64(0) << "0123456789" << qint64(eControlType::SelectFont)
                                      << 8 << 300 << "Edit DEFAULTVALUE for Select Font" << "10|-|-|-|#000000|none" << "---";
        {
            // A style with a font that is not installed, so the list has nothing to select and the
            // last part reads "none". The other fields differ from the starting style, apart from
            // bold, so a page that ignored the value would be noticed.
            FontPanelStyle style;
            style.FontName = "No Such Font Here";
            style.FontSize = 18;
            style.Italic = true;
            style.Underline = true;
            style.ForeColor = ColorValue::fromRgb(0x12, 0x34, 0x56);
            QTest::newRow("8 stored font") << "defaultValue" << "" << qint64(0) << style.FontStyleValue()
                                           << qint64(eControlType::SelectFont) << 8 << 300
                                           << "Edit defaultValue for Select Font" << "18|-|I|U|#123456|none" << "---";
        }
        // Eight spellings of the same colour, with the prefixes "#" and "&h" or none, in both
        // letter cases. All must show as #FF0000, and each becomes a row named after its spelling.
        for (const char *red : {"red", "RED", "#FF0000", "#ff0000", "&hFF0000", "&HFF0000", "FF0000", "ff0000"})
            QTest::addRow("9 %s", red) << "defaultValue" << "" << qint64(0) << QString(red) << qint64(eControlType::SelectColor)
                                                   << 9 << 160 << "Edit defaultValue for Select Color" << "#FF0000" << "---";
        // An empty colour is shown as black and does not count as an unreadable value.
        QTest::newRow("9 empty") << "defaultvalue" << "" << qint64(0) << "" << qint64(eControlType::SelectColor) << 9 << 160
                                 << "Edit defaultvalue for Select Color" << "#000000" << "---";
        // The name defaultValue alone does not choose the font or colour page. The control's type
        // has to fit too, so a Slider's default value opens as text. The next two rows vary the
        // other half: the right control with another property, and the right name without a
        // control.
        QTest::newRow("default value of another type") << "defaultValue" << "" << qint64(0) << "7" << qint64(eControlType::Slider)
                                                       << 0 << 160 << "Edit defaultValue for Slider" << "7" << "---";
        QTest::newRow("other property of Select Color") << "helpText" << "" << qint64(0) << "red"
                                                        << qint64(eControlType::SelectColor) << 0 << 160
                                                        << "Edit helpText for Select Color" << "red" << "---";
        QTest::newRow("default value of a setting") << "defaultValue" << "" << qint64(0) << "red" << qint64(0) << 0 << 160
                                                    << "Edit defaultValue" << "red" << "---";
        // A type number without a page of its own falls back to the text page and keeps the value,
        // so it is neither refused nor emptied.
        QTest::newRow("unknown type as text") << "future" << "" << qint64(12) << "kept" << qint64(0) << 0 << 160
                                              << "Edit future" << "kept" << "---";
    }

    void opensOnThePageOfItsValue()
    {
        QFETCH(QString, name);
        QFETCH(QString, display);
        QFETCH(qint64, type);
        QFETCH(QString, value);
        QFETCH(qint64, controlType);
        QFETCH(int, page);
        QFETCH(int, height);
        QFETCH(QString, heading);
        QFETCH(QString, content);
        QFETCH(QString, extras);

        OpenedEditor o;
        // Zero in the table means a setting, which the editor gets as a null control.
        const auto control = controlType ? mWidgetControlHelper::CreateControl(controlType) : nullptr;
        // An empty name and a repeated one are in the list on purpose. The tree must hold all four
        // rows in the given order, so sorting them or dropping duplicates would fail here.
        const QStringList variables{"speed", "", "speed", "colour"};
        WNDValueEditor *w = o.open(makeProperty(name, type, value, display), control, variables);
        QVERIFY(w->isVisible());
        QCOMPARE(w->PagePanel1()->currentIndex(), page);
        QCOMPARE(w->LBLLabel()->text(), heading);
        QCOMPARE(w->windowTitle(), QString("Edit Value[*]"));
        QCOMPARE(w->contentSize(), QSize(600, height));
        QCOMPARE(shownContent(*w), content);
        QCOMPARE(shownExtras(*w), extras);
        QCOMPARE(w->LSTVariables()->topLevelItemCount(), variables.size());
        for (int r = 0; r < variables.size(); ++r)
            QCOMPARE(w->LSTVariables()->topLevelItem(r)->text(0), variables.at(r));
        // Filling the controls goes through the same change handlers as typing, so an unmodified
        // window shows that loading ended with the mark cleared.
        QVERIFY(!w->isWindowModified());
        QVERIFY(o.opener.messages.isEmpty());
        // Opening a readable value must not ask or tell the user anything, nor send the opener a
        // message.
        QVERIFY(o.user.calls.isEmpty());
        // The property and control are the opener's own objects.
        QCOMPARE(o.property->value, value);

        // Still unchanged once the window has been shown and its controls opened.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Reactions that were waiting in the event queue run here. If one of them changed a
        // control or set the modified mark, the two comparisons after it would show that.
        QCoreApplication::processEvents();
        QVERIFY(!w->isWindowModified());
        QCOMPARE(shownContent(*w), content);
    }

    void loadingRaisesHandlersYetLeavesNothingUnsaved()
    {
        FontPanelStyle style;
        // A bold style gives loading a check box to tick, which is one of the counted handlers.
        style.Bold = true;
        const QList<std::pair<std::shared_ptr<cControlProperty>, qint64>> cases{
            {makeProperty("a", 0, "text"), 0},
            {makeProperty("a", 1, "12"), 0},
            {makeProperty("a", 2, "TRUE"), 0},
            {makeProperty("defaultValue", 0, style.FontStyleValue()), eControlType::SelectFont},
        };
        // Opened by hand because OpenedEditor makes its own window and here a CountingEditor is
        // needed. The locals are destroyed in reverse order, so the scope ends before the recorder
        // it points to.
        for (const auto &[property, type] : cases) {
            RecordingInteraction user;
            ScopedInteraction scope(&user);
            QWidget parent;
            RecordingOpener opener;
            auto *w = new CountingEditor;
            w->ShowMe(&opener, &parent, property, type ? mWidgetControlHelper::CreateControl(type) : nullptr, {});
            // This check gives the next one its meaning: if no handler had run, an unmodified
            // window would prove nothing. The property's value is printed to tell which case
            // failed.
            QVERIFY2(w->raised > 0, qPrintable(property->value));
            QVERIFY(!w->isWindowModified());
            // An editor without unsaved changes must close at once. A question would appear in the
            // recorded messages.
            QVERIFY(w->close()); // no question
            QVERIFY(user.messages.isEmpty());
        }
    }

    void htmlAndCssEditorsStandBesideTheVariables_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("html") << 5;
        QTest::newRow("css") << 6;
    }
    void htmlAndCssEditorsStandBesideTheVariables()
    {
        QFETCH(int, type);
        OpenedEditor o;
        WNDValueEditor *w = o.open(makeProperty("code", type, "x"), nullptr, {"a"});
        // The cast gives both branches the common type QWidget *, because the conditional operator
        // does not look for a shared base class by itself.
        QWidget *editor = type == 5 ? static_cast<QWidget *>(w->gseHTMLCode()) : w->gseCSSCode();
        // The two editors differ by one pixel in height, and the variable list beside them follows
        // whichever is shown.
        const int editorHeight = type == 5 ? 288 : 287;
        // Rectangles are in content coordinates. The editor's 400 and the list's 200 fill the
        // opening width of 600, and both start at 52.
        QCOMPARE(contentRect(*w, editor), QRect(0, 52, 400, editorHeight));
        QCOMPARE(contentRect(*w, w->LSTVariables()), QRect(400, 52, 200, editorHeight));
        // The same layout is measured again once the window is exposed and waiting events have
        // run, as a control may adjust its geometry only then.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        QCOMPARE(contentRect(*w, editor), QRect(0, 52, 400, editorHeight));
        QCOMPARE(contentRect(*w, w->LSTVariables()), QRect(400, 52, 200, editorHeight));
        // Resized by the user: the list keeps to the right edge, as tall as the editor beside it.
        w->setContentSize(QSize(800, 500));
        // The window grows by 200 in width and 100 in height, and the editor takes all of it: 400
        // becomes 600 wide, and 288 becomes 388 high for HTML. The list keeps its 200 and moves
        // from 400 to 600.
        QCOMPARE(contentRect(*w, editor), QRect(0, 52, 600, editorHeight + 100));
        QCOMPARE(contentRect(*w, w->LSTVariables()), QRect(600, 52, 200, editorHeight + 100));
        // The bottom row is neither moved nor covered.
        QCOMPARE(contentRect(*w, w->PBCreateQuickControl()), QRect(13, 460, 213, 20));
        QVERIFY(w->PBCreateQuickControl()->isVisible());
    }

    // Every name of the control-list page reads whole: control names and property names (bold when
    // required), also of controls added after opening.
    void controlNameColumnShowsEveryNameWhole_data()
    {
        // An empty type list opens an empty value, and an empty customProperty means that no
        // property is added to the controls.
        QTest::addColumn<QList<qint64>>("types");
        QTest::addColumn<QString>("customProperty");
        QTest::addColumn<bool>("addAfterOpening");
        const QList<qint64> several{eControlType::TextField, eControlType::Slider, eControlType::DropDownMenu,
                                    eControlType::PageSelectionDropDownMenu};
        QTest::newRow("catalogue controls") << several << QString() << false;
        QTest::newRow("a long custom property") << QList<qint64>{eControlType::Checkbox}
                                                << QStringLiteral("captionShownBelowEveryCarouselSlide") << false;
        // Here the list has no names to measure when it opens, so the column can only fit if it is
        // measured again when a control is added.
        QTest::newRow("added to an empty list") << QList<qint64>() << QString() << true;
    }

    void controlNameColumnShowsEveryNameWhole()
    {
        QFETCH(QList<qint64>, types);
        QFETCH(QString, customProperty);
        QFETCH(bool, addAfterOpening);
        QStringList code;
        // The stored value is built from real controls: each is created, given the extra property
        // if the case has one, and written out as code. The pieces are joined by line breaks.
        for (qint64 type : types) {
            const auto control = mWidgetControlHelper::CreateControl(type);
            if (!customProperty.isEmpty()) {
                auto custom = std::make_shared<cControlProperty>();
                custom->internalName = customProperty;
                custom->value = QStringLiteral("x");
                control->addProperty(custom);
            }
            code << control->AsCode();
        }
        OpenedEditor o;
        WNDValueEditor *w = o.open(makeProperty("rowTags", ePropertyType::ControlList, code.join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        cLSTControlEditor *list = w->LSTControls();
        if (addAfterOpening) {
            // Adds the control the way a designer does, by choosing it in the pop-up menu and
            // clicking the button. findText() gives -1 for an unknown entry, which would leave
            // nothing chosen.
            w->popControls()->setCurrentIndex(w->popControls()->findText(QStringLiteral("Text Field")));
            QTest::mouseClick(w->PBAddControl(), Qt::LeftButton);
        }
        // Guards the loops below, which would have nothing to check in an empty list.
        QVERIFY(list->topLevelItemCount() > 0);
        // From the last row to the first, because expanding a control inserts its property rows
        // below it. Going downwards, the row numbers still to be visited would shift and the upper
        // bound would be out of date.
        for (int row = list->ListCount() - 1; row >= 0; --row)
            if (list->isControl(row))
                list->setExpanded(row, true);
        QCoreApplication::processEvents();

        QFont bold = list->font();
        bold.setBold(true);
        // Qt's item views leave the focus-frame margin plus one pixel free on both sides of the
        // text. The column must therefore hold the text width and twice this amount.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        int names = 0;
        for (int row = 0; row < list->ListCount(); ++row) {
            const auto property = list->propertyAt(row);
            const QString text = list->Cell(row, 0);
            // A control row may have no property, so the pointer is tested before Required is
            // read. Required names are measured in bold, which usually runs wider and would be cut
            // first.
            const QFontMetrics metrics(property && property->Required ? bold : list->font());
            const QRect cell = list->cellRect(row, 0);
            QVERIFY2(metrics.horizontalAdvance(text) + 2 * margin <= cell.width(),
                     qPrintable(QStringLiteral("\"%1\" is cut at %2 px").arg(text).arg(cell.width())));
            ++names;
        }
        // At least four rows must have been measured. Collapsed controls alone would not reach
        // that in the cases with a single control, so this also shows that the property rows were
        // opened.
        QVERIFY(names > 3);
        // The values keep a good part of the list.
        QVERIFY(list->columnWidth(0) <= list->viewport()->width() * 2 / 3);
    }

    // The theme is chosen before the value arrives, so that the text is styled once, and only where
    // it is shown.
    void codeIsStyledOnlyWhereShownInTheChosenTheme_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        QTest::newRow("script") << int(ePropertyType::Script) << "If a > 1 Then b = \"c\" ' d\n";
        QTest::newRow("html") << int(ePropertyType::Html) << "<p class=\"a\">{!-b-!} &amp; c</p>\n";
        QTest::newRow("css") << int(ePropertyType::Css) << ".a { color: #123456; }\n";
    }

    void codeIsStyledOnlyWhereShownInTheChosenTheme()
    {
        QFETCH(int, type);
        QFETCH(QString, line);
        OpenedEditor o;
        WNDValueEditor *w = o.open(makeProperty("code", type, line.repeated(20000)));
        GraffitiSyntaxEditor *code = type == ePropertyType::Script ? w->gseScriptCode()
                                     : type == ePropertyType::Html ? w->gseHTMLCode()
                                                                   : w->gseCSSCode();
        QsciScintilla *sci = code->editor();
        // Chosen by opening, before the editors' own Open comes from the event loop.
        QCOMPARE(code->Theme(), int(Platform::isDarkMode(*w) ? GraffitiSyntaxEditor::kThemeDark
                                                              : GraffitiSyntaxEditor::kThemeLight));
        // Scintilla reports the position up to which the text has been styled. Zero means that
        // neither loading the text nor choosing the theme has started any styling yet.
        QCOMPARE(sci->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), 0L);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        // Grabbing the viewport forces a paint, and painting makes Scintilla style the lines it
        // needs. Without it, the position read next could depend on whether the window had already
        // been drawn.
        sci->viewport()->grab();
        const long styled = sci->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
        // Something must be styled, but less than a tenth of the text. For the script case that
        // limit is 52000 characters, or 2000 lines.
        QVERIFY2(styled > 0 && styled < sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 10,
                 qPrintable(QString::number(styled)));
    }

    void fileRowsHoldTheirFiles()
    {
        // Any path comes back as the same file: blanks, "#", "%", a line break.
        const QStringList paths{QDir::tempPath() + "/with blank.js", QDir::tempPath() + "/hash#1.css",
                                QDir::tempPath() + "/100%.php", QDir::tempPath() + "/line\nbreak.js"};
        // Full encoding is needed because the rows are separated by line breaks. The break inside
        // the last path becomes "%0A"; left as it is, it would split that file into two rows.
        QStringList lines;
        for (const QString &path : paths)
            lines << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        OpenedEditor o;
        WNDValueEditor *w = o.open(makeProperty("files", 7, lines.join('\n')));
        QCOMPARE(w->LSTArrayValues()->ListCount(), paths.size());
        for (int r = 0; r < paths.size(); ++r) {
            // The row shows only the file name, while its tag carries the full path. Both are
            // checked, as two files from different directories can look alike in the list.
            QCOMPARE(w->LSTArrayValues()->RowTag(r).value<QFileInfo>().filePath(), paths.at(r));
            QCOMPARE(w->LSTArrayValues()->Cell(r, 0), QFileInfo(paths.at(r)).fileName());
        }
    }

    void fontNamesAreTheInstalledOnesSorted()
    {
        QStringList installed;
        // On Windows, names starting with "@" are the vertical-writing variants of other fonts.
        // The list leaves them out, so they are left out of the expected names as well.
        for (const QString &family : QFontDatabase::families())
            if (!family.startsWith('@'))
                installed << family;
        QVERIFY(!installed.isEmpty());

        // The stored name in other letter case still selects its row.
        const QString stored = installed.last().toUpper();
        FontPanelStyle style;
        style.FontName = stored;
        OpenedEditor o;
        WNDValueEditor *w = o.open(makeProperty("defaultValue", 0, style.FontStyleValue()),
                                   mWidgetControlHelper::CreateControl(eControlType::SelectFont));
        QComboBox *pop = w->popFontName();
        QStringList shown;
        for (int i = 0; i < pop->count(); ++i)
            shown << pop->itemText(i);
        // The sets ignore order and repetition, so the sizes are compared as well: a family listed
        // twice would pass the first check and fail the second.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(installed.begin(), installed.end()));
        QCOMPARE(shown.size(), installed.size());
        // The order follows the collation of the current locale, ignoring letter case, rather than
        // character codes. Neighbours may compare as equal.
        QCollator order;
        order.setCaseSensitivity(Qt::CaseInsensitive);
        for (int i = 1; i < shown.size(); ++i)
            QVERIFY2(order.compare(shown.at(i - 1), shown.at(i)) <= 0, qPrintable(shown.at(i - 1) + " / " + shown.at(i)));
        QCOMPARE(pop->currentText().compare(stored, Qt::CaseInsensitive), 0);
        QVERIFY(!w->isWindowModified());
    }

    void aValueThePageCannotReadIsNeverOpened_data()
    {
        // The font flag decides both the property and its control: a Select Font's default value,
        // or the control list of an Assets List.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("font");
        QTest::newRow("controls not well-formed") << "<option><controlType>2</controlType>" << false;
        // The first option is fine and only the second has an unknown type. The whole value has to
        // be refused, because opening with one control and saving would lose the other.
        QTest::newRow("controls of an unknown type") << "<option><controlType>2</controlType><optionName>a</optionName></option>"
                                                        "<option><controlType>99</controlType></option>"
                                                     << false;
        QTest::newRow("no options element") << "<widget><x/></widget>" << false;
        QTest::newRow("font not base64 of XML") << "this is no font style at all" << true;
        // The base64 layer is intact here, but the XML inside it breaks off in the middle of a
        // tag, so decoding succeeds and only the parsing fails.
        QTest::newRow("font of broken XML") << QString::fromLatin1(QByteArray("<FontPanelStyle><Bold>T</Bo").toBase64()) << true;
    }
    void aValueThePageCannotReadIsNeverOpened()
    {
        QFETCH(QString, value);
        QFETCH(bool, font);
        OpenedEditor o;
        const auto property = font ? makeProperty("defaultValue", 0, value) : makeProperty("rowTags", 3, value, "Controls");
        const auto control = mWidgetControlHelper::CreateControl(font ? eControlType::SelectFont : eControlType::AssetsList);
        WNDValueEditor *w = o.open(property, control);
        // The pointer returned by open() is still valid at this point although the window was
        // never shown. It must not be used after processDeletes() below.
        QVERIFY(!w->isVisible());
        QCOMPARE(o.user.messages.size(), 1);
        const MessageBoxRequest &m = o.user.messages.first();
        QVERIFY(m.message.contains(font ? "font" : "controls"));
        QVERIFY(m.explanation.contains("stays unchanged"));
        // The refused editor removes itself by a deferred delete, which has to be run before the
        // guarded pointer can turn null.
        processDeletes();
        QVERIFY(o.editor.isNull());
        QVERIFY(o.opener.messages.isEmpty());
        QCOMPARE(property->value, value);
    }

    void theFactoryMakesThisWindow()
    {
        // install() registers the window with the ValueEditors factory, which is shared by the
        // whole process. It is reset at the end so that the registration does not outlast this
        // test.
        WNDValueEditor::install();
        ifValueEditor *made = ValueEditors::create();
        QVERIFY(dynamic_cast<WNDValueEditor *>(made));
        QVERIFY(!made->editorWindow()->isVisible());
        // The made editor was never opened, so nothing else disposes of it, and the test deletes
        // it through its window.
        delete made->editorWindow();
        ValueEditors::setFactory(nullptr);
    }
};

QTEST_MAIN(tst_ValueEditorOpening)
#include "tst_valueeditoropening.moc"
