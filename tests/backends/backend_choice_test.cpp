#include <gtest/gtest.h>

#include "backends/backend_options.h"
#include "backends/device_services_factory.h"

namespace tarvik::backends {
namespace {

TEST(BackendChoiceTest, TakesOnlyTheBackendOptions) {
    BackendOptions options;
    EXPECT_TRUE(ParseBackendOption("--simulate=a b.json", options));
    EXPECT_TRUE(options.simulate);
    EXPECT_EQ(options.scenarioPath, "a b.json");
    EXPECT_TRUE(ParseBackendOption("--simulate", options));
    EXPECT_EQ(options.scenarioPath, "") << "the later option holds";
    EXPECT_FALSE(options.traceReports);
    EXPECT_TRUE(ParseBackendOption("--trace-reports", options));
    EXPECT_TRUE(options.traceReports);

    for (const char* other :
         {"--simulate=", "--simulated", "--simulate-x", "-simulate", "--trace", "", "x"}) {
        BackendOptions untouched;
        EXPECT_FALSE(ParseBackendOption(other, untouched)) << other;
        EXPECT_FALSE(untouched.simulate || untouched.traceReports) << other;
    }
}

TEST(BackendChoiceTest, SimulationGivesTheDefaultSetOrRefusesABadScenario) {
    std::string error;
    BackendOptions options;
    options.simulate = true;
    options.traceReports = true;
    auto services = CreateDeviceServices(options, error);
    ASSERT_TRUE(services) << error;
    EXPECT_EQ(services->ListInterfaces().size(), 6u);

    options.scenarioPath = "/nonexistent/scenario.json";
    EXPECT_EQ(CreateDeviceServices(options, error), nullptr);
    EXPECT_EQ(error, "/nonexistent/scenario.json: cannot be opened (No such file or directory)");
}

}  // namespace
}  // namespace tarvik::backends
