// The tarvik tool through hidapi and the emulated sensors says what it says on the simulated
// bus of the same scenario. Runs under the emulated-hidraw host with two_sensors.json.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/emulated_hidraw/control_client.h"
#include "tests/emulated_hidraw/tarvik_run.h"
#include "tests/tools/tarvik/line_text.h"

namespace tarvik {
namespace {

using testing::RunTarvik;
using testing::ToolOutcome;

// Record lines start with the time of day, which differs from run to run.
std::string WithoutTimes(const std::string& out) {
    std::string lines;
    for (const std::string& line : testing::Lines(out)) {
        lines += testing::AfterTime(line) + "\n";
    }
    return lines;
}

TEST(TarvikOnEmulatedSensorsTest, GivesTheOutputOfTheSimulatedBus) {
    if (testing::EmulatedHidrawControlPath().empty()) {
        GTEST_SKIP() << "runs under the emulated-hidraw host only";
    }
    const std::string simulate = std::string("--simulate=") + TWO_SENSORS_SCENARIO;
    // In this order: the emulated sensors keep what set-range wrote for the commands after it,
    // while every simulated run starts afresh.
    const std::vector<std::vector<std::string>> commands = {
        {"list"},
        {"settings", "EMU-P1"},
        {"settings", "EMU-B2"},
        {"record", "EMU-P1", "--count", "3", "--interval", "8"},
        {"stream", "EMU-P1", "--count", "3"},
        {"set-range", "EMU-P1", "3"},
        {"set-range", "EMU-B2", "1"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0] + " " + (command.size() > 1 ? command[1] : ""));
        ToolOutcome emulated = RunTarvik(command);
        std::vector<std::string> simulatedCommand = {simulate};
        simulatedCommand.insert(simulatedCommand.end(), command.begin(), command.end());
        ToolOutcome simulated = RunTarvik(simulatedCommand);
        if (command[0] == "record") {
            emulated.out = WithoutTimes(emulated.out);
            simulated.out = WithoutTimes(simulated.out);
        }
        EXPECT_EQ(emulated.status, 0);
        EXPECT_EQ(emulated.status, simulated.status);
        EXPECT_FALSE(emulated.out.empty());
        EXPECT_EQ(emulated.out, simulated.out);
    }
}

}  // namespace
}  // namespace tarvik
