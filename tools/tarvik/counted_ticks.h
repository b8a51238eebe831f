#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace tarvik::cli {

// Calls `step` on a periodic tick, the first call one period after the start, until it has
// been called `count` times, returns false, or `stopRequested` says to stop. The stop request
// is looked at before each call and every few milliseconds in between, so a long period (a
// record's interval may be an hour) does not hold up a stop. Returns once the tick thread has
// finished, so whatever `step` uses may go away afterwards: true when the stop request ended
// the run.
bool RunCountedTicks(std::chrono::milliseconds period, std::int64_t count,
                     const std::function<bool()>& step, const std::function<bool()>& stopRequested);

}  // namespace tarvik::cli
