#include "trace/core/measurement_session.h"

namespace tarvik::trace {

MeasurementSession::MeasurementSession(ReportStore* store, LiveRecordFile& liveFile)
    : store_(store), liveFile_(liveFile) {}

void MeasurementSession::SetStream(platform::HidInterface* stream, std::size_t reportLength) {
    stream_ = stream;
    reportLength_ = reportLength;
}

MeasurementTick MeasurementSession::Tick() {
    MeasurementTick tick;
    if (sensorGone_) {
        tick.sensorGone = true;
        return tick;
    }
    const TickMark mark = counters_.Advance();
    tick.counter = mark.counter;
    tick.second = mark.second;
    // A failed read decodes the previous report again, as the store should show it.
    tick.counts = ReadStreamSample(stream_, reportLength_, buffer_);
    if (store_ != nullptr) {
        store_->Push(report_log::Report{tick.counts.x, tick.counts.y, tick.counts.z,
                                        static_cast<std::uint16_t>(mark.second)});
    }
    tick.minMax = minMax_.Count(tick.counts.x, tick.counts.y, tick.counts.z, modelId_);
    if (recording_) {
        if (const std::error_code error =
                liveFile_.AppendReport(mark.counter, tick.counts, mark.second)) {
            recording_ = false;
            tick.recordFailure = error;
        }
    }
    return tick;
}

}  // namespace tarvik::trace
