/*
 * Works out the scale, bandwidth and calibration error for a live measurement or a log. Both entry
 * points derive a nominal scale from their own source, then let WithCalibration refine it by
 * serial number.
 */
#include "trace/core/measurement_scale.h"

#include "sensor/calibration_file.h"
#include "sensor/sensor_model.h"

namespace tarvik::trace {

namespace {

MeasurementScale WithCalibration(const AccelerationScale& nominal, std::string_view serial,
                                 std::optional<double> bandwidthHz) {
    // The file is read on every call, so an edited calibration counts from the next call on. A
    // read error is passed along beside the scale rather than ending the call.
    const CalibrationFileReading calibrations = ReadCalibrationFile(CalibrationFilePath());
    return {ScaleForSerial(nominal, calibrations, serial), bandwidthHz, calibrations.error};
}

}  // namespace

MeasurementScale LiveMeasurementScale(std::uint16_t product, std::string_view serial,
                                      std::string_view rangeText, std::string_view bandwidthText,
                                      const ZeroPoints& zero) {
    const AccelerationScale nominal = AccelerationScale::Nominal(
        ModelOfProduct(product), rangeText,
        {static_cast<double>(zero.x), static_cast<double>(zero.y), static_cast<double>(zero.z)});
    return WithCalibration(nominal, serial, BandwidthInHz(bandwidthText));
}

MeasurementScale LogMeasurementScale(const report_log::ReportLogHeaderFacts& facts) {
    // A header without a bandwidth text leaves the bandwidth empty.
    return WithCalibration(
        report_log::ReportLogScale(facts), facts.serial,
        facts.bandwidthText ? BandwidthInHz(*facts.bandwidthText) : std::nullopt);
}

}  // namespace tarvik::trace
