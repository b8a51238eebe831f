#include "system/periodic_tick.h"

#include <condition_variable>
#include <mutex>

#include "system/tick_timer.h"

namespace tarvik::system {

namespace {

using Clock = std::chrono::steady_clock;

// A tick more than this many periods late restarts the schedule instead of catching up.
constexpr int kResyncPeriods = 4;

}  // namespace

// The thread sleeps on the system's timer (TickTimer). Stop wakes the thread by letting the
// timer expire at once.
struct PeriodicTick::ThreadState {
    TickTimer timer;
    std::atomic<bool> stopRequested{false};
    std::atomic<std::thread::id> threadId;
    // Opened once Start has stored the thread: a first callback that stops or destroys the
    // tick must find it there. A mutex and condition variable rather than std::latch, whose
    // wait loses wake-ups in MinGW's libstdc++ 12 (no futex beneath it there).
    std::mutex startMutex;
    std::condition_variable startGiven;
    bool started = false;  // guarded by startMutex
};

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
    const Clock::time_point firstDue = Clock::now() + period;
    auto state = std::make_shared<ThreadState>();
    if (!state->timer.IsOpen()) {
        return false;
    }
    state_ = state;
    running_ = true;
    thread_ = std::thread(&PeriodicTick::Run, state_, firstDue, period, std::move(callback));
    // Once the gate is open the first tick may stop or destroy this object: from here on only
    // the local share of the state is used.
    {
        std::lock_guard lock(state->startMutex);
        state->started = true;
    }
    state->startGiven.notify_one();
    return true;
}

void PeriodicTick::Stop() {
    if (state_) {
        state_->stopRequested = true;
        state_->timer.ArmAt(Clock::time_point(std::chrono::nanoseconds(1)));  // long past
    }
    if (!OnTickThread()) {
        JoinFinishedThread();
    }
    running_ = false;
}

bool PeriodicTick::OnTickThread() const {
    return state_ && state_->threadId.load() == std::this_thread::get_id();
}

void PeriodicTick::JoinFinishedThread() {
    if (thread_.joinable()) {
        thread_.join();
        state_.reset();
    }
}

// Touches nothing of the PeriodicTick: it may be gone as soon as a callback returns.
void PeriodicTick::Run(std::shared_ptr<ThreadState> state, Clock::time_point firstDue,
                       std::chrono::milliseconds period, Callback callback) {
    state->threadId = std::this_thread::get_id();
    {
        std::unique_lock lock(state->startMutex);
        state->startGiven.wait(lock, [&] { return state->started; });
    }
    Clock::time_point due = firstDue;
    for (;;) {
        state->timer.ArmAt(due);
        // Checked after arming: a Stop before it may have had its expiry overwritten.
        if (state->stopRequested) {
            return;
        }
        if (!state->timer.Wait() || state->stopRequested) {
            return;
        }
        callback();
        due += period;
        const Clock::time_point now = Clock::now();
        if (now > due + kResyncPeriods * period) {
            due = now + period;
        }
    }
}

}  // namespace tarvik::system
