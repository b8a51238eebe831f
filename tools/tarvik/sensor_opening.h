#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sensor/discovery.h"
#include "tools/tarvik/console.h"

namespace tarvik::cli {

// How a command opens the sensor it names. By default as the trace program does: slot 0 takes
// the interface listed first, and the stream interface must carry reports.
struct SensorOpening {
    Placement placement = Placement::EnumerationOrder;
    std::size_t neededSlot = DeviceConnection::kStreamSlot;
    std::string_view neededInterface = "stream";  // as the message names it
    // A sensor the command cannot use, refused before it is opened: the exit status after the
    // message; none to go on.
    std::function<std::optional<int>(const SensorListEntry&)> refuse = [](const SensorListEntry&) {
        return std::optional<int>();
    };
};

// Finds the sensor with `serial` and opens it as `opening` says. None when the needed interface
// can carry reports, with `sensor` its list entry; otherwise the exit status, after the reason
// went to the console.
std::optional<int> OpenNamedSensor(platform::DeviceServices& services, const std::string& serial,
                                   const Console& console, const SensorOpening& opening,
                                   DeviceConnection& connection, SensorListEntry& sensor);

}  // namespace tarvik::cli
