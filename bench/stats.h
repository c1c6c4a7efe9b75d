// Median, percentiles and extremes of a series of figures.
#pragma once

#include <cstddef>
#include <vector>

struct Summary {
    std::size_t count = 0;
    double min = 0;
    double p10 = 0;
    double median = 0;
    double p90 = 0;
    double p99 = 0;
    double max = 0;
    double mean = 0;
};

// Percentiles by linear interpolation between the sorted values. An empty
// series gives a summary of zeros with count 0.
Summary summarize(std::vector<double> values);
