/*
 * Converts raw counts to accelerations in two stages: a nominal scale from model and range, then
 * optionally a copy with a calibration applied. An empty countsPerG_ marks a scale that knows only
 * counts, and the conversions test it before dividing.
 */
#include "sensor/acceleration_scale.h"

#include <utility>

namespace tarvik {

AccelerationScale AccelerationScale::CountsOnly(std::string reason) {
    AccelerationScale scale;
    scale.whyCountsOnly_ = std::move(reason);
    return scale;
}

AccelerationScale AccelerationScale::Nominal(std::optional<SensorModel> model,
                                             std::string_view rangeText,
                                             const std::array<double, 3>& zeroCounts) {
    AccelerationScale scale;
    // Set before the checks, so a scale that ends up with counts only still measures from the zero
    // points.
    scale.zeroCounts_ = zeroCounts;
    if (!model) {
        scale.whyCountsOnly_ = "the sensor model is not known";
        return scale;
    }
    const std::optional<double> range = RangeInG(*model, rangeText);
    if (!range) {
        scale.whyCountsOnly_ = "the range is not known";
        return scale;
    }
    // A centre value of 8192 at a range of 2 g gives 4096 counts per g.
    scale.countsPerG_ = StreamCentreValue(*model) / *range;
    return scale;
}

AccelerationScale AccelerationScale::Calibrated(const SensorCalibration& calibration) const {
    AccelerationScale scale = *this;
    // A counts-only scale comes back unchanged and is not marked calibrated.
    if (KnowsG()) {
        scale.calibration_ = calibration;
        scale.calibrated_ = true;
    }
    return scale;
}

double AccelerationScale::Acceleration(int axis, double rawCount, AccelerationUnit unit) const {
    return FromZero(axis, rawCount - zeroCounts_[static_cast<std::size_t>(axis)], unit);
}

double AccelerationScale::FromZero(int axis, double countsFromZero, AccelerationUnit unit) const {
    if (unit == AccelerationUnit::Counts || !countsPerG_) {
        return countsFromZero;
    }
    const AxisCalibration& calibration = calibration_[static_cast<std::size_t>(axis)];
    const double nominalG = countsFromZero / *countsPerG_;
    // A nominal 1.03 g with offset 0.02 and gain 1.01 gives 1 g. The default offset 0 and gain 1
    // leave the nominal value as it is.
    return (nominalG - calibration.offsetG) / calibration.gain * UnitsPerG(unit);
}

double AccelerationScale::UnitsPerCount(int axis, AccelerationUnit unit) const {
    if (unit == AccelerationUnit::Counts || !countsPerG_) {
        return 1.0;
    }
    const AxisCalibration& calibration = calibration_[static_cast<std::size_t>(axis)];
    return UnitsPerG(unit) / (*countsPerG_ * calibration.gain);
}

}  // namespace tarvik
