/*
 * Divides each axis by the vector's length and takes the arcsine, so only direction counts: (0, 0,
 * 5) gives 0, 0 and pi/2.
 */
#include "sensor/orientation.h"

#include <cmath>

namespace tarvik {

OrientationAngles ComputeOrientation(const AccelSample& sample) {
    const double x = sample.x;
    const double y = sample.y;
    const double z = sample.z;
    const double m = std::sqrt(x * x + y * y + z * z);
    return OrientationAngles{std::asin(x / m), std::asin(y / m), std::asin(z / m)};
}

double ToDegrees(double radians) {
    return radians * 180.0 / 3.14159265;
}

}  // namespace tarvik
