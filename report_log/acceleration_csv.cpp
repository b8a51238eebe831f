/*
 * Turns reports into CSV text appended to the caller's string. AppendLine passes each raw count
 * through the scale to the chosen unit, and AppendAccelerationValue writes the result as digits.
 * The scale is held by reference, so it must outlive the AccelerationCsv.
 */
#include "report_log/acceleration_csv.h"

#include <charconv>
#include <cmath>

#include "report_log/report_time.h"

namespace tarvik::report_log {

void AppendAccelerationValue(std::string& text, double value, AccelerationUnit unit) {
    constexpr int kDecimals = 6;
    char digits[48];
    // to_chars ignores the locale, so the decimal mark is a point and never clashes with the
    // commas: 0.5 g becomes 0.500000. Counts are rounded to the nearest whole number.
    const std::to_chars_result written =
        unit == AccelerationUnit::Counts
            ? std::to_chars(digits, digits + sizeof digits, std::llround(value))
            : std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                            kDecimals);
    text.append(digits, written.ptr);
}

AccelerationCsv::AccelerationCsv(const AccelerationScale& scale, AccelerationUnit unit)
    : scale_(scale), unit_(unit) {}

void AccelerationCsv::AppendHeader(std::string& text) const {
    const std::string suffix(UnitColumnSuffix(unit_));
    text += "time_s,x_" + suffix + ",y_" + suffix + ",z_" + suffix + '\n';
}

void AccelerationCsv::AppendLine(std::string& text, std::uint64_t index, const Report& report,
                                 bool newBlock) const {
    if (newBlock) {
        text += '\n';
    }
    AppendReportTime(text, index);
    AppendValue(text, 0, report.x);
    AppendValue(text, 1, report.y);
    AppendValue(text, 2, report.z);
    text += '\n';
}

void AccelerationCsv::AppendValue(std::string& text, int axis, std::uint16_t rawCount) const {
    // The comma goes first, so the line has none after z.
    text += ',';
    AppendAccelerationValue(text, scale_.Acceleration(axis, rawCount, unit_), unit_);
}

}  // namespace tarvik::report_log
