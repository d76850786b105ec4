/*
 * Times a plain Qt main window and WNDMain through the same three jobs: build and show, a
 * one-point resize, and a large resize. The bare window gives the cost to compare WNDMain against.
 * Each benchmark calls settle() after a change, inside the timed part, so the work that follows
 * the change counts too. The build benchmarks make a new window per iteration, while the resize
 * ones reuse a single window.
 */
#include "timing.h"

#include "catalogue/controltypes.h"
#include "mainwindow/wndmain.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

using benchtiming::settle;

// The caller owns the window and has to show and delete it.
QMainWindow *bareWindow()
{
    auto *window = new QMainWindow;
    auto *tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("Main Settings"));
    tabs->addTab(new QWidget, QStringLiteral("Widget Settings"));
    tabs->addTab(new QWidget, QStringLiteral("Controls"));
    // The window takes ownership of the tabs and their pages, so deleting it frees them all.
    window->setCentralWidget(tabs);
    window->resize(812, 854);
    return window;
}

// The floor: a bare QMainWindow with an empty QTabWidget, built, shown and painted.
void BM_BareMainWindowBuildAndShow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow *window = bareWindow();
        window->show();
        settle();
        // Tearing down is inside the timed loop, here and for WNDMain, so both figures include it.
        delete window;
    }
}
BENCHMARK(BM_BareMainWindowBuildAndShow)->Unit(benchmark::kMillisecond);

// Both creation passes, the opening steps, showing and the first paint.
void BM_WNDMainBuildAndShow(benchmark::State &state)
{
    // Done before the loop, so loading the types is not timed.
    mWidgetControlHelper::LoadControlTypes();
    for (auto _ : state) {
        auto *window = new WNDMain;
        settle();
        benchmark::DoNotOptimize(window->controlNames().size());
        delete window;
    }
}
BENCHMARK(BM_WNDMainBuildAndShow)->Unit(benchmark::kMillisecond);

// One resize step of a shown window (one point wider and taller, then back), with its paint.
void BM_BareMainWindowResizeStep(benchmark::State &state)
{
    QMainWindow *window = bareWindow();
    window->show();
    settle();
    // Starting at 812 x 854, the passes go to 813 x 855, then back, so no pass asks for the size
    // already set.
    bool grow = true;
    for (auto _ : state) {
        window->resize(grow ? QSize(813, 855) : QSize(812, 854));
        settle();
        grow = !grow;
    }
    delete window;
}
BENCHMARK(BM_BareMainWindowResizeStep)->Unit(benchmark::kMicrosecond);

void BM_WNDMainResizeStep(benchmark::State &state)
{
    mWidgetControlHelper::LoadControlTypes();
    auto *window = new WNDMain;
    settle();
    bool grow = true;
    for (auto _ : state) {
        window->resizeContent(grow ? QSize(813, 855) : QSize(812, 854));
        settle();
        grow = !grow;
    }
    delete window;
}
BENCHMARK(BM_WNDMainResizeStep)->Unit(benchmark::kMicrosecond);

// From the opening size to 1600 x 1200, with its paint; the way back is not timed.
void BM_BareMainWindowResizeLarge(benchmark::State &state)
{
    QMainWindow *window = bareWindow();
    window->show();
    settle();
    for (auto _ : state) {
        window->resize(1600, 1200);
        settle();
        // Without this untimed way back, the second pass would resize to 1600 x 1200 from 1600 x
        // 1200 and measure nothing.
        state.PauseTiming();
        window->resize(812, 854);
        settle();
        state.ResumeTiming();
    }
    delete window;
}
BENCHMARK(BM_BareMainWindowResizeLarge)->Unit(benchmark::kMicrosecond);

void BM_WNDMainResizeLarge(benchmark::State &state)
{
    mWidgetControlHelper::LoadControlTypes();
    auto *window = new WNDMain;
    settle();
    for (auto _ : state) {
        window->resizeContent(QSize(1600, 1200));
        settle();
        state.PauseTiming();
        window->resizeContent(QSize(812, 854));
        settle();
        state.ResumeTiming();
    }
    delete window;
}
BENCHMARK(BM_WNDMainResizeLarge)->Unit(benchmark::kMicrosecond);

} // namespace
