/*
 * Advances the tick count and marks full seconds: tick 250 yields counter 250 and second 2, tick
 * 251 second 0.
 */
#include "trace/core/tick_counters.h"

namespace tarvik::trace {

TickMark TickCounters::Advance() {
    ++ticks_;
    TickMark mark{static_cast<std::int32_t>(ticks_), 0};
    if (++tickInSecond_ == kTicksPerSecond) {
        tickInSecond_ = 0;
        ++seconds_;
        mark.second = static_cast<std::int32_t>(seconds_);
    }
    return mark;
}

}  // namespace tarvik::trace
