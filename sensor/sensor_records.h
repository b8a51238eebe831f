#pragma once

#include <cstddef>
#include <cstdint>

// The small records that the sensor library and every layer above it pass around.
namespace tarvik {

// The longest serial number a sensor reports, in UTF-16 code units.
inline constexpr std::size_t kMaxSerialLength = 16;

// One reading of the command interface: signed counts made from 14-bit fields.
struct AccelSample {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;
    friend bool operator==(const AccelSample&, const AccelSample&) = default;
};

}  // namespace tarvik
