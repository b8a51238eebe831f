#pragma once

#include "sensor/sensor_records.h"

namespace tarvik {

// Angle of each axis against the plane at right angles to the measured acceleration, in
// radians from -pi/2 to +pi/2; all three are not-a-number for a (0, 0, 0) sample.
struct OrientationAngles {
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
};

OrientationAngles ComputeOrientation(const AccelSample& sample);

// Degrees as every program shows them: multiplied by 180, divided by 3.14159265 (not the
// full-precision pi, so a right angle reads 90.0000001).
double ToDegrees(double radians);

}  // namespace tarvik
