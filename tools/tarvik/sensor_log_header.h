#pragma once

#include <string>

#include "report_log/report_log_format.h"
#include "sensor/discovery.h"

namespace tarvik::cli {

// The report log header the trace program writes for this sensor, now: its range and bandwidth
// as read from the command interface, "N/A" for a code without a text or a model whose settings
// are unknown.
report_log::ReportLogHeader LogHeaderOfSensor(const SensorListEntry& sensor, std::string serial,
                                              const DeviceConnection& connection);

}  // namespace tarvik::cli
