/*
 * Takes a command from a typed serial to an open connection: find the sensor, let the command
 * refuse it, open it, then check the one interface the command needs. The first step that fails
 * ends the sequence with its exit status.
 */
#include "tools/tarvik/sensor_opening.h"

#include "system/printable_text.h"
#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

std::optional<int> OpenNamedSensor(platform::DeviceServices& services, const std::string& serial,
                                   const Console& console, const SensorOpening& opening,
                                   DeviceConnection& connection, SensorListEntry& sensor) {
    const std::optional<SensorListEntry> found = FindSensor(services, serial);
    if (!found) {
        return NoSuchSensor(console, serial);
    }
    // Set before the refusal is asked, so the caller's entry is filled even when a later step
    // fails.
    sensor = *found;
    if (const auto refused = opening.refuse(sensor)) {
        return refused;
    }
    if (const auto failure =
            OpenSensor(services, connection, sensor.serial, sensor.product, opening.placement)) {
        return CannotOpenSensor(console, serial, *failure);
    }
    // An opened connection may still lack the needed interface, so its slot is checked on its own;
    // other slots are not looked at here.
    if (!CanExchangeReports(connection.handles[opening.neededSlot].get())) {
        return Complain(console,
                        "the " + std::string(opening.neededInterface) +
                            " interface of the sensor " + system::Quoted(serial) +
                            " cannot be opened",
                        kExitFailure);
    }
    return std::nullopt;
}

}  // namespace tarvik::cli
