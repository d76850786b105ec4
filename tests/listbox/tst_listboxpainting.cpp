#include "filledlistfixture.h"
#include "listbox/celltext.h"
#include "listbox/megalistpainter.h"
#include "platform/shownline.h"
#include "platform/darkmode.h"

#include <QHash>

#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QtTest>

namespace {
// A plain button's pill, darkened until its white caption reads at 4.5:1.
const QColor kPlainPill = Platform::readableOn(QColor(0x88, 0x99, 0xBC), Qt::white, 4.5);
} // namespace

class TstListboxPainting : public QObject
{
    Q_OBJECT

private:
    // Whether any pixel of the rectangle is near the colour.
    static bool anyPixel(const QImage &image, const QRect &rect, const QColor &colour, int tolerance = 40)
    {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (near(image.pixel(x, y), colour, tolerance))
                    return true;
        return false;
    }

    // The most frequent colour of the rectangle: what lies behind whatever is drawn there.
    static QColor dominant(const QImage &image, const QRect &rect)
    {
        QHash<QRgb, int> counts;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                ++counts[image.pixel(x, y)];
        QRgb best = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                best = it.key();
            }
        return QColor(best);
    }
    // The strongest contrast of any pixel of the rectangle against the colour.
    static double strongest(const QImage &image, const QRect &rect, const QColor &against)
    {
        double ratio = 1;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                ratio = std::max(ratio, Platform::contrastRatio(QColor(image.pixel(x, y)), against));
        return ratio;
    }
    static QPalette darkPalette()
    {
        QPalette p;
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(g, QPalette::Window, QColor(0x2D, 0x2D, 0x2D));
            p.setColor(g, QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
            p.setColor(g, QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
            p.setColor(g, QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
            p.setColor(g, QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
            p.setColor(g, QPalette::Button, QColor(0x35, 0x35, 0x35));
            p.setColor(g, QPalette::ButtonText, QColor(0xE8, 0xE8, 0xE8));
            p.setColor(g, QPalette::Highlight, QColor(0x3A, 0x6E, 0xA5));
            p.setColor(g, QPalette::HighlightedText, Qt::white);
        }
        return p;
    }

private slots:
    void ownerRestyledTextIsDrawnInItsStyle();
    void textInTheButtonColumnEndsBeforeTheButtons();
    void cellsStayReadable_data();
    void cellsStayReadable();
    void cellButtonsPaintRightAligned_data();
    void cellButtonsPaintRightAligned();
    void noButtonRowsAndSecondButton();
    void buttonCaptionStaysOnItsPillAtLargerFonts();
    void ownerPaintsOverHighlightAndSuppressesText();
    void alternatingRows();
    void gradientSelection();
    void draggedColumnAndDropTargetAndArrows();
    void horizontalScrollingIsReportedOnce();
    void longTextsAreLaidOutOnlyAsFarAsTheyShow_data();
    void longTextsAreLaidOutOnlyAsFarAsTheyShow();
    void invisibleRunsAreLaidOutOnlyAsFarAsALineGoes();
};

void TstListboxPainting::ownerRestyledTextIsDrawnInItsStyle()
{
    MegaListbox list;
    fillList(list, 3, {200, 100});
    list.setDefaultRowHeight(30);
    list.setCell(0, 0, QStringLiteral("Sample"));
    list.setCell(1, 0, QStringLiteral("Sample"));
    const QColor red(0xD0, 0, 0);
    list.onCellTextPaint = [&](QPainter &g, int row, int column, int, int) {
        if (row == 1 && column == 0) {
            QFont font = g.font();
            font.setBold(true);
            font.setItalic(true);
            font.setPointSize(font.pointSize() + 6);
            g.setFont(font);
            g.setPen(red);
        }
        return false; // the list draws the text, in the style left here
    };
    showList(list);
    const QImage image = grabList(list);
    auto ink = [&](int row, int &redPixels) {
        const QRect cell = list.cellRect(row, 0);
        const QColor back = dominant(image, cell);
        int count = 0;
        redPixels = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c(image.pixel(x, y));
                if (Platform::contrastRatio(c, back) > 1.5)
                    ++count;
                if (c.red() > 150 && c.green() < 60 && c.blue() < 60)
                    ++redPixels;
            }
        return count;
    };
    int plainRed = 0;
    int styledRed = 0;
    const int plain = ink(0, plainRed);
    const int styled = ink(1, styledRed);
    QCOMPARE(plainRed, 0);
    QVERIFY2(styledRed > 20, qPrintable(QString::number(styledRed)));
    // Bold and larger: clearly more ink for the same text.
    QVERIFY2(styled > plain * 3 / 2, qPrintable(QStringLiteral("%1 vs %2").arg(styled).arg(plain)));
}

void TstListboxPainting::textInTheButtonColumnEndsBeforeTheButtons()
{
    MegaListbox list;
    fillList(list, 3, {100, 160});
    list.ButtonColumn = 1;
    auto button = std::make_shared<cListButton>();
    button->Caption = QStringLiteral("Edit...");
    list.AddButton(button);
    list.setCell(1, 1, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    showList(list);
    const QImage image = grabList(list);
    const QRect cell = list.cellRect(1, 1);
    const auto rects = MegaListPainter(list).buttonRects(1, cell.width(), cell.height());
    QCOMPARE(rects.size(), 1);
    const QRect pill = rects.first().second.translated(cell.topLeft());
    // The pill's left end, where its caption never reaches, shows the pill alone...
    const QRect end(pill.left() + 3, pill.top() + 4, 4, pill.height() - 8);
    QVERIFY2(strongest(image, end, QColor(image.pixel(end.topLeft()))) < 1.3, "text runs under the button");
    // ...and the text, cut with its ellipsis, ends just before it.
    const QRect before(pill.left() - 14, cell.top() + 2, 12, cell.height() - 4);
    QVERIFY(strongest(image, before, dominant(image, before)) > 3);
}

void TstListboxPainting::cellsStayReadable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("selected");
    QTest::newRow("light") << false << false;
    QTest::newRow("light, selected") << false << true;
    QTest::newRow("dark") << true << false;
    QTest::newRow("dark, selected") << true << true;
}

void TstListboxPainting::cellsStayReadable()
{
    QFETCH(bool, dark);
    QFETCH(bool, selected);
    MegaListbox list;
    if (dark)
        list.setPalette(darkPalette());
    fillList(list, 3, {120, 60, 160});
    list.setColumnType(1, MegaListbox::TypeCheckbox); // unticked
    list.ButtonColumn = 2;
    auto button = std::make_shared<cListButton>();
    button->Caption = QStringLiteral("Edit...");
    list.AddButton(button);
    showList(list);
    list.setFocus();
    if (selected)
        list.setListIndex(1);
    const QImage image = grabList(list);

    const QRect text = list.cellRect(1, 0).adjusted(1, 1, -1, -1);
    const QColor behind = dominant(image, text);
    QVERIFY2(strongest(image, text, behind) >= 4.5, qPrintable(behind.name()));

    const QRect box = list.cellRect(1, 1).adjusted(1, 1, -1, -1);
    QVERIFY(strongest(image, box, dominant(image, box)) >= 3.0);

    const QRect cell = list.cellRect(1, 2);
    const QRect pill = MegaListPainter(list).buttonRects(1, cell.width(), cell.height()).first().second.translated(
        cell.topLeft());
    const QRect inside = pill.adjusted(6, 2, -6, -2);
    const QColor body = dominant(image, inside);
    QVERIFY2(strongest(image, inside, body) >= 4.5, qPrintable(body.name()));
}

void TstListboxPainting::cellButtonsPaintRightAligned_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("beveled");
    QTest::addColumn<QColor>("body");
    QTest::addColumn<QColor>("caption");
    // The plain pill and the selected caption are darkened until the caption reads at 4.5:1.
    QTest::newRow("plain") << false << false << kPlainPill << QColor(Qt::white);
    QTest::newRow("plain, selected row") << true << false << QColor(Qt::white)
                                         << Platform::readableOn(QColor(0x88, 0xA0, 0xC6), Qt::white, 4.5);
    QTest::newRow("bevelled") << false << true << QColor(Qt::white) << QColor(0x22, 0x22, 0x22);
}

void TstListboxPainting::cellButtonsPaintRightAligned()
{
    QFETCH(bool, selected);
    QFETCH(bool, beveled);
    QFETCH(QColor, body);
    QFETCH(QColor, caption);

    MegaListbox list;
    fillList(list, 3, {150, 200});
    list.ButtonColumn = 1;
    auto button = std::make_shared<cListButton>();
    button->Caption = QStringLiteral("Edit...");
    button->Beveled = beveled;
    list.AddButton(button);
    showList(list);
    if (selected)
        list.setListIndex(1);

    const QImage image = grabList(list);
    const QRect cell = list.cellRect(1, 1);
    const int w = MegaListPainter::buttonWidth(button->Caption);
    const int right = cell.right() + 1 - 5;
    const int left = right - w;
    const int top = cell.top() + (cell.height() - 16) / 2;
    const int mid = top + 8;
    // The pill's body just inside its left end, where no caption is drawn.
    QVERIFY2(near(image.pixel(left + 3, mid), body, 6),
             qPrintable(QColor(image.pixel(left + 3, mid)).name()));
    // The caption is drawn in its colour in the middle of the pill.
    QVERIFY(anyPixel(image, QRect(left + 6, top + 2, w - 12, 12), caption, 60));
    // The 5-pixel gap at the cell's right edge is not part of the button.
    QVERIFY(!near(image.pixel(right + 2, mid), body, 6) || body == QColor(Qt::white));
    // Row 2 carries the button too (row 0 is Qt's current row, under its focus frame).
    const QRect cell0 = list.cellRect(2, 1);
    QVERIFY(near(image.pixel(left + 3, cell0.top() + (cell0.height() - 16) / 2 + 8),
                 beveled ? QColor(Qt::white) : kPlainPill, 6));
}

void TstListboxPainting::noButtonRowsAndSecondButton()
{
    MegaListbox list;
    fillList(list, 3, {150, 250});
    list.ButtonColumn = 1;
    auto first = std::make_shared<cListButton>();
    first->Caption = QStringLiteral("Edit...");
    auto second = std::make_shared<cListButton>(); // caption from the owner
    list.AddButton(first);
    list.AddButton(second);
    list.onGetButtonCaption = [](int row) { return row == 1 ? QStringLiteral("*NoButton*") : QStringLiteral("More"); };
    showList(list);

    const QImage image = grabList(list);
    const QColor pill = kPlainPill;
    const int w1 = MegaListPainter::buttonWidth(QStringLiteral("Edit..."));
    const int w2 = MegaListPainter::buttonWidth(QStringLiteral("More"));
    for (int row : {2, 1}) {
        const QRect cell = list.cellRect(row, 1);
        const int mid = cell.top() + (cell.height() - 16) / 2 + 8;
        const int right1 = cell.right() + 1 - 5;
        const int right2 = right1 - w1 - 5;
        QVERIFY(near(image.pixel(right1 - w1 + 3, mid), pill, 6));
        // The owner's caption draws a second pill 5 pixels to the left, except on "*nobutton*" rows.
        QCOMPARE(near(image.pixel(right2 - w2 + 3, mid), pill, 6), row == 2);
        QVERIFY(!near(image.pixel(right2 + 2, mid), pill, 6));
    }
    QCOMPARE(list.getButtonCaptionForRow(0), QStringLiteral("More"));
    QCOMPARE(list.getButtonWidthForRow(0), w2);
}

void TstListboxPainting::buttonCaptionStaysOnItsPillAtLargerFonts()
{
    // With a 14 pt application font the caption is taller than the pill of the design font: the
    // pill grows with it, so no part of the caption lies beside the pill's rounded ends.
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSize(14);
    QApplication::setFont(large);
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    MegaListbox list;
    list.setPalette(darkPalette());
    fillList(list, 3, {150, 250});
    list.setDefaultRowHeight(24);
    list.ButtonColumn = 1;
    auto button = std::make_shared<cListButton>();
    button->Caption = QStringLiteral("Edit...");
    list.AddButton(button);
    list.setCell(1, 1, QString());
    showList(list);
    const QImage image = grabList(list);
    const QRect cell = list.cellRect(1, 1);
    const QRect pill = MegaListPainter(list).buttonRects(1, cell.width(), cell.height()).first().second.translated(
        cell.topLeft());
    QVERIFY(cell.contains(pill));
    // The pill's body, with a pixel of its smoothed edge.
    QPainterPath body;
    body.addRoundedRect(QRectF(pill).adjusted(-1, -1, 1, 1), 9, 9);
    // Above and below the caption the pill's body shows: the caption's line fits the pill.
    for (int y : {pill.top() + 1, pill.bottom() - 1})
        QVERIFY2(!anyPixel(image, QRect(pill.left() + 8, y, pill.width() - 16, 1), Qt::white, 90),
                 qPrintable(QStringLiteral("caption on the pill's edge in a pill %1 high").arg(pill.height())));
    QStringList beside;
    for (int y = pill.top(); y <= pill.bottom(); ++y)
        for (int x = pill.left(); x <= pill.right(); ++x)
            if (!body.contains(QPointF(x + 0.5, y + 0.5)) && near(image.pixel(x, y), Qt::white, 90))
                beside << QStringLiteral("%1,%2").arg(x - pill.left()).arg(y - pill.top());
    QVERIFY2(beside.isEmpty(), qPrintable(QStringLiteral("caption beside the pill at ") + beside.join(QLatin1Char(' '))));
}

void TstListboxPainting::ownerPaintsOverHighlightAndSuppressesText()
{
    MegaListbox list;
    fillList(list, 3, {150, 150});
    const QColor green(0, 200, 0);
    list.onCellBackgroundPaint = [&](QPainter &g, int row, int column) {
        if (column == 0 && row == 1)
            g.fillRect(QRect(0, 0, 10, 10), green);
        return false;
    };
    list.onCellTextPaint = [&](QPainter &g, int row, int column, int x, int y) {
        if (row == 1 && column == 0) {
            g.setPen(Qt::white); // the control list draws selected rows in white
            g.setFont(QFont(g.font().family(), 14, QFont::Black));
            g.drawText(x, y, QStringLiteral("WWW"));
            return true;
        }
        return row == 2 && column == 1; // no text at all there
    };
    showList(list);
    list.setListIndex(1);

    const QImage image = grabList(list);
    const QRect cell = list.cellRect(1, 0);
    // The highlight, darkened where white text would not read on it.
    const QColor highlight =
        Platform::readableOn(list.palette().color(QPalette::Inactive, QPalette::Highlight), Qt::white, 4.5);
    // The owner's background stays on top of the highlight...
    QVERIFY(near(image.pixel(cell.left() + 3, cell.top() + 3), green, 4));
    // ...the highlight fills the rest of the selected cell...
    QVERIFY(near(image.pixel(cell.right() - 3, cell.bottom() - 1), highlight, 4)
            || near(image.pixel(cell.right() - 3, cell.bottom() - 1),
                    Platform::readableOn(list.palette().color(QPalette::Active, QPalette::Highlight), Qt::white, 4.5),
                    4));
    // ...and the owner's white text shows on it.
    QVERIFY(anyPixel(image, cell.adjusted(12, 0, 0, 0), Qt::white, 30));

    // The suppressed cell shows no text, its neighbour does.
    auto hasDarkText = [&](const QRect &r) { return anyPixel(image, r.adjusted(1, 1, -1, -1), Qt::black, 90); };
    QVERIFY(!hasDarkText(list.cellRect(2, 1)));
    QVERIFY(hasDarkText(list.cellRect(2, 0)));
}

void TstListboxPainting::alternatingRows()
{
    MegaListbox list;
    fillList(list, 3, {150, 150});
    list.UseAlternateRows = true;
    showList(list);
    const QImage image = grabList(list);
    for (int row = 0; row < 3; ++row) {
        const QRect cell = list.cellRect(row, 1);
        const QColor expected = row % 2 ? list.OddColor : list.EvenColor;
        QVERIFY2(near(image.pixel(cell.right() - 4, cell.center().y()), expected, 1), qPrintable(QString::number(row)));
        QVERIFY(near(image.pixel(cell.right() - 4, cell.top()), QColor(0xED, 0xED, 0xED), 1));
        QVERIFY(near(image.pixel(cell.right() - 4, cell.top() + 1), QColor(0xF7, 0xF9, 0xFC), 1));
    }

    // The empty rows below the last one go on alternating.
    const QRect last = list.cellRect(2, 1);
    const int h = list.GetRowHeight();
    QVERIFY(near(image.pixel(last.right() - 4, last.bottom() + h / 2), list.OddColor, 1));
    QVERIFY(near(image.pixel(last.right() - 4, last.bottom() + h + h / 2), list.EvenColor, 1));
    QVERIFY(near(image.pixel(last.right() - 4, last.bottom() + 1), QColor(0xED, 0xED, 0xED), 1));

    list.drawRowBorders = false;
    const QImage plain = grabList(list);
    const QRect cell = list.cellRect(0, 1);
    QVERIFY(near(plain.pixel(cell.right() - 4, cell.top()), list.EvenColor, 1));
}

void TstListboxPainting::gradientSelection()
{
    MegaListbox list;
    fillList(list, 3, {150, 150});
    list.UseGradient = true;
    showList(list);
    list.setListIndex(1);
    list.HasFocus = false; // inactive look

    const QImage image = grabList(list);
    const QRect cell = list.cellRect(1, 1);
    const int h = list.GetRowHeight();
    const int x = cell.right() - 4;
    QVERIFY(near(image.pixel(x, cell.top()), list.selectionGradientTopDisabled, 1));
    auto expectedAt = [&](int i) {
        const QColor s = list.selectionGradientStartDisabled;
        const QColor e = list.selectionGradientEndDisabled;
        auto mix = [&](int a, int b) { return int(double(a) * (h - i) / h + double(b) * i / h); };
        return QColor(mix(s.red(), e.red()), mix(s.green(), e.green()), mix(s.blue(), e.blue()));
    };
    QVERIFY(near(image.pixel(x, cell.top() + 1), expectedAt(1), 1));
    QVERIFY(near(image.pixel(x, cell.top() + h / 2), expectedAt(h / 2), 1));
    QVERIFY(near(image.pixel(x, cell.top() + h - 1), expectedAt(h - 1), 1));
    // Selected rows write in white, the others in black.
    QVERIFY(anyPixel(image, list.cellRect(1, 0).adjusted(0, 2, 0, -2), Qt::white, 20));
    QVERIFY(anyPixel(image, list.cellRect(0, 0), Qt::black, 60));
    // An unselected row keeps the plain background.
    QVERIFY(near(image.pixel(x, list.cellRect(0, 1).center().y()), list.palette().color(QPalette::Base), 1));
}

void TstListboxPainting::draggedColumnAndDropTargetAndArrows()
{
    MegaListbox list;
    fillList(list, 3, {150, 150});
    auto options = std::make_shared<MegaListOptions>(QStringList{QStringLiteral("a")});
    list.setColumnOptions(0, options);
    showList(list);
    list.setDraggingColumn(1);
    list.dragOverRow = 2;

    const QImage image = grabList(list);
    // The dragged column is plain grey, without text.
    const QRect dragged = list.cellRect(0, 1);
    for (int y = dragged.top(); y <= dragged.bottom(); ++y)
        for (int x = dragged.left(); x <= dragged.right(); x += 7)
            QVERIFY(near(image.pixel(x, y), QColor(0xB0, 0xB0, 0xB0), 1));
    // The drop target's outline runs along the left edge of its first cell.
    const QRect target = list.cellRect(2, 0);
    QVERIFY(near(image.pixel(target.left() + 1, target.center().y()), QColor(0x3E, 0x54, 0xDE), 2));
    QVERIFY(!near(image.pixel(list.cellRect(1, 0).left() + 1, list.cellRect(1, 0).center().y()),
                  QColor(0x3E, 0x54, 0xDE), 30));
    // The option arrows: an up and a down triangle near the right edge, around the row's middle.
    const QRect cell = list.cellRect(0, 0);
    const int m = int(list.GetRowHeight() * 0.5);
    QVERIFY(near(image.pixel(cell.left() + cell.width() - 6, cell.top() + m - 3), Qt::black, 40));
    QVERIFY(near(image.pixel(cell.left() + cell.width() - 6, cell.top() + m + 3), Qt::black, 40));
    QVERIFY(!near(image.pixel(cell.left() + cell.width() - 6, cell.top() + m), Qt::black, 40));

    list.setColumnOptions(0, nullptr);
    QCOMPARE(list.mPopupOptions.size(), 1);
    const QImage without = grabList(list);
    QVERIFY(!near(without.pixel(cell.left() + cell.width() - 6, cell.top() + m - 3), Qt::black, 40));
}

void TstListboxPainting::horizontalScrollingIsReportedOnce()
{
    MegaListbox list;
    fillList(list, 3, {300, 300});
    showList(list, 300, 200);
    QSignalSpy scrolls(&list, &MegaListbox::scrolledX);
    QList<int> preRows;
    connect(&list, &MegaListbox::PreBackGroundPaint, &list, [&](QPainter *g, int row, int) {
        QVERIFY(g);
        preRows.append(row);
    });
    grabList(list);
    QCOMPARE(scrolls.count(), 0);
    QVERIFY(preRows.contains(0) && preRows.contains(2));

    list.setScrollPositionX(30);
    grabList(list);
    QCOMPARE(scrolls.count(), 1);
    QCOMPARE(scrolls.at(0).at(0).toInt(), 30);
    list.setScrollPositionX(0);
    grabList(list);
    QCOMPARE(scrolls.count(), 2);
    QCOMPARE(scrolls.at(1).at(0).toInt(), -30);
    QCOMPARE(list.lastScrollX, 0);
}

void TstListboxPainting::longTextsAreLaidOutOnlyAsFarAsTheyShow_data()
{
    QTest::addColumn<QString>("unit");  // repeated until the text holds 2 MB
    QTest::addColumn<int>("reference"); // its first characters, shown the same
    QTest::newRow("one line") << QStringLiteral("Lorem ipsum dolor sit amet, ") << 600;
    QTest::newRow("surrogate pairs") << QStringLiteral("\U0001D4B3 漢字 ") << 600;
}

// A cell the list draws itself shows a text of megabytes as it shows its first characters, and
// measures it for the row no wider than those.
void TstListboxPainting::longTextsAreLaidOutOnlyAsFarAsTheyShow()
{
    QFETCH(QString, unit);
    QFETCH(int, reference);
    MegaListbox list;
    fillList(list, 3, {100, 250});
    showList(list);
    const QString text = unit.repeated(2 * 1024 * 1024 / unit.size());
    const QString first = text.left(reference);
    QVERIFY(QFontMetrics(list.font()).horizontalAdvance(first) > 250); // cut itself: its ellipsis shows
    const QRect cell = list.cellRect(1, 1);
    const auto cellImage = [&](const QString &value) {
        list.setCell(1, 1, value);
        const QImage image = grabList(list);
        const qreal ratio = image.devicePixelRatio();
        return image.copy(QRect(cell.topLeft() * ratio, cell.size() * ratio));
    };
    QCOMPARE(cellImage(text), cellImage(first));

    list.setCell(1, 1, text);
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    const QSize hint = list.itemDelegate()->sizeHint(option, list.model()->index(1, 1));
    QCOMPARE(hint.height(), 20);
    QVERIFY2(hint.width() < QFontMetrics(list.font()).horizontalAdvance(text.left(10000)),
             qPrintable(QString::number(hint.width())));
}

// A megabyte of characters that fill no width is laid out only as far as a line lays out, and the
// cut shows as an ellipsis where the cell draws its own text.
void TstListboxPainting::invisibleRunsAreLaidOutOnlyAsFarAsALineGoes()
{
    const QString text = QString(1024 * 1024, QChar(0x200B)) + QStringLiteral("Lorem ipsum dolor sit amet");
    const QFontMetrics metrics(QApplication::font());
    QCOMPARE(CellText::shownLength(text, metrics, 250), Platform::kMostShownOnALine);
    const QString elided = CellText::elided(text, metrics, 250);
    QVERIFY2(elided.size() <= Platform::kMostShownOnALine + 1, qPrintable(QString::number(elided.size())));
    QVERIFY(elided.endsWith(QChar(0x2026)));
    QVERIFY(metrics.horizontalAdvance(elided) <= 250);
}

QTEST_MAIN(TstListboxPainting)
#include "tst_listboxpainting.moc"
