/*
 * Gives list tests a MegaListbox with predictable cells and a clock they set themselves, plus
 * helpers to show it, convert its coordinates to the viewport's and compare its painted colours.
 */
#pragma once

#include "listbox/megalistbox.h"

#include <QApplication>
#include <QImage>
#include <QTest>

// A list with controllable ticks, filled with rows of "r<row>c<column>" cells.
class TestList : public MegaListbox
{
public:
    using MegaListbox::MegaListbox;
    // The list reads its time here, so a test decides how far apart two clicks are.
    qint64 Ticks() const override { return ticks; }
    qint64 ticks = 1000;
};

inline void fillList(MegaListbox &list, int rows, const QList<int> &widths, bool heading = true)
{
    list.setColumnCount(int(widths.size()));
    list.setHasHeading(heading);
    list.setDefaultRowHeight(20);
    for (int c = 0; c < widths.size(); ++c) {
        list.setHeading(c, QStringLiteral("H%1").arg(c));
        list.setWidthActual(c, widths.at(c));
    }
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < widths.size(); ++c)
            cells.append(QStringLiteral("r%1c%2").arg(r).arg(c));
        list.AddRow(cells);
    }
}

inline void showList(MegaListbox &list, int width = 400, int height = 300)
{
    list.resize(width, height);
    list.show();
    // QVERIFY returns from this helper only: if the window never appears, the test is marked
    // failed but the caller runs on.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
}

// List coordinates -> the viewport's, where Qt delivers mouse events.
inline QPoint vp(const MegaListbox &list, const QPoint &listPoint)
{
    return listPoint - list.viewport()->pos();
}

inline QImage grabList(MegaListbox &list)
{
    return list.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Compares channel by channel and ignores alpha, so small rounding differences in painting pass.
inline bool near(QRgb a, const QColor &b, int tolerance = 2)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
        && qAbs(qBlue(a) - b.blue()) <= tolerance;
}
