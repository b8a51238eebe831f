#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvik::report_log {

// How many reports the trace program keeps.
inline constexpr std::size_t kReportStoreSize = 100000;

// The count a neutral report holds on each axis; the report log writes every count less this
// value, whatever the model.
inline constexpr std::uint16_t kNeutralCount = 8192;

// One report of the stream interface as the store keeps it: raw axis counts and the second
// number (0, or the running second at every full second). A default report is neutral.
struct Report {
    std::uint16_t x = kNeutralCount;
    std::uint16_t y = kNeutralCount;
    std::uint16_t z = kNeutralCount;
    std::uint16_t second = 0;
    friend bool operator==(const Report&, const Report&) = default;
};

// A whole store's worth of reports in index order, 0 the oldest. It is 800 KB: keep it on the
// heap.
using ReportArray = std::array<Report, kReportStoreSize>;

}  // namespace tarvik::report_log
