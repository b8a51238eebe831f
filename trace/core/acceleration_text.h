#pragma once

#include <string>

#include "sensor/acceleration_unit.h"

namespace tarvik::trace {

// A value in `unit` as the windows show it: counts whole, g to four decimals, m/s² to three.
std::string AccelerationNumber(double value, AccelerationUnit unit);

// The same followed by the unit's symbol: "0.9998 g".
std::string AccelerationText(double value, AccelerationUnit unit);

// A small value of `unit` (an amplitude, a deviation) with three significant digits, counts to
// a tenth: "0.00123".
std::string SmallAccelerationNumber(double value, AccelerationUnit unit);

}  // namespace tarvik::trace
