/*
 * Builds the hidapi backend unconditionally, so this variant never returns null and leaves `error`
 * untouched.
 */
#include "backends/real_sensor_services.h"

#include "platform/hidapi/hidapi_device_services.h"

namespace tarvik::backends {

std::unique_ptr<platform::DeviceServices> CreateRealSensorServices(std::string& /*error*/) {
    return std::make_unique<platform::HidapiDeviceServices>();
}

}  // namespace tarvik::backends
