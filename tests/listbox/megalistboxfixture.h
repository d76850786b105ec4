#pragma once

#include "listbox/megalistbox.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

// A list with a tick counter the test sets, and a log of the events it raised in order.
class LoggingList : public MegaListbox
{
public:
    explicit LoggingList(QWidget *parent = nullptr) : MegaListbox(parent)
    {
        connect(this, &MegaListbox::SelectionChanged, this, [this](int row) { log << QStringLiteral("SelectionChanged(%1)").arg(row); });
        connect(this, &MegaListbox::Change, this, [this] { log << QStringLiteral("Change"); });
        connect(this, &MegaListbox::DoubleClick, this, [this](int row) { log << QStringLiteral("DoubleClick(%1)").arg(row); });
        connect(this, &MegaListbox::CellAction, this, [this](int row, int column) {
            log << QStringLiteral("CellAction(%1,%2)").arg(row).arg(column);
        });
        connect(this, &MegaListbox::ExpandRow, this, [this](int row) { log << QStringLiteral("ExpandRow(%1)").arg(row); });
        connect(this, &MegaListbox::CollapseRow, this, [this](int row) { log << QStringLiteral("CollapseRow(%1)").arg(row); });
    }

    qint64 ticks = 1000;
    qint64 Ticks() const override { return ticks; }

    QStringList log;

    // Named keys as the log shows them.
    static QString keyName(const QString &key) { return key.isEmpty() ? QString() : QString::number(key.at(0).unicode()); }

    // Viewport point at the middle of a cell, for QTest mouse events on the viewport.
    QPoint cellPoint(int row, int column = 0) const { return cellRect(row, column).center() - viewport()->pos(); }

    using MegaListbox::DeleteKey;
};

// Fills a hierarchical list with folder rows "F0".."F<n-1>" (row tag = folder number); expanding
// folder k adds the children "F<k>.0".."F<k>.<children-1>".
inline void fillFolders(MegaListbox &list, int folders, int children)
{
    list.setHierarchical(true);
    QObject::connect(&list, &MegaListbox::ExpandRow, &list, [&list, children](int row) {
        const int folder = list.RowTag(row).toInt();
        for (int j = 0; j < children; ++j)
            list.AddRow(QStringLiteral("F%1.%2").arg(folder).arg(j));
    });
    for (int i = 0; i < folders; ++i) {
        list.AddFolder(QStringLiteral("F%1").arg(i));
        list.setRowTag(list.LastIndex(), i);
    }
}

inline void showList(QWidget &widget)
{
    widget.resize(400, 300);
    widget.show();
    QApplication::setActiveWindow(&widget);
    QVERIFY(QTest::qWaitForWindowActive(&widget));
}
