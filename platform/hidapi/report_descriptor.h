#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/device_services.h"

namespace tarvik::platform {

// What a HID report descriptor says about the reports it declares.
struct ReportDescriptorSummary {
    // For each direction the longest report in bytes, counting the report-ID byte also for
    // unnumbered reports; 0 when the direction has no report.
    HidCaps caps;
    // Whether the reports carry a report ID; without one, the device sends and takes bare data.
    bool numberedReports = false;
};

// Parses a report descriptor. Reads nothing past its end; none for a truncated or otherwise
// malformed descriptor (one without a collection, too), or one declaring a report too long for
// HidCaps.
std::optional<ReportDescriptorSummary> ParseReportDescriptor(
    std::span<const std::uint8_t> descriptor);

}  // namespace tarvik::platform
