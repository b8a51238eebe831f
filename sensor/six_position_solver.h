#pragma once

#include <array>

#include "sensor/acceleration_scale.h"
#include "sensor/calibration_face.h"

namespace tarvik {

// The averaged readings of the six faces, in nominal g, in the order of kSixFaces.
using SixFaceReadings = std::array<AccelerationG, 6>;

// Per axis, from the readings of its up and down faces: gain = (up - down) / 2 and
// offset = (up + down) / 2, so that the axis reads exactly ±1 g on them once calibrated.
SensorCalibration SolveSixPositions(const SixFaceReadings& readings);

// A tare from one reading at rest with Z up: the offsets that make it read (0, 0, 1 g), the
// gains those of `kept` (a sensor's earlier calibration, or 1).
SensorCalibration SolveZeroOnly(const AccelerationG& zUpReading, const SensorCalibration& kept);

// The reading in true g that `calibration` makes of `reading` in nominal g.
AccelerationG CalibratedReading(const SensorCalibration& calibration, const AccelerationG& reading);

// How well a calibration fits the faces it came from: the largest distance, in g, of a
// calibrated face reading's length from 1 g. The solution takes out each axis's offset and gain
// but not the axes' misalignment or a face laid askew, which this shows.
double LargestResidualG(const SensorCalibration& calibration, const SixFaceReadings& readings);

}  // namespace tarvik
