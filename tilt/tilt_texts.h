#pragma once

#include <string>

#include "sensor/orientation.h"
#include "sensor/sensor_records.h"

namespace tarvik::tilt {

// The six label texts of one reading, UTF-8.
struct TiltTexts {
    std::string x;  // the counts as whole numbers
    std::string y;
    std::string z;
    std::string roll;   // "X: <deg(ax)> °"
    std::string pitch;  // "Y: <deg(ay)> °"
    std::string yaw;    // "<| |deg(az)| - 90 |> °", 0 to 90
    friend bool operator==(const TiltTexts&, const TiltTexts&) = default;
};

// Angles with one decimal; a not-a-number angle reads "NaN" in place of the number.
TiltTexts FormatTiltTexts(const AccelSample& sample, const OrientationAngles& angles);

}  // namespace tarvik::tilt
