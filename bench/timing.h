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

// Timings of a side and its floor taken in pairs, one right after the other, so that both meet the
// same load of the machine: each side's median, and the median of the pairs' ratios.
class Pairs
{
public:
    void add(double floor, double ours)
    {
        m_floor.push_back(floor);
        m_ours.push_back(ours);
        m_ratios.push_back(ours / floor);
    }
    double floor() const { return median(m_floor); }
    double ours() const { return median(m_ours); }
    double ratio() const { return median(m_ratios); }

private:
    std::vector<double> m_floor;
    std::vector<double> m_ours;
    std::vector<double> m_ratios;
};

} // namespace benchtiming
