/*
 * Runs the periodic timer against the real steady clock, with callbacks on the timer's thread
 * reporting back through atomics or a mutex. What must happen is awaited with Eventually, which
 * polls up to a limit. What must not happen is checked by comparing a call count after a stop, in
 * several tests after sleeping past the time when a stray tick would have come.
 */
#include "system/periodic_tick.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace tarvik {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits until `done` holds, for at most a few seconds; false when it never did.
template <typename Predicate>
bool Eventually(Predicate done) {
    // The limit is looked at only after a failed check, so a condition that holds on a late
    // wake-up still counts.
    const auto limit = Clock::now() + 5s;
    while (!done()) {
        if (Clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(PeriodicTickTest, FirstTickComesOnePeriodAfterStartOnItsOwnThread) {
    system::PeriodicTick tick;
    std::atomic<Clock::rep> firstAt{0};
    std::atomic<bool> otherThread{false};
    const auto caller = std::this_thread::get_id();
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(tick.Start(100ms, [&] {
        // Zero means no tick so far, so later ticks leave the first one's values alone.
        if (firstAt.load() == 0) {
            firstAt = (Clock::now() - start).count();
            otherThread = std::this_thread::get_id() != caller;
        }
    }));
    EXPECT_FALSE(tick.Start(100ms, [] {})) << "one tick at a time";
    ASSERT_TRUE(Eventually([&] { return firstAt.load() != 0; }));
    // otherThread is stored after firstAt, so it may still be unset when the wait above ends; Stop
    // waits for the tick in progress, which makes both readable below.
    tick.Stop();
    EXPECT_GE(Clock::duration(firstAt.load()), 100ms);
    EXPECT_TRUE(otherThread.load());
}

TEST(PeriodicTickTest, CallsNeverOverlapAndNoneStartsAfterStop) {
    system::PeriodicTick tick;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> calls{0};
    tick.Start(1ms, [&] {
        // fetch_add returns the count before this call, so anything but 0 means that another tick
        // is still inside.
        if (inside.fetch_add(1) != 0) {
            ++overlaps;
        }
        std::this_thread::sleep_for(5ms);  // longer than the period
        ++calls;
        inside.fetch_sub(1);
    });
    ASSERT_TRUE(Eventually([&] { return calls.load() >= 5; }));
    tick.Stop();
    EXPECT_EQ(inside.load(), 0) << "Stop waited for the tick in progress";
    const int callsAtStop = calls.load();
    // Thirty periods, long enough for a stray tick to show in the count.
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(calls.load(), callsAtStop);
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_FALSE(tick.Running());
}

TEST(PeriodicTickTest, ATickMayStopItsOwnTimerAndTheTimerStartsAgain) {
    system::PeriodicTick tick;
    std::atomic<int> calls{0};
    // Stop is called here on the timer's own thread, where waiting for the current tick to end
    // would mean waiting for itself.
    tick.Start(2ms, [&] {
        ++calls;
        tick.Stop();
    });
    ASSERT_TRUE(Eventually([&] { return !tick.Running(); }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(calls.load(), 1);

    std::atomic<int> again{0};
    ASSERT_TRUE(tick.Start(2ms, [&] { ++again; }));
    EXPECT_TRUE(Eventually([&] { return again.load() >= 2; }));
}

TEST(PeriodicTickTest, ATickMayDestroyItsOwnTimer) {
    // Tells when the thread has let go of the callback, its last use of anything shared.
    struct ReleaseSignal {
        std::atomic<bool>* released;
        ~ReleaseSignal() { *released = true; }
    };
    std::atomic<bool> released{false};
    std::atomic<int> calls{0};
    auto tick = std::make_unique<system::PeriodicTick>();
    // The callback holds a copy of this pointer. Once the test drops its own below, the destructor
    // runs only when the callback itself is destroyed.
    auto signal = std::make_shared<ReleaseSignal>(&released);
    ASSERT_TRUE(tick->Start(2ms, [&tick, &calls, signal] {
        ++calls;
        // The timer goes while its thread is still in this callback, so its destructor cannot
        // simply join that thread.
        tick.reset();
    }));
    signal.reset();
    // The callback refers to locals of this test, so the test must not return before the callback
    // is gone.
    ASSERT_TRUE(Eventually([&] { return released.load(); }));
    EXPECT_EQ(calls.load(), 1);
}

TEST(PeriodicTickTest, StopBeforeTheFirstTickMeansNoTick) {
    std::atomic<int> calls{0};
    {
        system::PeriodicTick tick;
        tick.Start(50ms, [&] { ++calls; });
        tick.Stop();
        // Sleeps past the 50 ms due time with the timer still alive, so that Stop, not the
        // destructor, must be what prevented the tick.
        std::this_thread::sleep_for(80ms);
    }
    EXPECT_EQ(calls.load(), 0);
}

TEST(PeriodicTickTest, StopWakesATickWaitingForALongPeriod) {
    // A Stop that waited for the next due time would outlast the test's timeout.
    system::PeriodicTick tick;
    std::atomic<int> calls{0};
    ASSERT_TRUE(tick.Start(1h, [&] { ++calls; }));
    std::this_thread::sleep_for(10ms);  // the thread is asleep by now
    tick.Stop();
    // The same timer is started again, and this time a wake-up sent before the thread waits must
    // not be lost, or Stop would hang for an hour.
    ASSERT_TRUE(tick.Start(1h, [&] { ++calls; }));
    tick.Stop();  // at once, perhaps before the thread first waits
    EXPECT_EQ(calls.load(), 0);
}

TEST(PeriodicTickTest, AStallResynchronisesInsteadOfFiringABurst) {
    system::PeriodicTick tick;
    std::vector<Clock::time_point> at;
    std::mutex mutex;
    tick.Start(5ms, [&] {
        std::lock_guard lock(mutex);
        at.push_back(Clock::now());
        // The second tick notes its time and then stalls, so at[1] marks the start of the stall.
        // The next tick is due no sooner than 100 ms plus a 5 ms period after it; the check at the
        // end allows 1 ms of slack.
        if (at.size() == 2) {
            std::this_thread::sleep_for(100ms);  // twenty periods
        }
    });
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(mutex);
        return at.size() >= 6;
    }));
    // No tick runs after Stop, so the times can be read below without the lock.
    tick.Stop();
    // The tick after the stall comes at least a period later, not at once.
    EXPECT_GE(at[2] - at[1], 100ms + 4ms);
}

TEST(PeriodicTickTest, RefusesANonPositivePeriod) {
    system::PeriodicTick tick;
    EXPECT_FALSE(tick.Start(0ms, [] {}));
    EXPECT_FALSE(tick.Running());
}

}  // namespace
}  // namespace tarvik
