#include "backends/real_sensor_services.h"

namespace tarvik::backends {

// For a build without a HID backend: only the simulated sensors can be used.
std::unique_ptr<platform::DeviceServices> CreateRealSensorServices(std::string& error) {
    error = "this build reaches no real sensors; use --simulate";
    return nullptr;
}

}  // namespace tarvik::backends
