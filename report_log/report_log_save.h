#pragma once

#include <filesystem>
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

}  // namespace tarvik::report_log
