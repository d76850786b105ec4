// An info.xml of the shapes a hand-made or hostile file can take, at 1 MB and 16 MB: read as
// opening reads it (WidgetInfoXML::read, its controls read in the same pass), and opened until the
// window is painted. Beside each, its floor in the same run: a bare QXmlStreamReader pass over the
// same file (and for the open, that pass with a bare window painted). Equal time per MB at both
// sizes shows linear growth. The open's peak memory is taken in a process of its own (peakprobe.h)
// beside the file's size.
#include "benchfixtures.h"
#include "peakprobe.h"
#include "timing.h"

#include "bundle/widgetinfoxml.h"
#include "mainwindow/wndmain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <optional>
#include <benchmark/benchmark.h>

namespace {

using benchtiming::msSince;
using benchtiming::settle;

enum Shape : int {
    TinyBlocks,        // options elements holding a few blanks each
    WindowBlocks,      // one options element of empty window blocks
    WindowBlocksSet,   // the same, each block setting the Apply button and a help text
    UnknownProperties, // one option with a property of a new name per element
    ShapeCount,
};

const char *shapeName(int shape)
{
    static const char *const names[] = {"tiny blocks", "window options", "window options with apply and help",
                                        "unknown properties"};
    return names[shape];
}

constexpr qsizetype kMB = 1000 * 1000;

// The bundle folder of a shape's info.xml, about `bytes` long (all of it ASCII); made once.
QString shapeBundle(int shape, qsizetype bytes)
{
    static QTemporaryDir root;
    static QHash<QString, QString> folders;
    const QString key = QStringLiteral("%1-%2").arg(shape).arg(bytes);
    if (folders.contains(key))
        return folders.value(key);
    QByteArray text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<widget>\n");
    text.reserve(bytes + 4096);
    if (shape == WindowBlocks || shape == WindowBlocksSet)
        text += "<options>\n";
    else if (shape == UnknownProperties)
        text += "<options>\n<option><controlType>1</controlType>";
    for (int i = 0; text.size() < bytes; ++i) {
        switch (shape) {
        case TinyBlocks:
            text += "<options>   </options>\n";
            break;
        case WindowBlocks:
            text += "<windowOption/>";
            break;
        case WindowBlocksSet:
            text += "<windowOption><ApplyButton>TRUE</ApplyButton><help><helpText>h" + QByteArray::number(i)
                + "</helpText></help></windowOption>\n";
            break;
        case UnknownProperties:
            text += "<p" + QByteArray::number(i, 36) + "/>";
            break;
        }
    }
    if (shape == WindowBlocks || shape == WindowBlocksSet)
        text += "</options>\n";
    else if (shape == UnknownProperties)
        text += "</option>\n</options>\n";
    text += "</widget>\n";
    const QString folder = root.filePath(QStringLiteral("Shape%1.qvwdgt").arg(key));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/info.xml"));
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    folders.insert(key, folder);
    return folder;
}

void shapes(benchmark::internal::Benchmark *b)
{
    for (int shape = 0; shape < ShapeCount; ++shape)
        for (int mb : {1, 16})
            b->Args({shape, mb});
}

// The floor: the file read and passed over by a bare reader.
qint64 floorPass(const QString &infoXml)
{
    QFile file(infoXml);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader reader(file.readAll());
    qint64 elements = 0;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    return elements;
}

// Both sides one after the other, several times, so that both meet the same load of the machine.
// Each side gives the window it opened, if any, closed after its time is taken; `before` runs
// untimed before each pair.
template <typename Before, typename Ours, typename Floor>
void pairs(benchmark::State &state, int count, Before before, Ours ours, Floor floor)
{
    for (auto _ : state) {
        benchtiming::Pairs times;
        for (int i = 0; i < count; ++i) {
            before();
            QElapsedTimer timer;
            timer.start();
            QWidget *bare = floor();
            const double f = msSince(timer);
            delete bare;
            timer.restart();
            QWidget *window = ours();
            const double o = msSince(timer);
            delete window;
            times.add(f, o);
        }
        state.counters["floor_ms"] = times.floor();
        state.counters["gizmora_ms"] = times.ours();
        state.counters["gizmora_ms_per_MB"] = times.ours() / double(state.range(1));
        state.counters["ratio"] = times.ratio();
    }
    state.SetLabel(shapeName(int(state.range(0))));
}

// What the worker thread does while a bundle opens.
void BM_InfoXmlShapeRead(benchmark::State &state)
{
    mWidgetControlHelper::LoadControlTypes();
    const QString infoXml = shapeBundle(int(state.range(0)), state.range(1) * kMB) + QStringLiteral("/info.xml");
    qint64 blocks = 0;
    std::optional<WidgetInfoContent> content; // dropped while no time is taken
    pairs(
        state, state.range(1) > 1 ? 3 : 9,
        [&] { content.reset(); },
        [&]() -> QWidget * {
            content = WidgetInfoXML::read(infoXml, WidgetInfoXML::OptionsReading::AsControls);
            blocks = content->controls.entries.size();
            return nullptr;
        },
        [&]() -> QWidget * {
            benchmark::DoNotOptimize(floorPass(infoXml));
            return nullptr;
        });
    state.counters["entries"] = double(blocks);
}
BENCHMARK(BM_InfoXmlShapeRead)->Apply(shapes)->Iterations(1)->Unit(benchmark::kMillisecond);

// Opening the bundle as the application does, until its window is painted.
void BM_InfoXmlShapeOpen(benchmark::State &state)
{
    mWidgetControlHelper::LoadControlTypes();
    const QString folder = shapeBundle(int(state.range(0)), state.range(1) * kMB);
    const QString infoXml = folder + QStringLiteral("/info.xml");
    int rows = 0;
    pairs(
        state, state.range(1) > 1 ? 3 : 7,
        [] {},
        [&]() -> QWidget * {
            WNDMain *window = WNDMain::OpenBundle(QFileInfo(infoXml));
            settle();
            rows = window->LSTControls()->ListCount();
            return window;
        },
        [&]() -> QWidget * {
            benchmark::DoNotOptimize(floorPass(infoXml));
            auto *window = new QMainWindow;
            window->resize(812, 854);
            window->show();
            settle();
            return window;
        });
    state.counters["rows"] = rows;
}
BENCHMARK(BM_InfoXmlShapeOpen)->Apply(shapes)->Iterations(1)->Unit(benchmark::kMillisecond);

// "shape:MB": the bundle is made before the peak is set back, so its text is not counted.
const peakprobe::Registration openProbe(QStringLiteral("info-xml-shape-open"), [](const QString &argument) {
    mWidgetControlHelper::LoadControlTypes();
    const QString folder =
        shapeBundle(argument.section(QLatin1Char(':'), 0, 0).toInt(), argument.section(QLatin1Char(':'), 1, 1).toLongLong() * kMB);
    const QString infoXml = folder + QStringLiteral("/info.xml");
    {
        // Fonts, styles and the catalogue load once per program, not per window.
        QMainWindow warmUp;
        warmUp.show();
        settle();
    }
    peakprobe::resetPeak();
    const qint64 before = peakprobe::residentBytes();
    WNDMain *window = WNDMain::OpenBundle(QFileInfo(infoXml));
    settle();
    peakprobe::report("peak_bytes", peakprobe::peakBytes() - before);
    peakprobe::report("file_bytes", QFileInfo(infoXml).size());
    peakprobe::report("rows", window->LSTControls()->ListCount());
    delete window;
});

// Two runs of each: the peak above the resident size before, per byte of the file.
// Run alone: --benchmark_filter=BM_PeakMemory_InfoXmlShapeOpen
void BM_PeakMemory_InfoXmlShapeOpen(benchmark::State &state)
{
    for (auto _ : state) {
        for (int run = 1; run <= 2; ++run) {
            const auto values = peakprobe::run(QStringLiteral("info-xml-shape-open"),
                                               QStringLiteral("%1:%2").arg(state.range(0)).arg(state.range(1)));
            if (values.isEmpty()) {
                state.SkipWithError("the probe failed");
                return;
            }
            state.counters["peak_per_byte_" + std::to_string(run)] =
                double(values.value(QStringLiteral("peak_bytes"))) / double(values.value(QStringLiteral("file_bytes")));
            state.counters["rows"] = double(values.value(QStringLiteral("rows")));
        }
    }
    state.SetLabel(shapeName(int(state.range(0))));
}
BENCHMARK(BM_PeakMemory_InfoXmlShapeOpen)->Apply(shapes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
