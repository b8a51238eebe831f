#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/device_services.h"

namespace tarvik::trace {

// What the range and bandwidth boxes show for a sensor: its model's lists, and the positions
// of the codes its registers hold (-1 for a code the list has no entry for).
struct SettingChoices {
    std::span<const std::string_view> ranges;
    std::span<const std::string_view> bandwidths;
    int rangeIndex = -1;
    int bandwidthIndex = -1;
};

// Reads the sensor's range and bandwidth through its command interface. None, with nothing
// sent, for a product that is neither model; a failed read counts as code 0.
std::optional<SettingChoices> ReadSettingChoices(platform::HidInterface* command,
                                                 std::uint16_t product);

}  // namespace tarvik::trace
