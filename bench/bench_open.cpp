// Opening a bundle until its window is painted, at 1,000 and 10,000 controls, and the peak memory
// with the 10,000-control widget open; each beside its floor in the same run:
// - time: the same info.xml read by a bare QXmlStreamReader, the two pictures loaded and a bare
//   window shown and painted;
// - memory (a fresh process per side, peakprobe.h): the same info.xml read by a bare
//   QXmlStreamReader into a QTreeWidget holding a row per control and per property element with
//   their two texts, in a painted window.
#include "benchfixtures.h"
#include "timing.h"
#include "peakprobe.h"

#include "bundle/widgetinfoxml.h"
#include "icon/ccvicon.h"
#include "lists/clstcontroleditor.h"
#include "lists/controlxmlreader.h"
#include "mainwindow/textarea.h"
#include "mainwindow/wndmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <ctime>
#include <malloc.h>
#include <memory>

namespace {

using benchtiming::msSince;
using benchtiming::settle;

// A bundle folder holding a busy widget with `count` controls: all 27 settings, a window block,
// every property of every control set, and the two icons.
QString busyBundle(int count)
{
    static QTemporaryDir root;
    static QHash<int, QString> folders;
    if (folders.contains(count))
        return folders.value(count);
    mWidgetControlHelper::LoadControlTypes();
    WNDMain window;
    window.txtPluginName()->setText(QStringLiteral("Big & Busy"));
    window.txtPluginVersion()->setText(QStringLiteral("1.0"));
    window.txtAppMinVersion()->setText(QStringLiteral("4.0"));
    benchfixtures::fillAllSettings(*window.LSTPluginProps());
    window.LSTControls()->FromCode(benchfixtures::fullControls(count));
    window.popExtraHelp()->setCurrentIndex(2);
    window.txtExtraHelp()->setPlainText(QStringLiteral("How to use it:\n1. drop it\n2. fill it in"));
    window.chkIncludeApplyButton()->setChecked(true);
    window.CVIconRetina()->setMyIcon(benchfixtures::iconPicture());
    window.CVIconRetina()->UseBackground = true;

    const QString folder = root.filePath(QStringLiteral("Busy%1.qvwdgt").arg(count));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/info.xml"));
    if (file.open(QIODevice::WriteOnly))
        file.write(window.AsCode().toUtf8());
    file.close();
    window.CVIconRetina()->MakeIcon(200, 200).save(folder + QStringLiteral("/image@2x.png"), "PNG");
    window.CVIconRetina()->MakeIcon(100, 100).save(folder + QStringLiteral("/image.png"), "PNG");
    folders.insert(count, folder);
    return folder;
}

qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

// The floor's window: the main window's size and tabs, the picture on the first tab.
QMainWindow *bareWindow(const QImage &picture, QWidget *content = nullptr)
{
    auto *window = new QMainWindow;
    auto *tabs = new QTabWidget;
    auto *first = new QWidget;
    auto *layout = new QVBoxLayout(first);
    auto *label = new QLabel;
    label->setPixmap(QPixmap::fromImage(picture));
    layout->addWidget(label);
    if (content)
        layout->addWidget(content);
    tabs->addTab(first, QStringLiteral("Main Settings"));
    tabs->addTab(new QWidget, QStringLiteral("Widget Settings"));
    tabs->addTab(new QWidget, QStringLiteral("Controls"));
    window->setCentralWidget(tabs);
    window->resize(812, 854);
    return window;
}

// ---- Time ----

// The floor's open: the file through a bare reader, the two pictures, a bare window painted.
QMainWindow *openFloor(const QString &folder)
{
    QFile file(folder + QStringLiteral("/info.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QXmlStreamReader reader(&file);
    qint64 elements = 0;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    benchmark::DoNotOptimize(elements);
    const QImage large(folder + QStringLiteral("/image@2x.png"));
    const QImage small(folder + QStringLiteral("/image.png"));
    benchmark::DoNotOptimize(small.width());
    QMainWindow *window = bareWindow(large);
    window->show();
    settle();
    return window;
}

// What opening a bundle does (App::Event_OpenDocument): WNDMain::OpenBundle, then the paint of
// what the file filled in.
WNDMain *openBundle(const QString &folder)
{
    WNDMain *window = WNDMain::OpenBundle(QFileInfo(folder + QStringLiteral("/info.xml")));
    settle();
    return window;
}

// Wall time and the CPU time of one call, in ms.
struct Timing
{
    double wall = 0;
    double cpu = 0;
};

// The process's: ours reads the file on a worker thread while the window is built.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template <typename Open>
Timing timed(Open open)
{
    QElapsedTimer wall;
    const double cpu = processCpuMs();
    wall.start();
    QWidget *window = open();
    Timing timing{msSince(wall), processCpuMs() - cpu};
    delete window; // not timed
    return timing;
}

// Both sides one after the other, several times, so that both meet the same load of the machine;
// the medians, and the median of the ratios of each pair. CPU time is the whole process's.
void BM_OpenUntilPainted(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString folder = busyBundle(count);
    const int pairs = count >= 10000 ? 9 : 25;
    delete openBundle(folder); // fonts, styles and the disk cache warm for both sides
    delete openFloor(folder);
    for (auto _ : state) {
        benchtiming::Pairs wall;
        benchtiming::Pairs cpu;
        for (int i = 0; i < pairs; ++i) {
            const Timing floor = timed([&] { return openFloor(folder); });
            const Timing ours = timed([&] { return openBundle(folder); });
            wall.add(floor.wall, ours.wall);
            cpu.add(floor.cpu, ours.cpu);
        }
        state.counters["floor_ms"] = wall.floor();
        state.counters["gizmora_ms"] = wall.ours();
        state.counters["ratio"] = wall.ratio();
        state.counters["floor_cpu_ms"] = cpu.floor();
        state.counters["gizmora_cpu_ms"] = cpu.ours();
        state.counters["ratio_cpu"] = cpu.ratio();
    }
    state.counters["controls"] = count;
    state.counters["info_xml_bytes"] = double(fileSize(folder + QStringLiteral("/info.xml")));
}
BENCHMARK(BM_OpenUntilPainted)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Peak memory, a process per side ----

const peakprobe::Registration openWindowProbe(QStringLiteral("open-window"), [](const QString &infoXml) {
    mWidgetControlHelper::LoadControlTypes();
    auto *window = new WNDMain;
    window->LoadXMLFile(QFileInfo(infoXml));
    settle();
    peakprobe::report("rows", window->LSTControls()->ListCount());
    peakprobe::report("peak_bytes", peakprobe::peakBytes());
});

const peakprobe::Registration openFloorProbe(QStringLiteral("open-floor"), [](const QString &infoXml) {
    QFile file(infoXml);
    if (!file.open(QIODevice::ReadOnly))
        return;
    auto *tree = new QTreeWidget;
    tree->setColumnCount(2);
    tree->setHeaderLabels({QStringLiteral("Control Name"), QStringLiteral("Value")});
    QXmlStreamReader reader(&file);
    QTreeWidgetItem *control = nullptr;
    int depth = 0;
    qint64 rows = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        // widget / options / option / property
        if (depth == 3 && reader.name() == QLatin1String("option")) {
            control = new QTreeWidgetItem(tree);
            ++rows;
        } else if (depth == 4 && control) {
            const QString name = reader.name().toString();
            const QString value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            --depth;
            if (name == QLatin1String("displayName"))
                control->setText(0, value);
            else if (name == QLatin1String("controlType"))
                control->setText(1, value);
            new QTreeWidgetItem(control, {name, value});
            ++rows;
        }
    }
    const QString folder = QFileInfo(infoXml).absolutePath();
    const QImage large(folder + QStringLiteral("/image@2x.png"));
    const QImage small(folder + QStringLiteral("/image.png"));
    QMainWindow *window = bareWindow(large, tree);
    window->show();
    settle();
    peakprobe::report("small_icon_width", small.width());
    peakprobe::report("rows", rows);
    peakprobe::report("peak_bytes", peakprobe::peakBytes());
});

// Heap bytes in use (glibc): what is freed and kept for reuse does not count, as it does in the
// resident size.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// What one control row costs once the widget is open: the controls read from the file's text into
// plain values (the model), then listed as rows; heap bytes per control for each step.
const peakprobe::Registration rowCostProbe(QStringLiteral("row-cost"), [](const QString &infoXml) {
    mWidgetControlHelper::LoadControlTypes();
    const WidgetInfoContent content = WidgetInfoXML::read(infoXml);
    const QString options = content.optionsBlocks.value(0);
    {
        // Fonts, styles and the list's own first allocations are not a row's.
        cLSTControlEditor warmUp;
        warmUp.FromCode(QStringLiteral("<option><controlType>1</controlType></option>"));
    }
    auto list = std::make_unique<cLSTControlEditor>();
    const qint64 empty = heapInUse();
    ReadControls read = ControlXmlReader::read(options);
    const qint64 model = heapInUse();
    list->FromCode(read);
    read = ReadControls();
    const qint64 listed = heapInUse();
    const qint64 rows = list->ListCount();
    qint64 properties = 0;
    for (const auto &control : list->GetAllControls())
        properties += control->properties.size();
    peakprobe::report("rows", rows);
    peakprobe::report("properties", properties);
    peakprobe::report("model_bytes_per_control", (model - empty) / qMax<qint64>(rows, 1));
    peakprobe::report("row_bytes_per_control", (listed - model) / qMax<qint64>(rows, 1));
});

// Two runs of each side, interleaved. Run alone: --benchmark_filter=BM_PeakMemory_Open
void BM_PeakMemory_Open(benchmark::State &state)
{
    const QString infoXml = busyBundle(int(state.range(0))) + QStringLiteral("/info.xml");
    for (auto _ : state) {
        for (int run = 1; run <= 2; ++run) {
            const auto ours = peakprobe::run(QStringLiteral("open-window"), infoXml);
            const auto floor = peakprobe::run(QStringLiteral("open-floor"), infoXml);
            if (ours.isEmpty() || floor.isEmpty()) {
                state.SkipWithError("a probe failed");
                return;
            }
            const std::string n = std::to_string(run);
            state.counters["gizmora_MiB_" + n] = double(ours.value(QStringLiteral("peak_bytes"))) / (1 << 20);
            state.counters["floor_MiB_" + n] = double(floor.value(QStringLiteral("peak_bytes"))) / (1 << 20);
            state.counters["ratio_" + n] = double(ours.value(QStringLiteral("peak_bytes")))
                                           / double(floor.value(QStringLiteral("peak_bytes")));
            state.counters["floor_rows"] = double(floor.value(QStringLiteral("rows")));
        }
    }
    state.counters["info_xml_MiB"] = double(fileSize(infoXml)) / (1 << 20);
    for (int run = 1; run <= 2; ++run) {
        const auto cost = peakprobe::run(QStringLiteral("row-cost"), infoXml);
        const std::string n = std::to_string(run);
        state.counters["model_B_per_control_" + n] = double(cost.value(QStringLiteral("model_bytes_per_control")));
        state.counters["row_B_per_control_" + n] = double(cost.value(QStringLiteral("row_bytes_per_control")));
        state.counters["properties_per_control"] =
            double(cost.value(QStringLiteral("properties"))) / double(qMax<qint64>(cost.value(QStringLiteral("rows")), 1));
    }
}
BENCHMARK(BM_PeakMemory_Open)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
