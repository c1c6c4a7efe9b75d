/*
 * Reduces a series to its extremes, mean and interpolated percentiles, sorting one copy first so
 * that both ends and the percentiles can be read by position.
 */
#include "stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

double percentile(const std::vector<double> &sorted, double p)
{
    // For ten values, p = 90 gives rank 8.1, a tenth of the way from sorted[8] to sorted[9]. An
    // empty series would wrap size() - 1, so summarize returns before it gets here.
    const double rank = p / 100.0 * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double part = rank - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * part;
}

} // namespace

Summary summarize(std::vector<double> values)
{
    Summary s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    s.count = values.size();
    s.min = values.front();
    s.max = values.back();
    s.p10 = percentile(values, 10);
    s.median = percentile(values, 50);
    s.p90 = percentile(values, 90);
    s.p99 = percentile(values, 99);
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    return s;
}
