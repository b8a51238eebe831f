#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "report_log/report_log_header_facts.h"
#include "sensor/acceleration_scale.h"
#include "trace/core/zero_points.h"

namespace tarvik::trace {

// What the reports of a measurement or a log stand for beyond counts: their acceleration scale,
// the sensor's bandwidth (above half the report rate the spectrum folds) and, where the user's
// calibration file could not be read, why.
struct MeasurementScale {
    AccelerationScale scale = AccelerationScale::CountsOnly("no measurement or log is shown");
    std::optional<double> bandwidthHz;
    std::string calibrationError;  // "FILE:LINE: reason"; empty when none
};

// A measurement of the sensor `product` with serial `serial` at the range and bandwidth its
// boxes show, centred on `zero`, with its calibration from the user's file.
MeasurementScale LiveMeasurementScale(std::uint16_t product, std::string_view serial,
                                      std::string_view rangeText, std::string_view bandwidthText,
                                      const ZeroPoints& zero);

// The reports of a log whose header says `facts`, with the named sensor's calibration.
MeasurementScale LogMeasurementScale(const report_log::ReportLogHeaderFacts& facts);

}  // namespace tarvik::trace
