#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "report_log/report.h"
#include "report_log/report_log_data_lines.h"
#include "system/utf16_line_reader.h"

// Open's side of the report log file. Files come from anywhere, so nothing in them is trusted:
// memory stays bounded whatever their size, and any bytes give a result.
namespace tarvik::report_log {

// What reading a report log gave. Open: on an error, tell the file and the reason and keep the
// store; otherwise warn first when TooManyLines(), put `reports` in place (ReportStore::Replace)
// and tell NoReportsFoundMessage when NoReports().
struct ReportLogReading {
    // Why the file could not be read to its end; then `reports` is null and the store should
    // stay as it was.
    std::error_code error;
    // The store to put in place: the first kReportStoreSize data lines in file order, the last
    // of them at the newest index and neutral reports before the first.
    std::unique_ptr<ReportArray> reports;
    // The store indexes where each block of the file begins among those data lines, ascending:
    // the first data line's index first, then each data line that follows a BEGIN. Empty when
    // there are no data lines. For ReportStore::Replace, which counts the entries from the first
    // on as real reports.
    std::vector<std::size_t> blockStarts;
    // Data lines in the file, those beyond the store's size included.
    std::size_t dataLines = 0;

    bool NoReports() const { return !error && dataLines == 0; }
    bool TooManyLines() const { return !error && dataLines > kReportStoreSize; }
};

// A data line is a line between a "---BEGIN---" line and the next "---END---" line (lines
// trimmed of white space at both ends first, however long); a BEGIN inside a block is a data
// line, and the line "---END------BEGIN---" that earlier versions wrote ends one block and opens
// the next. Of its first five ";", the text behind the first is X, behind the second Y, behind
// the third Z and behind the fourth Second, read as ReportLogLine says and kept to 16 bits; X, Y
// and Z are then counts less kNeutralCount. Fields whose ";" is missing are 0, so a line
// without any ";" is neutral. Reads the file once; a file a writer holds locked fails with
// operation_would_block, unless `held` says the writer is this program.
using HeldFile = system::Utf16LineReader::HeldFile;
ReportLogReading ReadReportLogFile(const std::filesystem::path& path,
                                   HeldFile held = HeldFile::Refuse);

// The same for the file's bytes in memory.
ReportLogReading ReadReportLogBytes(std::string_view bytes);

// The reading of the data lines that `walk` visits, as ReadReportLogFile makes it of a file's;
// `walk` returns why it could not go to its end.
ReportLogReading GatherReportLog(
    const std::function<std::error_code(const DataLineVisitor&)>& walk);

// The warning Open shows (application title as caption) when the file has more data lines
// than the store holds.
inline constexpr std::string_view kTooManyLinesMessage =
    "More than 100,000 lines found.\r\nIt is not read by the 100,000 line.";

// The message Open shows when a file gave no data lines and the store was cleared.
std::string NoReportsFoundMessage(const std::filesystem::path& path);

}  // namespace tarvik::report_log
