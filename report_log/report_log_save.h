#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <system_error>

#include "report_log/report.h"
#include "report_log/report_log_format.h"
#include "system/file_ops.h"

namespace tarvik::report_log {

// Writes `reports` as a report log: the header, then one data line per entry with its index as
// Counter, between the BEGIN and END markers. The file is written beside the target under a
// temporary name and renamed over it once it is whole and on the medium, so a failed Save
// leaves an earlier file of that name as it was. A target that another program holds locked
// (a live record file, say) fails with operation_would_block; one that is not writable fails as
// opening it for writing would. A symbolic link is followed, and the file it leads to replaced (or
// made, where the link dangles); the link stays. Other hard links to the file keep its earlier
// content.
std::error_code SaveReportLog(const std::filesystem::path& path, const ReportLogHeader& header,
                              const ReportArray& reports,
                              system::FileOps& ops = system::SystemFileOps());

// Writes only the real reports of `reports`, those from blockStarts.front() on, each block (from
// one start, ascending store indexes, to the next) between its own BEGIN and END markers, with
// "---END---", CR LF, "---BEGIN---", CR LF between two blocks, as a live record file has them;
// each data line's Counter is still its store index. No starts: one empty block. Open reads such
// a file into the same store as the whole array saved: the last line at the newest index, neutral
// entries before the first.
std::error_code SaveReportLog(const std::filesystem::path& path, const ReportLogHeader& header,
                              const ReportArray& reports, std::span<const std::size_t> blockStarts,
                              system::FileOps& ops = system::SystemFileOps());

}  // namespace tarvik::report_log
