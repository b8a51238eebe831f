#include "tools/tarvik/counted_ticks.h"

#include <condition_variable>
#include <mutex>

#include "system/periodic_tick.h"

namespace tarvik::cli {

namespace {

// How often the waiting thread looks at the stop request between two calls.
constexpr std::chrono::milliseconds kStopLook(20);

}  // namespace

bool RunCountedTicks(std::chrono::milliseconds period, std::int64_t count,
                     const std::function<bool()>& step,
                     const std::function<bool()>& stopRequested) {
    if (count < 1) {
        return false;
    }
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;       // guarded by mutex
    bool stopped = false;    // guarded by mutex
    std::int64_t calls = 0;  // the tick thread's own

    system::PeriodicTick tick;
    const bool started = tick.Start(period, [&] {
        const bool stopNow = stopRequested();
        if (!stopNow) {
            ++calls;
            if (step() && calls < count) {
                return;
            }
        }
        // From inside the callback Stop only marks the end; the thread is joined below.
        tick.Stop();
        std::lock_guard lock(mutex);
        done = true;
        stopped = stopped || stopNow;
        finished.notify_one();
    });
    if (!started) {
        return false;
    }
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, kStopLook, [&] { return done; })) {
            if (stopRequested()) {
                stopped = true;
                break;
            }
        }
    }
    // Waits for a call in progress.
    tick.Stop();
    std::lock_guard lock(mutex);
    return stopped;
}

}  // namespace tarvik::cli
