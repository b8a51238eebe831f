/*
 * Turns an accelerometer sample into a record and the record into text, as a line for a file or
 * console or as the cells of a list row. MakeSampleRecord does the angle arithmetic once and both
 * text builders read its result, so their values agree. The functions share no state.
 */
#include "recorder/core/record_line.h"

#include <algorithm>
#include <cstdio>

#include "sensor/orientation.h"
#include "system/fixed_text.h"

namespace tarvik::recorder {

namespace {

constexpr int kAngleDecimals = 3;

std::string Angle(double degrees) {
    return system::FormatFixed(degrees, kAngleDecimals);
}

}  // namespace

ClockTime LocalClockTime(std::time_t time) {
    // localtime_r fills this local struct instead of a shared one, so the tick thread and the
    // dialog's clock can convert times at once.
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return {};
    }
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

std::string FormatClockTime(const ClockTime& time) {
    // Three ints of at most 11 characters, two colons and the end mark need 36 bytes.
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hours, time.minutes, time.seconds);
    return text;
}

SampleRecord MakeSampleRecord(const ClockTime& time, const AccelSample& sample) {
    const OrientationAngles angles = ComputeOrientation(sample);
    SampleRecord record;
    record.time = time;
    record.sample = sample;
    record.roll = ToDegrees(angles.ay);
    record.pitch = ToDegrees(angles.ax);
    // An az of 90 degrees gives 0, one of -90 gives -180.
    record.angle = ToDegrees(angles.az) - 90;
    return record;
}

std::string BuildRecordLine(const SampleRecord& record, RecordLineStyle style) {
    std::string line = FormatClockTime(record.time) + ';';
    for (const std::int16_t count : {record.sample.x, record.sample.y, record.sample.z}) {
        line += std::to_string(count) + ';';
    }
    for (const double degrees : {record.roll, record.pitch, record.angle}) {
        line += Angle(degrees) + ';';
    }
    if (style == RecordLineStyle::Console) {
        return line + '\n';
    }
    // Only the angles contain full stops: 1.500 becomes 1,500, while the time and the counts stay
    // as they are.
    std::replace(line.begin(), line.end(), '.', ',');
    return line + "\r\n";
}

ListCells BuildListCells(const SampleRecord& record) {
    static constexpr const char* kDegreeSign = "\u00B0";
    return {FormatClockTime(record.time),     std::to_string(record.sample.x),
            std::to_string(record.sample.y),  std::to_string(record.sample.z),
            Angle(record.roll) + kDegreeSign, Angle(record.pitch) + kDegreeSign,
            Angle(record.angle) + kDegreeSign};
}

}  // namespace tarvik::recorder
