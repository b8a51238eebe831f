#include "report_log/report_log_data_lines.h"

#include "report_log/report_log_error.h"
#include "report_log/report_log_format.h"
#include "report_log/report_log_line.h"

namespace tarvik::report_log {

std::error_code ForEachDataLine(const std::filesystem::path& path, const DataLineVisitor& visit,
                                system::Utf16LineReader::HeldFile held) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        return error;
    }
    if (!std::filesystem::is_regular_file(status)) {
        return make_error_code(ReportLogError::NotARegularFile);
    }
    system::Utf16LineReader lines = system::Utf16LineReader::FromFile(
        path, system::Utf16LineReader::kDefaultMaxLineUnits, held);
    return ForEachDataLine(lines, visit);
}

std::error_code ForEachDataLine(system::Utf16LineReader& lines, const DataLineVisitor& visit) {
    bool inside = false;
    bool blockStart = false;
    ReportLogLine line;
    while (const auto piece = lines.NextPiece()) {
        line.Add(piece->units);
        if (!piece->endsLine) {
            continue;
        }
        if (line.IsBoth(kEndMarker, kBeginMarker)) {
            // Earlier versions wrote the next BEGIN right behind an END.
            inside = true;
            blockStart = true;
        } else {
            if (line.Is(kEndMarker)) {
                inside = false;
            } else if (inside) {
                visit(line.AsReport(), blockStart);
                blockStart = false;
            }
            if (line.Is(kBeginMarker)) {
                // Outside a block it opens one; inside, it was a data line of that block.
                blockStart = blockStart || !inside;
                inside = true;
            }
        }
        line.Clear();
    }
    return lines.Error();
}

}  // namespace tarvik::report_log
