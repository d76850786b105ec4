#pragma once

#include "clistbutton.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <utility>

class MegaListbox;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

// Paints the cells of a MegaListbox: its own background (alternating rows, gradient selection,
// dragged column, drop-target outline, option arrows), the cell buttons and the owner's additions.
// The same button rectangles serve the painting and the hit test, so a press acts on what is seen.
class MegaListPainter
{
public:
    explicit MegaListPainter(MegaListbox &list) : m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);

    // The buttons shown on a row, with their rectangles relative to a cell of the given size.
    QList<std::pair<cListButtonRef, QRect>> buttonRects(int row, int cellWidth, int cellHeight) const;
    // Caption of a button on a row: its own, or the owner's when empty.
    QString captionFor(const cListButton &button, int row) const;
    // Painted width of a button with the caption, in pixels.
    static int buttonWidth(const QString &caption);

    // The left edge of the leftmost button shown on the row (the cell's width when none).
    int buttonsLeft(int row, int cellWidth, int cellHeight) const;
    // What lies behind a cell's text: the selection, the alternating row colour or the base.
    QColor cellBackground(int row, bool selected) const;
    QColor selectionFill() const;

    static bool isDarkMode(const MegaListbox &list);

    // The alternating colours and border lines of the empty rows below the last row.
    void paintEmptyRows(QPainter &painter);

private:
    void fillAlternateRow(QPainter &g, int row, int gW, int gH);
    bool backgroundPass(QPainter &g, int row, int column, int gW, int gH);
    bool textPass(QPainter &g, int row, int column, int x, int y, int gW, int gH);
    void drawGradient(QPainter &g, int gW, const QColor &top, const QColor &start, const QColor &end);
    void drawButtons(QPainter &g, int row, int gW, int gH);
    void drawButton(QPainter &g, const cListButton &button, const QString &caption, const QRect &rect, bool selected);
    struct TextStyle
    {
        QFont font;
        QColor colour;
        QColor background;
    };
    static QImage buttonPicture(const cListButton &button, const QString &caption, const QSize &size, bool selected,
                                qreal ratio);
    void drawDefaultContents(QPainter &g, const QStyleOptionViewItem &option, const QModelIndex &index,
                             int row, int column, const TextStyle &style, bool withText);
    void drawCheckBox(QPainter &g, const QStyleOptionViewItem &option, const TextStyle &style);

    MegaListbox &m_list;
};
