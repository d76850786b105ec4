// Reading control XML from outside: files, the clipboard, one option with many unknown
// properties; each beside a bare QXmlStreamReader pass over the same text, at 1,000 and 10,000
// items so that the time per item shows whether the reading stays linear.
#include "benchfixtures.h"
#include "peakprobe.h"
#include "catalogue/controltypes.h"
#include "lists/clstcontroleditor.h"
#include "model/epropertytype.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/recordinginteraction.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

namespace {

// The controls as Copy puts them on the clipboard: option elements joined by LF.
const QString &clipboardText(int count)
{
    static QHash<int, QString> texts;
    if (!texts.contains(count)) {
        mWidgetControlHelper::LoadControlTypes();
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << benchfixtures::fullControlCode(i);
        texts.insert(count, items.join(QLatin1Char('\n')));
    }
    return texts[count];
}

// The options element of "info.xml".
const QString &optionsText(int count)
{
    static QHash<int, QString> texts;
    if (!texts.contains(count))
        texts.insert(count, QStringLiteral("<options>\n") + clipboardText(count) + QStringLiteral("\n</options>"));
    return texts[count];
}

// One Text Field option with `count` properties that no control type has.
const QString &unknownPropertiesText(int count)
{
    static QHash<int, QString> texts;
    if (!texts.contains(count)) {
        QString text = QStringLiteral("<option><controlType>1</controlType><optionName>t</optionName>");
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("<unknown%1>value %1</unknown%1>").arg(i);
        texts.insert(count, text + QStringLiteral("</option>"));
    }
    return texts[count];
}

// FromCode into a fresh list each time; making and dropping the list are not timed.
void timeFromCode(benchmark::State &state, const QString &text, qint64 expectedRows, const char *shortfall)
{
    if (benchfixtures::timeOnNewList(state, [&](cLSTControlEditor &list) { list.FromCode(text); }) != expectedRows)
        state.SkipWithError(shortfall);
}

void perItem(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// ---- Control XML of a file ----

void BM_Floor_OptionsText(benchmark::State &state)
{
    const QString &text = optionsText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfixtures::countStartElements(text));
    perItem(state);
}
BENCHMARK(BM_Floor_OptionsText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FromCode_Controls(benchmark::State &state)
{
    const QString &text = optionsText(int(state.range(0)));
    timeFromCode(state, text, state.range(0), "not every control was read");
    perItem(state);
}
BENCHMARK(BM_FromCode_Controls)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- Pasting ----

void BM_Floor_PastedText(benchmark::State &state)
{
    const QString text = QStringLiteral("<options>") + clipboardText(int(state.range(0))) + QStringLiteral("</options>");
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfixtures::countStartElements(text));
    perItem(state);
}
BENCHMARK(BM_Floor_PastedText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Into an empty list, where every name is free: each pasted control is checked against all
// names before it.
void BM_Paste_Controls(benchmark::State &state)
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    const int count = int(state.range(0));
    QGuiApplication::clipboard()->setText(clipboardText(count));
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<cLSTControlEditor>();
        state.ResumeTiming();
        list->_EditPaste_Action();
        state.PauseTiming();
        if (list->ListCount() != count || !user.messages.isEmpty())
            state.SkipWithError("not every control was pasted");
        list.reset();
        state.ResumeTiming();
    }
    perItem(state);
}
BENCHMARK(BM_Paste_Controls)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- One option with many unknown properties ----

void BM_Floor_UnknownProperties(benchmark::State &state)
{
    const QString &text = unknownPropertiesText(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfixtures::countStartElements(text));
    perItem(state);
}
BENCHMARK(BM_Floor_UnknownProperties)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FromCode_UnknownProperties(benchmark::State &state)
{
    const QString &text = unknownPropertiesText(int(state.range(0)));
    timeFromCode(state, text, 1, "the option was not read");
    perItem(state);
}
BENCHMARK(BM_FromCode_UnknownProperties)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- Peak memory ----

// The highest resident size while 1,000 full controls are read, above the size before, beside
// the size of the text. Meaningful only when run alone:
// --benchmark_filter=BM_PeakMemory_FullControls
void BM_PeakMemory_FullControls(benchmark::State &state)
{
    const QString &text = optionsText(1000);
    {
        // Fonts, styles and the catalogue are loaded once per program, not per reading.
        cLSTControlEditor warmUp;
        warmUp.FromCode(optionsText(1));
    }
    qint64 peak = -1;
    qint64 kept = -1;
    for (auto _ : state) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) {
            state.SkipWithError("the peak resident size cannot be reset");
            return;
        }
        clear.close();
        const qint64 before = peakprobe::statusKilobytes("VmRSS:");
        const qint64 heapBefore = qint64(mallinfo2().uordblks);
        {
            cLSTControlEditor list;
            list.FromCode(text);
            benchmark::DoNotOptimize(list.ListCount());
            kept = qint64(mallinfo2().uordblks) - heapBefore;
        }
        peak = (peakprobe::statusKilobytes("VmHWM:") - before) * 1024;
    }
    const qint64 utf8 = text.toUtf8().size();
    state.counters["text_utf8_bytes"] = double(utf8);
    state.counters["text_utf16_bytes"] = double(text.size() * 2);
    state.counters["peak_bytes"] = double(peak);
    state.counters["list_heap_bytes"] = double(kept); // the heap the read list itself holds
    state.counters["peak_per_utf8_byte"] = double(peak) / double(utf8);
}
BENCHMARK(BM_PeakMemory_FullControls)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
