#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Median, 95th percentile and range of a series of measurements. The benchmarks report these
// rather than means, because one run disturbed by the machine's other work should not move the
// figure, while the tail shows how often a learner meets a slow one.
struct Summary {
    double Median = 0;
    double P95 = 0;
    double Min = 0;
    double Max = 0;
    size_t Count = 0;
};

// The value below which the given fraction of the sorted values lies, interpolated linearly
// between the two nearest ranks (so the median of an even count is the mean of the middle two).
inline double Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) {
        return 0;
    }
    const double rank = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<size_t>(std::floor(rank));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = rank - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * weight;
}

inline Summary Summarise(std::vector<double> values) {
    Summary summary;
    summary.Count = values.size();
    if (values.empty()) {
        return summary;
    }
    std::sort(values.begin(), values.end());
    summary.Median = Percentile(values, 0.5);
    summary.P95 = Percentile(values, 0.95);
    summary.Min = values.front();
    summary.Max = values.back();
    return summary;
}

inline std::string Format(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "median (min–max)", the form most tables of the results use.
inline std::string MedianAndRange(const Summary& summary, int decimals) {
    return Format(summary.Median, decimals) + " (" + Format(summary.Min, decimals) +
           "\xE2\x80\x93" + Format(summary.Max, decimals) + ")";
}
