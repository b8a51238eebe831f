/*
 * Reads a window of data lines without walking the log from its start. The request is clamped to
 * the index, the file is checked against it, and a walker opened at the group's offset runs
 * through GatherReportLog, which builds the same kind of reading as a full read.
 */
#include "report_log/report_log_span.h"

#include <algorithm>

#include "report_log/data_line_walker.h"
#include "report_log/report_log_error.h"

namespace tarvik::report_log {

ReportLogReading ReadReportLogSpan(const std::filesystem::path& path, const IndexedLog& log,
                                   std::uint64_t first, std::uint64_t count) {
    const ReportLogIndex& index = log.index;
    // Clamping first keeps the subtraction below from wrapping; a start beyond the end gives a
    // count of 0.
    first = std::min(first, index.Reports());
    count = std::min({count, index.Reports() - first, std::uint64_t{kReportStoreSize}});
    if (!IndexStillHolds(path, log)) {
        return {make_error_code(ReportLogError::ChangedSinceIndexed), nullptr, {}, 0};
    }
    return GatherReportLog([&](const DataLineVisitor& visit) -> std::error_code {
        if (count == 0) {
            return {};
        }
        // If groups held 100 reports, first = 250 would open group 2 at report 200 and pass over
        // 50 lines unvisited.
        const std::size_t group = static_cast<std::size_t>(first / ReportLogIndex::kGroupReports);
        const std::uint64_t groupFirst = group * ReportLogIndex::kGroupReports;
        system::Utf16LineReader lines = system::Utf16LineReader::FromFile(
            path, system::Utf16LineReader::kDefaultMaxLineUnits,
            system::Utf16LineReader::HeldFile::Read, index.GroupOffset(group));
        // The block's BEGIN may lie before the offset, so the walker gets its starting state from
        // here and the index.
        DataLineWalker walker(lines, {true, index.StartsBlock(groupFirst)});
        std::uint64_t report = groupFirst;
        while (report < first + count) {
            const std::optional<DataLine> data = walker.Next();
            if (!data) {
                // The file ended before the indexed lines did: it changed meanwhile.
                return lines.Error() ? lines.Error()
                                     : make_error_code(ReportLogError::ChangedSinceIndexed);
            }
            if (report >= first) {
                visit(data->report, data->blockStart);
            }
            ++report;
        }
        return {};
    });
}

}  // namespace tarvik::report_log
