#include "catalogue/controltypes.h"
#include "dialogs/wndfind.h"
#include "lists/clstcontroleditor.h"
#include "mainwindow/tabpanel.h"
#include "mainwindow/wndmain.h"
#include "model/mwidgetcontrolhelper.h"
#include "platform/recordinginteraction.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

constexpr int kControls = 1000;

// 1,000 controls of every type in turn, no value holding "needle" but the last control's last.
QList<std::shared_ptr<cWidgetControl>> haystack()
{
    mWidgetControlHelper::LoadControlTypes();
    QList<std::shared_ptr<cWidgetControl>> controls;
    for (int i = 0; i < kControls; ++i) {
        std::shared_ptr<cWidgetControl> control = mWidgetControlHelper::CreateControl(1 + i % 19);
        for (int p = 0; p < control->properties.size(); ++p)
            control->properties[p]->value = QStringLiteral("value %1 of control %2").arg(p).arg(i);
        controls << control;
    }
    controls.last()->properties.last()->value = QStringLiteral("the needle");
    return controls;
}

// The floor: the same values tested with the same text search, in a plain loop.
void BM_PlainValueScan(benchmark::State &state)
{
    const QList<std::shared_ptr<cWidgetControl>> controls = haystack();
    for (auto _ : state) {
        bool found = false;
        for (const auto &control : controls)
            for (const auto &property : control->properties)
                found = found || property->value.contains(QLatin1String("NEEDLE"), Qt::CaseInsensitive);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainValueScan)->Unit(benchmark::kMicrosecond);

// Find Again in a main window on its "Controls" tab with the Find window open behind it: one
// search from the top that ends on the last control's last property (expanding that control and
// selecting its row). The list goes back to its start between searches, outside the timing.
void BM_FindAgainThousandControls(benchmark::State &state)
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    const QList<std::shared_ptr<cWidgetControl>> controls = haystack();
    auto *window = new WNDMain;
    cLSTControlEditor *list = window->LSTControls();
    for (const auto &control : controls) {
        list->AddFolder(control->displayName);
        list->setRowTag(list->LastIndex(), QVariant::fromValue(control));
    }
    window->TabPanel1()->setCurrentIndex(2);
    WNDFind *find = WNDFind::instance();
    find->txtSearch()->setText(QStringLiteral("NEEDLE"));
    WindowRegistry::bringToFront(window);
    QCoreApplication::processEvents();

    const int last = list->ListCount() - 1;
    for (auto _ : state) {
        state.PauseTiming();
        list->setExpanded(last, false);
        list->setListIndex(-1);
        state.ResumeTiming();
        window->_EditFindAgain_Action();
    }
    if (user.beeps != 0 || list->ListIndex() != last + int(controls.last()->properties.size()))
        state.SkipWithError("the search did not end on the last property");
    find->close();
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_FindAgainThousandControls)->Unit(benchmark::kMicrosecond);

} // namespace
