#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "sensor/acceleration_scale.h"

namespace tarvik {

// The calibration file holds, per sensor serial, the offset and gain of each axis that
// `tarvik calibrate` measured:
//
//   # written by tarvik calibrate
//   [TP-0001]
//   x_offset_g = 0.0123
//   x_gain = 1.0021
//   ...
//
// One section per serial, the serial between the first '[' and the last ']' of its line, exactly
// as the sensor gives it. A key left out keeps offset 0 or gain 1.

struct CalibrationFileReading {
    std::map<std::string, SensorCalibration> bySerial;  // serial (UTF-8) -> its calibration
    // "FILE:LINE: reason" for a malformed file (then bySerial is empty), "FILE: reason" for one
    // that cannot be read; empty when fine or absent.
    std::string error;
};

// $XDG_CONFIG_HOME/tarvik/calibration.conf (an absolute XDG_CONFIG_HOME only, else
// ~/.config/tarvik/calibration.conf); on Windows %APPDATA%\tarvik\calibration.conf. Empty
// where the environment names no such folder. The sensor configuration file's folder.
std::filesystem::path CalibrationFilePath();

// A missing file is no error and holds no calibration.
CalibrationFileReading ReadCalibrationFile(const std::filesystem::path& path);

// The text of a calibration file named `fileName`, as ReadCalibrationFile reads it.
CalibrationFileReading ParseCalibrationFile(std::string_view text, std::string_view fileName);

// The nominal scale with the serial's calibration applied where the reading holds one.
AccelerationScale ScaleForSerial(const AccelerationScale& nominal,
                                 const CalibrationFileReading& reading, std::string_view serial);

// Why `serial` cannot stand as a section name ("is empty", "holds a control character", ...);
// empty when it can. A serial that the file could not give back as it is, is never written.
std::string SerialProblem(std::string_view serial);

// Why an axis's offset or gain is not believable (outside what any sensor that still works
// reads); empty when it is. Reading refuses such a value, so calibrate never stores one.
std::string AxisCalibrationProblem(const AxisCalibration& axis);

// The whole file for these calibrations, which ParseCalibrationFile reads back to the same
// values. Every serial must pass SerialProblem.
std::string CalibrationFileText(const std::map<std::string, SensorCalibration>& bySerial);

// A calibration file is a few lines per sensor; anything larger is a mistake.
inline constexpr std::size_t kLargestCalibrationFileBytes = 256 * 1024;

}  // namespace tarvik
