#include <chrono>
#include <vector>

#include "sensor/protocol.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/counted_ticks.h"
#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

namespace {

// The period at which the sensor's stream interface sends its reports.
constexpr std::chrono::milliseconds kStreamPeriod{8};

}  // namespace

int StreamCommand(platform::DeviceServices& services, const Invocation& invocation,
                  const Console& console) {
    const std::optional<SensorListEntry> sensor = FindSensor(services, invocation.serial);
    if (!sensor) {
        return NoSuchSensor(console, invocation.serial);
    }
    // Slot 0 takes the interface listed first, and the stream is read with the report length
    // of the interface listed last, as the trace program does.
    DeviceConnection connection;
    if (const auto failure = OpenSensor(services, connection, sensor->serial, sensor->product,
                                        Placement::EnumerationOrder)) {
        return CannotOpenSensor(console, invocation.serial, *failure);
    }
    if (!CanExchangeReports(connection.Stream())) {
        return Complain(
            console,
            "the stream interface of the sensor '" + invocation.serial + "' cannot be opened",
            kExitFailure);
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
