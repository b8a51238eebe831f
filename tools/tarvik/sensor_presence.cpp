#include "tools/tarvik/sensor_presence.h"

#include "system/fd_readable.h"
#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

SensorPresence::SensorPresence(platform::DeviceServices& services, std::string serial)
    : services_(services), serial_(std::move(serial)) {}

bool SensorPresence::StillPresent() {
    if (present_ && system::ReadableNow(services_.ChangeNotificationFd()) &&
        services_.ConsumeChanges()) {
        present_ = FindSensor(services_, serial_).has_value();
    }
    return present_;
}

}  // namespace tarvik::cli
