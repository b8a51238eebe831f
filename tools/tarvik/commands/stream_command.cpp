#include <chrono>
#include <vector>

#include "sensor/protocol.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/counted_ticks.h"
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

    std::vector<std::uint8_t> buffer;
    RunCountedTicks(kStreamPeriod, invocation.count.value_or(1), [&] {
        const StreamSample sample =
            ReadStreamSample(connection.Stream(), connection.caps.inputReportByteLength, buffer);
        console.out << sample.x << '\t' << sample.y << '\t' << sample.z << '\n' << std::flush;
        return static_cast<bool>(console.out);
    });
    return console.out ? kExitSuccess : kExitFailure;
}

}  // namespace tarvik::cli
