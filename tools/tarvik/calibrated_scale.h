#pragma once

#include <string>
#include <string_view>

#include "sensor/acceleration_scale.h"
#include "sensor/acceleration_unit.h"
#include "tools/tarvik/console.h"

namespace tarvik::cli {

// `nominal` with the calibration the user's calibration file holds for `serial`, where it holds
// one. A malformed file is told on standard error, with its file and line, and the nominal
// scale is used.
AccelerationScale WithCalibration(const AccelerationScale& nominal, std::string_view serial,
                                  const Console& console);

// What the values are, for standard error: "values in g, nominal scale at 2 G".
std::string ScaleNote(AccelerationUnit unit, const AccelerationScale& scale,
                      std::string_view rangeText);

}  // namespace tarvik::cli
