/*
 * Changes values in open editors by keys, clicks, drops and direct calls, saves them, and checks
 * what reaches the property and the opener. A shared table of named edits supplies the actions for
 * both the modified-mark test and the saving test. OK and File Save take the same way up to the
 * "ValueSet" message. After that OK lets the editor go, while File Save sends "doSave" and keeps
 * it open. If the opener refuses the value or no longer exists, the old value returns and the
 * editor stays with its changes.
 */
#include "valueeditorbehaviour.h"

#include "colour/mcolor.h"
#include "fontstyle/fontpanelstyle.h"
#include "platform/menurouter.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMimeData>
#include <QUrl>
#include <functional>

// Edits that mark the editor changed, and saving the page's text form back to the opener.
class tst_ValueEditorSaving : public QObject
{
    Q_OBJECT

    using Action = std::function<void(WNDValueEditor &, RecordingInteraction &)>;

    // For pages 0 to 7 the property type is the page number. Pages 8 and 9 take a plain text
    // property named defaultValue, and the control from controlOfPage() then decides between font
    // and colour. The two helpers have to be called with the same page.
    static std::shared_ptr<cControlProperty> propertyOfPage(int page, const QString &value)
    {
        if (page == 8 || page == 9)
            return makeProperty("defaultValue", 0, value);
        return makeProperty("value", page, value);
    }
    // Null for the pages that need no control, which opens the value as that of a setting.
    static std::shared_ptr<cWidgetControl> controlOfPage(int page)
    {
        if (page == 8)
            return mWidgetControlHelper::CreateControl(eControlType::SelectFont);
        if (page == 9)
            return mWidgetControlHelper::CreateControl(eControlType::SelectColor);
        return nullptr;
    }

    // Where the designer clicks a check box: on its box, not in the empty width beside the caption.
    static void clickBox(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    // Plays a drag as the swatch would receive it: entering first, then dropping at its centre.
    // Both events only point to the mime data, which is fine because sendEvent() returns after the
    // event has been handled and the data is still on the stack.
    static void dropColour(SelectColorBevel *swatch, const QString &text)
    {
        QMimeData data;
        data.setData(SelectColorBevel::colourTextMimeType(), text.toUtf8());
        const QPointF at(swatch->width() / 2.0, swatch->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(swatch, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(swatch, &drop);
    }

    // Each name leads to the page that the edit needs and the action itself. The table is built on
    // first use and then shared. The names carry meaning: editsMarkTheEditorChanged_data() derives
    // the expected result from words such as "cancelled" and "same", so a new entry must be named
    // accordingly.
    static QMap<QString, std::pair<int, Action>> &edits()
    {
        static QMap<QString, std::pair<int, Action>> table{
            {"type text", {0, [](WNDValueEditor &w, RecordingInteraction &) { QTest::keyClicks(w.TXTStringValue(), "a"); }}},
            {"type digit", {1, [](WNDValueEditor &w, RecordingInteraction &) { QTest::keyClicks(w.txtIntValue(), "7"); }}},
            {"letter refused", {1, [](WNDValueEditor &w, RecordingInteraction &) { QTest::keyClicks(w.txtIntValue(), "x"); }}},
            {"tick", {2, [](WNDValueEditor &w, RecordingInteraction &) { clickBox(w.chkBooleanValue()); }}},
            {"font name", {8, [](WNDValueEditor &w, RecordingInteraction &) { QTest::keyClick(w.popFontName(), Qt::Key_Down); }}},
            {"font size", {8, [](WNDValueEditor &w, RecordingInteraction &) {
                 // The old size is selected so that the typed digits replace it. Without that they
                 // would be added to the 10 already shown.
                 w.txtFontSize()->selectAll();
                 QTest::keyClicks(w.txtFontSize(), "14");
             }}},
            {"bold", {8, [](WNDValueEditor &w, RecordingInteraction &) { clickBox(w.chkFontBold()); }}},
            {"italic", {8, [](WNDValueEditor &w, RecordingInteraction &) { clickBox(w.chkFontItalic()); }}},
            {"underline", {8, [](WNDValueEditor &w, RecordingInteraction &) { clickBox(w.chkFontunderline()); }}},
            {"font colour picked", {8, [](WNDValueEditor &w, RecordingInteraction &u) {
                 // The answer has to be queued before the click, since the colour question is
                 // asked while the click is being handled. With no answer queued, the question
                 // counts as cancelled, which is what the "cancelled" entries rely on.
                 u.colourAnswers << QColor(10, 20, 30);
                 QTest::mouseClick(w.BBFontColor(), Qt::LeftButton);
             }}},
            {"font colour cancelled", {8, [](WNDValueEditor &w, RecordingInteraction &) { QTest::mouseClick(w.BBFontColor(), Qt::LeftButton); }}},
            {"font colour the same", {8, [](WNDValueEditor &w, RecordingInteraction &u) {
                 // Answers with the colour that the swatch already shows. Taking a colour is only
                 // a change if it differs.
                 u.colourAnswers << w.BBFontColor()->GetColor().toQColor();
                 QTest::mouseClick(w.BBFontColor(), Qt::LeftButton);
             }}},
            {"font colour dropped", {8, [](WNDValueEditor &w, RecordingInteraction &) { dropColour(w.BBFontColor(), "#00FF00"); }}},
            {"colour picked", {9, [](WNDValueEditor &w, RecordingInteraction &u) {
                 u.colourAnswers << QColor(10, 20, 30);
                 QTest::mouseClick(w.BBColor(), Qt::LeftButton);
             }}},
            {"colour cancelled", {9, [](WNDValueEditor &w, RecordingInteraction &) { QTest::mouseClick(w.BBColor(), Qt::LeftButton); }}},
            {"colour the same", {9, [](WNDValueEditor &w, RecordingInteraction &u) {
                 // Pure red, the same colour as the "red" that the modified-mark test opens page 9
                 // with. If that starting value changes, this entry and the dropped #FF0000 no
                 // longer stand for the same colour.
                 u.colourAnswers << QColor(255, 0, 0);
                 QTest::mouseClick(w.BBColor(), Qt::LeftButton);
             }}},
            {"colour dropped", {9, [](WNDValueEditor &w, RecordingInteraction &) { dropColour(w.BBColor(), "#0000FF"); }}},
            {"same colour dropped", {9, [](WNDValueEditor &w, RecordingInteraction &) { dropColour(w.BBColor(), "#FF0000"); }}},
        };
        return table;
    }

    // Opens an editor on a page, shown and active, as the designer meets it.
    static WNDValueEditor *openShown(OpenedEditor &o, const std::shared_ptr<cControlProperty> &property,
                                     const std::shared_ptr<cWidgetControl> &control)
    {
        // Typed keys and clicks are meant for an active window. If the system does not activate it
        // in time, only a warning is printed and the test goes on, so that the warning can explain
        // a later failure.
        WNDValueEditor *w = o.open(property, control);
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("editor not active");
        return w;
    }

private slots:
    // The font and colour pages and the control list need controls, which can only be created once
    // their types have been loaded.
    void initTestCase() { mWidgetControlHelper::LoadControlTypes(); }

    void editsMarkTheEditorChanged_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("changed");
        for (const QString &name : edits().keys()) {
            // Three kinds of edits must leave the window unmodified: a cancelled question, the
            // same colour again, and a letter that the number field does not take. All others
            // count as changes.
            const bool no = name.contains("cancelled") || name.contains("same") || name == "letter refused";
            QTest::newRow(qPrintable(name)) << name << !no;
        }
    }
    void editsMarkTheEditorChanged()
    {
        QFETCH(QString, edit);
        QFETCH(bool, changed);
        // value() returns a copy, and binding it to a const reference keeps that copy alive until
        // the end of the test, so action can be called again further down.
        const auto &[page, action] = edits().value(edit);
        OpenedEditor o;
        // The starting values fit the edits: red for the entries about the same colour, 12 so that
        // the number field already holds digits, and an empty value elsewhere, which gives the
        // font page its starting style.
        WNDValueEditor *w = openShown(o, propertyOfPage(page, page == 9 ? "red" : page == 1 ? "12" : ""), controlOfPage(page));
        QVERIFY(!w->isWindowModified());
        action(*w, o.user);
        QCOMPARE(w->isWindowModified(), changed);
        // Saved, then edited again: changed again (a colour taken again would be the same one).
        if (changed && !edit.contains("colour")) {
            // DoSave() stores the value without closing the window, so the same editor can be
            // edited again.
            QVERIFY(w->DoSave());
            QVERIFY(!w->isWindowModified());
            // Repeating an edit still counts as a change. A tick is turned back, a letter is added
            // once more, and typing 14 over 14 passes through a lone "1" on the way.
            action(*w, o.user);
            QVERIFY(w->isWindowModified());
        }
    }

    void savingStoresThePageTextForm_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("edit"); // keys typed into the page's field, or a row name of edits()
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("viaMenu");

        // Every case is stored twice, once through the OK button and once through the File Save
        // menu command. Both must leave the same text in the property.
        for (const bool menu : {false, true}) {
            const char *via = menu ? "File Save" : "OK";
            // Typed keys go to the end of the loaded text: " a" and "b " give " ab ", with the
            // blanks at both ends kept.
            QTest::addRow("%s: text as typed", via) << 0 << " a" << "b " << " ab " << menu;
            QTest::addRow("%s: text unchanged", via) << 0 << "Grüße <&>" << "" << "Grüße <&>" << menu;
            QTest::addRow("%s: integer", via) << 1 << "12" << "3" << "123" << menu;
            QTest::addRow("%s: empty integer", via) << 1 << "" << "" << "" << menu;
            QTest::addRow("%s: negative integer", via) << 1 << "" << "-20" << "-20" << menu;
            // A sign without digits is not stored. The value stays as it was, which is empty in
            // this case.
            QTest::addRow("%s: a lone minus sign", via) << 1 << "" << "-" << "" << menu;
            QTest::addRow("%s: a second minus sign refused", via) << 1 << "" << "--5" << "-5" << menu;
            QTest::addRow("%s: a minus sign after a digit refused", via) << 1 << "" << "5-" << "5" << menu;
            // Eight digits are typed after the sign, but the field takes only seven, so the last 8
            // is dropped.
            QTest::addRow("%s: seven digits after the sign", via) << 1 << "" << "-12345678" << "-1234567" << menu;
            // The typing rule does not apply to what was loaded. "5--" could not be typed, but an
            // editor that is opened and saved without an edit must not damage it.
            QTest::addRow("%s: loaded integer outside the rule kept", via) << 1 << "5--" << "" << "5--" << menu;
            // Saving writes the state of the box and not the loaded spelling, so every accepted
            // form of yes comes back as TRUE.
            QTest::addRow("%s: YES comes back TRUE", via) << 2 << "YES" << "" << "TRUE" << menu;
            QTest::addRow("%s: ticked off", via) << 2 << "TRUE" << "tick" << "FALSE" << menu;
            QTest::addRow("%s: ticked on", via) << 2 << "" << "tick" << "TRUE" << menu;
            // The editor hands back single line feeds, so a carriage return in a loaded script is
            // gone after saving even without an edit.
            QTest::addRow("%s: script", via) << 4 << "Sub A()\r\nEnd Sub" << "" << "Sub A()\nEnd Sub" << menu;
            QTest::addRow("%s: html", via) << 5 << "<p>{!-speed-!}</p>" << "" << "<p>{!-speed-!}</p>" << menu;
            QTest::addRow("%s: css", via) << 6 << "p { margin: 0 }" << "" << "p { margin: 0 }" << menu;
            // Colours are stored in one form, "#" and six capital hex digits, whatever the loaded
            // spelling was. The picked colour 10, 20, 30 becomes 0A, 14, 1E.
            QTest::addRow("%s: colour name", via) << 9 << "red" << "" << "#FF0000" << menu;
            QTest::addRow("%s: colour picked", via) << 9 << "#000000" << "colour picked" << "#0A141E" << menu;
            QTest::addRow("%s: colour dropped", via) << 9 << "#000000" << "colour dropped" << "#0000FF" << menu;
            QTest::addRow("%s: empty files", via) << 7 << "" << "" << "" << menu;
            // Rows without a file are stored as they stand, and the empty row between them is
            // kept, so the number of lines does not change.
            QTest::addRow("%s: url rows", via) << 7 << "https://a.example\n\nfree text" << ""
                                               << "https://a.example\n\nfree text" << menu;
            // A file row is written anew from its path. The scheme therefore comes back in small
            // letters, and the blank is encoded again as %20.
            QTest::addRow("%s: file in capitals", via) << 7 << "FILE:///tmp/x%20y.js" << "" << "file:///tmp/x%20y.js" << menu;
        }
    }
    void savingStoresThePageTextForm()
    {
        QFETCH(int, page);
        QFETCH(QString, value);
        QFETCH(QString, edit);
        QFETCH(QString, stored);
        QFETCH(bool, viaMenu);
        OpenedEditor o;
        // This table has rows for the colour page but none for the font page, whose saving is
        // tested further down, so only page 9 needs a control.
        const auto control = page == 9 ? mWidgetControlHelper::CreateControl(eControlType::SelectColor) : nullptr;
        const auto property = page == 9 ? makeProperty("defaultValue", 0, value) : makeProperty("value", page, value);
        WNDValueEditor *w = openShown(o, property, control);
        // An edit that is a name in edits() runs that action. Other text is typed key by key, into
        // the text field on page 0 and otherwise into the number field, so rows with plain keys
        // are only possible for those two pages.
        if (edits().contains(edit))
            edits().value(edit).second(*w, o.user);
        else if (!edit.isEmpty())
            QTest::keyClicks(page == 0 ? static_cast<QWidget *>(w->TXTStringValue()) : w->txtIntValue(), edit);

        if (viaMenu)
            QVERIFY(MenuRouter::dispatch("FileSave", w->PBOk()));
        else
            QTest::mouseClick(w->PBOk(), Qt::LeftButton);

        QCOMPARE(property->value, stored);
        // The order matters: the opener hears of the new value first, and only then is it asked to
        // save.
        QCOMPARE(o.opener.names(), viaMenu ? QStringList({"ValueSet", "doSave"}) : QStringList({"ValueSet"}));
        const RecordingOpener::Message &set = o.opener.messages.first();
        // Pointers are compared here. The opener must get the very property it handed over, not a
        // copy with the same contents.
        QCOMPARE(RecordingOpener::property(set), property); // the object itself
        QCOMPARE(RecordingOpener::control(set), control);   // nil for a setting
        QCOMPARE(set.payload.value<CallBackDictionary>().keys(), QStringList({"Control", "Property"}));
        QCOMPARE(set.valueAtSend, stored); // the value was in place when the opener heard of it
        if (viaMenu) {
            // The type is checked besides the text because an invalid QVariant also turns into an
            // empty string. The payload has to be a real, empty QString.
            QCOMPARE(o.opener.messages.at(1).payload.metaType(), QMetaType::fromType<QString>());
            QCOMPARE(o.opener.messages.at(1).payload.toString(), QString());
        }
        QVERIFY(o.user.messages.isEmpty()); // no question on OK
        QVERIFY(!w->isWindowModified());
        processDeletes();
        // After OK the editor is gone once the deferred deletes have run, while File Save leaves
        // it open for further work.
        QCOMPARE(o.editor.isNull(), !viaMenu);
    }

    void aLoneSignIsNoNumber_data()
    {
        QTest::addColumn<bool>("required");
        QTest::addColumn<bool>("viaMenu");
        QTest::newRow("OK") << false << false;
        QTest::newRow("File Save") << false << true;
        QTest::newRow("required, OK") << true << false;
        QTest::newRow("required, File Save") << true << true;
    }
    // A "-" without digits in the number field is no number: saving keeps the value as it was, and
    // for a required value it is refused with the control list's message.
    void aLoneSignIsNoNumber()
    {
        QFETCH(bool, required);
        QFETCH(bool, viaMenu);
        OpenedEditor o;
        const auto property = makeProperty("value", 1, "12");
        // Required is set before the editor opens on the property, so that it applies from the
        // beginning.
        property->Required = required;
        WNDValueEditor *w = openShown(o, property, nullptr);
        // The 12 must be selected first. A minus sign after a digit is refused, so typing it at
        // the end would leave 12 in the field and the test would pass without trying a lone sign.
        w->txtIntValue()->selectAll();
        QTest::keyClicks(w->txtIntValue(), "-");
        QCOMPARE(w->txtIntValue()->text(), QString("-"));
        if (viaMenu)
            QVERIFY(MenuRouter::dispatch("FileSave", w->PBOk()));
        else
            QTest::mouseClick(w->PBOk(), Qt::LeftButton);
        QCOMPARE(property->value, QString("12"));
        // For a required value the user is told, no value is sent, and the window stays open with
        // its changes still marked.
        if (required) {
            QCOMPARE(o.user.messages.size(), 1);
            QCOMPARE(o.user.messages.first().message, QString("This property requires a value."));
            QCOMPARE(o.user.messages.first().explanation, QString("Please enter a new value."));
            QVERIFY(!o.opener.names().contains("ValueSet"));
            QVERIFY(w->isVisible());
            QVERIFY(w->isWindowModified());
        } else {
            QVERIFY(o.user.messages.isEmpty());
            // Without Required, saving goes through as usual: the opener is informed, but with the
            // former 12 in place of the sign.
            QCOMPARE(o.opener.messages.first().valueAtSend, QString("12"));
        }
    }

    void controlListSavesItsCode()
    {
        const QString code = "<option><controlType>1</controlType><optionName>first</optionName></option>\n"
                             "<option><controlType>2</controlType><optionName>second</optionName></option>";
        // A second list gets the same code and the same added control, and its output serves as
        // the expected value. This avoids spelling out all the properties that a new Checkbox
        // brings along.
        cLSTControlEditor reference;
        reference.FromCode(code);
        OpenedEditor o;
        const auto property = makeProperty("rowTags", 3, code);
        WNDValueEditor *w = o.open(property, mWidgetControlHelper::CreateControl(eControlType::AssetsList));
        w->LSTControls()->AddControl(mWidgetControlHelper::CreateControl(eControlType::Checkbox), -1);
        reference.AddControl(mWidgetControlHelper::CreateControl(eControlType::Checkbox), -1);
        QTest::mouseClick(w->PBOk(), Qt::LeftButton);
        QCOMPARE(property->value, reference.AsCode());
        // The comparison before this would also hold if both lists had lost the loaded controls,
        // so one of them is looked for by name.
        QVERIFY(property->value.contains("<optionName>second</optionName>"));
    }

    void fileRowsSaveTheirFilesAsUrls()
    {
        const QStringList paths{QDir::tempPath() + "/with blank.js", QDir::tempPath() + "/hash#1.css",
                                QDir::tempPath() + "/100%.php", QDir::tempPath() + "/line\nbreak.js"};
        OpenedEditor o;
        const auto property = makeProperty("files", 7, "");
        WNDValueEditor *w = o.open(property);
        MegaListbox *list = w->LSTArrayValues();
        for (const QString &path : paths) {
            // File rows are made in two steps: the visible name, then a tag with the file itself.
            // The tag is what counts when saving.
            list->AddRow(QFileInfo(path).fileName());
            list->setRowTag(list->LastIndex(), QVariant::fromValue(QFileInfo(path)));
        }
        // This row has no tag and is therefore saved as its text.
        list->AddRow("https://example.com");
        list->setCell(0, 0, "renamed in the list"); // still saved as its file
        QVERIFY(w->DoSave());
        const QStringList lines = property->value.split('\n');
        // Four files and one address give five lines. The path with a line break must be encoded,
        // or its break would add a sixth.
        QCOMPARE(lines.size(), paths.size() + 1);
        for (int k = 0; k < paths.size(); ++k) {
            QVERIFY2(lines.at(k).startsWith("file:///"), qPrintable(lines.at(k)));
            // Turned back into local paths, the URLs must give the original names with their
            // blank, "#", "%" and line break.
            QCOMPARE(QUrl(lines.at(k)).toLocalFile(), paths.at(k));
        }
        QCOMPARE(lines.last(), QString("https://example.com"));

        // And an editor opened on that text shows the same files.
        OpenedEditor again;
        WNDValueEditor *back = again.open(makeProperty("files", 7, property->value));
        QCOMPARE(back->LSTArrayValues()->ListCount(), paths.size() + 1);
        for (int k = 0; k < paths.size(); ++k)
            QCOMPARE(back->LSTArrayValues()->RowTag(k).value<QFileInfo>().filePath(), paths.at(k));
    }

    void fontSavesTheShownFieldsOverTheLoadedStyle()
    {
        // The loaded style sets many fields that the page does not show, such as the background,
        // strike-through, alignment and shadow, to unusual values. Building a new style from the
        // visible controls alone would lose them.
        FontPanelStyle loaded;
        loaded.FontName = "Not Installed Anywhere";
        loaded.FontFamily = "Its Family";
        loaded.BackColor = ColorValue::fromRgb(1, 2, 3);
        loaded.Strikethru = true;
        loaded.TextAlign = 2;
        loaded.TextShadow = true;
        loaded.TextShadowAngle = 45;
        loaded.TextShadowColor = ColorValue::fromRgb(9, 8, 7);
        loaded.TextShadowDistance = 3;
        loaded.TextShadowOpacity = 50;
        loaded.TextShadowSpread = 4;
        loaded.FontSize = 11;
        OpenedEditor o;
        const auto property = makeProperty("defaultValue", 0, loaded.FontStyleValue());
        WNDValueEditor *w = openShown(o, property, mWidgetControlHelper::CreateControl(eControlType::SelectFont));
        // The font is not installed, so no row is selected. Saving must take this as "not chosen"
        // and keep the stored name and family.
        QCOMPARE(w->popFontName()->currentIndex(), -1);
        clickBox(w->chkFontBold());
        w->txtFontSize()->selectAll();
        QTest::keyClicks(w->txtFontSize(), "24");
        // Queued just before the click that asks for the colour. Bold, size and colour are the
        // only edits in this test, so everything else has to match the loaded style.
        o.user.colourAnswers << QColor(0x40, 0x50, 0x60);
        QTest::mouseClick(w->BBFontColor(), Qt::LeftButton);
        QTest::mouseClick(w->PBOk(), Qt::LeftButton);

        FontPanelStyle saved(property->value);
        QCOMPARE(saved.FontName, QString("Not Installed Anywhere"));
        QCOMPARE(saved.FontFamily, QString("Its Family"));
        QCOMPARE(saved.FontSize, qint64(24));
        QVERIFY(saved.Bold);
        QVERIFY(!saved.Italic);
        QCOMPARE(saved.ForeColor, ColorValue::fromRgb(0x40, 0x50, 0x60));
        QCOMPARE(saved.BackColor, loaded.BackColor);
        QVERIFY(saved.Strikethru);
        QCOMPARE(saved.TextAlign, qint64(2));
        QVERIFY(saved.TextShadow);
        QCOMPARE(saved.TextShadowAngle, qint64(45));
        QCOMPARE(saved.TextShadowColor, loaded.TextShadowColor);
        QCOMPARE(saved.TextShadowDistance, qint64(3));
        QCOMPARE(saved.TextShadowOpacity, qint64(50));
        QCOMPARE(saved.TextShadowSpread, qint64(4));
    }

    void fontChosenAndSizeRead_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("digits") << "14" << qint64(14);
        // An emptied size field is stored as 0 and does not stop the saving.
        QTest::newRow("empty") << "" << qint64(0);
    }
    void fontChosenAndSizeRead()
    {
        QFETCH(QString, size);
        QFETCH(qint64, stored);
        OpenedEditor o;
        const auto property = makeProperty("defaultValue", 0, "");
        WNDValueEditor *w = o.open(property, mWidgetControlHelper::CreateControl(eControlType::SelectFont));
        QVERIFY(w->popFontName()->count() > 0);
        // Set by calls instead of keys, so the window need not be active here. Row 0 exists
        // because the list was just found not to be empty.
        w->popFontName()->setCurrentIndex(0);
        const QString chosen = w->popFontName()->itemText(0);
        w->txtFontSize()->setText(size);
        QVERIFY(w->DoSave());
        FontPanelStyle saved(property->value);
        // Choosing a font writes its name into both FontName and FontFamily, whereas without a
        // choice both keep what was loaded.
        QCOMPARE(saved.FontName, chosen);
        QCOMPARE(saved.FontFamily, chosen);
        QCOMPARE(saved.FontSize, stored);
        // The empty value started from the initial style.
        QCOMPARE(saved.BackColor, ColorValue::fromRgb(255, 255, 255));
        QVERIFY(!saved.Bold);
    }

    void returnInTheTextFieldActsAsOk()
    {
        OpenedEditor o;
        const auto property = makeProperty("value", 0, "x");
        WNDValueEditor *w = openShown(o, property, nullptr);
        // Return has to act as a click on OK: "x" and the typed "y" are stored as "xy", the opener
        // gets a single message, and the editor goes.
        w->TXTStringValue()->setFocus();
        QTest::keyClicks(w->TXTStringValue(), "y");
        QTest::keyClick(w->TXTStringValue(), Qt::Key_Return);
        QCOMPARE(property->value, QString("xy"));
        QCOMPARE(o.opener.names(), QStringList({"ValueSet"}));
        processDeletes();
        QVERIFY(o.editor.isNull());
    }

    void aLongTextIsShownFromItsStartAndSavedWhole_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("typed"); // at the end
        QString lines;
        // Lines are added until the text has at least two million characters, so its exact length
        // follows from the loop. The single long line is built the same way, up to at least 307200
        // characters.
        for (int n = 0; lines.size() < 2000000; ++n)
            lines += QStringLiteral("Line %1 of the help.\n").arg(n);
        QString oneLine;
        for (int n = 0; oneLine.size() < 300 * 1024; ++n)
            oneLine += QStringLiteral("word%1 ").arg(n);
        QTest::newRow("2 MB of lines, unchanged") << lines << "";
        QTest::newRow("2 MB of lines, typed at the end") << lines << "!";
        QTest::newRow("300 KB on one line, typed at the end") << oneLine << "!";
        // One character more than 32767, the default maximum length of a QLineEdit. A field with
        // that limit would cut the value on loading.
        QTest::newRow("32768 characters, typed at the end") << lines.left(32768) << "!";
    }
    void aLongTextIsShownFromItsStartAndSavedWhole()
    {
        QFETCH(QString, value);
        QFETCH(QString, typed);
        OpenedEditor o;
        const auto property = makeProperty("value", 0, value);
        WNDValueEditor *w = openShown(o, property, nullptr);
        auto *field = w->TXTStringValue();
        // The field shows the value's start: it looks as it does holding only its first characters.
        const QImage opened = field->grab().toImage();
        field->setText(value.left(500));
        QCOMPARE(opened, field->grab().toImage());
        // Puts the whole value back after the comparison; otherwise the 500 characters would be
        // saved.
        field->setText(value);

        field->setFocus();
        // Moves to the end of the value so that the typed text is added there. In the unchanged
        // case nothing is typed, and the value must come back exactly.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, typed);
        QVERIFY(MenuRouter::dispatch("FileSave", w->PBOk()));
        // The sizes are compared first, so a cut value is reported as two numbers before the full
        // texts are compared.
        QCOMPARE(property->value.size(), value.size() + typed.size());
        QVERIFY(property->value == value + typed);
    }

    void aValueTheOpenerRefusesStaysHere_data()
    {
        QTest::addColumn<bool>("viaMenu");
        QTest::newRow("OK") << false;
        QTest::newRow("File Save") << true;
    }
    void aValueTheOpenerRefusesStaysHere()
    {
        QFETCH(bool, viaMenu);
        OpenedEditor o;
        // Makes the opener answer "ValueSet" with a refusal from the first attempt on.
        o.opener.answerValueSet = false;
        const auto property = makeProperty("value", 0, "old");
        WNDValueEditor *w = openShown(o, property, nullptr);
        QTest::keyClicks(w->TXTStringValue(), "er");
        if (viaMenu)
            QVERIFY(MenuRouter::dispatch("FileSave", w->PBOk()));
        else
            QTest::mouseClick(w->PBOk(), Qt::LeftButton);
        QCOMPARE(o.opener.names(), QStringList({"ValueSet"})); // no "doSave"
        // The new value is already in the property while the opener is asked, and it is taken out
        // again after the refusal. So the opener saw "older", but "old" is there afterwards.
        QCOMPARE(o.opener.messages.first().valueAtSend, QString("older"));
        QCOMPARE(property->value, QString("old"));
        QVERIFY(w->isWindowModified());
        QCOMPARE(o.user.messageTexts(), QStringList({"The value could not be stored."}));
        // Runs any pending deletes first. If the editor had scheduled its own removal in spite of
        // the refusal, the pointer would be null now.
        processDeletes();
        QVERIFY(!o.editor.isNull());
        QVERIFY(w->isVisible());
        QCOMPARE(w->TXTStringValue()->text(), QString("older"));

        // Once the opener takes it, the value is stored and the editor goes.
        o.opener.answerValueSet = true;
        // The second attempt needs no new typing, since the field still holds "older". It goes
        // through OK in both cases, so the editor is expected to close.
        QTest::mouseClick(w->PBOk(), Qt::LeftButton);
        QCOMPARE(property->value, QString("older"));
        processDeletes();
        QVERIFY(o.editor.isNull());
    }

    void aMessageToAClosedOpenerIsDropped()
    {
        RecordingInteraction user;
        ScopedInteraction scope(&user);
        QWidget parent;
        // Created on the heap so that it can be deleted while the editor is still open. For that
        // reason the editor is opened by hand here, without OpenedEditor.
        auto *opener = new RecordingOpener;
        const auto property = makeProperty("value", 0, "old");
        QPointer<WNDValueEditor> w = new WNDValueEditor;
        w->ShowMe(opener, &parent, property, nullptr, {});
        w->TXTStringValue()->setText("new");
        // From here on the editor's message has no receiver. This must have the same effect as a
        // refusal: the old value returns, the user is told, and the window keeps its changes.
        delete opener;
        QTest::mouseClick(w->PBOk(), Qt::LeftButton);
        QCOMPARE(property->value, QString("old"));
        QVERIFY(w->isVisible());
        QVERIFY(w->isWindowModified());
        QCOMPARE(user.messageTexts(), QStringList({"The value could not be stored."}));
        w->setWindowModified(false);
        // The failed save left the editor open, so the test disposes of it. Should it be gone
        // already, the guarded pointer gives null, and deleting that does nothing.
        delete w.data();
    }
};

QTEST_MAIN(tst_ValueEditorSaving)
#include "tst_valueeditorsaving.moc"
