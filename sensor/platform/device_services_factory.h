#pragma once

#include <memory>
#include <string>

#include "sensor/platform/backend_options.h"
#include "sensor/platform/device_services.h"

namespace tarvik::platform {

// The device services the options ask for: the simulated bus or the hidapi backend, wrapped
// in the report trace when asked. Null with `error` set (naming the file and the problem) when
// the scenario cannot be used.
std::unique_ptr<DeviceServices> CreateDeviceServices(const BackendOptions& options,
                                                     std::string& error);

}  // namespace tarvik::platform
