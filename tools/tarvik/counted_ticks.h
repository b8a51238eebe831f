#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace tarvik::cli {

// Calls `step` on a periodic tick, the first call one period after the start, until it has
// been called `count` times or returns false. Returns once the tick thread has finished, so
// whatever `step` uses may go away afterwards.
void RunCountedTicks(std::chrono::milliseconds period, std::int64_t count,
                     const std::function<bool()>& step);

}  // namespace tarvik::cli
