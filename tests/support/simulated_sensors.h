#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "sensor/sensor_records.h"
#include "sim/simulation_scenario.h"

namespace tarvik::testing {

// A simulated sensor of the sensor vendor that always reports the same counts, so a test knows
// every value it will show.
inline sim::SimulatedSensorSetup FixedSensor(std::u16string serial, std::uint16_t product,
                                             AccelSample counts) {
    sim::SimulatedSensorSetup setup;
    setup.serial = std::move(serial);
    setup.productId = product;
    setup.acceleration = counts;
    return setup;
}

}  // namespace tarvik::testing
