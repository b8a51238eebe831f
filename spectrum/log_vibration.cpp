/*
 * Splits a log into windows in one pass, feeding each report to the axis moments, the Welch
 * accumulator and a bounded copy of the window's start. Closing a window picks its spectrum,
 * visits it and clears all three, so nothing carries over into the next.
 */
#include "spectrum/log_vibration.h"

#include <vector>

#include "report_log/report_log_data_lines.h"
#include "spectrum/segment_length.h"

namespace tarvik::spectrum {

std::error_code ForEachVibrationWindow(const std::filesystem::path& path, std::size_t windowReports,
                                       std::size_t segmentLength,
                                       const VibrationWindowVisitor& visit) {
    WelchSpectrum welch(segmentLength);
    VibrationWindow window;
    // A window's first reports, for one shorter than a segment.
    std::vector<report_log::Report> head;
    head.reserve(segmentLength);
    std::uint64_t index = 0;
    const auto finish = [&] {
        if (window.reports == 0) {
            return;
        }
        // Without a complete segment the window is shorter than segmentLength, so head holds all
        // of it: with segments of 1024, a window of 700 reports is analysed again from those 700.
        window.spectrum = welch.Segments() > 0 || window.reports < kShortestSegment
                              ? welch.Result()
                              : AnalyseReports(head, SegmentLengthForSpan(window.reports));
        visit(window);
        window = VibrationWindow{};
        welch.Restart();
        head.clear();
    };
    const std::error_code error =
        report_log::ForEachDataLine(path, [&](const report_log::Report& report, bool blockStart) {
            // The old window closes before this report is counted: a block of 250 with
            // windowReports 100 gives windows of 100, 100 and 50.
            if (blockStart || window.reports == windowReports) {
                finish();
            }
            if (window.reports == 0) {
                window.firstReport = index;
            }
            ++index;
            ++window.reports;
            window.moments[0].Add(report.x);
            window.moments[1].Add(report.y);
            window.moments[2].Add(report.z);
            welch.Add(report);
            if (head.size() < segmentLength) {
                head.push_back(report);
            }
        });
    // After an error the window still open is dropped, not visited.
    if (!error) {
        finish();
    }
    return error;
}

}  // namespace tarvik::spectrum
