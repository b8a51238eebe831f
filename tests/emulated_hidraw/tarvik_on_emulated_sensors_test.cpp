// The tarvik tool through hidapi and the emulated sensors says what it says on the simulated
// bus of the same scenario. Runs under the emulated-hidraw host with two_sensors.json.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/emulated_hidraw/control_client.h"
#include "tests/support/tool_outcome.h"
#include "tests/tools/tarvik/line_text.h"

namespace tarvik {
namespace {

using testing::ToolOutcome;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs tarvik with `arguments`; standard error joins standard output.
ToolOutcome RunTarvik(const std::vector<std::string>& arguments) {
    std::string command = Quoted(TARVIK_EXECUTABLE);
    for (const std::string& argument : arguments) {
        command += " " + Quoted(argument);
    }
    ToolOutcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 4096> chunk;
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
        outcome.out.append(chunk.data(), n);
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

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
