#include "spectrum/log_vibration.h"

#include "report_log/report_log_data_lines.h"

namespace tarvik::spectrum {

std::error_code ForEachVibrationWindow(const std::filesystem::path& path, std::size_t windowReports,
                                       std::size_t segmentLength,
                                       const VibrationWindowVisitor& visit) {
    WelchSpectrum welch(segmentLength);
    VibrationWindow window;
    std::uint64_t index = 0;
    const auto finish = [&] {
        if (window.reports == 0) {
            return;
        }
        window.spectrum = welch.Result();
        visit(window);
        window = VibrationWindow{};
        welch.Restart();
    };
    const std::error_code error =
        report_log::ForEachDataLine(path, [&](const report_log::Report& report, bool blockStart) {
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
        });
    if (!error) {
        finish();
    }
    return error;
}

}  // namespace tarvik::spectrum
