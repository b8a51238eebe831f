#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tarvik::report_log {

// How a report log that a live writer made ends: whether its last block is still open (its
// writer stopped before the END marker) or closed, and the Counter of its last data line, so a
// writer that takes the log up again knows where it stands.
struct ReportLogTail {
    bool endsInEndMarker = false;
    bool insideBlock = false;
    std::optional<std::int32_t> lastCounter;  // none when the end holds no data line
};

// Reads the last few KiB of the log; none, with `error`, when it cannot be read.
std::optional<ReportLogTail> ReadReportLogTail(const std::filesystem::path& path,
                                               std::error_code& error);

}  // namespace tarvik::report_log
