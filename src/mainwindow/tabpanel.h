#pragma once

#include <QTabWidget>

class ScrolledCanvas;

// The window's tab panel. Its pages count from 0 here, while a control's page counts from 1. Each
// page is a scrolled canvas that holds the page's controls.
class TabPanel : public QTabWidget
{
    Q_OBJECT
public:
    explicit TabPanel(QWidget *parent = nullptr);

    // Where the pages lie inside a panel of that size. Qt lays the pages out only while the panel
    // is shown; this gives the same place at any time, for the controls of a hidden window.
    QRect pageRectAt(const QSize &panelSize) const;

    // The page, counted from 0, or nullptr; and the page whose canvas holds the control, or -1.
    ScrolledCanvas *page(int index) const;
    int pageHolding(const QWidget *control) const;
};
