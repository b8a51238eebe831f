/*
 * Reduces a stretch of reports to one range of counts per picture column. EnvelopeOfLog picks the
 * source: the index's groups when columns are wide enough or the stretch exceeds the report
 * store's size, else the reports read back from the file. Both ways divide the stretch through
 * ColumnStart, so column limits agree.
 */
#include "trace/display/overview_envelope.h"

#include <algorithm>

#include "report_log/report_log_span.h"

namespace tarvik::trace {

namespace {

constexpr std::uint64_t kGroup = report_log::ReportLogIndex::kGroupReports;

// Where column c's reports begin, relative to the first shown.
std::uint64_t ColumnStart(std::uint64_t count, int columns, int column) {
    // Multiplying first spreads the remainder: 10 reports in 4 columns start at 0, 2, 5 and 7. The
    // column after the last gives 10, the end. Callers raise columns to at least 1 beforehand.
    return count * static_cast<std::uint64_t>(column) / static_cast<std::uint64_t>(columns);
}

}  // namespace

bool IndexSuffices(std::uint64_t count, int columns) {
    return count >= static_cast<std::uint64_t>(std::max(columns, 1)) * kGroup;
}

OverviewColumns EnvelopeOfIndex(const report_log::ReportLogIndex& index, std::uint64_t first,
                                std::uint64_t count, int columns) {
    columns = std::max(columns, 1);
    OverviewColumns envelope(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        const std::uint64_t from = first + ColumnStart(count, columns, column);
        // With fewer reports than columns, neighbouring starts coincide; from + 1 still gives such
        // a column one report.
        const std::uint64_t to =
            std::max(first + ColumnStart(count, columns, column + 1), from + 1);
        const std::size_t firstGroup = static_cast<std::size_t>(from / kGroup);
        // Rounded up to include a partly covered last group. Were a group 100 reports, reports 150
        // to 249 would take groups 1 and 2.
        const std::size_t endGroup = static_cast<std::size_t>((to + kGroup - 1) / kGroup);
        envelope[static_cast<std::size_t>(column)] =
            index.GroupRange(firstGroup, endGroup - firstGroup);
    }
    return envelope;
}

OverviewColumns EnvelopeOfReports(std::span<const report_log::Report> reports, int columns) {
    columns = std::max(columns, 1);
    OverviewColumns envelope(static_cast<std::size_t>(columns));
    const std::uint64_t count = reports.size();
    for (int column = 0; column < columns && count > 0; ++column) {
        const std::uint64_t from = ColumnStart(count, columns, column);
        const std::uint64_t to =
            std::min(std::max(ColumnStart(count, columns, column + 1), from + 1), count);
        for (std::uint64_t i = from; i < to; ++i) {
            envelope[static_cast<std::size_t>(column)].Add(reports[static_cast<std::size_t>(i)]);
        }
    }
    return envelope;
}

OverviewColumns EnvelopeOfLog(const std::filesystem::path& path, const report_log::IndexedLog& log,
                              std::uint64_t first, std::uint64_t count, int columns) {
    if (IndexSuffices(count, columns) || count > report_log::kReportStoreSize) {
        return EnvelopeOfIndex(log.index, first, count, columns);
    }
    const report_log::ReportLogReading reading =
        report_log::ReadReportLogSpan(path, log, first, count);
    // The column count is kept even on failure, so the caller still gets one range, though empty,
    // per pixel.
    if (reading.error) {
        return OverviewColumns(static_cast<std::size_t>(std::max(columns, 1)));
    }
    // Only the last dataLines reports of the reading count; anything ahead of them stays out of
    // the ranges.
    return EnvelopeOfReports(std::span(*reading.reports).last(reading.dataLines), columns);
}

}  // namespace tarvik::trace
