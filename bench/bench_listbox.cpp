#include "listbox/megalistbox.h"

#include <QApplication>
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

} // namespace
