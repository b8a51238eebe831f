/*
 * Replaces one serial's calibration by reading the whole file, changing the entry in memory and
 * writing the whole text back.
 */
#include "tools/tarvik/calibration_storing.h"

#include <system_error>

#include "report_log/whole_file_write.h"
#include "sensor/calibration_file.h"
#include "system/file_error_text.h"
#include "system/printable_text.h"
#include "system/utf8_path.h"

namespace tarvik::cli {

std::string StoreCalibration(const std::filesystem::path& path, const std::string& serial,
                             const SensorCalibration& calibration) {
    CalibrationFileReading reading = ReadCalibrationFile(path);
    // Stopping here protects the other serials: going on would replace their entries with whatever
    // little the failed reading holds.
    if (!reading.error.empty()) {
        return reading.error;
    }
    // Inserts a new serial or overwrites the known one; the rest of the map goes back unchanged.
    reading.bySerial[serial] = calibration;
    const std::string name = system::Quoted(system::Utf8FromPath(path));
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        return "cannot make the folder of " + name + ": " + system::DescribeFileError(error);
    }
    error = report_log::WriteWholeFile(path, system::ExistingFile::Replace,
                                       CalibrationFileText(reading.bySerial));
    if (error) {
        return "cannot write " + name + ": " + system::DescribeFileError(error);
    }
    return {};
}

}  // namespace tarvik::cli
