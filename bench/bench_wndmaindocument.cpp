#include "benchfixtures.h"
#include "catalogue/controltypes.h"
#include "catalogue/pluginproperties.h"
#include "icon/ccvicon.h"
#include "listbox/megalistbox.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "mainwindow/textarea.h"
#include "mainwindow/wndmain.h"
#include "model/epropertytype.h"
#include "model/mwidgetcontrolhelper.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A main window holding a widget of 1,000 controls of every type, all 27 settings, a window block,
// an icon with a picture and a gradient background, and two extra files.
struct BigWindow
{
    BigWindow()
    {
        mWidgetControlHelper::LoadControlTypes();
        window = std::make_unique<WNDMain>();
        window->txtPluginName()->setText(QStringLiteral("Big & Busy"));
        window->txtPluginVersion()->setText(QStringLiteral("1.0"));
        window->txtAppMinVersion()->setText(QStringLiteral("4.0"));

        benchfixtures::fillAllSettings(*window->LSTPluginProps());

        window->LSTControls()->FromCode(benchfixtures::thousandNamedControls());

        window->popExtraHelp()->setCurrentIndex(2);
        window->txtExtraHelp()->setPlainText(QStringLiteral("How to use it:\n1. drop it\n2. fill it in"));
        window->chkIncludeApplyButton()->setChecked(true);

        cCVIcon *icon = window->CVIconRetina();
        icon->setMyIcon(benchfixtures::iconPicture());
        window->chkUseBackground()->setChecked(true);
        window->chkUseGradient()->setChecked(true);
        icon->UseBackground = true;
        icon->UseGradientBackground = true;
        icon->intGradientAngle = 45;

        benchfixtures::writeExtraFiles(files);
        for (const QString &name : {QStringLiteral("widget.js"), QStringLiteral("lib")}) {
            MegaListbox *list = window->LSTExtraFiles();
            list->AddRow(name);
            list->setRowTag(list->LastIndex(), QVariant::fromValue(QFileInfo(files.filePath(name))));
        }
    }

    std::unique_ptr<WNDMain> window;
    QTemporaryDir files;
};

// The text of the big widget's "info.xml", written once into a bundle folder.
struct BigBundle
{
    BigBundle()
    {
        BigWindow big;
        text = big.window->AsCode();
        folder = dir.filePath(QStringLiteral("Big.qvwdgt"));
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/info.xml"));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
        big.window->CVIconRetina()->MakeIcon(200, 200).save(folder + QStringLiteral("/image@2x.png"), "PNG");
        big.window->CVIconRetina()->MakeIcon(100, 100).save(folder + QStringLiteral("/image.png"), "PNG");
    }
    QTemporaryDir dir;
    QString folder;
    QString text;
};

BigBundle &bigBundle()
{
    static BigBundle bundle;
    return bundle;
}

// The floor: one bare pass of the XML reader over the big widget's "info.xml".
void BM_WNDMainFloorXmlPass(benchmark::State &state)
{
    const QString &text = bigBundle().text;
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfixtures::countStartElements(text));
    state.counters["bytes"] = double(text.toUtf8().size());
}
BENCHMARK(BM_WNDMainFloorXmlPass)->Unit(benchmark::kMillisecond);

// Opening: LoadXMLFile into a new window (the window's construction is not timed).
void BM_WNDMainLoadXMLFile(benchmark::State &state)
{
    mWidgetControlHelper::LoadControlTypes();
    const QFileInfo info(bigBundle().folder + QStringLiteral("/info.xml"));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<WNDMain>();
        state.ResumeTiming();
        window->LoadXMLFile(info);
        state.PauseTiming();
        if (window->LSTControls()->ListCount() != 1000)
            state.SkipWithError("the controls were not all read");
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WNDMainLoadXMLFile)->Unit(benchmark::kMillisecond);

// The whole text of the loaded window.
void BM_WNDMainAsCode(benchmark::State &state)
{
    WNDMain window;
    window.LoadXMLFile(QFileInfo(bigBundle().folder + QStringLiteral("/info.xml")));
    if (window.AsCode() != bigBundle().text)
        state.SkipWithError("the loaded window writes another text");
    for (auto _ : state)
        benchmark::DoNotOptimize(window.AsCode());
}
BENCHMARK(BM_WNDMainAsCode)->Unit(benchmark::kMillisecond);

// The second half of the saving floor: PNG encoding of the two rendered icons.
void BM_WNDMainFloorPngEncoding(benchmark::State &state)
{
    BigWindow big;
    const QImage large = big.window->CVIconRetina()->MakeIcon(200, 200);
    const QImage small = big.window->CVIconRetina()->MakeIcon(100, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(benchfixtures::encodePngs(large, small));
}
BENCHMARK(BM_WNDMainFloorPngEncoding)->Unit(benchmark::kMillisecond);

// Save into the window's own bundle: the text, both renders, the files, the extra files kept.
void BM_WNDMainSaveIntoExistingBundle(benchmark::State &state)
{
    BigWindow big;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Big.qvwdgt"));
    if (!big.window->Save(folder, QString()))
        state.SkipWithError("the first save failed");
    for (auto _ : state) {
        big.window->setWindowModified(true);
        if (!big.window->Save(big.window->pFolderDir().filePath(), QString()))
            state.SkipWithError("a save failed");
    }
}
BENCHMARK(BM_WNDMainSaveIntoExistingBundle)->Unit(benchmark::kMillisecond);

// Save into a new folder each time: the folder made and the two extra files copied.
void BM_WNDMainSaveIntoNewFolder(benchmark::State &state)
{
    BigWindow big;
    QTemporaryDir dir;
    MegaListbox *list = big.window->LSTExtraFiles();
    const QVariant script = list->RowTag(0);
    const QVariant library = list->RowTag(1);
    int n = 0;
    for (auto _ : state) {
        const QString folder = dir.filePath(QStringLiteral("Big%1.qvwdgt").arg(n++));
        if (!big.window->Save(folder, QString()))
            state.SkipWithError("a save failed");
        state.PauseTiming();
        QDir(folder).removeRecursively();
        // The rows point into the removed folder now: back to the files outside it.
        list->setRowTag(0, script);
        list->setRowTag(1, library);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WNDMainSaveIntoNewFolder)->Unit(benchmark::kMillisecond);

} // namespace
