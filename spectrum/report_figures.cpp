/*
 * Computes each axis's figures independently in two passes over the reports: the first finds the
 * mean and extremes, the second sums powers of the distance from that mean. The second cannot be
 * merged into the first, because it needs the final mean.
 */
#include "spectrum/report_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarvik::spectrum {

namespace {

template <typename Count>
std::optional<VibrationFigures> AxisFigures(std::span<const report_log::Report> reports,
                                            Count count) {
    if (reports.empty()) {
        return std::nullopt;
    }
    std::int64_t sum = 0;
    // Starting at the opposite ends of the range lets the first report set both extremes.
    std::uint16_t lowest = UINT16_MAX;
    std::uint16_t highest = 0;
    for (const report_log::Report& report : reports) {
        const std::uint16_t value = count(report);
        sum += value;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    const auto n = static_cast<double>(reports.size());
    const double mean = static_cast<double>(sum) / n;
    double m2 = 0;
    double m4 = 0;
    for (const report_log::Report& report : reports) {
        const double distance = count(report) - mean;
        const double square = distance * distance;
        m2 += square;
        m4 += square * square;
    }
    VibrationFigures figures;
    figures.mean = mean;
    figures.rms = std::sqrt(m2 / n);
    // The larger distance on either side of the mean, so a constant offset such as gravity does
    // not count.
    figures.peak = std::max(highest - mean, mean - lowest);
    // A constant axis has no spread, and both ratios would divide by zero; they keep their initial
    // values.
    if (m2 > 0) {
        figures.crestFactor = figures.peak / figures.rms;
        // Equals (m4 / n) / (m2 / n)^2, without subtracting 3. Counts 1 and 3 have mean 2 and m2 =
        // m4 = 2, giving 2 * 2 / 4 = 1.
        figures.kurtosis = n * m4 / (m2 * m2);
    }
    return figures;
}

}  // namespace

std::array<std::optional<VibrationFigures>, 3> FiguresOfReports(
    std::span<const report_log::Report> reports) {
    return {AxisFigures(reports, [](const report_log::Report& report) { return report.x; }),
            AxisFigures(reports, [](const report_log::Report& report) { return report.y; }),
            AxisFigures(reports, [](const report_log::Report& report) { return report.z; })};
}

}  // namespace tarvik::spectrum
