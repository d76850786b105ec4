#include "listbox/megalistbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFolders = 500;
constexpr int kChildren = 20;

// 500 folder rows of 20 children each; the owner adds the children when a folder opens.
std::unique_ptr<MegaListbox> makeList(bool expandHalf)
{
    auto list = std::make_unique<MegaListbox>();
    list->setColumnCount(2);
    list->setHierarchical(true);
    MegaListbox *raw = list.get();
    QObject::connect(raw, &MegaListbox::ExpandRow, raw, [raw](int row) {
        const int folder = raw->RowTag(row).toInt();
        for (int j = 0; j < kChildren; ++j) {
            raw->AddRow(QStringList{QStringLiteral("F%1.%2").arg(folder).arg(j), QStringLiteral("value")});
            raw->setRowTag(raw->LastIndex(), folder * 100 + j);
        }
    });
    // An owner that follows the selection, as the windows' lists do.
    QObject::connect(raw, &MegaListbox::Change, raw, [raw] { benchmark::DoNotOptimize(raw->ListIndex()); });
    list->resize(500, 600);
    list->show();
    for (int i = 0; i < kFolders; ++i) {
        list->AddFolder(QStringLiteral("F%1").arg(i));
        list->setRowTag(list->LastIndex(), i * 100000);
    }
    if (expandHalf) {
        // From the bottom up, so that each folder's row number is still the one counted here.
        for (int i = kFolders - 2; i >= 0; i -= 2)
            list->setExpanded(i, true);
    }
    QCoreApplication::processEvents();
    return list;
}

// Filling: 500 folder rows, then every second folder opened (5,500 rows on screen, 10,000 children).
void BM_FillHalfExpanded(benchmark::State &state)
{
    for (auto _ : state) {
        auto list = makeList(true);
        benchmark::DoNotOptimize(list->ListCount());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillHalfExpanded)->Unit(benchmark::kMillisecond);

// Filling a flat list of 10,000 rows, one AddRow each.
void BM_FillFlat10000(benchmark::State &state)
{
    for (auto _ : state) {
        MegaListbox list;
        list.setColumnCount(2);
        list.show();
        for (int i = 0; i < 10000; ++i)
            list.AddRow(QStringList{QStringLiteral("row %1").arg(i), QStringLiteral("value")});
        benchmark::DoNotOptimize(list.ListCount());
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FillFlat10000)->Unit(benchmark::kMillisecond);

// Opening one collapsed folder in the middle (20 children) and closing it again, then a row lookup.
void BM_ExpandCollapse(benchmark::State &state)
{
    auto list = makeList(true);
    const int folder = list->getRowByRowTag(QString::number(251 * 100000));
    for (auto _ : state) {
        list->setExpanded(folder, true);
        benchmark::DoNotOptimize(list->Cell(folder + 20, 0));
        list->setExpanded(folder, false);
        benchmark::DoNotOptimize(list->Cell(list->ListCount() - 1, 0));
    }
}
BENCHMARK(BM_ExpandCollapse)->Unit(benchmark::kMicrosecond);

// Selecting a row (a selection change with SelectionChanged and Change).
void BM_SelectRow(benchmark::State &state)
{
    auto list = makeList(true);
    const int count = list->ListCount();
    int row = 0;
    for (auto _ : state) {
        row = (row + 2749) % count;
        list->setListIndex(row);
        benchmark::DoNotOptimize(list->ListIndex());
    }
}
BENCHMARK(BM_SelectRow)->Unit(benchmark::kMicrosecond);

// Finding the last row by its row tag (the whole list is walked).
void BM_LookupByRowTag(benchmark::State &state)
{
    auto list = makeList(true);
    const QString tag = list->RowTag(list->ListCount() - 1).toString();
    for (auto _ : state)
        benchmark::DoNotOptimize(list->getRowByRowTag(tag));
}
BENCHMARK(BM_LookupByRowTag)->Unit(benchmark::kMicrosecond);

// Finding the last row by its text, without regard to case.
void BM_LookupByText(benchmark::State &state)
{
    auto list = makeList(true);
    const QString text = list->Cell(list->ListCount() - 1, 0).toUpper();
    for (auto _ : state)
        benchmark::DoNotOptimize(list->IndexOf(text, 0, 0));
}
BENCHMARK(BM_LookupByText)->Unit(benchmark::kMicrosecond);

// Parent row and last child of rows anywhere in the list.
void BM_Hierarchy(benchmark::State &state)
{
    auto list = makeList(true);
    const int count = list->ListCount();
    int row = 0;
    for (auto _ : state) {
        row = (row + 2749) % count;
        const int parent = list->GetParentRow(row);
        benchmark::DoNotOptimize(list->GetLastChildOfRow(parent < 0 ? row : parent));
    }
}
BENCHMARK(BM_Hierarchy)->Unit(benchmark::kMicrosecond);

// Opening and then closing every folder of a shown list of the given number of rows (all folders
// open), 20 children per folder; the owner adds a folder's children when it opens. The phases are
// reported as open_ms and close_ms.
void BM_OpenCloseEveryFolder(benchmark::State &state)
{
    const int folders = int(state.range(0)) / 21;
    double open = 0;
    double close = 0;
    for (auto _ : state) {
        MegaListbox list;
        list.setColumnCount(2);
        list.setHierarchical(true);
        QObject::connect(&list, &MegaListbox::ExpandRow, &list, [&list](int row) {
            const int folder = list.RowTag(row).toInt();
            for (int j = 0; j < 20; ++j) {
                list.AddRow(QStringList{QStringLiteral("F%1.%2").arg(folder).arg(j), QStringLiteral("value")});
                list.setRowTag(list.LastIndex(), folder * 100 + j);
            }
        });
        for (int i = 0; i < folders; ++i) {
            list.AddFolder(QStringLiteral("F%1").arg(i));
            list.setRowTag(list.LastIndex(), i);
        }
        list.resize(500, 600);
        list.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0, row = 0; i < folders; ++i, row += 21)
            list.setExpanded(row, true);
        QCoreApplication::processEvents(); // laid out and painted
        const double last = timer.nsecsElapsed() / 1e6;
        open += last;
        timer.restart();
        for (int row = 0; row < folders; ++row)
            list.setExpanded(row, false);
        QCoreApplication::processEvents();
        close += timer.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(list.ListCount());
        state.SetIterationTime(timer.nsecsElapsed() / 1e9 + last / 1e3);
    }
    state.counters["open_ms"] = open / double(state.iterations());
    state.counters["close_ms"] = close / double(state.iterations());
}
BENCHMARK(BM_OpenCloseEveryFolder)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: a QTreeWidget doing the same with Qt's own calls: a folder's children made and added
// before it opens, taken out and deleted after it has closed.
void BM_OpenCloseEveryFolderFloorQTreeWidget(benchmark::State &state)
{
    const int folders = int(state.range(0)) / 21;
    double open = 0;
    double close = 0;
    for (auto _ : state) {
        QTreeWidget tree;
        tree.setColumnCount(2);
        tree.setUniformRowHeights(true);
        QList<QTreeWidgetItem *> items;
        for (int i = 0; i < folders; ++i) {
            auto *item = new QTreeWidgetItem(QStringList{QStringLiteral("F%1").arg(i)});
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            item->setData(0, Qt::UserRole, i);
            items.append(item);
        }
        tree.addTopLevelItems(items);
        tree.resize(500, 600);
        tree.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        for (QTreeWidgetItem *item : std::as_const(items)) {
            const int folder = item->data(0, Qt::UserRole).toInt();
            QList<QTreeWidgetItem *> children;
            for (int j = 0; j < 20; ++j) {
                auto *child = new QTreeWidgetItem(
                    QStringList{QStringLiteral("F%1.%2").arg(folder).arg(j), QStringLiteral("value")});
                child->setData(0, Qt::UserRole, folder * 100 + j);
                children.append(child);
            }
            item->addChildren(children);
            item->setExpanded(true);
        }
        QCoreApplication::processEvents();
        const double last = timer.nsecsElapsed() / 1e6;
        open += last;
        timer.restart();
        for (QTreeWidgetItem *item : std::as_const(items)) {
            item->setExpanded(false);
            qDeleteAll(item->takeChildren());
        }
        QCoreApplication::processEvents();
        close += timer.nsecsElapsed() / 1e6;
        benchmark::DoNotOptimize(tree.topLevelItemCount());
        state.SetIterationTime(timer.nsecsElapsed() / 1e9 + last / 1e3);
    }
    state.counters["open_ms"] = open / double(state.iterations());
    state.counters["close_ms"] = close / double(state.iterations());
}
BENCHMARK(BM_OpenCloseEveryFolderFloorQTreeWidget)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace
