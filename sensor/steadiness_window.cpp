/*
 * Keeps the newest readings in a ring and compares each with their mean to tell whether the sensor
 * held still. Until the ring is full, Steady answers false, though Mean already averages what is
 * there.
 */
#include "sensor/steadiness_window.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

// A length of 0 becomes 1, or the modulo in Add would divide by zero.
SteadinessWindow::SteadinessWindow(std::size_t length, double toleranceG)
    : length_(std::max<std::size_t>(length, 1)), toleranceG_(toleranceG) {
    readings_.reserve(length_);
}

void SteadinessWindow::Add(const AccelerationG& reading) {
    if (readings_.size() < length_) {
        readings_.push_back(reading);
        return;
    }
    // With length 3, the fourth reading replaces the first.
    readings_[next_] = reading;
    next_ = (next_ + 1) % length_;
}

bool SteadinessWindow::Steady() const {
    if (readings_.size() < length_) {
        return false;
    }
    const AccelerationG mean = Mean();
    return std::ranges::all_of(readings_, [&](const AccelerationG& reading) {
        for (std::size_t axis = 0; axis < reading.size(); ++axis) {
            // Written as a negated <= so that a NaN counts as unsteady.
            if (!(std::fabs(reading[axis] - mean[axis]) <= toleranceG_)) {
                return false;
            }
        }
        return true;
    });
}

AccelerationG SteadinessWindow::Mean() const {
    AccelerationG sum{};
    for (const AccelerationG& reading : readings_) {
        for (std::size_t axis = 0; axis < reading.size(); ++axis) {
            sum[axis] += reading[axis];
        }
    }
    if (!readings_.empty()) {
        for (double& axis : sum) {
            axis /= static_cast<double>(readings_.size());
        }
    }
    return sum;
}

}  // namespace tarvik
