#pragma once

#include <cstdint>

namespace tarvik::trace {

// 125 ticks of 8 ms make one second.
inline constexpr int kTicksPerSecond = 125;

// What one tick adds to the counters.
struct TickMark {
    std::int32_t counter =
        0;  // ticks since the last reset, 1 for the first: the live line's Counter
    std::int32_t second = 0;  // the running second at every kTicksPerSecond-th tick, else 0
};

// The second number of the tick with `counter` in a run counted from 1: the running second at
// every kTicksPerSecond-th tick, else 0, as TickCounters gives it.
inline std::int32_t SecondMarkOf(std::int32_t counter) {
    return counter > 0 && counter % kTicksPerSecond == 0 ? counter / kTicksPerSecond : 0;
}

// The measurement's tick counter and second marks. New and the creation of a live record file
// reset them; Start, Stop and Open do not, so marks stay 125 ticks apart across runs.
// Owned by one thread at a time: reset only while no tick runs.
class TickCounters {
  public:
    void Reset() { *this = TickCounters(); }

    // Counts one tick and tells its counter and second number.
    TickMark Advance();

  private:
    std::uint32_t ticks_ = 0;  // wraps as the 32-bit signed counter does, without overflow
    std::uint32_t seconds_ = 0;
    int tickInSecond_ = 0;
};

}  // namespace tarvik::trace
