/*
 * Lets tests run the command line tool inside their own process: BusOf turns scenario JSON into a
 * simulated bus, and RunTool parses the arguments, runs the command on it and returns status,
 * output and errors.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/simulated_bus.h"
#include "sim/simulation_scenario.h"
#include "tests/support/tool_outcome.h"
#include "tools/tarvik/commands/commands.h"

namespace tarvik::cli {

// Runs one tarvik command line in-process on `services`, its output caught.
inline testing::ToolOutcome RunTool(platform::DeviceServices& services,
                                    const std::vector<std::string_view>& arguments) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    // A parse error is recorded but does not stop the call, since gtest's ASSERT macros need a
    // function returning void.
    EXPECT_EQ(parsed.action, ParsedCommandLine::Action::RunCommand) << parsed.error;
    std::ostringstream out;
    std::ostringstream err;
    testing::ToolOutcome outcome;
    outcome.status = RunCommand(services, parsed.invocation, Console{out, err});
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

inline std::unique_ptr<sim::SimulatedBus> BusOf(std::string_view json) {
    std::string error;
    std::optional<sim::SimulationScenario> scenario =
        sim::ParseSimulationScenario(json, "test.json", error);
    // A bad scenario fails the test yet still yields an empty bus, so callers can dereference the
    // result unchecked.
    if (!scenario) {
        ADD_FAILURE() << error;
        return std::make_unique<sim::SimulatedBus>(sim::SimulationScenario{});
    }
    return std::make_unique<sim::SimulatedBus>(std::move(*scenario));
}

}  // namespace tarvik::cli
