/*
 * Reads a log's header facts for a command and turns the bandwidth among them into a warning about
 * aliasing.
 */
#include "tools/tarvik/log_header_reading.h"

#include <filesystem>

#include "report_log/report_log_data_lines.h"
#include "spectrum/aliasing_warning.h"
#include "system/printable_text.h"
#include "system/utf16_line_reader.h"
#include "system/utf8_path.h"

namespace tarvik::cli {

std::optional<int> ReadLogHeaderFacts(const std::string& path, const Console& console,
                                      report_log::ReportLogHeaderFacts& facts) {
    const std::filesystem::path log = system::PathFromUtf8(path);
    std::error_code error = report_log::NotARegularLogFile(log);
    if (!error) {
        system::Utf16LineReader lines = system::Utf16LineReader::FromFile(log);
        facts = report_log::ReadReportLogHeaderFacts(lines);
        // Asked after the read, so a failure met on the way counts too; `facts` has been assigned
        // by then even if an error is returned.
        error = lines.Error();
    }
    if (error) {
        return FileProblem(console, "cannot read the report log " + system::Quoted(path), error);
    }
    return std::nullopt;
}

void WarnOfAliasing(const report_log::ReportLogHeaderFacts& facts, const Console& console) {
    // A missing bandwidth is passed on as none, which leaves that case to AliasingWarning.
    if (const auto warning = spectrum::AliasingWarning(
            facts.bandwidthText ? BandwidthInHz(*facts.bandwidthText) : std::nullopt)) {
        // The returned status is dropped, because a warning does not end the run.
        Complain(console, *warning, kExitSuccess);
    }
}

}  // namespace tarvik::cli
