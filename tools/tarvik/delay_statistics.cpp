/*
 * Counts delays in one bucket per millisecond, so memory stays fixed however many are added, and
 * finds a percentile by walking the buckets upwards.
 */
#include "tools/tarvik/delay_statistics.h"

#include <algorithm>
#include <cmath>

namespace tarvik::cli {

void DelayStatistics::Add(std::chrono::milliseconds delay) {
    // A clock of the publisher's ahead of ours gives a report from the future: no delay.
    const auto bucket = std::clamp<std::int64_t>(delay.count(), 0, kBuckets - 1);
    ++counts_[static_cast<std::size_t>(bucket)];
    ++total_;
    // Kept without the upper clamp: a delay of 90 s shows here as 90000 ms, while percentiles stop
    // at 60000.
    longest_ = std::max(longest_, delay);
}

std::chrono::milliseconds DelayStatistics::Percentile(double fraction) const {
    // With delays of 5, 7 and 40 ms, the fraction 0.5 wants ceil(1.5) = 2 reports, reached at
    // bucket 7.
    const auto wanted =
        static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(total_)));
    std::uint64_t seen = 0;
    for (std::size_t bucket = 0; bucket < counts_.size(); ++bucket) {
        seen += counts_[bucket];
        if (seen >= std::max<std::uint64_t>(wanted, 1)) {
            return std::chrono::milliseconds(bucket);
        }
    }
    // With nothing added the loop finds no bucket, and the result is 60000 ms.
    return std::chrono::milliseconds(kBuckets - 1);
}

std::string DelayStatistics::Summary() const {
    return "median " + std::to_string(Percentile(0.5).count()) + " ms, 99th percentile " +
           std::to_string(Percentile(0.99).count()) + " ms, longest " +
           std::to_string(Longest().count()) + " ms";
}

}  // namespace tarvik::cli
