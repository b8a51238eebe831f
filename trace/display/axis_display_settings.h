#pragma once

#include <algorithm>
#include <cstdint>

namespace tarvik::trace {

// Where and how the three axes are drawn; the axis-and-scale dialog edits it, every drawing
// pass reads it. Lasts while the program runs.
struct AxisDisplaySettings {
    std::int32_t posX = 150;  // baseline rows in view pixels, 0 the top
    std::int32_t posY = 300;
    std::int32_t posZ = 450;
    bool showX = true;  // baseline and trace drawn
    bool showY = true;
    bool showZ = true;
    std::int32_t xScale = 1;    // pixels per report, 1 to 10
    std::int32_t yScale = 700;  // amplitude divisor, 100 to 1000
};

// The view height the baseline rows start with.
inline constexpr std::int32_t kInitialRowRange = 600;

// A baseline row when the view's height changes from `oldHeight` to `newHeight`: it moves by a
// quarter of the change, truncated, and stays within rows 0 to newHeight.
inline std::int32_t FollowHeight(std::int32_t row, std::int32_t oldHeight, std::int32_t newHeight) {
    return std::clamp(row - (oldHeight - newHeight) / 4, 0, newHeight);
}

}  // namespace tarvik::trace
