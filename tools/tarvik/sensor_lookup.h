#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sensor/discovery.h"

namespace tarvik::cli {

// The present sensor of the vendor, of any model, whose serial is `serial` (UTF-8, as typed);
// none when no sensor has it.
std::optional<SensorListEntry> FindSensor(platform::DeviceServices& services,
                                          std::string_view serial);

// Whether a slot of a connection can carry reports: filled, with readable capabilities.
bool CanExchangeReports(platform::HidInterface* handle);

// "TRKPRIM", "TRKBAS", or another product of the vendor as its identifier, "0x%04x".
std::string ModelName(std::uint16_t product);

}  // namespace tarvik::cli
