/*
 * Gathers a log header from the caller's texts and the current local time. The clock is read once,
 * and localtime_r fills the header's own tm, not a buffer shared between threads.
 */
#include "trace/core/report_log_header_now.h"

#include <ctime>
#include <utility>

namespace tarvik::trace {

ReportLogHeader ReportLogHeaderNow(std::uint16_t modelId, std::string serial, std::string rangeText,
                                   std::string bandwidthText) {
    ReportLogHeader header;
    header.modelId = modelId;
    header.serial = std::move(serial);
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &header.writtenAt);
    header.rangeText = std::move(rangeText);
    header.bandwidthText = std::move(bandwidthText);
    return header;
}

}  // namespace tarvik::trace
