#include "report_log/report_time.h"

#include <cmath>

namespace tarvik::report_log {

namespace {

constexpr double kReportsPerSecond = 1000.0 / kReportPeriodMs;

// The first report at or after `seconds`. A time typed in decimals (0.008) is not exact in
// binary, so a report within a millionth of a period of it counts as at it.
std::uint64_t FirstIndexFrom(double seconds) {
    const double index = std::ceil(seconds * kReportsPerSecond - 1e-6);
    if (!(index < static_cast<double>(std::numeric_limits<std::uint64_t>::max()))) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return index <= 0 ? 0 : static_cast<std::uint64_t>(index);
}

}  // namespace

void AppendReportTime(std::string& text, std::uint64_t index) {
    const std::uint64_t ms = index * kReportPeriodMs;
    const std::uint64_t fraction = ms % 1000;
    text += std::to_string(ms / 1000);
    text += '.';
    text += static_cast<char>('0' + fraction / 100);
    text += static_cast<char>('0' + fraction / 10 % 10);
    text += static_cast<char>('0' + fraction % 10);
}

ReportTimeSpan::ReportTimeSpan(std::optional<double> fromSeconds, std::optional<double> toSeconds)
    : first_(fromSeconds ? FirstIndexFrom(*fromSeconds) : 0),
      end_(toSeconds ? FirstIndexFrom(*toSeconds) : std::numeric_limits<std::uint64_t>::max()) {}

}  // namespace tarvik::report_log
