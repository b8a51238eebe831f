#pragma once

#include <cstdint>
#include <string>

#include "trace/core/report_log_format.h"

namespace tarvik::trace {

// The header of a report log written now, on the local clock, for the chosen sensor with the
// range and bandwidth texts its boxes show.
ReportLogHeader ReportLogHeaderNow(std::uint16_t modelId, std::string serial, std::string rangeText,
                                   std::string bandwidthText);

}  // namespace tarvik::trace
