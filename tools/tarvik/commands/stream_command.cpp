#include <chrono>
#include <cstdint>
#include <vector>

#include "sensor/protocol.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/counted_ticks.h"
#include "tools/tarvik/sensor_presence.h"
#include "tools/tarvik/stream_opening.h"

namespace tarvik::cli {

namespace {

// The period at which the sensor's stream interface sends its reports.
constexpr std::chrono::milliseconds kStreamPeriod{8};

}  // namespace

int StreamCommand(platform::DeviceServices& services, const Invocation& invocation,
                  const Console& console) {
    DeviceConnection connection;
    SensorListEntry sensor;
    if (const auto status =
            OpenSensorStream(services, invocation.serial, console, connection, sensor)) {
        return *status;
    }

    SensorPresence presence(services, invocation.serial);
    bool sensorGone = false;
    std::int64_t reports = 0;
    std::vector<std::uint8_t> buffer;
    RunCountedTicks(kStreamPeriod, invocation.count.value_or(1), [&] {
        if (!presence.StillPresent()) {
            sensorGone = true;
            return false;
        }
        const StreamSample sample =
            ReadStreamSample(connection.Stream(), connection.caps.inputReportByteLength, buffer);
        console.out << sample.x << '\t' << sample.y << '\t' << sample.z << '\n' << std::flush;
        ++reports;
        return static_cast<bool>(console.out);
    });
    if (sensorGone) {
        return SensorWentAway(console, invocation.serial, reports, "report");
    }
    return console.out ? kExitSuccess : kExitFailure;
}

}  // namespace tarvik::cli
