#pragma once

#include <array>
#include <ctime>
#include <string>

#include "sensor/sensor_records.h"

// One recorded sample as the recorder lists it and writes it to its record file. Plain code,
// shared by the recorder dialog and the command-line tool.
namespace tarvik::recorder {

// A local time of day without its date: hours 0-23, minutes, seconds. A component that could
// not be converted is -1.
struct ClockTime {
    int hours = -1;
    int minutes = -1;
    int seconds = -1;
};

ClockTime LocalClockTime(std::time_t time);

// "hh:mm:ss", each component at least two digits ("-1" for a missing one).
std::string FormatClockTime(const ClockTime& time);

// One sample with its time and its angles in degrees. The angles are not-a-number for a
// (0, 0, 0) sample.
struct SampleRecord {
    ClockTime time;
    AccelSample sample;
    double roll = 0.0;   // the y axis
    double pitch = 0.0;  // the x axis
    double angle = 0.0;  // the z axis minus 90: -180 with z pointing down, 0 with z up
};

SampleRecord MakeSampleRecord(const ClockTime& time, const AccelSample& sample);

// Where a record line goes: the record file takes decimal commas and CR LF, a console decimal
// full stops and LF.
enum class RecordLineStyle { File, Console };

// The record line of a sample, ASCII with its line end: every field followed by ';', the
// angles with three decimals, "NaN" for a not-a-number angle.
std::string BuildRecordLine(const SampleRecord& record,
                            RecordLineStyle style = RecordLineStyle::File);

inline constexpr std::size_t kListColumnCount = 7;
using ListCells = std::array<std::string, kListColumnCount>;

// The list row of a sample, UTF-8: time, x, y, z, roll, pitch, angle; the angles with three
// decimals, a full stop and a degree sign.
ListCells BuildListCells(const SampleRecord& record);

}  // namespace tarvik::recorder
