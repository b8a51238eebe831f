/*
 * Builds simulated sensors from short JSON scenarios and reads each through its two outputs: the
 * answer to a command, decoded to signed counts, and the stream report, read as raw 16-bit values.
 * Both calls take the time as an argument, so an hour of sensor time passes without waiting. The
 * helpers parse and decode, and the tests compare the results at chosen times.
 */
#include "sim/simulated_sensor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "sensor/protocol.h"

namespace tarvik::sim {
namespace {

using namespace std::chrono_literals;

SimulatedSensorSetup FirstSensorOf(std::string_view json) {
    std::string error;
    const auto scenario = ParseSimulationScenario(json, "s.json", error);
    EXPECT_TRUE(scenario) << error;
    // A failed EXPECT doesn't end the function, so a scenario that didn't parse yields a default
    // setup here.
    return scenario ? scenario->sensors.at(0) : SimulatedSensorSetup{};
}

// What the command interface's acceleration reading gives at `now`.
AccelSample CommandReading(SimulatedSensor& sensor, std::chrono::nanoseconds now) {
    const std::array<std::uint8_t, 2> burst{0, kCommandBurstRead};
    const auto answer = sensor.TakeCommand(burst, now);
    EXPECT_TRUE(answer);
    const auto axis = [&](std::size_t i) {
        // Each axis takes two bytes from byte 3 on: x from 3 and 4, y from 5 and 6, z from 7 and
        // 8.
        return FieldToCount(FieldFromBytes(answer->bytes[3 + 2 * i], answer->bytes[4 + 2 * i]));
    };
    return {axis(0), axis(1), axis(2)};
}

std::array<int, 3> StreamValues(const SimulatedSensor& sensor, std::chrono::nanoseconds now) {
    const InputReport report = sensor.StreamReport(now, 0);
    std::array<int, 3> values{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The low byte comes first, and the shift binds before the OR: 0x00 then 0x20 gives
        // 0x2000, the centre of 8192.
        values[i] = report.bytes[1 + 2 * i] | report.bytes[2 + 2 * i] << 8;
    }
    return values;
}

TEST(SimulatedSensorTest, AccelerationStepsHoldEachAccelerationFromItsTimeOn) {
    // At 2 G (0x35 = 0x04) the TRKPRIM streams 1 g as 4096 counts from its centre of 8192.
    SimulatedSensor sensor(FirstSensorOf(R"({"sensors": [{"serial": "P", "product": "TRKPRIM",
        "registers": {"0x35": "0x04"}, "acceleration_steps": [
            {"at_ms": 0, "acceleration": [0, 0, 4096]},
            {"at_ms": 1000, "acceleration": [4096, 0, 0]},
            {"at_ms": 2500, "acceleration": [0, -2048, 0]}]}]})"),
                           1);
    // Times on both sides of each later step pin the switch to its exact millisecond; 3600 s shows
    // that the last step holds on.
    const struct {
        std::chrono::nanoseconds now;
        AccelSample counts;
        std::array<int, 3> stream;
    } cases[] = {
        {0ns, {0, 0, 4096}, {8192, 8192, 12288}},    {999ms, {0, 0, 4096}, {8192, 8192, 12288}},
        {1000ms, {4096, 0, 0}, {12288, 8192, 8192}}, {2499ms, {4096, 0, 0}, {12288, 8192, 8192}},
        {2500ms, {0, -2048, 0}, {8192, 6144, 8192}}, {3600s, {0, -2048, 0}, {8192, 6144, 8192}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandReading(sensor, c.now), c.counts) << c.now.count();
        EXPECT_EQ(StreamValues(sensor, c.now), c.stream) << c.now.count();
    }
}

TEST(SimulatedSensorTest, NoiseStaysWithinItsLargestDeviationAndMoves) {
    SimulatedSensor sensor(FirstSensorOf(R"({"sensors": [{"serial": "P", "product": "TRKPRIM",
        "acceleration_noise": 20, "acceleration_steps": [
            {"at_ms": 0, "acceleration": [100, -200, 4096]}]}]})"),
                           1);
    int changes = 0;
    AccelSample previous = CommandReading(sensor, 0ms);
    for (int ms = 8; ms < 8000; ms += 8) {
        const AccelSample counts = CommandReading(sensor, std::chrono::milliseconds(ms));
        EXPECT_LE(std::abs(counts.x - 100), 20);
        EXPECT_LE(std::abs(counts.y + 200), 20);
        EXPECT_LE(std::abs(counts.z - 4096), 20);
        changes += counts == previous ? 0 : 1;
        previous = counts;
    }
    // The loop takes 999 further readings, from 8 to 7992 ms. Noise stuck at one value would count
    // 0 changes, while the bound leaves room for chance repeats.
    EXPECT_GT(changes, 900);
}

}  // namespace
}  // namespace tarvik::sim
