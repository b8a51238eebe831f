/*
 * Maps acceleration units to and from their texts and gives the factor from g to each unit.
 */
#include "sensor/acceleration_unit.h"

namespace tarvik {

// The match is exact and case-sensitive: "G" gives none, and so does the column form "m_s2".
std::optional<AccelerationUnit> ParseAccelerationUnit(std::string_view name) {
    if (name == "counts") {
        return AccelerationUnit::Counts;
    }
    if (name == "g") {
        return AccelerationUnit::G;
    }
    if (name == "m/s2") {
        return AccelerationUnit::MetresPerSecondSquared;
    }
    return std::nullopt;
}

std::string_view UnitSymbol(AccelerationUnit unit) {
    // Counts leaves the switch for the final return, so a value outside the enumeration also reads
    // as counts.
    switch (unit) {
        case AccelerationUnit::G:
            return "g";
        case AccelerationUnit::MetresPerSecondSquared:
            return "m/s\u00B2";
        case AccelerationUnit::Counts:
            break;
    }
    return "counts";
}

std::string_view UnitColumnSuffix(AccelerationUnit unit) {
    switch (unit) {
        case AccelerationUnit::G:
            return "g";
        case AccelerationUnit::MetresPerSecondSquared:
            return "m_s2";
        case AccelerationUnit::Counts:
            break;
    }
    return "counts";
}

double UnitsPerG(AccelerationUnit unit) {
    // The 1 for counts is only a filler; AccelerationScale returns before using it.
    return unit == AccelerationUnit::MetresPerSecondSquared ? kStandardGravity : 1.0;
}

}  // namespace tarvik
