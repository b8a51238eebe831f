#pragma once

#include <chrono>
#include <cstdint>

#include "sensor/sensor_records.h"

namespace tarvik::sim {

// Acceleration counts of a sensor that is handled now and then: gravity slowly tilting through
// every axis, with a little vibration and noise. The same seed and time always give the same
// counts; different seeds move out of step.
class LivelyMotion {
  public:
    // Counts per g of the command interface's 14-bit fields.
    static constexpr double kCountsPerG = 4096.0;

    explicit LivelyMotion(std::uint64_t seed);

    AccelSample At(std::chrono::nanoseconds sinceStart) const;

  private:
    std::uint64_t seed_;
    double phase_;
};

// Uniform noise in -1..1, fixed per seed, millisecond and axis.
double UniformNoise(std::uint64_t seed, std::int64_t millisecond, int axis);

}  // namespace tarvik::sim
