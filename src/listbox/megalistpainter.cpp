#include "megalistpainter.h"

#include "celltext.h"
#include "megalistbox.h"
#include "model/stringfunctions.h"
#include "platform/darkmode.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {
const QColor kDraggedColumn(0xB0, 0xB0, 0xB0);
const QString kNoButton = QStringLiteral("*nobutton*");
const int kButtonHeight = 16;
const double kTextContrast = 4.5;    // text against what is behind it
const double kOutlineContrast = 3.0; // a check box's outline against the row

// The buttons' font and what is measured and drawn with it, kept until the application's font
// changes: asking the font database for the system font runs a fontconfig lookup on Linux.
struct ButtonCache
{
    QFont applicationFont;
    QFont font;
    int lineHeight = 0;
    bool ready = false;
    QHash<QString, int> widths;
    QHash<QString, QImage> pictures;
};

ButtonCache &cacheStore()
{
    static ButtonCache cache;
    return cache;
}

// Fonts and pictures go with the application, not at the program's very end.
void dropButtonCache()
{
    cacheStore() = ButtonCache();
}

ButtonCache &buttonCache()
{
    ButtonCache &cache = cacheStore();
    static const bool routine = [] {
        qAddPostRoutine(dropButtonCache);
        return true;
    }();
    Q_UNUSED(routine)
    const QFont current = QGuiApplication::font();
    if (!cache.ready || !(current == cache.applicationFont)) {
        cache.applicationFont = current;
        cache.font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
        cache.font.setBold(true);
        cache.lineHeight = QFontMetrics(cache.font).height();
        cache.widths.clear();
        cache.pictures.clear();
        cache.ready = true;
    }
    return cache;
}

// A pill holds its caption's line: taller than the design's where the buttons' font is larger,
// never taller than its cell.
int pillHeight(int cellHeight)
{
    return std::max(kButtonHeight, std::min(buttonCache().lineHeight, cellHeight));
}

} // namespace

bool MegaListPainter::isDarkMode(const MegaListbox &list)
{
    return Platform::isDarkMode(list);
}

QString MegaListPainter::captionFor(const cListButton &button, int row) const
{
    if (!button.Caption.isEmpty())
        return button.Caption;
    return m_list.GetButtonCaption(row);
}

int MegaListPainter::buttonWidth(const QString &caption)
{
    ButtonCache &cache = buttonCache();
    const auto found = cache.widths.constFind(caption);
    if (found != cache.widths.cend())
        return found.value();
    const int width = int(QFontMetricsF(cache.font).horizontalAdvance(caption) + 16);
    if (cache.widths.size() > 256)
        cache.widths.clear();
    cache.widths.insert(caption, width);
    return width;
}

int MegaListPainter::buttonsLeft(int row, int cellWidth, int cellHeight) const
{
    int left = cellWidth;
    for (const auto &[button, rect] : buttonRects(row, cellWidth, cellHeight))
        left = std::min(left, rect.left());
    return left;
}

QColor MegaListPainter::selectionFill() const
{
    const QPalette::ColorGroup group = m_list.HasFocus && m_list.isActiveWindow() ? QPalette::Active
                                                                                  : QPalette::Inactive;
    // Dark enough that white text on it stays readable, whatever the theme's highlight is.
    return Platform::readableOn(m_list.palette().color(group, QPalette::Highlight), Qt::white, kTextContrast);
}

QColor MegaListPainter::cellBackground(int row, bool selected) const
{
    if (selected && !m_list.UseGradient)
        return selectionFill();
    if (m_list.UseAlternateRows)
        return (row % 2) ? m_list.OddColor : m_list.EvenColor;
    return m_list.palette().color(QPalette::Active, QPalette::Base);
}

QList<std::pair<cListButtonRef, QRect>> MegaListPainter::buttonRects(int row, int cellWidth, int cellHeight) const
{
    QList<std::pair<cListButtonRef, QRect>> out;
    int used = 0;
    const int h = cellHeight;
    const int pill = pillHeight(h);
    for (const cListButtonRef &b : m_list.Buts) {
        if (!b)
            continue;
        const QString caption = captionFor(*b, row);
        if (caption.compare(kNoButton, Qt::CaseInsensitive) == 0)
            continue;
        const int w = buttonWidth(caption);
        used += w + 5;
        out.append({b, QRect(cellWidth - used, (h - pill) / 2, w, pill)});
    }
    return out;
}

void MegaListPainter::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const int row = m_list.rowOfIndex(index);
    const int column = index.column();
    const QRect rect = option.rect;
    const int gW = rect.width();
    const int gH = rect.height();

    painter->save();
    painter->translate(rect.topLeft());
    painter->setClipRect(QRect(0, 0, gW, gH));
    painter->setRenderHint(QPainter::Antialiasing, false);

    // The platform's highlight goes under the owner's painting so that an owner drawing white
    // text on selected rows stays readable.
    const bool selected = row >= 0 && row < m_list.ListCount() && m_list.Selected(row);

    painter->save();
    backgroundPass(*painter, row, column, gW, gH);
    painter->restore();

    const int textX = 4;
    const QFontMetrics fm(option.font);
    const int textY = (gH + fm.ascent() - fm.descent()) / 2;
    painter->save();
    const QColor background = cellBackground(row, selected);
    QColor textColour = selected ? QColor(Qt::white) : option.palette.color(QPalette::Active, QPalette::Text);
    if (m_list.UseGradient)
        textColour = selected ? QColor(Qt::white) : QColor(Qt::black);
    else
        textColour = Platform::readableOn(textColour, background, kTextContrast);
    QFont cellFont = option.font;
    const QVariant fontData = index.data(Qt::FontRole);
    if (fontData.isValid())
        cellFont = fontData.value<QFont>();
    painter->setFont(cellFont);
    painter->setPen(textColour);
    const bool dragged = m_list.DraggingColumn() >= 0 && m_list.DraggingColumn() == column;
    bool ownerDrewText = true;
    if (!dragged) {
        if (column == m_list.ButtonColumn)
            drawButtons(*painter, row, gW, gH);
        if (!m_list.NoAutoDrawOptionsMenu && m_list.ColumnOptions(column))
            m_list.DrawPopup(*painter, 0, gW);
        painter->setFont(cellFont);
        painter->setPen(textColour);
        ownerDrewText = textPass(*painter, row, column, textX, textY, gW, gH);
    }
    // The owner may restyle the text it leaves to the list: it is drawn in that style.
    TextStyle style{painter->font(), painter->pen().color(), background};
    painter->restore();
    if (!dragged) {
        painter->save();
        drawDefaultContents(*painter, option, index, row, column, style, !ownerDrewText);
        painter->restore();
    }
    painter->restore();
}

void MegaListPainter::fillAlternateRow(QPainter &g, int row, int gW, int gH)
{
    g.fillRect(QRect(0, 0, gW, gH), (row % 2) ? m_list.OddColor : m_list.EvenColor);
    if (m_list.drawRowBorders) {
        g.setPen(QColor(0xED, 0xED, 0xED));
        g.drawLine(0, 0, gW, 0);
        g.setPen(QColor(0xF7, 0xF9, 0xFC));
        g.drawLine(0, 1, gW, 1);
        g.setPen(QColor(0xE8, 0xEA, 0xED));
        g.drawLine(0, gH - 1, gW, gH - 1); // the last line inside the cell
    }
}

void MegaListPainter::paintEmptyRows(QPainter &painter)
{
    if (!m_list.UseAlternateRows)
        return;
    const int h = m_list.GetRowHeight();
    if (h <= 0)
        return;
    const int count = m_list.ListCount();
    QWidget *viewport = m_list.viewport();
    int row = count;
    int top = 0;
    if (count > 0) {
        const QRect last = m_list.visualRect(m_list.indexFromItem(m_list.itemAtRow(count - 1), 0));
        top = last.bottom() + 1;
        row = count;
        if (last.isNull())
            return;
    }
    const int width = viewport->width();
    for (; top < viewport->height(); top += h, ++row) {
        painter.save();
        painter.translate(0, top);
        fillAlternateRow(painter, row, width, h);
        painter.restore();
    }
}

bool MegaListPainter::backgroundPass(QPainter &g, int row, int column, int gW, int gH)
{
    const int scrollX = m_list.ScrollPositionX();
    if (scrollX != m_list.lastScrollX) {
        const int delta = scrollX - m_list.lastScrollX;
        m_list.lastScrollX = scrollX;
        emit m_list.scrolledX(delta);
    }
    if (m_list.DraggingColumn() >= 0 && m_list.DraggingColumn() == column) {
        g.fillRect(QRect(0, 0, gW, gH), kDraggedColumn);
        return true;
    }
    emit m_list.PreBackGroundPaint(&g, row, column);

    if (m_list.UseAlternateRows)
        fillAlternateRow(g, row, gW, gH);
    const bool inList = row >= 0 && row < m_list.ListCount();
    const bool selected = inList && m_list.Selected(row);
    if (inList) {
        if (selected && !m_list.UseGradient)
            g.fillRect(QRect(0, 0, gW, gH), selectionFill());
        if (selected && m_list.UseGradient) {
            const bool active = m_list.isActiveWindow() && m_list.isEnabled() && m_list.HasFocus;
            if (active)
                drawGradient(g, gW, m_list.SelectionGradientTop, m_list.SelectionGradientStart,
                             m_list.SelectionGradientEnd);
            else
                drawGradient(g, gW, m_list.selectionGradientTopDisabled, m_list.selectionGradientStartDisabled,
                             m_list.selectionGradientEndDisabled);
        }
        if (!m_list.NoAutoDrawOptionsMenu && m_list.ColumnOptions(column))
            m_list.DrawPopup(g, 0, gW);
    }
    g.save();
    const bool taken = m_list.CellBackgroundPaint(g, row, column);
    g.restore();
    if (taken)
        return true;
    if (inList && column == 0 && row == m_list.dragOverRow) {
        const int h = m_list.GetRowHeight();
        g.setPen(QPen(selected ? QColor(Qt::white) : QColor(0x3E, 0x54, 0xDE), 2));
        g.setBrush(Qt::NoBrush);
        g.drawRoundedRect(QRectF(1, 1, gW - 3, h - 2), h * 0.25, h * 0.25);
    }
    return m_list.UseGradient;
}

void MegaListPainter::drawGradient(QPainter &g, int gW, const QColor &top, const QColor &start, const QColor &end)
{
    const int h = m_list.GetRowHeight();
    if (h > 0) {
        for (int i = 0; i <= h; ++i) {
            auto mix = [&](int a, int b) { return int(double(a) * (h - i) / h + double(b) * i / h); };
            g.setPen(QColor(mix(start.red(), end.red()), mix(start.green(), end.green()), mix(start.blue(), end.blue())));
            g.drawLine(-1, i, gW, i);
        }
    } else if (h == 0) {
        g.setPen(start);
        g.drawLine(-1, 0, gW, 0);
    }
    g.setPen(top);
    g.drawLine(0, 0, gW, 0);
}

bool MegaListPainter::textPass(QPainter &g, int row, int column, int x, int y, int, int)
{
    if (m_list.DraggingColumn() >= 0 && m_list.DraggingColumn() == column)
        return true;
    return m_list.CellTextPaint(g, row, column, x, y);
}

void MegaListPainter::drawButtons(QPainter &g, int row, int gW, int gH)
{
    if (row < 0 || row >= m_list.ListCount())
        return;
    const bool selected = m_list.Selected(row);
    for (const auto &[button, rect] : buttonRects(row, gW, gH))
        drawButton(g, *button, captionFor(*button, row), rect, selected);
}

void MegaListPainter::drawButton(QPainter &g, const cListButton &button, const QString &caption, const QRect &rect,
                                 bool selected)
{
    const qreal ratio = m_list.isRetina ? 2.0 : 1.0;
    const QString key = QStringLiteral("%1|%2x%3|%4%5|%6")
                            .arg(caption)
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(int(button.Beveled))
                            .arg(int(selected))
                            .arg(ratio);
    ButtonCache &cache = buttonCache();
    auto found = cache.pictures.constFind(key);
    if (found == cache.pictures.cend()) {
        if (cache.pictures.size() > 64)
            cache.pictures.clear();
        found = cache.pictures.insert(key, buttonPicture(button, caption, rect.size(), selected, ratio));
    }
    g.drawImage(rect.topLeft(), found.value());
}

QImage MegaListPainter::buttonPicture(const cListButton &button, const QString &caption, const QSize &size,
                                      bool selected, qreal ratio)
{
    QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent); // the corners outside the pill stay see-through
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(0, 0, size.width(), size.height()), 8, 8);
    // Caption and pill keep text contrast in both selection states.
    QColor body;
    QColor captionColour;
    if (button.Beveled) {
        body = Qt::white;
        captionColour = QColor(0x22, 0x22, 0x22);
    } else if (selected) {
        body = Qt::white;
        captionColour = Platform::readableOn(QColor(0x88, 0xA0, 0xC6), body, kTextContrast);
    } else {
        captionColour = Qt::white;
        body = Platform::readableOn(QColor(0x88, 0x99, 0xBC), captionColour, kTextContrast);
    }
    p.fillPath(pill, body);
    if (button.Beveled) {
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        p.drawPath(pill);
    }
    p.setPen(captionColour);
    p.setFont(buttonCache().font);
    const QFontMetrics fm(p.font());
    const int left = (size.width() - fm.horizontalAdvance(caption)) / 2 + 1;
    const int baseline = fm.ascent() + (size.height() - fm.height()) / 2;
    p.drawText(left, baseline, caption);
    return picture;
}

void MegaListPainter::drawDefaultContents(QPainter &g, const QStyleOptionViewItem &option, const QModelIndex &index,
                                          int row, int column, const TextStyle &style, bool withText)
{
    QStyleOptionViewItem opt(option);
    opt.rect = QRect(0, 0, option.rect.width(), option.rect.height());
    const bool inList = row >= 0 && row < m_list.ListCount();
    // Text in the button column ends where the buttons begin, its ellipsis in sight.
    if (inList && column == m_list.ButtonColumn && !m_list.Buts.isEmpty()) {
        const int left = buttonsLeft(row, opt.rect.width(), opt.rect.height());
        if (left < opt.rect.width())
            opt.rect.setWidth(std::max(0, left - 3));
    }
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    opt.backgroundBrush = Qt::NoBrush;
    opt.features = QStyleOptionViewItem::None;
    opt.text.clear();
    if (withText) {
        // The style lays out all it is given: a long value goes only as far as the cell shows it.
        const QString text = index.data(Qt::DisplayRole).toString();
        opt.text = text.left(CellText::shownLength(text, QFontMetrics(style.font), opt.rect.width()));
    }
    if (!opt.text.isEmpty())
        opt.features |= QStyleOptionViewItem::HasDisplay;
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    opt.displayAlignment = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : (Qt::AlignLeft | Qt::AlignVCenter);
    const bool checkBox = inList && m_list.effectiveCellType(row, column) == MegaListbox::TypeCheckbox;
    if (checkBox) {
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        opt.checkState = m_list.CellState(row, column);
    }
    opt.font = style.font;
    opt.fontMetrics = QFontMetrics(style.font);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        opt.palette.setColor(group, QPalette::Text, style.colour);
        opt.palette.setColor(group, QPalette::HighlightedText, style.colour);
    }
    opt.widget = &m_list;
    m_list.style()->drawControl(QStyle::CE_ItemViewItem, &opt, &g, &m_list);
    if (checkBox)
        drawCheckBox(g, opt, style);
}

void MegaListPainter::drawCheckBox(QPainter &g, const QStyleOptionViewItem &option, const TextStyle &style)
{
    // Drawn over the style's box, in the same place (where clicks are taken): the style derives its
    // outline from the window colour, which vanishes on dark rows.
    const QRect area = m_list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &m_list);
    if (area.isEmpty())
        return;
    const int side = std::min(area.width(), area.height());
    const QRectF box(area.x() + (area.width() - side) / 2 + 0.5, area.y() + (area.height() - side) / 2 + 0.5,
                     side - 1, side - 1);
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.fillRect(area, style.background);
    const QColor outline = Platform::readableOn(style.colour, style.background, kOutlineContrast);
    g.setPen(QPen(outline, 1));
    g.setBrush(style.background);
    g.drawRoundedRect(box, 2, 2);
    if (option.checkState != Qt::Unchecked) {
        QPen tick(outline, std::max(1.5, side / 8.0));
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        g.setPen(tick);
        const QRectF in = box.adjusted(side * 0.22, side * 0.22, -side * 0.22, -side * 0.22);
        if (option.checkState == Qt::PartiallyChecked) {
            g.drawLine(QPointF(in.left(), in.center().y()), QPointF(in.right(), in.center().y()));
        } else {
            const QPointF points[] = {QPointF(in.left(), in.center().y()),
                                      QPointF(in.left() + in.width() * 0.4, in.bottom()),
                                      QPointF(in.right(), in.top())};
            g.drawPolyline(points, 3);
        }
    }
    g.restore();
}
