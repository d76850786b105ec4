#pragma once
// The median the benchmarks report of repeated timings and of the ratios of timed pairs.
#include <algorithm>
#include <vector>

namespace benchstats {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

} // namespace benchstats
