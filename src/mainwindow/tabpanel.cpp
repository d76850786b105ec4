/*
 * Works out page geometry from the style instead of from laid-out widgets, and finds pages by
 * casting the tabs' widgets, so a tab with another kind of widget gives nullptr.
 */
#include "tabpanel.h"

#include "platform/scrolledcanvas.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

TabPanel::TabPanel(QWidget *parent) : QTabWidget(parent) {}

QRect TabPanel::pageRectAt(const QSize &panelSize) const
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), panelSize);
    // initStyleOption bounds the tab bar by the current size; measure it against the asked one.
    const QSize bar = tabBar()->sizeHint();
    // A bar wanting 500 in a panel 400 wide counts as 400.
    option.tabBarSize = QSize(qMin(bar.width(), panelSize.width()), bar.height());
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

ScrolledCanvas *TabPanel::page(int index) const
{
    return qobject_cast<ScrolledCanvas *>(widget(index));
}

int TabPanel::pageHolding(const QWidget *control) const
{
    // Only a direct child of a canvas matches; a widget nested deeper gives -1, as does a null
    // control.
    for (int index = 0; index < count(); ++index)
        if (ScrolledCanvas *p = page(index); p && control && control->parentWidget() == p->canvas())
            return index;
    return -1;
}
