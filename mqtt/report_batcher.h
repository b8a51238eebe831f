#pragma once

#include <cstdint>
#include <optional>

#include "mqtt/report_batch.h"

namespace tarvik::mqtt {

// Gathers one sensor's reports into batches of kReportsPerBatch. A report whose Counter does not
// follow the one before closes the batch first, so a batch's Counters always run one by one.
class ReportBatcher {
  public:
    // What every batch of this sensor carries: serial, model, texts and session.
    explicit ReportBatcher(ReportBatch identity) : batch_(std::move(identity)) {
        batch_.counts.clear();
    }

    // Adds a report taken at `time`; a batch when one is finished.
    std::optional<ReportBatch> Add(std::int32_t counter, StreamSample counts,
                                   WallClock::time_point time);

    // The reports gathered so far as a batch; none when there are none.
    std::optional<ReportBatch> Flush();

  private:
    ReportBatch batch_;
};

}  // namespace tarvik::mqtt
