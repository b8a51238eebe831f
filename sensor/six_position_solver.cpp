/*
 * Works out an offset and a gain per axis from readings at rest, applies them, and measures how
 * well they fit. Axes are solved independently, and the readings must follow the order of
 * kSixFaces.
 */
#include "sensor/six_position_solver.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

SensorCalibration SolveSixPositions(const SixFaceReadings& readings) {
    SensorCalibration calibration;
    for (std::size_t axis = 0; axis < calibration.size(); ++axis) {
        // kSixFaces holds each axis's up face, then its down face.
        const double up = readings[2 * axis][axis];
        const double down = readings[2 * axis + 1][axis];
        // Up 1.03 and down -0.97 give offset 0.03 and gain 1.
        calibration[axis] = {(up + down) / 2, (up - down) / 2};
    }
    return calibration;
}

SensorCalibration SolveZeroOnly(const AccelerationG& zUpReading, const SensorCalibration& kept) {
    SensorCalibration calibration = kept;
    calibration[0].offsetG = zUpReading[0];
    calibration[1].offsetG = zUpReading[1];
    // Z reads offset + gain × 1 g there; with a kept gain, 1 g is `gain` nominal g.
    calibration[2].offsetG = zUpReading[2] - kept[2].gain;
    return calibration;
}

AccelerationG CalibratedReading(const SensorCalibration& calibration,
                                const AccelerationG& reading) {
    AccelerationG calibrated{};
    for (std::size_t axis = 0; axis < calibrated.size(); ++axis) {
        // The gain must not be 0, which SolveSixPositions gives when an axis reads the same on
        // both faces.
        calibrated[axis] = (reading[axis] - calibration[axis].offsetG) / calibration[axis].gain;
    }
    return calibrated;
}

double LargestResidualG(const SensorCalibration& calibration, const SixFaceReadings& readings) {
    double largest = 0;
    for (const AccelerationG& reading : readings) {
        const AccelerationG g = CalibratedReading(calibration, reading);
        // A calibrated (0.1, 0, 1) has length 1.005, a residual of 0.005 g.
        largest = std::max(largest, std::fabs(std::hypot(g[0], g[1], g[2]) - 1.0));
    }
    return largest;
}

}  // namespace tarvik
