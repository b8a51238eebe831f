/*
 * Describes the six positions of a calibration and tests whether a reading fits one. Axis and
 * direction are worked out from the enumerator's number, so the enumeration has to keep its order:
 * X, Y, Z, with up before down in each pair.
 */
#include "sensor/calibration_face.h"

#include <cmath>

namespace tarvik {

std::string_view FaceName(CalibrationFace face) {
    switch (face) {
        case CalibrationFace::XUp:
            return "X up";
        case CalibrationFace::XDown:
            return "X down";
        case CalibrationFace::YUp:
            return "Y up";
        case CalibrationFace::YDown:
            return "Y down";
        case CalibrationFace::ZUp:
            return "Z up";
        case CalibrationFace::ZDown:
            break;
    }
    return "Z down";
}

std::string_view FaceInstruction(CalibrationFace face) {
    switch (face) {
        case CalibrationFace::XUp:
            return "lay the sensor so that its X axis points straight up, to the ceiling";
        case CalibrationFace::XDown:
            return "lay the sensor so that its X axis points straight down, to the floor";
        case CalibrationFace::YUp:
            return "lay the sensor so that its Y axis points straight up, to the ceiling";
        case CalibrationFace::YDown:
            return "lay the sensor so that its Y axis points straight down, to the floor";
        case CalibrationFace::ZUp:
            return "lay the sensor flat, the Z axis pointing straight up, to the ceiling";
        case CalibrationFace::ZDown:
            break;
    }
    return "lay the sensor upside down, the Z axis pointing straight down, to the floor";
}

std::size_t UpAxis(CalibrationFace face) {
    // YDown is 3, and 3 / 2 = 1, the Y axis.
    return static_cast<std::size_t>(face) / 2;
}

double UpReadingG(CalibrationFace face) {
    // Even numbers are the up faces: ZUp is 4 and gives +1, ZDown is 5 and gives -1.
    return static_cast<std::size_t>(face) % 2 == 0 ? 1.0 : -1.0;
}

bool ShowsFace(CalibrationFace face, const AccelerationG& reading) {
    // Only the up axis is looked at. On XUp a reading of 0.75 is 0.25 off and passes, 0.65 is 0.35
    // off and fails; NaN fails too.
    return std::fabs(reading[UpAxis(face)] - UpReadingG(face)) <= kFaceToleranceG;
}

}  // namespace tarvik
