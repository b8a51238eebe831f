/*
 * Turns a stream of data lines into a store image. Both readers supply a walk over their source,
 * and GatherReportLog passes it a visitor that fills the array from the front, notes block starts
 * and counts. After the walk a short log is shifted to the array's end, and its block starts with
 * it.
 */
#include "report_log/report_log_reader.h"

#include <algorithm>
#include <functional>

#include "report_log/report_log_data_lines.h"
#include "system/utf16_line_reader.h"

namespace tarvik::report_log {

ReportLogReading GatherReportLog(
    const std::function<std::error_code(const DataLineVisitor&)>& walk) {
    ReportLogReading reading;
    reading.reports = std::make_unique<ReportArray>();
    ReportArray& reports = *reading.reports;
    // The first kReportStoreSize data lines go to the front while the rest is counted; one
    // pass, so a file that changes meanwhile cannot make the count and the data disagree.
    std::size_t count = 0;
    std::vector<std::size_t>& starts = reading.blockStarts;  // data line numbers for now
    const std::error_code error = walk([&](const Report& report, bool blockStart) {
        if (count < kReportStoreSize) {
            reports[count] = report;
            // The first line visited opens a block even when the walk does not flag it, so the
            // starts cover every stored line.
            if (blockStart || count == 0) {
                starts.push_back(count);
            }
        }
        ++count;
    });
    if (error) {
        return {error, nullptr, {}, 0};
    }
    // Three lines with starts 0 and 2 move to the last three entries, their starts becoming
    // kReportStoreSize - 3 and kReportStoreSize - 1. A full store needs no shift.
    if (count < kReportStoreSize) {
        for (std::size_t& start : starts) {
            start += kReportStoreSize - count;
        }
        const auto read = reports.begin() + static_cast<std::ptrdiff_t>(count);
        // Source and target may overlap, so the copy runs from the back.
        std::move_backward(reports.begin(), read, reports.end());
        // Also overwrites what the move left at the front.
        std::fill(reports.begin(), reports.end() - static_cast<std::ptrdiff_t>(count), Report{});
    }
    reading.dataLines = count;
    return reading;
}

ReportLogReading ReadReportLogFile(const std::filesystem::path& path, HeldFile held) {
    return GatherReportLog(
        [&](const DataLineVisitor& visit) { return ForEachDataLine(path, visit, held); });
}

ReportLogReading ReadReportLogBytes(std::string_view bytes) {
    system::Utf16LineReader lines = system::Utf16LineReader::FromBytes(bytes);
    return GatherReportLog(
        [&](const DataLineVisitor& visit) { return ForEachDataLine(lines, visit); });
}

std::string NoReportsFoundMessage(const std::filesystem::path& path) {
    return "No reports found in " + path.string() + ".";
}

}  // namespace tarvik::report_log
