/*
 * Fills one reusable `batch_`, which Add closes at a gap in the Counters or at full size through
 * Flush.
 */
#include "mqtt/report_batcher.h"

namespace tarvik::mqtt {

std::optional<ReportBatch> ReportBatcher::Add(std::int32_t counter, StreamSample counts,
                                              WallClock::time_point time) {
    std::optional<ReportBatch> finished;
    // After Counters 1 to 10, a 15 is not the expected 11: the ten go out and 15 starts the next
    // batch.
    if (!batch_.counts.empty() && counter != NextCounter(batch_)) {
        finished = Flush();
    }
    if (batch_.counts.empty()) {
        batch_.firstCounter = counter;
        batch_.firstTime = time;
        batch_.counts.reserve(kReportsPerBatch);
    }
    batch_.counts.push_back(counts);
    // One call cannot finish two batches: after a gap the new one holds a single report.
    if (!finished && batch_.counts.size() >= kReportsPerBatch) {
        finished = Flush();
    }
    return finished;
}

std::optional<ReportBatch> ReportBatcher::Flush() {
    if (batch_.counts.empty()) {
        return std::nullopt;
    }
    // A copy, not a move: the serial, model and session must stay for the next batch.
    ReportBatch finished = batch_;
    batch_.counts.clear();
    return finished;
}

}  // namespace tarvik::mqtt
