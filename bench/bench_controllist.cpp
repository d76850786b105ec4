/*
 * Times reading a control list from options XML, writing it back, and repainting it, with a plain
 * Qt counterpart for the reading and the repainting as a yardstick. One generated text feeds the
 * code benchmarks and the shown list, and the yardstick tree is copied row by row from that list.
 * The two repaint benchmarks share one list that lives on between runs, so each sets its
 * visibility before timing.
 */
#include "benchfixtures.h"
#include "catalogue/controltypes.h"
#include "lists/clstcontroleditor.h"
#include "model/epropertytype.h"
#include "model/mwidgetcontrolhelper.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

namespace {

// The options XML of a widget with 1,000 controls of every type, every property set.
const QString &thousandControls()
{
    // Built on the first call and kept. Callers fetch it before their timed loop, so generating it
    // is not measured.
    static const QString text = benchfixtures::fullControls(1000);
    return text;
}

// The floor: one bare pass of the XML reader over the same text.
void BM_XmlStreamReaderPass(benchmark::State &state)
{
    const QString &text = thousandControls();
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfixtures::countStartElements(text));
}
BENCHMARK(BM_XmlStreamReaderPass)->Unit(benchmark::kMillisecond);

void BM_ControlListFromCode(benchmark::State &state)
{
    const QString &text = thousandControls();
    for (auto _ : state) {
        // A new list each round, so its construction and destruction are part of the time.
        cLSTControlEditor list;
        list.FromCode(text);
        benchmark::DoNotOptimize(list.ListCount());
    }
}
BENCHMARK(BM_ControlListFromCode)->Unit(benchmark::kMillisecond);

void BM_ControlListAsCode(benchmark::State &state)
{
    cLSTControlEditor list;
    list.FromCode(thousandControls());
    // A freshly read list is collapsed and has one row per control, so the row count is the
    // control count.
    if (list.ListCount() != 1000)
        state.SkipWithError("the list did not read 1,000 controls");
    for (auto _ : state)
        benchmark::DoNotOptimize(list.AsCode());
}
BENCHMARK(BM_ControlListAsCode)->Unit(benchmark::kMillisecond);

void BM_ControlListRoundTrip(benchmark::State &state)
{
    const QString &text = thousandControls();
    for (auto _ : state) {
        cLSTControlEditor list;
        list.FromCode(text);
        benchmark::DoNotOptimize(list.AsCode());
    }
}
BENCHMARK(BM_ControlListRoundTrip)->Unit(benchmark::kMillisecond);

// A shown control list of the 1,000 controls, every control expanded, scrolled to the middle.
struct ShownControls
{
    ShownControls()
    {
        list.resize(600, 800);
        list.FromCode(thousandControls());
        // From the bottom up: opening a row adds rows beneath it, which leaves the numbers of the
        // rows still to visit unchanged.
        for (int row = list.ListCount() - 1; row >= 0; --row)
            if (list.isControl(row))
                list.setExpanded(row, true);
        list.show();
        list.setScrollPosition(list.ListCount() / 2);
        QCoreApplication::processEvents();
    }
    cLSTControlEditor list;
};

// The floor: a QTreeWidget with the same rows and texts, expanded, shown at the same size.
struct ShownTree
{
    explicit ShownTree(const cLSTControlEditor &source)
    {
        tree.setColumnCount(2);
        tree.setHeaderLabels({QStringLiteral("Control Name"), QStringLiteral("Value")});
        tree.setUniformRowHeights(true);
        QTreeWidgetItem *folder = nullptr;
        for (int row = 0; row < source.ListCount(); ++row) {
            const QStringList texts{source.Cell(row, 0), source.Cell(row, 1)};
            // A row at depth 0 starts a new top-level item, and deeper rows go under the latest
            // one. Depths 0, 1, 1, 0 give two top-level items, the first with two children.
            if (source.RowDepth(row) == 0) {
                folder = new QTreeWidgetItem(&tree, texts);
            } else {
                auto *item = new QTreeWidgetItem(folder, texts);
                if (source.effectiveCellType(row, 1) == MegaListbox::TypeCheckbox)
                    item->setCheckState(1, source.CellCheck(row, 1) ? Qt::Checked : Qt::Unchecked);
            }
        }
        tree.expandAll();
        tree.resize(600, 800);
        tree.show();
        // The scroll range depends on the expanded rows and the window's size, so this comes after
        // both are set.
        tree.verticalScrollBar()->setValue(tree.verticalScrollBar()->maximum() / 2);
        QCoreApplication::processEvents();
    }
    QTreeWidget tree;
};

ShownControls &shownControls()
{
    static ShownControls shown;
    return shown;
}

void BM_RepaintExpandedControls(benchmark::State &state)
{
    ShownControls &shown = shownControls();
    // An earlier run leaves the list hidden, and repaint() does nothing on a hidden widget.
    shown.list.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        shown.list.viewport()->repaint();
    state.counters["rows"] = shown.list.ListCount();
    shown.list.hide();
}
BENCHMARK(BM_RepaintExpandedControls)->Unit(benchmark::kMicrosecond);

void BM_RepaintExpandedControlsFloorQTreeWidget(benchmark::State &state)
{
    ShownTree shown(shownControls().list);
    shownControls().list.hide();
    QCoreApplication::processEvents();
    for (auto _ : state)
        shown.tree.viewport()->repaint();
    int rows = 0;
    // The iterator visits children as well as top-level items, so the count compares with the
    // list's own row count.
    for (QTreeWidgetItemIterator it(&shown.tree); *it; ++it)
        ++rows;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RepaintExpandedControlsFloorQTreeWidget)->Unit(benchmark::kMicrosecond);

} // namespace
