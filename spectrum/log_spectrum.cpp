/*
 * Streams a report log into one Welch accumulator without collecting its reports. A limit on the
 * newest lines costs a counting pass first, whose failure ends the analysis with an empty result.
 */
#include "spectrum/log_spectrum.h"

#include "report_log/report_log_data_lines.h"

namespace tarvik::spectrum {

LogSpectrum AnalyseReportLog(const std::filesystem::path& path, std::size_t segmentLength,
                             std::optional<std::size_t> last) {
    LogSpectrum result;
    std::size_t skipped = 0;
    if (last) {
        std::size_t lines = 0;
        result.error = report_log::ForEachDataLine(
            path, [&lines](const report_log::Report&, bool) { ++lines; });
        if (result.error) {
            return result;
        }
        // With 1000 lines and `last` 300, the first 700 are skipped; the comparison keeps the
        // unsigned difference from wrapping.
        skipped = lines > *last ? lines - *last : 0;
    }
    WelchSpectrum welch(segmentLength);
    std::size_t index = 0;
    result.error =
        report_log::ForEachDataLine(path, [&](const report_log::Report& report, bool blockStart) {
            if (index++ < skipped) {
                return;
            }
            AddInBlock(welch, report, blockStart);
            ++result.reports;
        });
    // Also set after an error, from the reports read before it.
    result.spectrum = welch.Result();
    return result;
}

}  // namespace tarvik::spectrum
