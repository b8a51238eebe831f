#include "report_log/report_log_reader.h"

#include <algorithm>

#include "report_log/report_log_error.h"
#include "report_log/report_log_format.h"
#include "report_log/report_log_line.h"
#include "sensor/utf16_line_reader.h"

namespace tarvik::report_log {

namespace {

ReportLogReading Read(Utf16LineReader& lines) {
    ReportLogReading reading;
    reading.reports = std::make_unique<ReportArray>();
    ReportArray& reports = *reading.reports;
    // The first kReportStoreSize data lines go to the front while the rest is counted; one
    // pass, so a file that changes meanwhile cannot make the count and the data disagree.
    std::size_t count = 0;
    bool inside = false;
    ReportLogLine line;
    while (const auto piece = lines.NextPiece()) {
        line.Add(piece->units);
        if (!piece->endsLine) {
            continue;
        }
        if (line.IsBoth(kEndMarker, kBeginMarker)) {
            // Earlier versions wrote the next BEGIN right behind an END.
            inside = true;
        } else {
            if (line.Is(kEndMarker)) {
                inside = false;
            } else if (inside) {
                if (count < kReportStoreSize) {
                    reports[count] = line.AsReport();
                }
                ++count;
            }
            if (line.Is(kBeginMarker)) {
                inside = true;
            }
        }
        line.Clear();
    }
    if (const std::error_code error = lines.Error()) {
        return {error, nullptr, 0};
    }
    if (count < kReportStoreSize) {
        const auto read = reports.begin() + static_cast<std::ptrdiff_t>(count);
        std::move_backward(reports.begin(), read, reports.end());
        std::fill(reports.begin(), reports.end() - static_cast<std::ptrdiff_t>(count), Report{});
    }
    reading.dataLines = count;
    return reading;
}

}  // namespace

ReportLogReading ReadReportLogFile(const std::filesystem::path& path, HeldFile held) {
    // A pipe or a device could block or never end.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        return {error, nullptr, 0};
    }
    if (!std::filesystem::is_regular_file(status)) {
        return {make_error_code(ReportLogError::NotARegularFile), nullptr, 0};
    }
    Utf16LineReader lines =
        Utf16LineReader::FromFile(path, Utf16LineReader::kDefaultMaxLineUnits, held);
    return Read(lines);
}

ReportLogReading ReadReportLogBytes(std::string_view bytes) {
    Utf16LineReader lines = Utf16LineReader::FromBytes(bytes);
    return Read(lines);
}

std::string NoReportsFoundMessage(const std::filesystem::path& path) {
    return "No reports found in " + path.string() + ".";
}

}  // namespace tarvik::report_log
