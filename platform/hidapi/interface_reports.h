#pragma once

#include <optional>
#include <string>

#include "platform/device_services.h"

namespace tarvik::platform {

// What an interface's reports look like.
struct InterfaceReports {
    // For each direction the longest report in bytes, counting the report-ID byte also for
    // unnumbered reports; 0 when the direction has no report.
    HidCaps caps;
    // Whether the reports carry a report ID; without one, the device sends and takes bare data.
    bool numberedReports = false;
};

// What the system tells of the reports of the interface at `path`, without opening it for an
// exchange; none when it tells nothing.
std::optional<InterfaceReports> ReadInterfaceReports(const std::string& path);

}  // namespace tarvik::platform
