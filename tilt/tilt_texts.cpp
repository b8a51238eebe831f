/*
 * Turns one reading into label texts: counts as integers, angles in degrees with one decimal, and
 * the last text as the distance of |az| from 90, so 80 and 100 both read 10.0.
 */
#include "tilt/tilt_texts.h"

#include <cmath>

#include "system/fixed_text.h"

namespace tarvik::tilt {

namespace {

std::string Degrees(double value) {
    return system::FormatFixed(value, 1) + " \u00b0";
}

}  // namespace

TiltTexts FormatTiltTexts(const AccelSample& sample, const OrientationAngles& angles) {
    return {
        std::to_string(sample.x),
        std::to_string(sample.y),
        std::to_string(sample.z),
        "X: " + Degrees(ToDegrees(angles.ax)),
        "Y: " + Degrees(ToDegrees(angles.ay)),
        Degrees(std::fabs(std::fabs(ToDegrees(angles.az)) - 90.0)),
    };
}

}  // namespace tarvik::tilt
