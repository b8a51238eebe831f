#include "sensor/periodic_tick.h"

namespace tarvik {

namespace {

// A tick more than this many periods late restarts the schedule instead of catching up.
constexpr int kResyncPeriods = 4;

}  // namespace

PeriodicTick::~PeriodicTick() {
    Stop();
    if (thread_.joinable()) {
        // Destroyed from inside its own callback: the thread must not join itself.
        thread_.detach();
    }
}

bool PeriodicTick::Start(std::chrono::milliseconds period, Callback callback) {
    if (running_.load() || period.count() <= 0 || !callback || OnTickThread()) {
        return false;
    }
    JoinFinishedThread();
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = false;
    }
    running_ = true;
    thread_ = std::thread(&PeriodicTick::Run, this, period, std::move(callback));
    return true;
}

void PeriodicTick::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    if (!OnTickThread()) {
        JoinFinishedThread();
    }
    running_ = false;
}

bool PeriodicTick::OnTickThread() const {
    return tickThreadId_.load() == std::this_thread::get_id();
}

void PeriodicTick::JoinFinishedThread() {
    if (thread_.joinable()) {
        thread_.join();
        tickThreadId_ = std::thread::id{};
    }
}

void PeriodicTick::Run(std::chrono::milliseconds period, Callback callback) {
    using Clock = std::chrono::steady_clock;
    tickThreadId_ = std::this_thread::get_id();
    Clock::time_point due = Clock::now() + period;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (wake_.wait_until(lock, due, [this] { return stopRequested_; })) {
                return;
            }
        }
        callback();
        due += period;
        const Clock::time_point now = Clock::now();
        if (now > due + kResyncPeriods * period) {
            due = now + period;
        }
    }
}

}  // namespace tarvik
