#pragma once

#include <chrono>
#include <memory>

namespace tarvik::system {

// The timer a PeriodicTick's thread sleeps on: armed for an absolute time of steady_clock, it
// wakes the one waiting thread then, or at once when the time has passed. Arming from another
// thread while one waits moves the wake-up; arming again replaces the time set before.
class TickTimer {
  public:
    TickTimer();
    TickTimer(const TickTimer&) = delete;
    TickTimer& operator=(const TickTimer&) = delete;
    ~TickTimer();

    // False when the system gave no timer.
    bool IsOpen() const;
    void ArmAt(std::chrono::steady_clock::time_point due);
    // Returns once the armed time has come; false when waiting failed.
    bool Wait();

  private:
    struct System;
    const std::unique_ptr<System> system_;
};

}  // namespace tarvik::system
