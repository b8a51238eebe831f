#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "sensor/acceleration_scale.h"
#include "sensor/sensor_model.h"
#include "system/utf16_line_reader.h"

namespace tarvik::report_log {

// What a report log's header says about the sensor, read from the lines before the first
// "---BEGIN---". A line that is missing, or that does not read, leaves its fact unknown.
struct ReportLogHeaderFacts {
    std::optional<std::uint16_t> device;       // the "Device:" product identifier
    std::string serial;                        // UTF-8
    std::optional<std::string> rangeText;      // "2 G"; none for "N/A" or no line
    std::optional<std::string> bandwidthText;  // "150 Hz"; none for "N/A" or no line

    // The model the Device line names; none for another product or no line.
    std::optional<SensorModel> Model() const;
};

// Reads at most the first 64 lines; a file that cannot be read gives no facts.
ReportLogHeaderFacts ReadReportLogHeaderFacts(
    const std::filesystem::path& path,
    system::Utf16LineReader::HeldFile held = system::Utf16LineReader::HeldFile::Refuse);
ReportLogHeaderFacts ReadReportLogHeaderFacts(system::Utf16LineReader& lines);

// The raw stream count of 0 g of every axis of a log's reports: the named model's centre value,
// else the neutral count, as Open takes.
std::array<double, 3> ReportLogZeroCounts(const ReportLogHeaderFacts& facts);

// The nominal scale of a log's reports (fields + kNeutralCount are raw counts).
AccelerationScale ReportLogScale(const ReportLogHeaderFacts& facts);

}  // namespace tarvik::report_log
