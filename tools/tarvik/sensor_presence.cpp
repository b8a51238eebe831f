#include "tools/tarvik/sensor_presence.h"

#include <poll.h>

#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

namespace {

bool Readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return fd >= 0 && ::poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN) != 0;
}

}  // namespace

SensorPresence::SensorPresence(platform::DeviceServices& services, std::string serial)
    : services_(services), serial_(std::move(serial)) {}

bool SensorPresence::StillPresent() {
    if (present_ && Readable(services_.ChangeNotificationFd()) && services_.ConsumeChanges()) {
        present_ = FindSensor(services_, serial_).has_value();
    }
    return present_;
}

}  // namespace tarvik::cli
