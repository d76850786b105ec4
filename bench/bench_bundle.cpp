#include "benchfixtures.h"
#include "timing.h"
#include "bundle/widgetbundle.h"
#include "bundle/widgetinfoxml.h"
#include "catalogue/controltypes.h"
#include "catalogue/pluginproperties.h"
#include "icon/ccvicon.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "model/epropertytype.h"
#include "model/mwidgetcontrolhelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <sys/stat.h>

namespace {

// A widget of 1,000 controls of every type, every one of the 27 settings, a window block, an icon
// with a picture and a gradient background, and two extra files.
struct BigWidget
{
    BigWidget()
    {
        mWidgetControlHelper::LoadControlTypes();
        benchfixtures::fillAllSettings(settings);
        controls.FromCode(benchfixtures::thousandNamedControls());

        identity.PluginName = QStringLiteral("Big & Busy");
        identity.PluginVersion = QStringLiteral("1.0");
        identity.ApplicationVersion = QStringLiteral("4.0");
        identity.helpKind = kHelpText;
        identity.helpText = QStringLiteral("How to use it:\n1. drop it\n2. fill it in");
        identity.includeApplyButton = true;

        icon.setMyIcon(benchfixtures::iconPicture());
        icon.UseBackground = true;
        icon.UseGradientBackground = true;
        icon.intGradientAngle = 45;

        benchfixtures::writeExtraFiles(files);
    }

    // What the window's AsCode does.
    QString AsCode() const
    {
        WidgetInfo info = identity;
        info.settingsBlock = settings.AsCode(WidgetInfoXML::isOldHost(info.ApplicationVersion));
        info.controlsBlock = controls.AsCode();
        return WidgetInfoXML::write(info);
    }

    // What the window's Save hands the bundle.
    WidgetBundle::SaveRequest saveRequest(const QString &folder, const QString &documentFolder)
    {
        WidgetBundle::SaveRequest request;
        request.folder = folder;
        request.documentFolder = documentFolder;
        request.infoXml = AsCode();
        request.image2x = icon.MakeIcon(200, 200);
        request.image = icon.MakeIcon(100, 100);
        request.extraFiles = {WidgetBundle::ExtraFile::of(QFileInfo(files.filePath(QStringLiteral("widget.js")))),
                              WidgetBundle::ExtraFile::of(QFileInfo(files.filePath(QStringLiteral("lib"))))};
        return request;
    }

    cLSTMainProperties settings;
    cLSTControlEditor controls;
    cCVIcon icon;
    WidgetInfo identity;
    QTemporaryDir files;
};

// Widgets must go before the application does, so each benchmark builds its own.
const QString &bigInfoXml()
{
    static const QString text = BigWidget().AsCode();
    return text;
}

// The floor: one bare pass of the XML reader over the widget's "info.xml".
void BM_InfoXmlStreamReaderPass(benchmark::State &state)
{
    const QString &text = bigInfoXml();
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfixtures::countStartElements(text));
    state.counters["bytes"] = double(text.toUtf8().size());
}
BENCHMARK(BM_InfoXmlStreamReaderPass)->Unit(benchmark::kMillisecond);

// The window's AsCode: both lists' blocks and the file around them.
void BM_WidgetAsCode(benchmark::State &state)
{
    BigWidget widget;
    for (auto _ : state)
        benchmark::DoNotOptimize(widget.AsCode());
}
BENCHMARK(BM_WidgetAsCode)->Unit(benchmark::kMillisecond);

// Reading "info.xml" into plain values.
void BM_WidgetInfoParse(benchmark::State &state)
{
    const QString &text = bigInfoXml();
    for (auto _ : state)
        benchmark::DoNotOptimize(WidgetInfoXML::parse(text).settings.size());
}
BENCHMARK(BM_WidgetInfoParse)->Unit(benchmark::kMillisecond);

// Opening: reading the file and filling new lists as the window's reader does.
void BM_WidgetOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bigInfoXml().toUtf8()) < 0)
        state.SkipWithError("info.xml not written");
    file.close();
    for (auto _ : state) {
        cLSTMainProperties settings;
        cLSTControlEditor controls;
        const WidgetInfoContent content = WidgetInfoXML::read(path, WidgetInfoXML::OptionsReading::AsControls);
        for (const WidgetSettingEntry &entry : content.settings)
            settings.AddStoredSetting(entry.name, entry.text,
                                      entry.isCheckBox ? std::optional<bool>(entry.checked) : std::nullopt, entry.value);
        controls.FromCode(content.controls);
        if (controls.ListCount() != 1000)
            state.SkipWithError("the controls were not all read");
        benchmark::DoNotOptimize(settings.ListCount());
    }
}
BENCHMARK(BM_WidgetOpen)->Unit(benchmark::kMillisecond);

// The floor of saving, beside the parse floor: PNG encoding of the two rendered images.
void BM_IconPngEncoding(benchmark::State &state)
{
    BigWidget widget;
    const QImage large = widget.icon.MakeIcon(200, 200);
    const QImage small = widget.icon.MakeIcon(100, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfixtures::encodePngs(large, small));
}
BENCHMARK(BM_IconPngEncoding)->Unit(benchmark::kMillisecond);

// Saving into the bundle it was loaded from: AsCode, both renders, the files, extra files kept.
void BM_SaveIntoExistingBundle(benchmark::State &state)
{
    BigWidget widget;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Big.qvwdgt"));
    if (!WidgetBundle::save(widget.saveRequest(folder, QString())).complete())
        state.SkipWithError("the first save failed");
    for (auto _ : state)
        if (!WidgetBundle::save(widget.saveRequest(folder, folder)).complete())
            state.SkipWithError("a save failed");
}
BENCHMARK(BM_SaveIntoExistingBundle)->Unit(benchmark::kMillisecond);

// Saving into a new folder: as above, the folder made and the extra files copied.
void BM_SaveIntoNewFolder(benchmark::State &state)
{
    BigWidget widget;
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        const QString folder = dir.filePath(QStringLiteral("Big%1.qvwdgt").arg(n++));
        if (!WidgetBundle::save(widget.saveRequest(folder, QString())).complete())
            state.SkipWithError("a save failed");
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveIntoNewFolder)->Unit(benchmark::kMillisecond);

// A plain save of a bundle whose extra folder holds 19,901 folders, as it lies after an earlier
// save, paired with the same save without that folder among the extra files, where nothing can
// look into it: the folder's size costs the save nothing.
void BM_PlainSaveOfALargeExtraFolder(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Large.qvwdgt"));
    QDir().mkpath(folder + QStringLiteral("/assets"));
    for (int outer = 0; outer < 199; ++outer) {
        const QString parent = folder + QStringLiteral("/assets/d%1").arg(outer);
        ::mkdir(QFile::encodeName(parent).constData(), 0755);
        for (int inner = 0; inner < 100; ++inner)
            ::mkdir(QFile::encodeName(parent + QStringLiteral("/e%1").arg(inner)).constData(), 0755);
    }
    QImage large(200, 200, QImage::Format_ARGB32);
    large.fill(Qt::darkCyan);
    const auto request = [&](bool withFolder) {
        WidgetBundle::SaveRequest r;
        r.folder = folder;
        r.documentFolder = folder;
        r.infoXml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<widget>large</widget>");
        r.image2x = large;
        r.image = large.scaled(100, 100);
        if (withFolder)
            r.extraFiles = {WidgetBundle::ExtraFile::of(QFileInfo(folder + QStringLiteral("/assets")))};
        return r;
    };
    const WidgetBundle::SaveRequest without = request(false);
    const WidgetBundle::SaveRequest with = request(true);
    constexpr int kPairs = 15;
    for (auto _ : state) {
        benchtiming::Pairs times;
        for (int i = 0; i < kPairs; ++i) {
            QElapsedTimer timer;
            timer.start();
            const bool floorSaved = WidgetBundle::save(without).complete();
            const double floor = benchtiming::msSince(timer);
            timer.restart();
            const bool saved = WidgetBundle::save(with).complete();
            times.add(floor, benchtiming::msSince(timer));
            if (!floorSaved || !saved)
                state.SkipWithError("a save failed");
        }
        state.counters["without_folder_ms"] = times.floor();
        state.counters["with_folder_ms"] = times.ours();
        state.counters["ratio"] = times.ratio();
    }
}
BENCHMARK(BM_PlainSaveOfALargeExtraFolder)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
