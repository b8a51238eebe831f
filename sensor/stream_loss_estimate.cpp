#include "sensor/stream_loss_estimate.h"

#include <algorithm>

namespace tarvik {

namespace {

// The take's time and the reports' times differ by up to a report, either way.
constexpr std::uint64_t kJitterReports = 1;
// Reports timed over less than this teach the period too little.
constexpr auto kLearningSpan = std::chrono::seconds(2);

}  // namespace

StreamLossEstimate::StreamLossEstimate(Clock::duration nominalPeriod) : period_(nominalPeriod) {}

void StreamLossEstimate::Restart(Clock::time_point now) {
    last_ = now;
    since_ = now;
    counted_ = 0;
    pending_ = 0;
}

std::uint64_t StreamLossEstimate::Account(Clock::time_point now, std::size_t taken,
                                          bool emptiedQueue) {
    pending_ += taken;
    if (!emptiedQueue) {
        return 0;
    }
    const std::uint64_t reports = pending_;
    pending_ = 0;
    const Clock::duration elapsed = now - last_;
    last_ = now;
    const auto made = static_cast<std::uint64_t>(elapsed.count() > 0 ? elapsed / period_ : 0);
    if (made > reports + kJitterReports) {
        // Counting starts again after the gap, which the reports no longer span.
        since_ = now;
        counted_ = 0;
        return made - reports - kJitterReports;
    }
    counted_ += reports;
    if (now - since_ >= kLearningSpan && counted_ > 0) {
        period_ = std::max<Clock::duration>((now - since_) / static_cast<Clock::rep>(counted_),
                                            Clock::duration(1));
    }
    return 0;
}

}  // namespace tarvik
