#pragma once

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "report_log/report.h"
#include "report_log/report_log_format.h"
#include "tests/support/utf16_bytes.h"

namespace tarvik::testing {

// A sine on one axis (0 X, 1 Y, 2 Z), in counts, sampled at 125 reports per second.
struct Sine {
    std::size_t axis = 0;
    double frequencyHz = 0;
    double amplitude = 0;
};

// `count` reports holding the sum of the sines on top of the neutral count plus `offset`,
// rounded to whole counts as a sensor delivers them.
inline std::vector<report_log::Report> SineReports(std::size_t count,
                                                   const std::vector<Sine>& sines,
                                                   double offset = 0) {
    std::vector<report_log::Report> reports(count);
    for (std::size_t n = 0; n < count; ++n) {
        double values[3] = {offset, offset, offset};
        for (const Sine& sine : sines) {
            values[sine.axis] += sine.amplitude * std::sin(2 * std::numbers::pi * sine.frequencyHz *
                                                           static_cast<double>(n) / 125.0);
        }
        const auto counts = [&](std::size_t axis) {
            return static_cast<std::uint16_t>(report_log::kNeutralCount +
                                              std::lround(values[axis]));
        };
        reports[n] = {counts(0), counts(1), counts(2), 0};
    }
    return reports;
}

// A header of no known model at 2 G.
inline report_log::ReportLogHeader TwoGHeader() {
    report_log::ReportLogHeader header;
    header.rangeText = "2 G";
    return header;
}

// Writes a report log with one block per entry of `blocks`, as the live record file does.
inline void WriteReportLog(const std::filesystem::path& path,
                           const std::vector<std::vector<report_log::Report>>& blocks,
                           const report_log::ReportLogHeader& header = TwoGHeader()) {
    std::string text = report_log::BuildReportLogHeader(header);
    std::int32_t counter = 0;
    for (const std::vector<report_log::Report>& block : blocks) {
        text.append(report_log::kBeginMarker).append(report_log::kLineEnd);
        for (const report_log::Report& report : block) {
            report_log::AppendReportLine(text, ++counter, {report.x, report.y, report.z},
                                         report.second);
        }
        text.append(report_log::kEndMarker);
    }
    std::ofstream(path, std::ios::binary) << Utf16LeBytes(text);
}

}  // namespace tarvik::testing
