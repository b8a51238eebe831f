#include "spectrum/spectrum_peak.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik::spectrum {
namespace {

TEST(SpectrumPeakTest, TheStrongestPeakLiesAboveTheTwoLowestBins) {
    const struct {
        std::vector<double> values;
        std::optional<std::size_t> bin;
    } cases[] = {
        {{0, 900, 500, 200, 60, 70, 30}, 5},   // a slow drift's slope, then a peak
        {{0, 900, 500, 200, 100, 50, 30}, 2},  // the slope alone: its strongest bin
        {{0, 0, 0, 8, 3, 9, 1}, 5},            // the stronger of two peaks
        {{0, 0, 0, 0, 0, 0, 7}, 6},            // at the highest bin
        {{5, 5}, std::nullopt},
        {{40, 3, 0, 0, 0}, std::nullopt},  // an axis that does not vibrate
    };
    for (const auto& c : cases) {
        const std::optional<Peak> peak = StrongestPeak(c.values);
        ASSERT_EQ(peak.has_value(), c.bin.has_value());
        if (peak) {
            EXPECT_EQ(peak->bin, *c.bin);
            EXPECT_EQ(peak->value, c.values[*c.bin]);
        }
    }
}

}  // namespace
}  // namespace tarvik::spectrum
