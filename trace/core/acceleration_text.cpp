/*
 * Formats acceleration values for display, with a precision chosen by unit; each function passes a
 * printf format to Printed.
 */
#include "trace/core/acceleration_text.h"

#include <cmath>
#include <cstdio>

namespace tarvik::trace {

namespace {

// snprintf cuts a longer result to 47 characters and the terminating null.
std::string Printed(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string AccelerationNumber(double value, AccelerationUnit unit) {
    switch (unit) {
        case AccelerationUnit::G:
            return Printed("%.4f", value);
        case AccelerationUnit::MetresPerSecondSquared:
            return Printed("%.3f", value);
        case AccelerationUnit::Counts:
            break;
    }
    // Rounds halves away from zero before printing, so 2.5 counts give "3"; "%.0f" alone would
    // round to the even "2".
    return Printed("%.0f", std::round(value));
}

std::string AccelerationText(double value, AccelerationUnit unit) {
    return AccelerationNumber(value, unit) + " " + std::string(UnitSymbol(unit));
}

std::string SmallAccelerationNumber(double value, AccelerationUnit unit) {
    if (unit == AccelerationUnit::Counts) {
        return Printed("%.1f", value);
    }
    return Printed("%.3g", value);
}

}  // namespace tarvik::trace
