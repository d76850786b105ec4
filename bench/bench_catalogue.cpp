#include "catalogue/controltypes.h"
#include "model/mwidgetcontrolhelper.h"

#include <benchmark/benchmark.h>

// The whole start-up load: preset definitions, widget setting definitions and the 19 prototypes.
static void BM_LoadCatalogue(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A complete catalogue makes the loader return at once; start each round from none.
        mWidgetControlHelper::pControlTypes.clear();
        state.ResumeTiming();
        mWidgetControlHelper::LoadControlTypes();
        benchmark::DoNotOptimize(mWidgetControlHelper::pControlTypes.size());
    }
}
// Once, as at start-up, then averaged over many rounds.
BENCHMARK(BM_LoadCatalogue)->Name("BM_LoadCatalogue/once")->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMicrosecond);
