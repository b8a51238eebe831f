#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace tarvik::system {

// Calls a callback periodically on a thread of its own. The first call comes one period after
// Start; calls never overlap. Tick k is due at start + k * period, so the rate does not drift;
// after a stall of several periods the schedule restarts from now instead of firing a burst.
class PeriodicTick {
  public:
    using Callback = std::function<void()>;

    PeriodicTick() = default;
    PeriodicTick(const PeriodicTick&) = delete;
    PeriodicTick& operator=(const PeriodicTick&) = delete;
    // May run inside the callback: the thread then ends by itself once the callback returns.
    ~PeriodicTick();

    // False when a tick is already running, the period is not positive, when called from
    // inside the callback, or when the system gives no timer.
    bool Start(std::chrono::milliseconds period, Callback callback);

    // No call of the callback starts after Stop returns. From another thread, Stop also waits
    // for a call in progress to finish. From inside the callback it only marks the end: the
    // thread ends after the callback returns.
    void Stop();

    bool Running() const { return running_.load(); }

  private:
    struct ThreadState;

    static void Run(std::shared_ptr<ThreadState> state,
                    std::chrono::steady_clock::time_point firstDue,
                    std::chrono::milliseconds period, Callback callback);
    void JoinFinishedThread();
    bool OnTickThread() const;

    // Shared with the tick thread, which keeps its share until it ends, so the thread may
    // outlive this object when the callback destroys it.
    std::shared_ptr<ThreadState> state_;
    std::thread thread_;
    std::atomic<bool> running_{false};
};

}  // namespace tarvik::system
