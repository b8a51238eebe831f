#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tarvik {

// A position of a six-position calibration: which axis points straight up (reading +1 g at
// rest) or straight down (-1 g).
enum class CalibrationFace { XUp, XDown, YUp, YDown, ZUp, ZDown };

// The order in which the calibration asks for them.
inline constexpr std::array<CalibrationFace, 6> kSixFaces{
    CalibrationFace::XUp,   CalibrationFace::XDown, CalibrationFace::YUp,
    CalibrationFace::YDown, CalibrationFace::ZUp,   CalibrationFace::ZDown};

// An acceleration in g per axis, X, Y and Z.
using AccelerationG = std::array<double, 3>;

// "X up", "Z down", ...
std::string_view FaceName(CalibrationFace face);

// What the user does to reach it, in plain words.
std::string_view FaceInstruction(CalibrationFace face);

// 0 for X, 1 for Y, 2 for Z.
std::size_t UpAxis(CalibrationFace face);

// What the up axis reads at rest on the face: +1 or -1 g.
double UpReadingG(CalibrationFace face);

// How far the up axis may read from ±1 g for the sensor to be taken as lying on the face: a tilt
// of about 45° still passes, so only a wrong face, not a sloppy table, is refused.
inline constexpr double kFaceToleranceG = 0.3;

// Whether `reading`, in nominal g, shows the sensor on `face`.
bool ShowsFace(CalibrationFace face, const AccelerationG& reading);

}  // namespace tarvik
