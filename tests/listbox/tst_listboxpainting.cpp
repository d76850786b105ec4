#include "listrestfixture.h"
#include "listbox/megalistpainter.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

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

private slots:
    void cellButtonsPaintRightAligned_data();
    void cellButtonsPaintRightAligned();
    void noButtonRowsAndSecondButton();
    void ownerPaintsOverHighlightAndSuppressesText();
    void alternatingRows();
    void gradientSelection();
    void draggedColumnAndDropTargetAndArrows();
    void horizontalScrollingIsReportedOnce();
};

void TstListboxPainting::cellButtonsPaintRightAligned_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("beveled");
    QTest::addColumn<QColor>("body");
    QTest::addColumn<QColor>("caption");
    QTest::newRow("plain") << false << false << QColor(0x88, 0x99, 0xBC) << QColor(Qt::white);
    QTest::newRow("plain, selected row") << true << false << QColor(Qt::white) << QColor(0x88, 0xA0, 0xC6);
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
                 beveled ? QColor(Qt::white) : QColor(0x88, 0x99, 0xBC), 6));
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
    const QColor pill(0x88, 0x99, 0xBC);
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
    const QColor highlight = list.palette().color(QPalette::Inactive, QPalette::Highlight);
    // The owner's background stays on top of the highlight...
    QVERIFY(near(image.pixel(cell.left() + 3, cell.top() + 3), green, 4));
    // ...the highlight fills the rest of the selected cell...
    QVERIFY(near(image.pixel(cell.right() - 3, cell.bottom() - 1), highlight, 4)
            || near(image.pixel(cell.right() - 3, cell.bottom() - 1),
                    list.palette().color(QPalette::Active, QPalette::Highlight), 4));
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

QTEST_MAIN(TstListboxPainting)
#include "tst_listboxpainting.moc"
