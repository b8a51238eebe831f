// Signals are POSIX's; Windows' console events have no way to be sent from within a test.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/tools/tarvik/still_sensor_capture.h"
#include "tests/tools/tarvik/tool_run.h"

namespace tarvik::cli {
namespace {

using testing::TempDir;
using testing::ToolOutcome;

TEST(TarvikCaptureTest, InterruptOrTerminateEndsTheBlockWithStatusZero) {
    const auto bus = BusOf(std::string(R"({"sensors": [)") + std::string(kStillSensor) + "}]}");
    TempDir dir;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string path = (dir / ("run" + std::to_string(signal) + ".csv")).string();
        ToolOutcome outcome;
        std::thread capture([&] { outcome = RunTool(*bus, {"capture", "P1", "--output", path}); });
        // Once lines come, the signals only ask the capture to stop.
        while (testing::ReadUtf16LeAscii(path).find("\r\n3;\t") == std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        std::raise(signal);
        capture.join();
        EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        const std::vector<std::string> lines = ReportLogLines(path);
        ASSERT_GE(lines.size(), 8u + 3 + 1);
        for (std::size_t i = 8; i + 1 < lines.size(); ++i) {
            EXPECT_EQ(lines[i], StillLine(static_cast<int>(i) - 7));
        }
        EXPECT_EQ(lines.back(), "---END---");

        struct sigaction after {};
        sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, SIG_DFL) << "the signal acts as before once the capture ended";
    }
}

}  // namespace
}  // namespace tarvik::cli
