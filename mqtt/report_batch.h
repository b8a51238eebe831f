#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sensor/protocol.h"

// What travels through the broker: one sensor's reports of about 200 ms.
namespace tarvik::mqtt {

inline constexpr int kReportPeriodMs = 8;
// 200 ms of reports: few enough messages for a hundred sensors, short enough to follow live.
inline constexpr std::size_t kReportsPerBatch = 25;

using WallClock = std::chrono::system_clock;

struct ReportBatch {
    std::string serial;
    std::string model;         // "TRKPRIM", "TRKBAS", or the product as "0x%04x"
    std::uint16_t device = 0;  // the USB product identifier, as a report log's Device line
    std::string rangeText = "N/A";
    std::string bandwidthText = "N/A";
    // When the publishing run began: together with the serial it names the subscriber's log.
    WallClock::time_point session;
    std::int32_t firstCounter = 1;  // the first report's Counter; the rest follow one by one
    WallClock::time_point firstTime;
    int periodMs = kReportPeriodMs;
    std::vector<StreamSample> counts;  // raw, as the sensor sent them
};

// The Counter after the batch's last report.
inline std::int64_t NextCounter(const ReportBatch& batch) {
    return static_cast<std::int64_t>(batch.firstCounter) +
           static_cast<std::int64_t>(batch.counts.size());
}

}  // namespace tarvik::mqtt
