#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace tarvik::report_log {

// A report log holds one report every 8 ms. A report's time counts the reports before it from
// the log's first, across blocks: how long a gap between blocks lasted is not known.
inline constexpr std::uint64_t kReportPeriodMs = 8;

// The time of the report with that index in seconds, with three decimals: "12.344".
void AppendReportTime(std::string& text, std::uint64_t index);

// The reports whose time is from `fromSeconds` on (inclusive) and before `toSeconds`
// (exclusive); an end left open takes every report on its side. Times are not negative.
class ReportTimeSpan {
  public:
    ReportTimeSpan() = default;
    ReportTimeSpan(std::optional<double> fromSeconds, std::optional<double> toSeconds);

    bool Holds(std::uint64_t index) const { return index >= first_ && index < end_; }

  private:
    std::uint64_t first_ = 0;
    std::uint64_t end_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace tarvik::report_log
