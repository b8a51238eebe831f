#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "sensor/acceleration_unit.h"
#include "sensor/sensor_model.h"

namespace tarvik {

// One axis of a sensor's calibration: the axis reads, in nominal g, offsetG + gain × the true
// acceleration in g. Kept in g, so one calibration holds at every range.
struct AxisCalibration {
    double offsetG = 0.0;
    double gain = 1.0;
    friend bool operator==(const AxisCalibration&, const AxisCalibration&) = default;
};

// X, Y and Z.
using SensorCalibration = std::array<AxisCalibration, 3>;

// How a stream's raw counts become accelerations: per axis the raw count of 0 g, counts per g
// (the model's centre value over the range in g) and, where the sensor has one, its calibration.
// Without a known model and range only counts can be shown, and the scale tells why.
class AccelerationScale {
  public:
    // Only counts, because of `reason` ("the range is not known", say).
    static AccelerationScale CountsOnly(std::string reason);

    // The nominal scale of `model` at its range `rangeText` (as the range box or a report log's
    // "Range:" line shows it), raw counts centred on `zeroCounts` per axis. Counts only, with
    // the reason, where the model or the range is not known.
    static AccelerationScale Nominal(std::optional<SensorModel> model, std::string_view rangeText,
                                     const std::array<double, 3>& zeroCounts);

    // The same scale with the sensor's calibration applied (a counts-only scale stays so).
    AccelerationScale Calibrated(const SensorCalibration& calibration) const;

    bool KnowsG() const { return countsPerG_.has_value(); }
    // Why only counts can be shown; empty when KnowsG().
    const std::string& WhyCountsOnly() const { return whyCountsOnly_; }
    bool IsCalibrated() const { return calibrated_; }
    // "calibrated" or "nominal", as it stands next to a unit.
    std::string_view Kind() const { return calibrated_ ? "calibrated" : "nominal"; }

    // A raw count of `axis` (0 X, 1 Y, 2 Z) as an acceleration in `unit`; in counts, the count
    // less the axis's zero point. A unit other than counts needs KnowsG().
    double Acceleration(int axis, double rawCount, AccelerationUnit unit) const;
    // The same for a count already taken from the axis's zero point.
    double FromZero(int axis, double countsFromZero, AccelerationUnit unit) const;

    // What one count of difference (an amplitude, a deviation) on `axis` is in `unit`; 1 in
    // counts. Zero points and offsets do not enter a difference.
    double UnitsPerCount(int axis, AccelerationUnit unit) const;

  private:
    AccelerationScale() = default;

    std::array<double, 3> zeroCounts_{};
    std::optional<double> countsPerG_;
    SensorCalibration calibration_{};
    bool calibrated_ = false;
    std::string whyCountsOnly_;
};

}  // namespace tarvik
