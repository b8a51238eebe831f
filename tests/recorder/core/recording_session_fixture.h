/*
 * Sets up a recording session on a simulated sensor for the tests that share it. The constructor
 * opens the sensor on the bus into the connection, and the session built on that connection reads
 * it at each Tick. The fixed sample gives known cell texts.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "recorder/core/recording_session.h"
#include "sensor/identifiers.h"
#include "sim/simulated_bus.h"
#include "tests/support/simulated_sensors.h"
#include "tests/support/temp_dir.h"

namespace tarvik::recorder {

inline const std::u16string kSerial = u"TP-0042";
using Values = std::vector<std::string>;
inline const Values kSensorValues = {"1000", "-2000", "7000", "-15.793°", "7.821°", "-17.715°"};
inline const Values kNoSampleValues = {"0", "0", "0", "NaN°", "NaN°", "NaN°"};

inline sim::SimulationScenario OneSensor() {
    sim::SimulationScenario scenario;
    scenario.sensors = {testing::FixedSensor(kSerial, PRODUCT_ID_TRKPRIM, {1000, -2000, 7000})};
    return scenario;
}

// The row's cells after the time: counts and angles.
inline Values ValuesOf(const RecordingTick& tick) {
    // Cell 0 is the time of the tick, which a test cannot know in advance.
    return {tick.cells.begin() + 1, tick.cells.end()};
}

class RecordingSessionTest : public ::testing::Test {
  protected:
    RecordingSessionTest() {
        OpenSensor(bus, connection, kSerial, PRODUCT_ID_TRKPRIM, Placement::ByOutputReportLength);
    }

    std::filesystem::path NewRecordFile() {
        const auto path = dir / "record.csv";
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_FALSE(RecordFile::Create(path));
        return path;
    }

    sim::SimulatedBus bus{OneSensor()};
    DeviceConnection connection;
    // Takes connection in its initializer, so connection must stay declared above it.
    RecordingSession session{connection};
    testing::TempDir dir;
};

}  // namespace tarvik::recorder
