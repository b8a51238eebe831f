#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvik {

// Calls a callback periodically on a thread of its own. The first call comes one period after
// Start; calls never overlap. Tick k is due at start + k * period, so the rate does not drift;
// after a stall of several periods the schedule restarts from now instead of firing a burst.
class PeriodicTick {
  public:
    using Callback = std::function<void()>;

    PeriodicTick() = default;
    PeriodicTick(const PeriodicTick&) = delete;
    PeriodicTick& operator=(const PeriodicTick&) = delete;
    ~PeriodicTick();

    // False when a tick is already running, the period is not positive, or when called from
    // inside the callback.
    bool Start(std::chrono::milliseconds period, Callback callback);

    // No call of the callback starts after Stop returns. From another thread, Stop also waits
    // for a call in progress to finish. From inside the callback it only marks the end: the
    // thread ends after the callback returns.
    void Stop();

    bool Running() const { return running_.load(); }

  private:
    void Run(std::chrono::milliseconds period, Callback callback);
    void JoinFinishedThread();
    bool OnTickThread() const;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopRequested_ = false;  // guarded by mutex_
    std::atomic<bool> running_{false};
    std::atomic<std::thread::id> tickThreadId_;
};

}  // namespace tarvik
