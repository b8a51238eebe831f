#include "sensor/periodic_tick.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <latch>

#include "platform/unique_fd.h"

namespace tarvik {

namespace {

using Clock = std::chrono::steady_clock;

// A tick more than this many periods late restarts the schedule instead of catching up.
constexpr int kResyncPeriods = 4;

// Arms the timer for an absolute time of steady_clock, which is CLOCK_MONOTONIC on Linux.
void ArmAt(int timer, Clock::time_point due) {
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
    itimerspec at{};
    at.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    at.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    timerfd_settime(timer, TFD_TIMER_ABSTIME, &at, nullptr);
}

}  // namespace

// The thread sleeps in a blocking read of a timer descriptor rather than on a condition
// variable: the expiry carries no timer slack, so a tick wakes as punctually as a bare absolute
// sleep. Stop wakes the thread by letting the timer expire at once.
struct PeriodicTick::ThreadState {
    ThreadState() : timer(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC)) {}

    const platform::UniqueFd timer;
    std::atomic<bool> stopRequested{false};
    std::atomic<std::thread::id> threadId;
    // Opened once Start has stored the thread: a first callback that stops or destroys the
    // tick must find it there.
    std::latch started{1};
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
    state_ = std::move(state);
    running_ = true;
    thread_ = std::thread(&PeriodicTick::Run, state_, firstDue, period, std::move(callback));
    state_->started.count_down();
    return true;
}

void PeriodicTick::Stop() {
    if (state_) {
        state_->stopRequested = true;
        ArmAt(state_->timer.Get(), Clock::time_point(std::chrono::nanoseconds(1)));  // long past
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
    state->started.wait();
    Clock::time_point due = firstDue;
    for (;;) {
        ArmAt(state->timer.Get(), due);
        // Checked after arming: a Stop before it may have had its expiry overwritten.
        if (state->stopRequested) {
            return;
        }
        std::uint64_t expiries = 0;
        while (read(state->timer.Get(), &expiries, sizeof expiries) < 0) {
            if (errno != EINTR) {
                return;
            }
        }
        if (state->stopRequested) {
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

}  // namespace tarvik
