#pragma once

#include <optional>
#include <string>

#include "report_log/report_log_header_facts.h"
#include "tools/tarvik/console.h"

namespace tarvik::cli {

// The header's facts of the report log `path` (UTF-8, as typed) into `facts`; none, with the
// exit status after the message, for a log that cannot be opened: no regular file (a pipe could
// block), missing or unreadable.
std::optional<int> ReadLogHeaderFacts(const std::string& path, const Console& console,
                                      report_log::ReportLogHeaderFacts& facts);

// Tells on standard error, once, that vibration above half the report rate folds into the
// spectrum, where the log's bandwidth setting lets it through.
void WarnOfAliasing(const report_log::ReportLogHeaderFacts& facts, const Console& console);

}  // namespace tarvik::cli
