#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <vector>

#include "platform/device_services.h"
#include "sensor/protocol.h"
#include "trace/core/live_record_file.h"
#include "trace/core/min_max_values.h"
#include "trace/core/report_store.h"
#include "trace/core/tick_counters.h"

namespace tarvik::trace {

// The trace program's report period.
inline constexpr int kTickPeriodMs = 8;

// What one tick did, for the screen (or the console) to show.
struct MeasurementTick {
    // The sensor went away: the tick read nothing, and the caller stops measuring.
    bool sensorGone = false;
    StreamSample counts;       // the report read, raw
    std::int32_t counter = 0;  // the live line's Counter
    std::int32_t second = 0;   // the second mark, 0 between marks
    // The extremes this report moved; only every 20th report can move any.
    MinMaxChanges minMax;
    // A live record line that could not be written, told once; recording is then off.
    std::error_code recordFailure;
};

// One tick's work of the trace program without any window: read a report from the stream
// interface, count it with the second marks and the min/max values, push it into the store and,
// while recording, append its line to the live record file. The measuring caller (the view's
// tick, or tarvik capture) owns it during a run and shows what Tick returns.
//
// The store, where there is one, and the live record file must outlive the session; without a
// store (tarvik capture, which shows no traces) the reports are only counted and recorded.
// SetStream, SetModel, ResetCounters and ResetMinMax belong to the time when no tick runs; the two
// flags may change at any time from another thread.
class MeasurementSession {
  public:
    MeasurementSession(ReportStore* store, LiveRecordFile& liveFile);

    // The interface to read (the stream interface, slot 0) and its input report length in
    // bytes. Null reads nothing, and each tick pushes the last decoded counts again.
    void SetStream(platform::HidInterface* stream, std::size_t reportLength);

    // Set by whoever watches the sensors when the selected one went away.
    void SetSensorGone(bool gone) { sensorGone_ = gone; }
    bool SensorGone() const { return sensorGone_; }

    // While on, every tick appends its line to the live record file.
    void SetRecording(bool recording) { recording_ = recording; }
    bool Recording() const { return recording_; }

    // The chosen sensor's product identifier, whose zero the min/max values count from.
    void SetModel(std::uint16_t modelId) { modelId_ = modelId; }

    // New and the creation of a live record file start counting again from 1.
    void ResetCounters() { counters_.Reset(); }
    // New starts the min/max values again from 0.
    void ResetMinMax() { minMax_.Reset(); }

    MeasurementTick Tick();

  private:
    ReportStore* store_;
    LiveRecordFile& liveFile_;
    platform::HidInterface* stream_ = nullptr;
    std::size_t reportLength_ = 0;
    std::vector<std::uint8_t> buffer_;  // the last report read; decoded again after a failure
    TickCounters counters_;
    std::uint16_t modelId_ = 0;
    MinMaxValues minMax_;
    std::atomic<bool> sensorGone_{false};
    std::atomic<bool> recording_{false};
};

}  // namespace tarvik::trace
