#pragma once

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

}  // namespace tarvik::trace
