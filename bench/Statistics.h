#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Median and range of a series of measurements. The benchmarks report these rather than means,
// because one run disturbed by the machine's other work should not move the figure.
struct Summary {
    double Median = 0;
    double Min = 0;
    double Max = 0;
    size_t Count = 0;
};

inline Summary Summarise(std::vector<double> values) {
    Summary summary;
    summary.Count = values.size();
    if (values.empty()) {
        return summary;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    summary.Median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
    summary.Min = values.front();
    summary.Max = values.back();
    return summary;
}

inline std::string Format(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "median (min–max)", the form every table of the results uses.
inline std::string MedianAndRange(const Summary& summary, int decimals) {
    return Format(summary.Median, decimals) + " (" + Format(summary.Min, decimals) +
           "\xE2\x80\x93" + Format(summary.Max, decimals) + ")";
}
