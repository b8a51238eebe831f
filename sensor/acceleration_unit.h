#pragma once

#include <optional>
#include <string_view>

namespace tarvik {

// What an acceleration is shown in: the sensor's raw counts, as every program shows them
// unless told otherwise, or a physical unit worked out through an AccelerationScale.
enum class AccelerationUnit { Counts, G, MetresPerSecondSquared };

// Standard gravity: metres per second squared in one g.
inline constexpr double kStandardGravity = 9.80665;

// The unit a command line names: "counts", "g" or "m/s2"; none for anything else.
std::optional<AccelerationUnit> ParseAccelerationUnit(std::string_view name);

// How a shown value names its unit: "counts", "g" or "m/s²" (UTF-8).
std::string_view UnitSymbol(AccelerationUnit unit);

// The unit in a CSV column name such as x_g, in ASCII: "counts", "g" or "m_s2".
std::string_view UnitColumnSuffix(AccelerationUnit unit);

// How many of `unit` make one g; for counts there is no such number, and 1 is returned.
double UnitsPerG(AccelerationUnit unit);

}  // namespace tarvik
