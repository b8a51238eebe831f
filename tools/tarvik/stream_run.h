#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/tarvik/console.h"

namespace tarvik::cli {

// How many reports the next tick may take of a run of `count`, `taken` of which are in:
// a tick may take several, and a counted run must not take more than asked.
std::size_t ReportsStillWanted(std::int64_t count, std::int64_t taken);

// Tells on standard error that `lost` stream reports are gone (nothing when 0), with the time.
void TellLoss(const Console& console, std::uint64_t lost);

}  // namespace tarvik::cli
