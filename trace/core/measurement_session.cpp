/*
 * Runs one measuring tick: Tick drains the queued reports, estimates how many were lost, and
 * passes each report to Handle, which numbers, stores, examines and records it. Where reports were
 * lost, the store and the live file both start a new block after this tick's reports. The first
 * write failure turns recording off and travels back in the MeasurementTick.
 */
#include "trace/core/measurement_session.h"

#include <chrono>

namespace tarvik::trace {

namespace {

// A later extreme always lies beyond the earlier one, so it simply replaces it: a maximum of 5 and
// then 9 leaves 9.
void Merge(MinMaxChanges& into, const MinMaxChanges& later) {
    for (std::size_t axis = 0; axis < into.min.size(); ++axis) {
        if (later.min[axis]) {
            into.min[axis] = later.min[axis];
        }
        if (later.max[axis]) {
            into.max[axis] = later.max[axis];
        }
    }
}

}  // namespace

MeasurementSession::MeasurementSession(ReportStore* store, LiveRecordFile& liveFile)
    : store_(store), liveFile_(liveFile), losses_(std::chrono::milliseconds(kTickPeriodMs)) {
    // Reserved up front so that ticks need not allocate while measuring.
    handled_.reserve(kMostReportsPerTake);
    losses_.Restart(StreamLossEstimate::Clock::now());
}

void MeasurementSession::SetStream(platform::HidInterface* stream, std::size_t reportLength) {
    drain_.SetStream(stream, reportLength);
}

void MeasurementSession::BeginRun() {
    drain_.DiscardQueued();
    losses_.Restart(StreamLossEstimate::Clock::now());
}

MeasurementTick MeasurementSession::Tick(std::size_t mostReports) {
    MeasurementTick tick;
    // Returns before the drain is touched, so no old report is counted or stored again.
    if (sensorGone_) {
        tick.sensorGone = true;
        return tick;
    }
    // A failed read hands over the previous report again, as the store should show it.
    const StreamDrain::Take take = drain_.TakeReports(mostReports);
    const auto now = StreamLossEstimate::Clock::now();
    if (take.fresh) {
        tick.lostReports = losses_.Account(now, take.reports.size(), take.emptiedQueue);
    } else {
        losses_.Restart(now);  // the sensor was silent; nobody missed its reports
    }
    // Reuses the buffer, which is why the span from the previous tick ends here.
    handled_.clear();
    for (const StreamSample& counts : take.reports) {
        Handle(counts, tick);
    }
    // Set after the loop, since push_back could move the buffer under an earlier span.
    tick.reports = handled_;
    if (tick.lostReports > 0 && store_ != nullptr) {
        store_->BeginBlock();  // the gap follows this tick's reports, in the store as in the file
    }
    if (tick.lostReports > 0 && recording_) {
        SplitLiveBlock(tick);
    }
    return tick;
}

void MeasurementSession::Handle(const StreamSample& counts, MeasurementTick& tick) {
    const TickMark mark = counters_.Advance();
    handled_.push_back(MeasuredReport{counts, mark.counter, mark.second});
    if (store_ != nullptr) {
        store_->Push(report_log::Report{counts.x, counts.y, counts.z,
                                        static_cast<std::uint16_t>(mark.second)});
    }
    // Merged because one tick can handle several reports, and a later one without changes must not
    // erase an earlier result.
    Merge(tick.minMax, minMax_.Count(counts.x, counts.y, counts.z, modelId_));
    if (recording_) {
        NoteRecordFailure(liveFile_.AppendReport(mark.counter, counts, mark.second), tick);
    }
}

// Every reader of the file sees the gap, as between two runs.
void MeasurementSession::SplitLiveBlock(MeasurementTick& tick) {
    NoteRecordFailure(liveFile_.EndBlock(), tick);
    // EndBlock may just have failed and turned recording off; then no BEGIN is tried.
    if (recording_) {
        NoteRecordFailure(liveFile_.BeginBlock(), tick);
    }
}

void MeasurementSession::NoteRecordFailure(std::error_code error, MeasurementTick& tick) {
    // Once recording is off, further errors are ignored, so recordFailure keeps the first one.
    if (error && recording_) {
        recording_ = false;
        tick.recordFailure = error;
    }
}

}  // namespace tarvik::trace
