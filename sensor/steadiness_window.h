#pragma once

#include <cstddef>
#include <vector>

#include "sensor/calibration_face.h"

namespace tarvik {

// The newest readings of a sensor, and whether it held still over them: every axis of every
// reading within a tolerance of the axis's mean.
class SteadinessWindow {
  public:
    // Over the newest `length` readings (at least 1), each axis within ±`toleranceG` of its mean.
    SteadinessWindow(std::size_t length, double toleranceG);

    void Add(const AccelerationG& reading);

    // Full of readings and each within the tolerance.
    bool Steady() const;
    // The mean of the readings held; zero when none.
    AccelerationG Mean() const;

  private:
    std::vector<AccelerationG> readings_;  // a ring, `next_` the oldest once full
    std::size_t length_;
    std::size_t next_ = 0;
    double toleranceG_;
};

}  // namespace tarvik
