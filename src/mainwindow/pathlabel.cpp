/*
 * Draws a plain-text label cut in the middle; painting, the tooltip and isElided all go through
 * shownText, so they agree on whether the text is cut at the present width.
 */
#include "pathlabel.h"

#include "platform/userinteraction.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>

PathLabel::PathLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QString PathLabel::shownText() const
{
    // The frame is already outside contentsRect, the margin is not: 200 wide with a margin of 4
    // leaves 192.
    const int available = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, qMax(0, available));
}

QSize PathLabel::minimumSizeHint() const
{
    // Any width will do: the text is cut to fit.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void PathLabel::paintEvent(QPaintEvent *event)
{
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Left and right alignment swap here under a right-to-left layout.
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shownText(), foregroundRole());
}

bool PathLabel::event(QEvent *event)
{
    // A tooltip set on the label wins and is left to QLabel.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (isElided())
            userInteraction().showToolTip(help->globalPos(), text(), this);
        else
            userInteraction().hideToolTip();
        return true;
    }
    return QLabel::event(event);
}
