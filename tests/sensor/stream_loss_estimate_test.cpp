#include "sensor/stream_loss_estimate.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using Clock = StreamLossEstimate::Clock;

// Takes every 8 ms of a sensor with `period`, for `span`, each bringing what fell due since the
// last; returns the losses told and leaves the time at the last take.
std::uint64_t Follow(StreamLossEstimate& losses, Clock::time_point& now, Clock::duration period,
                     Clock::duration span) {
    std::uint64_t told = 0;
    const Clock::time_point end = now + span;
    Clock::duration owed{};
    while (now < end) {
        now += 8ms;
        owed += 8ms;
        const auto made = static_cast<std::size_t>(owed / period);
        owed -= static_cast<Clock::rep>(made) * period;
        told += losses.Account(now, made, true);
    }
    return told;
}

TEST(StreamLossEstimateTest, LateTicksThatTakeAllTheirReportsLoseNothing) {
    struct Case {
        Clock::duration period;
        Clock::duration stall;
    };
    for (const Case& c : {Case{8ms, 100ms}, Case{8ms, 450ms}, Case{7ms, 450ms}, Case{9ms, 450ms},
                          Case{7999200ns, 300ms}, Case{8000800ns, 300ms}}) {
        StreamLossEstimate losses(8ms);
        Clock::time_point now{};
        losses.Restart(now);
        EXPECT_EQ(Follow(losses, now, c.period, 5s), 0u);
        // The queue held everything the sensor made while the tick was away.
        now += c.stall;
        EXPECT_EQ(losses.Account(now, static_cast<std::size_t>(c.stall / c.period), true), 0u)
            << c.period.count() << " ns, stalled " << c.stall.count() << " ns";
        EXPECT_EQ(Follow(losses, now, c.period, 1s), 0u);
    }
}

TEST(StreamLossEstimateTest, AGapTheQueueCouldNotHoldIsToldAtTheLeastOnce) {
    for (const Clock::duration period : {Clock::duration(8ms), Clock::duration(9ms)}) {
        StreamLossEstimate losses(8ms);
        Clock::time_point now{};
        losses.Restart(now);
        Follow(losses, now, period, 5s);
        now += 1s;
        const auto made = static_cast<std::uint64_t>(1s / period);  // 125 or 111
        const std::uint64_t told = losses.Account(now, 64, true);
        EXPECT_LE(told, made - 64);
        EXPECT_GE(told, made - 64 - 2);
        EXPECT_EQ(Follow(losses, now, period, 1s), 0u) << "told once";
    }
}

// A run that wants one more report takes one although more are queued: no loss until a take
// that empties the queue shows one, counting what the capped takes brought.
TEST(StreamLossEstimateTest, ATakeStoppedAtItsLimitLeftTheRestQueued) {
    struct Case {
        Clock::duration stall;
        std::size_t queuedAfter;  // what the queue held after the stall
        std::uint64_t lost;
    };
    for (const Case& c : {Case{450ms, 56, 0}, Case{1s, 64, 125 - 64 - 1}}) {
        StreamLossEstimate losses(8ms);
        Clock::time_point now{};
        losses.Restart(now);
        Follow(losses, now, 8ms, 5s);
        now += c.stall;
        EXPECT_EQ(losses.Account(now, 1, false), 0u);
        EXPECT_EQ(losses.Account(now, 10, false), 0u);
        EXPECT_EQ(losses.Account(now, c.queuedAfter - 11, true), c.lost)
            << "stalled " << c.stall.count() << " ns";
    }
}

TEST(StreamLossEstimateTest, ASilentSensorIsNoLossOnceRestarted) {
    StreamLossEstimate losses(8ms);
    Clock::time_point now{};
    losses.Restart(now);
    Follow(losses, now, 8ms, 1s);
    now += 2s;  // the reads found nothing
    losses.Restart(now);
    EXPECT_EQ(Follow(losses, now, 8ms, 1s), 0u);
}

TEST(StreamLossEstimateTest, TheSensorsOwnPeriodIsLearned) {
    StreamLossEstimate losses(8ms);
    Clock::time_point now{};
    losses.Restart(now);
    Follow(losses, now, 9ms, 10s);
    const std::chrono::duration<double, std::milli> learned = losses.Period();
    EXPECT_NEAR(learned.count(), 9.0, 0.01);
}

}  // namespace
}  // namespace tarvik
