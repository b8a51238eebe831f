#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/device_services.h"

namespace tarvik::cli {

// Tells whether sensors with given serials are still attached, from the device services' change
// notifications: sensors are listed again only after a change, so asking never waits and costs
// next to nothing on a tick. One watcher for all the sensors of a run, as whoever takes a change
// notification takes it for everyone. Without notifications a sensor always counts as present.
class SensorPresence {
  public:
    // Each serial as typed, UTF-8.
    SensorPresence(platform::DeviceServices& services, std::vector<std::string> serials);
    SensorPresence(platform::DeviceServices& services, std::string serial)
        : SensorPresence(services, std::vector<std::string>{std::move(serial)}) {}

    // False once a change no longer lists the sensor; it stays gone from then on. Without a
    // serial: the first one's.
    bool StillPresent() { return StillPresent(sensors_.front().serial); }
    bool StillPresent(std::string_view serial);

  private:
    struct Watched {
        std::string serial;
        bool present = true;
    };

    platform::DeviceServices& services_;
    std::vector<Watched> sensors_;
};

}  // namespace tarvik::cli
