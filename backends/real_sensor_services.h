#pragma once

#include <memory>
#include <string>

#include "platform/device_services.h"

namespace tarvik::backends {

// The device services of the sensors plugged into this machine; null with `error` set when this
// build has no backend for them.
std::unique_ptr<platform::DeviceServices> CreateRealSensorServices(std::string& error);

}  // namespace tarvik::backends
