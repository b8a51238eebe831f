#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "system/tick_timer.h"
#include "system/unique_fd.h"

namespace tarvik::system {

// A timer descriptor rather than a condition variable: its expiry carries no timer slack, so a
// tick wakes as punctually as a bare absolute sleep.
struct TickTimer::System {
    const system::UniqueFd timer{timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC)};
};

TickTimer::TickTimer() : system_(std::make_unique<System>()) {}

TickTimer::~TickTimer() = default;

bool TickTimer::IsOpen() const {
    return system_->timer.IsOpen();
}

// steady_clock is CLOCK_MONOTONIC on Linux.
void TickTimer::ArmAt(std::chrono::steady_clock::time_point due) {
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
    itimerspec at{};
    at.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    at.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    timerfd_settime(system_->timer.Get(), TFD_TIMER_ABSTIME, &at, nullptr);
}

bool TickTimer::Wait() {
    std::uint64_t expiries = 0;
    while (read(system_->timer.Get(), &expiries, sizeof expiries) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace tarvik::system
