#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tarvik {

// Tells how many stream reports were lost because their reader was away longer than the
// sensor's queue lasts: the time since the last take accounts for more reports than the take
// brought. The sensor's own period is learned from the reports while none are lost, so a sensor
// whose clock runs faster or slower than the host's is not taken for a loss.
class StreamLossEstimate {
  public:
    using Clock = std::chrono::steady_clock;

    explicit StreamLossEstimate(Clock::duration nominalPeriod);

    // The queue was emptied at `now` (a discard at Start), or the sensor was silent until then.
    void Restart(Clock::time_point now);

    // A take at `now` brought `taken` reports. Returns how many the sensor made since the last
    // take that emptied its queue (or the restart) that were not among the reports taken since,
    // at the least; 0 when the reports account for the time. A take that stopped at its limit
    // left the rest queued: it is counted, and the time is accounted at the next that empties.
    std::uint64_t Account(Clock::time_point now, std::size_t taken, bool emptiedQueue);

    // The sensor's period as learned so far.
    Clock::duration Period() const { return period_; }

  private:
    Clock::duration period_;
    Clock::time_point last_;     // the last take that emptied the queue, or the restart
    std::uint64_t pending_ = 0;  // reports taken since `last_`
    Clock::time_point since_;    // where the reports counted for the period begin
    std::uint64_t counted_ = 0;  // reports taken since `since_`
};

}  // namespace tarvik
