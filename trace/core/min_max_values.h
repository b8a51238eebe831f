#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tarvik::trace {

// The extremes one examination moved, per axis X, Y, Z; unset where the value stayed.
struct MinMaxChanges {
    std::array<std::optional<std::int32_t>, 3> min;
    std::array<std::optional<std::int32_t>, 3> max;

    bool Any() const;
};

// The smallest and largest value seen on each axis, counted from the sensor model's zero.
// Only every kExaminedEvery-th report handed in is looked at; the count carries on across
// measurements until Reset. Both extremes start at 0, so a minimum never rises above 0 and a
// maximum never falls below it. Owned by one thread at a time.
class MinMaxValues {
  public:
    static constexpr int kExaminedEvery = 20;

    // Counts one report with its raw counts and the sensor's product identifier.
    MinMaxChanges Count(std::uint16_t x, std::uint16_t y, std::uint16_t z, std::uint16_t modelId);
    void Reset() { *this = MinMaxValues(); }

    // Axis 0, 1, 2 stands for X, Y, Z.
    std::int32_t Min(std::size_t axis) const { return min_[axis]; }
    std::int32_t Max(std::size_t axis) const { return max_[axis]; }

  private:
    std::uint16_t reportCounter_ = 0;  // reports since the last examined one or the reset
    std::array<std::int32_t, 3> min_{};
    std::array<std::int32_t, 3> max_{};
};

}  // namespace tarvik::trace
