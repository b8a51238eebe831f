#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvik::cli {

// How long reports took from their time at the sensor to their line in the log, in whole
// milliseconds up to a minute (longer ones count as a minute), for the median and the 99th
// percentile at the end of a run.
class DelayStatistics {
  public:
    DelayStatistics() : counts_(kBuckets, 0) {}

    void Add(std::chrono::milliseconds delay);

    std::uint64_t Count() const { return total_; }
    // The delay that `fraction` of the reports did not exceed (0.5: the median).
    std::chrono::milliseconds Percentile(double fraction) const;
    std::chrono::milliseconds Longest() const { return longest_; }

    // "median 12 ms, 99th percentile 40 ms, longest 95 ms".
    std::string Summary() const;

  private:
    static constexpr std::size_t kBuckets = 60'001;
    std::vector<std::uint64_t> counts_;
    std::uint64_t total_ = 0;
    std::chrono::milliseconds longest_{0};
};

}  // namespace tarvik::cli
