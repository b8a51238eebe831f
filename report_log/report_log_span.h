#pragma once

#include <cstdint>
#include <filesystem>

#include "report_log/report_log_indexing.h"
#include "report_log/report_log_reader.h"

namespace tarvik::report_log {

// Reads data lines [first, first + count) of an indexed report log (count at most the store's
// size), from the middle of the file where the index says their group begins: the reading Open
// gives of a file that holds just those lines, so the store takes it as it takes Open's. Fails
// with ReportLogError::ChangedSinceIndexed when the file no longer holds what was indexed.
ReportLogReading ReadReportLogSpan(const std::filesystem::path& path, const IndexedLog& log,
                                   std::uint64_t first, std::uint64_t count);

}  // namespace tarvik::report_log
