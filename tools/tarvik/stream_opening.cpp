/*
 * Turns a serial number into an open connection in three steps: lookup, opening, and a check of
 * the stream. The first step that fails tells the console why and its exit status ends the call.
 */
#include "tools/tarvik/stream_opening.h"

#include "system/printable_text.h"
#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

std::optional<int> OpenSensorStream(platform::DeviceServices& services, const std::string& serial,
                                    const Console& console, DeviceConnection& connection,
                                    SensorListEntry& sensor) {
    const std::optional<SensorListEntry> found = FindSensor(services, serial);
    if (!found) {
        return NoSuchSensor(console, serial);
    }
    // Set before the opening, so the caller's entry is filled in even when a later step fails.
    sensor = *found;
    if (const auto failure = OpenSensor(services, connection, sensor.serial, sensor.product,
                                        Placement::EnumerationOrder)) {
        return CannotOpenSensor(console, serial, *failure);
    }
    // OpenSensor can report no failure and still leave a stream that carries no reports, hence a
    // check of its own.
    if (!CanExchangeReports(connection.Stream())) {
        return Complain(
            console,
            "the stream interface of the sensor " + system::Quoted(serial) + " cannot be opened",
            kExitFailure);
    }
    return std::nullopt;
}

}  // namespace tarvik::cli
