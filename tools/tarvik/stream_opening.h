#pragma once

#include <optional>
#include <string>

#include "sensor/discovery.h"
#include "tools/tarvik/console.h"

namespace tarvik::cli {

// Finds the sensor with `serial` and opens it as the trace program does: slot 0 takes the
// interface listed first, and its stream is read with the report length of the interface
// listed last. None when the stream interface can carry reports, with `sensor` its list entry;
// otherwise the exit status, after the reason went to the console.
std::optional<int> OpenSensorStream(platform::DeviceServices& services, const std::string& serial,
                                    const Console& console, DeviceConnection& connection,
                                    SensorListEntry& sensor);

}  // namespace tarvik::cli
