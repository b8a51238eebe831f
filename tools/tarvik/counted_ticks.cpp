#include "tools/tarvik/counted_ticks.h"

#include <condition_variable>
#include <mutex>

#include "system/periodic_tick.h"

namespace tarvik::cli {

void RunCountedTicks(std::chrono::milliseconds period, std::int64_t count,
                     const std::function<bool()>& step) {
    if (count < 1) {
        return;
    }
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;       // guarded by mutex
    std::int64_t calls = 0;  // the tick thread's own

    system::PeriodicTick tick;
    const bool started = tick.Start(period, [&] {
        ++calls;
        if (step() && calls < count) {
            return;
        }
        // From inside the callback Stop only marks the end; the thread is joined below.
        tick.Stop();
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_one();
    });
    if (!started) {
        return;
    }
    {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return done; });
    }
    tick.Stop();
}

}  // namespace tarvik::cli
