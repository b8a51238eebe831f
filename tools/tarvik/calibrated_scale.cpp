/*
 * Picks the scale for a sensor from the calibration file and words the note about it; a file error
 * is reported but does not stop the run.
 */
#include "tools/tarvik/calibrated_scale.h"

#include "sensor/calibration_file.h"

namespace tarvik::cli {

AccelerationScale WithCalibration(const AccelerationScale& nominal, std::string_view serial,
                                  const Console& console) {
    const CalibrationFileReading reading = ReadCalibrationFile(CalibrationFilePath());
    if (!reading.error.empty()) {
        // The status Complain returns is dropped on purpose of carrying on: ScaleForSerial still
        // gets the reading and settles the scale.
        Complain(console, reading.error + "; using the nominal scale", kExitFailure);
    }
    return ScaleForSerial(nominal, reading, serial);
}

std::string ScaleNote(AccelerationUnit unit, const AccelerationScale& scale,
                      std::string_view rangeText) {
    return "values in " + std::string(UnitSymbol(unit)) + ", " + std::string(scale.Kind()) +
           " scale at " + std::string(rangeText);
}

}  // namespace tarvik::cli
