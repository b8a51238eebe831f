#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvik::trace {

// Which store reports a pass walks: newestShown down to oldestBound + 1, newest at the right
// edge.
struct ShownReports {
    std::int32_t newestShown = 0;
    std::int32_t oldestBound = 0;
    friend bool operator==(const ShownReports&, const ShownReports&) = default;
};

// The newest `viewWidth` reports.
ShownReports LiveShownReports(std::int32_t viewWidth);

// The store indexes a pass needs, for ReportStore::CopyRange.
struct StoreIndexRange {
    std::size_t firstIndex = 0;
    std::size_t count = 0;
    friend bool operator==(const StoreIndexRange&, const StoreIndexRange&) = default;
};

// The walked reports, cut to the store so no index outside it is asked for.
StoreIndexRange ReportsToCopy(const ShownReports& shown);

}  // namespace tarvik::trace
