#pragma once
// What the benchmarks' timings share: milliseconds from a timer, the first paint of a window, and
// the median of repeated timings and of the ratios of timed pairs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace benchtiming {

inline double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Delivers the pending show, expose and paint events: the window's first (or next) paint.
inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

} // namespace benchtiming
