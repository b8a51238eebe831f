#pragma once

#include <string>

#include "platform/device_services.h"

namespace tarvik::cli {

// Tells whether the sensor with a serial is still attached, from the device services' change
// notifications: sensors are listed again only after a change, so asking never waits and costs
// next to nothing on a tick. Without notifications the sensor always counts as present.
class SensorPresence {
  public:
    // `serial` as typed, UTF-8.
    SensorPresence(platform::DeviceServices& services, std::string serial);

    // False once a change no longer lists the sensor; it stays gone from then on.
    bool StillPresent();

  private:
    platform::DeviceServices& services_;
    std::string serial_;
    bool present_ = true;
};

}  // namespace tarvik::cli
