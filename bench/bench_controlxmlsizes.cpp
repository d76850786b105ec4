// Control XML from outside at the largest sizes the readers take: 1 MB and 16 MB of text, read
// into a control list (as a file's controls are) and pasted, in the shapes that cost the most per
// byte. Time beside a bare QXmlStreamReader pass over the same text; peak memory (a fresh process
// per measurement, peakprobe.h) beside the size of the text in UTF-8. Equal time per MB at both
// sizes shows linear growth.
#include "benchfixtures.h"
#include "peakprobe.h"

#include "lists/clstcontroleditor.h"
#include "model/epropertytype.h"
#include "platform/recordinginteraction.h"

#include <QClipboard>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

enum Shape : int {
    TinyControls,      // option elements holding only their type: a full control each
    NamedControls,     // the same with an option name, as pasted
    FullControls,      // every property of every control given a value
    UnknownProperties, // one option with a property of a new name per element
    WindowOptions,     // empty window blocks
    ShapeCount,
};

const char *shapeName(int shape)
{
    static const char *const names[] = {"tiny", "named", "full", "unknown", "window"};
    return names[shape];
}

// The elements of a shape, about `bytes` long in UTF-8 (all of it ASCII), without a wrapping
// options element: as on the clipboard.
QString elements(int shape, qsizetype bytes)
{
    mWidgetControlHelper::LoadControlTypes();
    QString text;
    text.reserve(bytes + 4096);
    if (shape == UnknownProperties)
        text += QStringLiteral("<option><controlType>1</controlType>");
    for (int i = 0; text.size() < bytes; ++i) {
        switch (shape) {
        case TinyControls:
            text += QStringLiteral("<option><controlType>%1</controlType></option>").arg(i % 19 + 1);
            break;
        case NamedControls:
            text += QStringLiteral("<option><controlType>%1</controlType><optionName>n%2</optionName></option>")
                        .arg(i % 19 + 1 == 8 ? 1 : i % 19 + 1)
                        .arg(i);
            break;
        case FullControls:
            text += benchfixtures::fullControlCode(i) + QLatin1Char('\n');
            break;
        case UnknownProperties:
            text += QStringLiteral("<p%1/>").arg(i, 0, 36);
            break;
        case WindowOptions:
            text += QStringLiteral("<windowOption/>");
            break;
        }
    }
    if (shape == UnknownProperties)
        text += QStringLiteral("</option>");
    return text;
}

QString optionsText(int shape, qsizetype bytes)
{
    return QStringLiteral("<options>") + elements(shape, bytes) + QStringLiteral("</options>");
}

constexpr qsizetype kMB = 1000 * 1000;

void sizes(benchmark::internal::Benchmark *b)
{
    for (int shape = 0; shape < ShapeCount; ++shape)
        for (int mb : {1, 16})
            b->Args({shape, mb});
}

// ---- Time ----

// The floor of reading and of pasting: a bare pass over the options text.
void BM_ControlXml_Floor(benchmark::State &state)
{
    const QString text = optionsText(int(state.range(0)), state.range(1) * kMB);
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfixtures::countStartElements(text));
    state.SetLabel(shapeName(int(state.range(0))));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ControlXml_Floor)->Apply(sizes)->Unit(benchmark::kMillisecond);

// FromCode into a new list; making and dropping the list are not timed.
void BM_ControlXmlRead(benchmark::State &state)
{
    const QString text = optionsText(int(state.range(0)), state.range(1) * kMB);
    state.counters["rows"] = benchfixtures::timeOnNewList(state, [&](cLSTControlEditor &list) { list.FromCode(text); });
    state.SetLabel(shapeName(int(state.range(0))));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ControlXmlRead)->Apply(sizes)->Unit(benchmark::kMillisecond);

void pasteSizes(benchmark::internal::Benchmark *b)
{
    for (int shape : {int(NamedControls), int(FullControls)})
        for (int mb : {1, 16})
            b->Args({shape, mb});
}

// Edit > Paste into a new list holding nothing, so every name is free.
void BM_ControlXmlPaste(benchmark::State &state)
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    const QString text = elements(int(state.range(0)), state.range(1) * kMB);
    QGuiApplication::clipboard()->setText(text);
    state.counters["rows"] = benchfixtures::timeOnNewList(state, [](cLSTControlEditor &list) { list._EditPaste_Action(); });
    if (!user.messages.isEmpty())
        state.SkipWithError("the paste was refused in part");
    state.SetLabel(shapeName(int(state.range(0))));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ControlXmlPaste)->Apply(pasteSizes)->Unit(benchmark::kMillisecond);

// Edit > Paste of that many controls of one option name into a new list: the first hundred find
// free names, the rest none. Equal time per control at both counts shows linear growth.
void BM_ControlXmlPasteSameName(benchmark::State &state)
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    mWidgetControlHelper::LoadControlTypes();
    const qint64 count = state.range(0);
    QGuiApplication::clipboard()->setText(
        QStringLiteral("<option><controlType>1</controlType><optionName>same</optionName></option>").repeated(count));
    state.counters["rows"] = benchfixtures::timeOnNewList(state, [](cLSTControlEditor &list) { list._EditPaste_Action(); });
    state.counters["us_per_control"] =
        benchmark::Counter(double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ControlXmlPasteSameName)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// ---- Peak memory, a process per measurement ----

// "shape:bytes"; the text is made before the peak is set back, so it is not counted.
void measureReading(const QString &argument, bool paste)
{
    const int shape = argument.section(QLatin1Char(':'), 0, 0).toInt();
    const qsizetype bytes = argument.section(QLatin1Char(':'), 1, 1).toLongLong();
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    QString text = paste ? elements(shape, bytes) : optionsText(shape, bytes);
    const qint64 utf8 = text.toUtf8().size();
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        text.clear();
    }
    {
        // Fonts, styles and the catalogue load once per program, not per reading.
        cLSTControlEditor warmUp;
        warmUp.FromCode(QStringLiteral("<option><controlType>1</controlType></option>"));
    }
    auto list = std::make_unique<cLSTControlEditor>();
    peakprobe::resetPeak();
    const qint64 before = peakprobe::residentBytes();
    if (paste)
        list->_EditPaste_Action();
    else
        list->FromCode(text);
    peakprobe::report("peak_bytes", peakprobe::peakBytes() - before);
    peakprobe::report("kept_bytes", peakprobe::residentBytes() - before);
    peakprobe::report("text_bytes", utf8);
    peakprobe::report("rows", list->ListCount());
    peakprobe::report("messages", user.messages.size());
}

const peakprobe::Registration readProbe(QStringLiteral("control-xml-read"),
                                        [](const QString &argument) { measureReading(argument, false); });
const peakprobe::Registration pasteProbe(QStringLiteral("control-xml-paste"),
                                         [](const QString &argument) { measureReading(argument, true); });

// Two runs of each; the figure is the peak above the resident size before, per byte of text.
// Run alone: --benchmark_filter=BM_PeakMemory_ControlXml
void BM_PeakMemory_ControlXml(benchmark::State &state, const char *probe)
{
    const int shape = int(state.range(0));
    const qsizetype bytes = state.range(1) * kMB;
    for (auto _ : state) {
        for (int run = 1; run <= 2; ++run) {
            const auto values = peakprobe::run(QString::fromLatin1(probe), QStringLiteral("%1:%2").arg(shape).arg(bytes));
            if (values.isEmpty() || values.value(QStringLiteral("messages")) != 0) {
                state.SkipWithError("the probe failed");
                return;
            }
            const double text = double(values.value(QStringLiteral("text_bytes")));
            const std::string n = std::to_string(run);
            state.counters["peak_per_byte_" + n] = double(values.value(QStringLiteral("peak_bytes"))) / text;
            state.counters["kept_per_byte_" + n] = double(values.value(QStringLiteral("kept_bytes"))) / text;
            state.counters["rows"] = double(values.value(QStringLiteral("rows")));
            state.counters["text_MB"] = text / kMB;
        }
    }
    state.SetLabel(shapeName(shape));
}
BENCHMARK_CAPTURE(BM_PeakMemory_ControlXml, read, "control-xml-read")
    ->Apply(sizes)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory_ControlXml, paste, "control-xml-paste")
    ->Apply(pasteSizes)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
