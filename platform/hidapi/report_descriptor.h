#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/hidapi/interface_reports.h"

namespace tarvik::platform {

// Parses a report descriptor. Reads nothing past its end; none for a truncated or otherwise
// malformed descriptor (one without a collection, too), or one declaring a report too long for
// HidCaps.
std::optional<InterfaceReports> ParseReportDescriptor(std::span<const std::uint8_t> descriptor);

}  // namespace tarvik::platform
