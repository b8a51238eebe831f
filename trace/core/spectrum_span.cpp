/*
 * Cuts a span to the reports available: newest index 999 with length 2048 gives first index 0 and
 * count 1000.
 */
#include "trace/core/spectrum_span.h"

#include <algorithm>

#include "report_log/report.h"

namespace tarvik::trace {

ReportSpan SpectrumSpan(std::size_t newestIndex, std::size_t length) {
    const std::size_t end = std::min(newestIndex + 1, report_log::kReportStoreSize);
    const std::size_t count = std::min(length, end);
    return {end - count, count};
}

}  // namespace tarvik::trace
