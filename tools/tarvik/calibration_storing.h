#pragma once

#include <filesystem>
#include <string>

#include "sensor/acceleration_scale.h"

namespace tarvik::cli {

// Stores `calibration` for `serial` in the calibration file at `path`, in place of the serial's
// earlier one, keeping every other serial's; the folder is made where it is missing. The whole
// file is written beside its place and then takes it, so a failure leaves the earlier file. A
// file that cannot be read, or is malformed, is never written over. Empty when stored, else
// why not, as a message tells it.
std::string StoreCalibration(const std::filesystem::path& path, const std::string& serial,
                             const SensorCalibration& calibration);

}  // namespace tarvik::cli
