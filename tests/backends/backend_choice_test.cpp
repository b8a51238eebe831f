/*
 * Checks how single command-line arguments turn into backend options and how the factory acts on
 * those options, giving either device services or null with an error text.
 */
#include <gtest/gtest.h>

#include "backends/backend_options.h"
#include "backends/device_services_factory.h"

namespace tarvik::backends {
namespace {

TEST(BackendChoiceTest, TakesOnlyTheBackendOptions) {
    BackendOptions options;
    std::string error;
    // Everything after the equals sign is the file name, so the blank in "a b.json" stays part of
    // it.
    EXPECT_TRUE(ParseBackendOption("--simulate=a b.json", options, error));
    EXPECT_TRUE(options.simulate);
    EXPECT_EQ(options.scenarioPath, "a b.json");
    // Parsed into the same options on purpose: the bare form has to clear the name set above.
    EXPECT_TRUE(ParseBackendOption("--simulate", options, error));
    EXPECT_EQ(options.scenarioPath, "") << "the later option holds";
    EXPECT_FALSE(options.traceReports);
    EXPECT_TRUE(ParseBackendOption("--trace-reports", options, error));
    EXPECT_TRUE(options.traceReports);
    EXPECT_EQ(error, "");

    // Near misses in length, dashes and prefix: they return false and must leave the options as
    // they were.
    for (const char* other : {"--simulated", "--simulate-x", "-simulate", "--trace", "", "x"}) {
        BackendOptions untouched;
        EXPECT_FALSE(ParseBackendOption(other, untouched, error)) << other;
        EXPECT_FALSE(untouched.simulate || untouched.traceReports) << other;
    }
}

TEST(BackendChoiceTest, AnEmptyScenarioNameIsRefusedRatherThanTakenForTheDefaultSet) {
    BackendOptions options;
    std::string error;
    // True means that the argument was recognised, not that it was valid; the failure shows in the
    // error text.
    EXPECT_TRUE(ParseBackendOption("--simulate=", options, error));
    EXPECT_EQ(error, "--simulate= needs a scenario file name");
    EXPECT_FALSE(options.simulate);
}

TEST(BackendChoiceTest, SimulationGivesTheDefaultSetOrRefusesABadScenario) {
    std::string error;
    BackendOptions options;
    options.simulate = true;
    options.traceReports = true;
    auto services = CreateDeviceServices(options, error);
    ASSERT_TRUE(services) << error;
    EXPECT_EQ(services->ListInterfaces().size(), 6u);

    // Simulation is still on, so the scenario path alone decides the outcome here.
    options.scenarioPath = "/nonexistent/scenario.json";
    EXPECT_EQ(CreateDeviceServices(options, error), nullptr);
    EXPECT_EQ(error, "/nonexistent/scenario.json: cannot be opened (No such file or directory)");
}

}  // namespace
}  // namespace tarvik::backends
