/*
 * Checks that a path is a regular file, opens it as lines and hands each data line to a visitor.
 * The path overload does the check before opening, then passes its reader to the other overload,
 * which does the walking.
 */
#include "report_log/report_log_data_lines.h"

#include "report_log/data_line_walker.h"
#include "report_log/report_log_error.h"

namespace tarvik::report_log {

std::error_code NotARegularLogFile(const std::filesystem::path& path) {
    std::error_code error;
    // status follows symbolic links, so a link to a regular file passes.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        return error;
    }
    if (!std::filesystem::is_regular_file(status)) {
        return make_error_code(ReportLogError::NotARegularFile);
    }
    return {};
}

std::error_code ForEachDataLine(const std::filesystem::path& path, const DataLineVisitor& visit,
                                system::Utf16LineReader::HeldFile held) {
    if (const std::error_code error = NotARegularLogFile(path)) {
        return error;
    }
    system::Utf16LineReader lines = system::Utf16LineReader::FromFile(
        path, system::Utf16LineReader::kDefaultMaxLineUnits, held);
    return ForEachDataLine(lines, visit);
}

std::error_code ForEachDataLine(system::Utf16LineReader& lines, const DataLineVisitor& visit) {
    // Starts outside any block, so lines before the first BEGIN are skipped.
    DataLineWalker walker(lines);
    while (const std::optional<DataLine> data = walker.Next()) {
        visit(data->report, data->blockStart);
    }
    // The walker returns nothing both at the end and after a failure; only the reader's error
    // tells them apart.
    return lines.Error();
}

}  // namespace tarvik::report_log
