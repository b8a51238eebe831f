#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <system_error>
#include <vector>

#include "platform/device_services.h"
#include "sensor/protocol.h"
#include "sensor/stream_drain.h"
#include "sensor/stream_loss_estimate.h"
#include "trace/core/live_record_file.h"
#include "trace/core/min_max_values.h"
#include "trace/core/report_store.h"
#include "trace/core/tick_counters.h"

namespace tarvik::trace {

// The trace program's report period.
inline constexpr int kTickPeriodMs = 8;

// One report as the session handled it.
struct MeasuredReport {
    StreamSample counts;       // raw
    std::int32_t counter = 0;  // the live line's Counter
    std::int32_t second = 0;   // the second mark, 0 between marks
};

// What one tick did, for the screen (or the console) to show.
struct MeasurementTick {
    // The sensor went away: the tick read nothing, and the caller stops measuring.
    bool sensorGone = false;
    // The reports the tick handled, oldest first: the one it waited for and those queued
    // behind it. Valid until the next tick.
    std::span<const MeasuredReport> reports;
    // The extremes these reports moved; only every 20th report can move any.
    MinMaxChanges minMax;
    // Reports the sensor made that are lost, at the least: the tick was held up longer than
    // the sensor's queue lasts. A full queue keeps its oldest reports, so the gap follows
    // `reports`: the store begins a block after them, and while recording the live record file
    // ends its block there and begins another.
    std::uint64_t lostReports = 0;
    // A live record line that could not be written, told once; recording is then off.
    std::error_code recordFailure;
};

// One tick's work of the trace program without any window: take the sensor's reports from the
// stream interface, count each with the second marks and the min/max values, push it into the
// store and, while recording, append its line to the live record file. The measuring caller (the
// view's tick, or tarvik capture) owns it during a run and shows what Tick returns.
//
// The store, where there is one, and the live record file must outlive the session; without a
// store (tarvik capture, which shows no traces) the reports are only counted and recorded.
// SetStream, BeginRun, SetModel, ResetCounters and ResetMinMax belong to the time when no tick
// runs; the two flags may change at any time from another thread.
class MeasurementSession {
  public:
    MeasurementSession(ReportStore* store, LiveRecordFile& liveFile);

    // The interface to read (the stream interface, slot 0) and its input report length in
    // bytes. Null reads nothing, and each tick pushes the last decoded counts again.
    void SetStream(platform::HidInterface* stream, std::size_t reportLength);

    // Start: throws away the reports the sensor queued before it, so the run's first report is
    // one made after Start, and counts losses from now on.
    void BeginRun();

    // Set by whoever watches the sensors when the selected one went away.
    void SetSensorGone(bool gone) { sensorGone_ = gone; }
    bool SensorGone() const { return sensorGone_; }

    // While on, every report appends its line to the live record file.
    void SetRecording(bool recording) { recording_ = recording; }
    bool Recording() const { return recording_; }

    // The chosen sensor's product identifier, whose zero the min/max values count from.
    void SetModel(std::uint16_t modelId) { modelId_ = modelId; }

    // New and the creation of a live record file start counting again from 1.
    void ResetCounters() { counters_.Reset(); }
    // New starts the min/max values again from 0.
    void ResetMinMax() { minMax_.Reset(); }

    // Handles at most `mostReports` reports (a count that must not be overrun).
    MeasurementTick Tick(std::size_t mostReports = kMostReportsPerTake);

  private:
    void Handle(const StreamSample& counts, MeasurementTick& tick);
    void SplitLiveBlock(MeasurementTick& tick);
    void NoteRecordFailure(std::error_code error, MeasurementTick& tick);

    ReportStore* store_;
    LiveRecordFile& liveFile_;
    StreamDrain drain_;
    StreamLossEstimate losses_;
    std::vector<MeasuredReport> handled_;  // room for kMostReportsPerTake, made once
    TickCounters counters_;
    std::uint16_t modelId_ = 0;
    MinMaxValues minMax_;
    std::atomic<bool> sensorGone_{false};
    std::atomic<bool> recording_{false};
};

}  // namespace tarvik::trace
