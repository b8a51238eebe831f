#include "sensor/periodic_tick.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <latch>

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

// The thread waits on a timer descriptor rather than a condition variable: its expiry carries
// no timer slack, so a tick wakes as punctually as a bare absolute sleep, and Stop still wakes
// the thread at once through the stop descriptor.
struct PeriodicTick::ThreadState {
    ThreadState()
        : timer(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC)), stop(eventfd(0, EFD_CLOEXEC)) {}
    ThreadState(const ThreadState&) = delete;
    ThreadState& operator=(const ThreadState&) = delete;
    ~ThreadState() {
        for (int fd : {timer, stop}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    const int timer;
    const int stop;  // readable once Stop was called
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
    if (state->timer < 0 || state->stop < 0) {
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
        const std::uint64_t one = 1;
        while (write(state_->stop, &one, sizeof one) < 0 && errno == EINTR) {
        }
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
    pollfd waitFor[] = {{state->stop, POLLIN, 0}, {state->timer, POLLIN, 0}};
    Clock::time_point due = firstDue;
    for (;;) {
        // Arming anew also clears the previous expiry, so the timer needs no read.
        ArmAt(state->timer, due);
        do {
            if (poll(waitFor, 2, -1) < 0 && errno != EINTR) {
                return;
            }
        } while (waitFor[0].revents == 0 && waitFor[1].revents == 0);
        if (waitFor[0].revents != 0) {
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
