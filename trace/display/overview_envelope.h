#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "report_log/report_log_index.h"
#include "report_log/report_log_indexing.h"

namespace tarvik::trace {

// The ranges of the reports under each column of the Overview, min and max, never a picked
// sample: column c covers reports [first + count * c / columns, first + count * (c + 1) /
// columns), at least one.
using OverviewColumns = std::vector<report_log::ReportRange>;

// Whether columns over `count` reports are wide enough for the index's groups alone.
bool IndexSuffices(std::uint64_t count, int columns);

// From the index's pyramid: each column takes every group it touches, so a single report shows
// at any zoom, a column's range at most a group wider than its own.
OverviewColumns EnvelopeOfIndex(const report_log::ReportLogIndex& index, std::uint64_t first,
                                std::uint64_t count, int columns);

// From the shown reports themselves, `reports` the count of them in order.
OverviewColumns EnvelopeOfReports(std::span<const report_log::Report> reports, int columns);

// For an indexed log: from the index where it suffices, else from the reports read from the
// file; empty columns when the file no longer holds what was indexed.
OverviewColumns EnvelopeOfLog(const std::filesystem::path& path, const report_log::IndexedLog& log,
                              std::uint64_t first, std::uint64_t count, int columns);

}  // namespace tarvik::trace
