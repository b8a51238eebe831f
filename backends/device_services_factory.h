#pragma once

#include <memory>
#include <string>

#include "backends/backend_options.h"
#include "platform/device_services.h"

namespace tarvik::backends {

// The device services the options ask for: the simulated bus or the hidapi backend, wrapped
// in the report trace when asked. Null with `error` set (naming the file and the problem) when
// the scenario cannot be used.
std::unique_ptr<platform::DeviceServices> CreateDeviceServices(const BackendOptions& options,
                                                               std::string& error);

}  // namespace tarvik::backends
