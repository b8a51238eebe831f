#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/device_services.h"
#include "sensor/protocol.h"

namespace tarvik {

// The most reports one take hands over; a sensor that keeps its queue fuller than this is
// caught up with over the next takes.
inline constexpr std::size_t kMostReportsPerTake = 256;

// Reads the stream interface a tick at a time: the report the tick waits for, then every report
// already queued, without waiting. A tick that came late catches up at once, and a sensor whose
// clock runs faster or slower than the host's is followed at its own pace. Used by one thread.
class StreamDrain {
  public:
    struct Take {
        // At least one report: after a failed wait, the last report decoded once more.
        std::span<const StreamSample> reports;
        // False when the wait brought no report (a silent sensor, a failed read).
        bool fresh = false;
        // The take ended because nothing more was queued, not at its limit: what the sensor
        // made until now is either taken or lost.
        bool emptiedQueue = false;
    };

    StreamDrain();

    // The interface to read (the stream interface, slot 0) and its input report length in
    // bytes. Null reads nothing.
    void SetStream(platform::HidInterface* stream, std::size_t reportLength);

    // Throws away what the interface queued, so that the next report taken is one the sensor
    // made after this call.
    void DiscardQueued();

    // Waits up to platform::kReadTimeout for the next report, then takes the queued ones, at
    // most `mostReports` (at least 1, at most kMostReportsPerTake) in all. The reports stay valid
    // until the next call.
    Take TakeReports(std::size_t mostReports = kMostReportsPerTake);

  private:
    platform::HidInterface* stream_ = nullptr;
    std::size_t reportLength_ = 0;
    std::vector<std::uint8_t> buffer_;  // the last report read; decoded again after a failure
    std::vector<StreamSample> taken_;   // room for kMostReportsPerTake, made once
};

}  // namespace tarvik
