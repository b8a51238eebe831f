// tarvik capture follows a sensor whose clock differs from the host's at the sensor's own pace.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/tools/tarvik/line_text.h"
#include "tests/tools/tarvik/tool_run.h"

namespace tarvik::cli {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A sensor of `period` whose report i streams X = i, for 1,000 reports before it wraps.
sim::SimulationScenario CountingSensor(std::chrono::nanoseconds period) {
    sim::SimulatedSensorSetup sensor;
    sensor.serial = u"C1";
    sensor.productId = IdentifiersInForce().trkprim;
    for (std::uint16_t i = 0; i < 1000; ++i) {
        sensor.stream.push_back({static_cast<std::uint16_t>(8192 + i), 8192, 8192});
    }
    sensor.streamPeriod = period;
    return sim::SimulationScenario{{sensor}};
}

TEST(CapturePaceTest, ASensorFasterOrSlowerThanTheHostIsFollowedReportForReport) {
    for (const std::chrono::nanoseconds period :
         {7'000'000ns, 9'000'000ns, 7'999'200ns, 8'000'800ns}) {
        SCOPED_TRACE(period.count());
        const Clock::time_point before = Clock::now();
        sim::SimulatedBus bus(CountingSensor(period));
        const testing::ToolOutcome outcome = RunTool(bus, {"capture", "C1", "--count", "200"});
        const Clock::time_point after = Clock::now();
        ASSERT_EQ(outcome.status, kExitSuccess) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        const std::vector<std::string> lines = testing::Lines(outcome.out);
        ASSERT_EQ(lines.size(), 200u);
        const int first = std::stoi(lines.front().substr(lines.front().find(";\t") + 2));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], std::to_string(i + 1) + ";\t" + std::to_string(first + i) +
                                    ";\t0;\t0;\t" + ((i + 1) % 125 == 0 ? "1" : "0") + ";")
                << "every report once and in order";
        }
        // The last report taken is among the newest the sensor had made when the run ended. The
        // run's end is timed too, which a sanitizer build makes slow; reports left behind would
        // lag by up to the queue's 64.
        const auto made = static_cast<int>((after - before) / period);
        EXPECT_GE(first + 200, made - 16) << "reports left behind in the queue";
    }
}

}  // namespace
}  // namespace tarvik::cli
