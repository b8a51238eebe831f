/*
 * Keeps a present flag for each watched serial and refreshes the flags only when a change
 * notification has arrived.
 */
#include "tools/tarvik/sensor_presence.h"

#include "system/fd_readable.h"
#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

SensorPresence::SensorPresence(platform::DeviceServices& services, std::vector<std::string> serials)
    : services_(services) {
    for (std::string& serial : serials) {
        sensors_.push_back({std::move(serial), true});
    }
}

bool SensorPresence::StillPresent(std::string_view serial) {
    if (system::ReadableNow(services_.ChangeNotificationFd()) && services_.ConsumeChanges()) {
        // The notification is used up by now, so all sensors are checked, not just the one asked
        // about. One already gone is skipped and stays gone even if attached again.
        for (Watched& sensor : sensors_) {
            if (sensor.present) {
                sensor.present = FindSensor(services_, sensor.serial).has_value();
            }
        }
    }
    for (const Watched& sensor : sensors_) {
        if (sensor.serial == serial) {
            return sensor.present;
        }
    }
    // A serial that is not watched counts as gone.
    return false;
}

}  // namespace tarvik::cli
