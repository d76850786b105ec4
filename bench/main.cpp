#include "peakprobe.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// Widgets need an application object; benchmarks run offscreen unless told otherwise, on the tests'
// desktop screen: there a main window opens at its design size, as on a designer's desktop, and
// both sides of a pairing paint windows of the same size (the offscreen platform's own screen is
// smaller than the main window). Started with "--probe", the program runs one memory probe instead
// (see peakprobe.h).
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" GIZMORA_TEST_SCREENS "/desktop.json");
    QApplication app(argc, argv);
    int probeExit = 0;
    if (peakprobe::runFromCommandLine(argc, argv, probeExit))
        return probeExit;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
