#pragma once

#include <system_error>

namespace tarvik::report_log {

// Failures of the report log file that the system does not name.
enum class ReportLogError {
    NotARegularFile = 1,  // a folder, device or pipe chosen as a report log
    ChangedSinceIndexed,  // replaced or rewritten after its overview was made
};

std::error_code make_error_code(ReportLogError error);

}  // namespace tarvik::report_log

template <>
struct std::is_error_code_enum<tarvik::report_log::ReportLogError> : std::true_type {};
