#include <gtest/gtest.h>

#include "tools/tarvik/delay_statistics.h"

namespace tarvik::cli {
namespace {

using std::chrono::milliseconds;

TEST(DelayStatisticsTest, MedianPercentileAndLongestOfTheDelaysSeen) {
    DelayStatistics delays;
    for (int i = 1; i <= 100; ++i) {
        delays.Add(milliseconds(i));
    }
    delays.Add(milliseconds(-5));      // a publisher's clock ahead of ours: no delay
    delays.Add(milliseconds(90'000));  // beyond a minute: counted as a minute
    EXPECT_EQ(delays.Count(), 102U);
    EXPECT_EQ(delays.Percentile(0.5), milliseconds(50));
    EXPECT_EQ(delays.Percentile(0.99), milliseconds(100));
    EXPECT_EQ(delays.Percentile(1.0), milliseconds(60'000));
    EXPECT_EQ(delays.Longest(), milliseconds(90'000));
    EXPECT_EQ(delays.Summary(), "median 50 ms, 99th percentile 100 ms, longest 90000 ms");
}

}  // namespace
}  // namespace tarvik::cli
