#include "settingvaluecell.h"

#include "listbox/celltext.h"
#include "model/epropertytype.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QSize>

namespace SettingValueCell {

int fileListCount(const QString &value)
{
    return value.isEmpty() ? 0 : int(value.count(QLatin1Char('\n'))) + 1;
}

std::optional<QString> ownText(qint64 type, const QString &value, int cellWidth, const QFontMetrics &measure)
{
    if (type == ePropertyType::FileList)
        return QString::number(CellText::countedOnce(value, fileListCount)) + QStringLiteral(" Items");
    // The cell has one line, which the list would fill with the first lines squeezed into the
    // row: code with line breaks is always drawn here, each break shown as a blank.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const auto line = [](const QString &text) { return QString(text).replace(lineBreak, QStringLiteral(" ")); };
    // Only what the cell can show is handed on: a value cut there is wider than the cell, and the
    // cut lies past the ellipsis.
    const qsizetype shown = CellText::shownLength(value, measure, cellWidth - kButtonReserve, line);
    if (shown < value.size())
        return line(value.left(shown));
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return line(value);
    if (measure.horizontalAdvance(value) > cellWidth - kButtonReserve)
        return value;
    return std::nullopt;
}

void draw(QPainter &g, const QString &text, const QSize &cell, int buttonsLeft)
{
    const QFontMetrics metrics(g.font());
    // A caption wider than the reserve would otherwise hide the text's end and its ellipsis.
    const int room = qMax(0, qMin(cell.width() - kButtonReserve, buttonsLeft - 3));
    const QString shown = metrics.elidedText(text, Qt::ElideRight, room);
    const qreal baseline = (cell.height() - metrics.height()) * 0.5 + metrics.ascent();
    g.drawText(QPointF(0, baseline), shown);
}

} // namespace SettingValueCell
