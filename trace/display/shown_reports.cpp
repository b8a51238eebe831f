/*
 * Turns a view width into the bounds of a walk, and such bounds into a range of store indexes.
 */
#include "trace/display/shown_reports.h"

#include <algorithm>

#include "report_log/report.h"

namespace tarvik::trace {

namespace {
constexpr auto kStoreSize = static_cast<std::int64_t>(report_log::kReportStoreSize);
}

ShownReports LiveShownReports(std::int32_t viewWidth) {
    const auto newest = static_cast<std::int32_t>(kStoreSize - 1);
    return {newest, newest - viewWidth};
}

StoreIndexRange ReportsToCopy(const ShownReports& shown) {
    // oldestBound itself is not walked, hence the + 1: bounds 9 and 4 give first 5, end 10 and
    // count 5.
    const std::int64_t first = std::max<std::int64_t>(std::int64_t{shown.oldestBound} + 1, 0);
    const std::int64_t end =
        std::min<std::int64_t>(std::int64_t{shown.newestShown} + 1, kStoreSize);
    if (end <= first) {
        return {};
    }
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(end - first)};
}

}  // namespace tarvik::trace
