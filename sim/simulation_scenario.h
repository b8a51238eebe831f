#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sensor/identifiers_in_force.h"
#include "sensor/sensor_records.h"

namespace tarvik::sim {

// An acceleration, in units of 1/4096 g, that a sensor holds from `at` (after the bus starts)
// until the next step's time.
struct AccelerationStep {
    std::chrono::milliseconds at{0};
    AccelSample counts;
    friend bool operator==(const AccelerationStep&, const AccelerationStep&) = default;
};

// One simulated sensor as a scenario describes it. Without data registers, acceleration,
// acceleration steps or stream it moves lively.
struct SimulatedSensorSetup {
    std::u16string serial;  // at most 16 UTF-16 code units
    // None: the vendor, or the TRKPRIM product, in force when the sensor is listed (VendorIdOf,
    // ProductIdOf), so that a setup made before main() puts the configured identifiers in
    // force does not read them.
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
    bool commandInterfaceFirst = false;              // listing order of the sensor's two interfaces
    std::map<std::uint8_t, std::uint8_t> registers;  // initial values; the others start at 0
    std::optional<AccelSample> acceleration;         // fixed counts instead of motion
    // Instead of motion, the sensor turned over time: in order of time, the first at 0.
    std::vector<AccelerationStep> accelerationSteps;
    // The largest deviation, in 1/4096 g, that noise adds to each axis of `acceleration` or
    // `accelerationSteps`; 0 holds them still.
    int accelerationNoise = 0;
    // Raw stream triples, repeated in turn: given, or the data lines of a replayed report log.
    std::vector<std::array<std::uint16_t, 3>> stream;
    // Between two stream reports, as the host's clock measures it: the scenario's period
    // corrected by the sensor clock's error.
    std::chrono::nanoseconds streamPeriod{std::chrono::milliseconds(8)};
    std::chrono::milliseconds plugAt{0};  // after the bus starts; absent before when > 0
    std::optional<std::chrono::milliseconds> unplugAt;
};

// The identifiers the sensor shows: the setup's own, else those in force.
inline std::uint16_t VendorIdOf(const SimulatedSensorSetup& setup) {
    return setup.vendorId ? *setup.vendorId : IdentifiersInForce().vendor;
}
inline std::uint16_t ProductIdOf(const SimulatedSensorSetup& setup) {
    return setup.productId ? *setup.productId : IdentifiersInForce().trkprim;
}

struct SimulationScenario {
    std::vector<SimulatedSensorSetup> sensors;
};

// Two lively TRKPRIM sensors ("TP-0001", "TP-0002") and one lively TRKBAS sensor ("TB-0001").
SimulationScenario DefaultSimulationScenario();

// Scenario files are written by hand; anything larger is a mistake, such as a wrong path.
inline constexpr std::size_t kLargestScenarioFileBytes = 4 * 1024 * 1024;

// Reads a JSON scenario file: a regular file of at most kLargestScenarioFileBytes, with unique
// keys, at most as many sensors as the programs list and unique, non-empty serials without
// U+0000. A sensor's "replay" names a report log (relative to the scenario's folder) whose data
// lines, the first 100,000 at most, its stream sends in turn; one that gives none is a problem.
// None with `error` naming the file and the problem when the file cannot be read or describes
// something that cannot be simulated; outside text quoted in `error` has its control characters and
// malformed UTF-8 written as \xNN.
std::optional<SimulationScenario> LoadSimulationScenario(const std::string& path,
                                                         std::string& error);

// The same for JSON text already read; `fileName` names the source in the error, and its folder
// is where relative replay paths start.
std::optional<SimulationScenario> ParseSimulationScenario(std::string_view json,
                                                          std::string_view fileName,
                                                          std::string& error);

}  // namespace tarvik::sim
