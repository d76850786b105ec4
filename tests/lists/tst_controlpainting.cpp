/*
 * Checks what the value column shows for a property and how the list paints it. The tests of
 * ControlValueForm ask it directly for the kind, text and colour of a value; they make no
 * ListWindow, so they call LoadControlTypes() before creating controls. The painting tests read a
 * control into a ListWindow and expand it first, because a property has a row only while its
 * control is expanded. They then either paint one cell with a QPainter of their own or grab the
 * whole list as an image. The helpers at the top judge such images by contrast with the most
 * frequent colour, so they need no fixed background colour.
 */
#include "listfixture.h"

#include "lists/controlvalueform.h"
#include "model/epropertytype.h"
#include "platform/darkmode.h"

#include <QHash>

#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QtTest>

using Kind = ControlValueForm::Kind;
// A column of a test table is stored as a QVariant, so the enum has to be declared as a meta type.
// The macro must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ControlValueForm::Kind)

namespace {

// Gives a palette with light text on dark grey for the dark cases.
QPalette darkPalette()
{
    QPalette p;
    // All three groups get the same colours, so the result does not depend on whether the test
    // window is active.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, QColor(0x2D, 0x2D, 0x2D));
        p.setColor(g, QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
        p.setColor(g, QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        p.setColor(g, QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
        p.setColor(g, QPalette::Highlight, QColor(0x3A, 0x6E, 0xA5));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    return p;
}

// The rectangle's most frequent colour: its background.
QRgb backgroundIn(const QImage &image, const QRect &rect)
{
    // Counts each colour in the rectangle. The edges are included, as right() and bottom() of a
    // QRect name the last pixel inside. The rectangle must lie within the image and be mostly
    // background, or the most frequent colour would be that of the text.
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb back = 0;
    // Starts below any possible count, so the first colour looked at is always taken. An empty
    // rectangle has no colours and gives 0.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    return back;
}

// Pixels of the rectangle that stand out from its most frequent colour.
int inkIn(const QImage &image, const QRect &rect)
{
    // Only pixels with a contrast above 1.5 to the background count, so the faintest edges of
    // smoothed glyphs are left out. Results are meant for comparing cells with each other, not as
    // exact amounts.
    const QRgb back = backgroundIn(image, rect);
    int ink = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (Platform::contrastRatio(QColor(image.pixel(x, y)), QColor(back)) > 1.5)
                ++ink;
    return ink;
}

// The bounding box of the pixels that stand out from the rectangle's most frequent colour.
QRect inkBounds(const QImage &image, const QRect &rect)
{
    // Grows a box over the same pixels that inkIn() counts. Uniting with a null rectangle gives
    // the other one, so the first pixel found starts the box, and without any ink it stays empty.
    const QRgb back = backgroundIn(image, rect);
    QRect box;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (Platform::contrastRatio(QColor(image.pixel(x, y)), QColor(back)) > 1.5)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// What the value column shows, and how it is painted.
class tst_ControlPainting : public QObject
{
    Q_OBJECT

private slots:
    // Each row sets one property of a control of the given type and names the form expected for
    // it. The last column tells whether the form paints the cell itself; check boxes are the one
    // case here that does not.
    void valueForms_data()
    {
        QTest::addColumn<qint64>("controlType");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("painted");

        // Holds three opening option tags, one of them in capitals, inside an options element. The
        // count must be 3: the enclosing tag begins with the same letters but is not a control.
        const QString three = "<options><option><controlType>1</controlType></option>\n<option>x</option>"
                              "<OPTION>y</OPTION></options>";
        QTest::newRow("three controls") << qint64(8) << "rowTags" << three << Kind::Text << "3 Controls" << true;
        QTest::newRow("no controls") << qint64(8) << "rowTags" << "" << Kind::Text << "0 Controls" << true;
        QTest::newRow("no option tag") << qint64(8) << "rowTags" << "<options></options>" << Kind::Text << "0 Controls"
                                       << true;
        QTest::newRow("check box on") << qint64(2) << "isBold" << "yes" << Kind::CheckBox << "" << false;
        QTest::newRow("check box off") << qint64(2) << "isBold" << "FALSE" << Kind::CheckBox << "" << false;
        QTest::newRow("colour") << qint64(5) << "defaultValue" << "#FF0000" << Kind::Swatch << "#FF0000" << true;
        // For an empty colour there is nothing to show as a swatch, so the cell asks for a value
        // like an empty text does.
        QTest::newRow("empty colour") << qint64(5) << "defaultValue" << "" << Kind::Placeholder << "<enter value>"
                                      << true;
        // The XML of a font is not shown; the cell only says that one is set.
        QTest::newRow("font") << qint64(15) << "defaultValue" << "<font/>" << Kind::Text << "Font Set" << true;
        // The same property name gives a swatch, a fixed text or the plain value, depending on the
        // control's type.
        QTest::newRow("other default") << qint64(2) << "defaultValue" << "7" << Kind::Text << "7" << true;
        // Only a, b and c count. The empty lines at the start and the final line break add
        // nothing, and CR LF is one break.
        QTest::newRow("script lines") << qint64(2) << "processingCode" << "\n\na\nb\r\nc\n" << Kind::Text << "Lines: 3"
                                      << true;
        // Code of nothing but white space is still a value and gives a count of 0, whereas the
        // empty code in the next row gets the placeholder.
        QTest::newRow("white space code") << qint64(2) << "Event_Open" << " \n " << Kind::Text << "Lines: 0" << true;
        QTest::newRow("no code") << qint64(2) << "processingCode" << "" << Kind::Placeholder << "<no value>" << true;
        QTest::newRow("empty text") << qint64(2) << "helpText" << "" << Kind::Placeholder << "<enter value>" << true;
        QTest::newRow("empty integer") << qint64(2) << "minValue" << "" << Kind::Placeholder << "<enter value>" << true;
        QTest::newRow("text") << qint64(2) << "helpText" << "Some help" << Kind::Text << "Some help" << true;
        QTest::newRow("control list") << qint64(2) << "listType" << "" << Kind::Blank << "" << true;
    }
    void valueForms()
    {
        QFETCH(qint64, controlType);
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        QFETCH(bool, painted);
        mWidgetControlHelper::LoadControlTypes();
        auto control = mWidgetControlHelper::CreateControl(controlType);
        // The property handed over carries only a name, in capitals, while the value is set on the
        // control's own property. The right text can therefore only come from a lookup by name in
        // the control.
        auto rowProperty = std::make_shared<cControlProperty>();
        rowProperty->internalName = property.toUpper(); // found without regard to case
        if (auto p = control->GetPropertyByInternalName(property))
            p->value = value;
        const ControlValueForm form = ControlValueForm::forProperty(*control, *rowProperty);
        QCOMPARE(form.kind, kind);
        QCOMPARE(form.text, text);
        QCOMPARE(form.painted(), painted);
        // The check state and the swatch colour have a meaning only for their own kind, so they
        // are compared only there.
        if (kind == Kind::CheckBox)
            QCOMPARE(form.checked, value == "yes");
        if (kind == Kind::Swatch)
            QCOMPARE(form.swatch, QColor(255, 0, 0));
    }

    // Builds controls by hand for the cases that the table above leaves out.
    void fileListsAndTypeNames()
    {
        mWidgetControlHelper::LoadControlTypes();
        cWidgetControl control;
        auto files = std::make_shared<cControlProperty>();
        files->internalName = "files";
        files->Type = ePropertyType::FileList;
        files->value = "a.js";
        control.properties << files;
        // A list of files has a value, yet nothing is shown for it and the cell is not painted by
        // the form.
        QCOMPARE(ControlValueForm::forProperty(control, *files).kind, Kind::Nothing);
        QVERIFY(!ControlValueForm::forProperty(control, *files).painted());
        control.internalID = eControlType::SelectFont;
        QCOMPARE(ControlValueForm::forControl(control).text, QString("Select Font"));
        // No control type has this number. The form is still that of a type name, only with an
        // empty text.
        control.internalID = 99;
        QCOMPARE(ControlValueForm::forControl(control).text, QString());
        QCOMPARE(ControlValueForm::forControl(control).kind, Kind::TypeName);
    }

    void colours_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QColor>("colour"); // the table's colour, kept where it reads at 4.5:1
        QTest::addColumn<int>("pointSize"); // -1: as handed over
        // The text read in the test gives minValue but no helpText, so helpText rows show the
        // placeholder and minValue rows a real value. Only the placeholder brings its own font
        // size of 10.
        QTest::newRow("placeholder") << false << false << "helpText" << QColor(0x9A, 0x9A, 0x9A) << 10;
        // Selection and dark mode both put a dark colour behind the text, so both use the same
        // lighter grey.
        QTest::newRow("placeholder selected") << true << false << "helpText" << QColor(0xBE, 0xBE, 0xBE) << 10;
        QTest::newRow("placeholder dark") << false << true << "helpText" << QColor(0xBE, 0xBE, 0xBE) << 10;
        QTest::newRow("value") << false << false << "minValue" << QColor(Qt::black) << -1;
        QTest::newRow("value selected") << true << false << "minValue" << QColor(Qt::white) << -1;
        QTest::newRow("value dark") << false << true << "minValue" << QColor(Qt::white) << -1;
    }
    // Paints one value cell onto a transparent image, then reads the colour and font from the
    // painter, where CellBackgroundPaint() leaves them.
    void colours()
    {
        QFETCH(bool, selected);
        QFETCH(bool, dark);
        QFETCH(QString, property);
        QFETCH(QColor, colour);
        QFETCH(int, pointSize);
        ListWindow w;
        w.list->FromCode("<option><controlType>2</controlType><optionName>s</optionName><minValue>3</minValue></option>");
        w.list->setExpanded(0, true);
        w.list->forcedDarkMode = dark;
        // The palette goes dark together with the flag, so that the case does not mix dark mode
        // with the colours of a light one.
        if (dark)
            w.list->setPalette(darkPalette());
        const int row = w.propertyRow(0, property);
        if (selected)
            w.list->setListIndex(row);
        QImage image(200, 24, QImage::Format_ARGB32);
        // Starting from full transparency, any pixel with an alpha above 0 must have been drawn by
        // the cell.
        image.fill(Qt::transparent);
        QPainter g(&image);
        QFont handed = g.font();
        // A size unlike the placeholder's 10, so the check below can tell a font that was set from
        // one left as handed over.
        handed.setPointSize(13);
        g.setFont(handed);
        QVERIFY(w.list->CellBackgroundPaint(g, row, 1));
        const QColor behind = w.list->cellBackgroundColour(row);
        // The exact colour is asked for only where it is readable. The grey 0x9A9A9A has about
        // 2.8:1 on plain white, so it would take the other branch there, while black on white with
        // 21:1 is compared exactly.
        if (Platform::contrastRatio(colour, behind) >= 4.5) {
            QCOMPARE(g.pen().color(), colour);
        } else {
            // Too faint on what lies behind it: a shade of the same grey that reads.
            const QColor pen = g.pen().color();
            QVERIFY(Platform::contrastRatio(pen, behind) >= 4.5);
            QVERIFY(pen.red() == pen.green() && pen.green() == pen.blue());
        }
        QCOMPARE(g.font().pointSize(), pointSize < 0 ? 13 : pointSize);
        QVERIFY(w.list->CellTextPaint(g, row, 1, 0, 0)); // the raw text is never drawn
        g.end();
        // The pen and font could be right with nothing painted, so at least one visible pixel is
        // asked for as well.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = image.pixelColor(x, y).alpha() > 0;
        QVERIFY(drawn);
    }

    void requiredNamesAreBold()
    {
        ListWindow w;
        w.list->FromCode("<option><controlType>2</controlType><optionName>s</optionName></option>");
        w.list->setExpanded(0, true);
        QImage image(10, 10, QImage::Format_ARGB32);
        QPainter g(&image);
        // A false result for the name column means that the list still draws the text itself. The
        // call only prepares the painter's font.
        QVERIFY(!w.list->CellTextPaint(g, w.propertyRow(0, "optionName"), 0, 0, 0));
        QVERIFY(g.font().bold());
        QVERIFY(!w.list->CellTextPaint(g, w.propertyRow(0, "helpText"), 0, 0, 0));
        // The same painter was bold a moment ago, so the call has to take bold away again and not
        // just leave the font alone for names that are not required.
        QVERIFY(!g.font().bold());
        QVERIFY(!w.list->CellTextPaint(g, 0, 1, 0, 0)); // control rows' value cells are left to the list
        // A row that does not exist is turned down instead of being looked up.
        QVERIFY(!w.list->CellBackgroundPaint(g, w.list->ListCount(), 1)); // below the last row
    }

    // The test above sees only the painter's font; this one checks that the weight reaches the
    // screen.
    void requiredNamesShowBoldOnScreen()
    {
        ListWindow w;
        w.show();
        // Two properties whose names are the same text; only "Required" differs between them.
        w.list->FromCode("<option><controlType>2</controlType><optionName>s</optionName></option>");
        w.list->setExpanded(0, true);
        const int a = w.propertyRow(0, "optionName");
        const int b = w.propertyRow(0, "helpText");
        // The text is set in the property and in its cell alike, so both rows show the same words
        // whichever of the two is drawn.
        w.list->propertyAt(a)->setDisplayName("Same Name");
        w.list->propertyAt(b)->setDisplayName("Same Name");
        w.list->setCell(a, 0, "Same Name");
        w.list->setCell(b, 0, "Same Name");
        QVERIFY(w.list->propertyAt(a)->Required);
        QVERIFY(!w.list->propertyAt(b)->Required);
        // Without an alpha channel the pixels compare as plain opaque colours.
        const QImage image = w.list->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int bold = inkIn(image, w.list->cellRect(a, 0));
        const int plain = inkIn(image, w.list->cellRect(b, 0));
        // Bold has to leave more than a tenth more ink: with 200 pixels for the plain name, the
        // bold one needs over 220. A bare "more" could be met by chance differences.
        QVERIFY2(bold > plain * 11 / 10, qPrintable(QStringLiteral("%1 vs %2").arg(bold).arg(plain)));
    }

    void longValueEndsBeforeTheEditButton()
    {
        ListWindow w;
        w.show();
        w.list->FromCode("<option><controlType>2</controlType><optionName>s</optionName>"
                         "<helpText>WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW</helpText></option>");
        w.list->setExpanded(0, true);
        // Fixed widths make sure that the 40 wide letters cannot fit into the value column.
        w.list->setColumnWidths("150,200");
        const int row = w.propertyRow(0, "helpText");
        QVERIFY(row > 0);
        const QImage image = w.list->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect cell = w.list->cellRect(row, 1);
        // textRightEdge() is measured from the left side of the cell, so the cell's position has
        // to be added to get a place in the image.
        const int left = cell.left() + w.list->textRightEdge(row, 1, cell.width());
        QVERIFY(left < cell.right());
        // Leaves out three pixels at the top and the bottom, so that lines along the cell's edges
        // are not taken for text.
        const int top = cell.top() + 3;
        const int height = cell.height() - 6;
        // The text, cut with its ellipsis, stops clear of the button instead of running under it.
        QCOMPARE(inkIn(image, QRect(left - 2, top, 2, height)), 0);
        // The 22 pixels just before the clear strip must contain ink. Without this check a cell
        // with no text, or with text cut far too early, would pass.
        QVERIFY(inkIn(image, QRect(left - 24, top, 22, height)) > 0);
    }

    void placeholdersGrowWithTheFont_data()
    {
        QTest::addColumn<int>("pointSize");
        for (int size = 9; size <= 14; ++size)
            QTest::addRow("%d pt", size) << size;
    }
    // A placeholder stays a little larger than the list's text at every application font: the
    // same words drawn as a value and as a placeholder, the placeholder's ink is no smaller.
    void placeholdersGrowWithTheFont()
    {
        QFETCH(int, pointSize);
        // The application font is shared by all tests. The guard puts it back even when a failing
        // check returns early.
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        QFont font = before;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
        // Made after the font was set, so the list starts out with it; the comparison of the point
        // size below confirms that.
        ListWindow w;
        w.show();
        // The escaped help text reads as "<enter value>", the very words of the placeholder, so
        // both cells draw the same glyphs and only their size and colour differ.
        w.list->FromCode("<option><controlType>2</controlType><optionName>a</optionName>"
                         "<helpText>&lt;enter value&gt;</helpText></option>");
        w.list->setExpanded(0, true);
        const int valueRow = w.propertyRow(0, "helpText");
        // The text read gives no minValue, so this row shows the placeholder.
        const int placeholderRow = w.propertyRow(0, "minValue");
        QVERIFY(valueRow > 0 && placeholderRow > 0);
        w.list->setColumnWidths("150,300");
        QCOMPARE(w.list->font().pointSize(), pointSize);

        const QImage image = w.list->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The cell rectangles are used directly as image coordinates, which is right only with one
        // image pixel for each logical pixel.
        QCOMPARE(image.devicePixelRatio(), 1.0);
        // The ink in the value cell, left of the cell's button.
        const auto inkBox = [&](int row) {
            const QRect cell = w.list->cellRect(row, 1);
            return inkBounds(image, QRect(cell.left(), cell.top(), w.list->textRightEdge(row, 1, cell.width()) - 2,
                                          cell.height()));
        };
        const QRect value = inkBox(valueRow);
        const QRect placeholder = inkBox(placeholderRow);
        // Two empty boxes would satisfy the size comparison below, so both cells must have ink
        // first.
        QVERIFY(!value.isEmpty() && !placeholder.isEmpty());
        const QString sizes = QStringLiteral("placeholder %1x%2, value %3x%4")
                                  .arg(placeholder.width())
                                  .arg(placeholder.height())
                                  .arg(value.width())
                                  .arg(value.height());
        QVERIFY2(placeholder.height() >= value.height() && placeholder.width() >= value.width(), qPrintable(sizes));
    }

    void longValuesShowWhatTheirFirstCharactersShow_data()
    {
        QTest::addColumn<qint64>("controlType");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("unit");   // repeated until the value holds `characters`
        QTest::addColumn<int>("characters"); // the value's length
        QTest::addColumn<int>("reference");  // the first characters shown the same
        QTest::addColumn<int>("width");      // of the value column
        const int twoMB = 2 * 1024 * 1024;
        QTest::newRow("text") << qint64(2) << "helpText" << "Lorem ipsum dolor sit amet, " << twoMB << 600 << 300;
        QTest::newRow("text with breaks") << qint64(2) << "helpText" << "<p>a</p>\r\n" << twoMB << 600 << 300;
        QTest::newRow("colour") << qint64(5) << "defaultValue" << "#3366CC " << twoMB << 600 << 300;
        // A fixed count of first characters would not fill this cell: all of the value is shown the same.
        QTest::newRow("narrow glyphs, wide cell") << qint64(2) << "helpText" << "il." << 40000 << 40000 << 2400;
    }
    // Takes one picture of the cell with the full value and one with only its first characters. If
    // they match, a very long value can be cut for painting without a visible difference.
    void longValuesShowWhatTheirFirstCharactersShow()
    {
        QFETCH(qint64, controlType);
        QFETCH(QString, property);
        QFETCH(QString, unit);
        QFETCH(int, characters);
        QFETCH(int, reference);
        QFETCH(int, width);
        ListWindow w;
        // Leaves room for the name column of 150 and some margin, so that the whole value column
        // is in view when the list is grabbed.
        w.window.resize(width + 250, 300);
        w.show();
        w.list->FromCode(QStringLiteral("<option><controlType>%1</controlType><optionName>s</optionName></option>")
                             .arg(controlType));
        w.list->setExpanded(0, true);
        w.list->setColumnWidths(QStringLiteral("150,%1").arg(width));
        const int row = w.propertyRow(0, property);
        QVERIFY(row > 0);
        const auto shown = w.list->controlAt(0)->GetPropertyByInternalName(property);
        QVERIFY(shown);
        const auto cellImage = [&](const QString &value) {
            // The value goes straight into the property, not into the cell, so the picture shows
            // what painting makes of the current value.
            shown->value = value;
            const QImage image = w.list->grab().toImage();
            const qreal ratio = image.devicePixelRatio();
            const QRect cell = w.list->cellRect(row, 1);
            // Cell rectangles are in logical pixels and the image in device pixels, so position
            // and size are both scaled by the ratio.
            return image.copy(QRect(cell.topLeft() * ratio, cell.size() * ratio));
        };
        // One repetition more than the division gives makes up for the remainder. The Latin text
        // has 28 characters: 2,097,152 / 28 gives 74,898, one more makes 2,097,172 characters, and
        // left() cuts off the last 20.
        const QString value = unit.repeated(characters / unit.size() + 1).left(characters);
        const QString first = value.left(reference);
        // The first characters are cut themselves: the ellipsis shows.
        QVERIFY(QFontMetrics(w.list->font()).horizontalAdvance(first) > width);
        QCOMPARE(cellImage(value), cellImage(first));
    }

    void longValuesAreCountedAfreshWhenChanged_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("unit");  // one line, or one control
        QTest::addColumn<QString>("suffix"); // the word after the count
        QTest::newRow("code lines") << "processingCode" << "<p>line</p>\n" << "Lines: %1";
        QTest::newRow("nested controls") << "rowTags" << "<option>x</option>" << "%1 Controls";
    }
    // Long values are counted once, yet every change of one shows at its next paint.
    void longValuesAreCountedAfreshWhenChanged()
    {
        QFETCH(QString, property);
        QFETCH(QString, unit);
        QFETCH(QString, suffix);
        mWidgetControlHelper::LoadControlTypes();
        auto control = mWidgetControlHelper::CreateControl(eControlType::AssetsList);
        // The test holds the control's own property, so each change below is what the next call to
        // forProperty() finds.
        const auto shown = control->GetPropertyByInternalName(property);
        QVERIFY(shown);
        const auto text = [&] { return ControlValueForm::forProperty(*control, *shown).text; };
        shown->value = unit.repeated(20000);
        QCOMPARE(text(), suffix.arg(20000));
        // Asked again with nothing changed, to cover the case where the count is already kept.
        QCOMPARE(text(), suffix.arg(20000));
        shown->value.append(unit);
        QCOMPARE(text(), suffix.arg(20001));
        // The first unit turns into blanks, so one line or one control fewer is left: 20001
        // becomes 20000. The length alone would not give this change away.
        shown->value.replace(0, unit.size(), QString(unit.size(), QLatin1Char(' '))); // same length, written in place
        QCOMPARE(text(), suffix.arg(20000));
        // A whole new string with the length and content of the first one, after the value was one
        // unit longer in between.
        shown->value = QString(unit).repeated(20000);
        QCOMPARE(text(), suffix.arg(20000));
    }

    // Two long values of one length, held at once, each show their own count: a count is kept
    // for a value, not for any value of its length.
    void longValuesOfOneLengthAreCountedApart()
    {
        mWidgetControlHelper::LoadControlTypes();
        auto first = mWidgetControlHelper::CreateControl(eControlType::AssetsList);
        auto second = mWidgetControlHelper::CreateControl(eControlType::AssetsList);
        const auto code = first->GetPropertyByInternalName(QStringLiteral("processingCode"));
        const auto other = second->GetPropertyByInternalName(QStringLiteral("processingCode"));
        QVERIFY(code && other);
        const QString line = QStringLiteral("<p>line</p>\n");
        code->value = line.repeated(20000);
        // A pair is one line whose break became a blank, followed by one intact line. 10000 pairs
        // have the 240,000 characters of the first value but only half its line breaks.
        other->value = (QString(line).replace(u'\n', u' ') + line).repeated(10000);
        QCOMPARE(other->value.size(), code->value.size());
        QCOMPARE(ControlValueForm::forProperty(*first, *code).text, QStringLiteral("Lines: 20000"));
        QCOMPARE(ControlValueForm::forProperty(*second, *other).text, QStringLiteral("Lines: 10000"));
        // The first value is asked for again after the second, so the count of the other value
        // must not have taken its place.
        QCOMPARE(ControlValueForm::forProperty(*first, *code).text, QStringLiteral("Lines: 20000"));
    }

    // Grabs the list once and checks two things: the swatch in the picture, and the cells that
    // painting has brought up to date.
    void paintedListShowsSwatchChecksAndNames()
    {
        ListWindow w;
        w.show();
        w.list->FromCode("<option><controlType>5</controlType><optionName>tint</optionName>"
                         "<displayName>Tint</displayName><defaultValue>#FF0000</defaultValue>"
                         "<isBold>yes</isBold></option>");
        w.list->setExpanded(0, true);
        w.list->setColumnWidths("150,300");
        const int colourRow = w.propertyRow(0, "defaultValue");
        const int boldRow = w.propertyRow(0, "isBold");
        // The name cell and the check box are set wrong on purpose. The control itself is not
        // touched, so painting has the right values to restore.
        w.list->setCell(0, 0, "Something else");
        w.list->setCellCheck(boldRow, 1, false);

        const QImage image = w.list->grab().toImage();
        const QRect cell = w.list->cellRect(colourRow, 1);
        // The positions below are worked out in logical pixels and then scaled to those of the
        // image.
        const qreal ratio = image.devicePixelRatio();
        // The swatch: red, 18 pixels high, starting at the left edge of the value cell.
        const QPoint inside(int((cell.left() + 3) * ratio), int((cell.center().y()) * ratio));
        QCOMPARE(image.pixelColor(inside), QColor(255, 0, 0));
        // Two pixels above the swatch's top edge. In a cell 24 pixels high the swatch starts at
        // (24 - 18) / 2 = 3, so this looks at 1. Red there would mean that the swatch fills more
        // than its 18 pixels.
        const QPoint above(int((cell.left() + 3) * ratio), int((cell.top() + (cell.height() - 18) / 2 - 2) * ratio));
        QVERIFY(image.pixelColor(above) != QColor(255, 0, 0));
        // Painting writes the control's own name and the stored check state back into the cells.
        QCOMPARE(w.list->Cell(0, 0), QString("Tint"));
        // The control was read with isBold set to yes, so the box is checked again although it was
        // cleared before painting.
        QVERIFY(w.list->CellCheck(boldRow, 1));
    }
};

// As the class with Q_OBJECT is defined here and not in a header, its moc output is included below
// it.
QTEST_MAIN(tst_ControlPainting)
#include "tst_controlpainting.moc"
