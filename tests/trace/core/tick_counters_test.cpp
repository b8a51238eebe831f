/*
 * Checks that ticks are numbered from 1, that each full second is marked on its last tick and 0
 * stands elsewhere, and that Reset restarts both counts.
 */
#include "trace/core/tick_counters.h"

#include <gtest/gtest.h>

namespace tarvik::trace {
namespace {

TEST(TickCountersTest, EveryHundredTwentyFifthTickCarriesTheNextSecond) {
    TickCounters counters;
    for (int tick = 1; tick <= 3 * kTicksPerSecond; ++tick) {
        const TickMark mark = counters.Advance();
        ASSERT_EQ(mark.counter, tick);
        ASSERT_EQ(mark.second, tick % kTicksPerSecond == 0 ? tick / kTicksPerSecond : 0) << tick;
    }
}

TEST(TickCountersTest, AfterAResetCountingStartsAgainAtOne) {
    TickCounters counters;
    // Stops ten ticks into the second second, so both counts have something to lose.
    for (int tick = 0; tick < kTicksPerSecond + 10; ++tick) {
        counters.Advance();
    }
    counters.Reset();
    EXPECT_EQ(counters.Advance().counter, 1);
    // Tick 1 was used above; this runs up to one short of a full second.
    for (int tick = 2; tick < kTicksPerSecond; ++tick) {
        counters.Advance();
    }
    const TickMark mark = counters.Advance();
    EXPECT_EQ(mark.second, 1) << "the second count starts again too";
}

}  // namespace
}  // namespace tarvik::trace
