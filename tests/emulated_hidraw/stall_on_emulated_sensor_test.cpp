// A capture through hidapi and the emulated sensor's hidraw node, held up by SIGSTOP as a busy
// machine holds up its tick: every report comes once and in order. Runs under the
// emulated-hidraw host with counting_sensor.json, whose report i streams X = i.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/emulated_hidraw/control_client.h"
#include "tests/emulated_hidraw/tarvik_run.h"
#include "tests/tools/tarvik/line_text.h"

namespace tarvik {
namespace {

TEST(StallOnEmulatedSensorTest, AHeldUpCaptureKeepsEveryReportOnce) {
    if (testing::EmulatedHidrawControlPath().empty()) {
        GTEST_SKIP() << "runs under the emulated-hidraw host only";
    }
    // 2.4 s of reports, stopped for 0.3 s after a second.
    const std::string stall =
        "\"$@\" & p=$!; sleep 1; kill -STOP $p; sleep 0.3; kill -CONT $p; wait $p";
    const testing::ToolOutcome outcome =
        testing::RunTarvik({"capture", "EMU-C1", "--count", "300"}, {"sh", "-c", stall, "sh"});
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    const std::vector<std::string> lines = testing::Lines(outcome.out);
    ASSERT_EQ(lines.size(), 300u) << outcome.out;
    long previous = -1;
    for (const std::string& line : lines) {
        const std::size_t x = line.find(";\t");
        ASSERT_NE(x, std::string::npos) << line;
        const long index = std::stol(line.substr(x + 2));
        if (previous >= 0) {
            ASSERT_EQ(index, (previous + 1) % 1000) << "every report once, in order";
        }
        previous = index;
    }
}

}  // namespace
}  // namespace tarvik
