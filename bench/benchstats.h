#pragma once

// What every benchmark reports of its repeated runs: the median and the spread (lowest and
// highest, and the middle half), so that one lucky or unlucky run on a shared machine neither
// hides nor makes a figure.
#include <QString>

#include <algorithm>
#include <vector>

namespace BenchStats {

struct Summary
{
    int count = 0;
    double median = 0;
    double low = 0;
    double high = 0;
    // The middle half of the runs: first and third quartile.
    double q1 = 0;
    double q3 = 0;
};

// The value below which `fraction` of the sorted values lie, between neighbours where it falls
// between two of them.
inline double quantile(const std::vector<double> &sorted, double fraction)
{
    if (sorted.empty())
        return 0;
    const double position = fraction * double(sorted.size() - 1);
    const auto below = std::size_t(position);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (position - double(below));
}

inline Summary summarize(std::vector<double> values)
{
    Summary summary;
    summary.count = int(values.size());
    if (values.empty())
        return summary;
    std::sort(values.begin(), values.end());
    summary.median = quantile(values, 0.5);
    summary.low = values.front();
    summary.high = values.back();
    summary.q1 = quantile(values, 0.25);
    summary.q3 = quantile(values, 0.75);
    return summary;
}

inline double median(const std::vector<double> &values)
{
    return summarize(values).median;
}

// "12.3 (11.9 .. 14.0, middle half 12.1 .. 12.6, 7 runs)"
inline QString describe(const Summary &summary, int decimals = 2)
{
    if (summary.count == 0)
        return QStringLiteral("- (no runs)");
    const auto number = [decimals](double value) { return QString::number(value, 'f', decimals); };
    return QStringLiteral("%1 (%2 .. %3, middle half %4 .. %5, %6 runs)")
        .arg(number(summary.median), number(summary.low), number(summary.high), number(summary.q1),
            number(summary.q3))
        .arg(summary.count);
}

inline QString describe(const std::vector<double> &values, int decimals = 2)
{
    return describe(summarize(values), decimals);
}

} // namespace BenchStats
