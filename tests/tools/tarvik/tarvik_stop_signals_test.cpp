// Signals are POSIX's; Windows' console events have no way to be sent from within a test.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/tools/tarvik/still_sensor_capture.h"
#include "tests/tools/tarvik/tool_run.h"

namespace tarvik::cli {
namespace {

using testing::TempDir;
using testing::ToolOutcome;

// With a null new action, sigaction only reads the present one, so the check itself changes
// nothing.
void ExpectTheSignalActsAsBefore(int signal) {
    struct sigaction after {};
    sigaction(signal, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL) << "the signal acts as before once the run ended";
}

TEST(TarvikCaptureTest, InterruptOrTerminateEndsTheBlockWithTheShellsStatus) {
    const auto bus = BusOf(std::string(R"({"sensors": [)") + std::string(kStillSensor) + "}]}");
    TempDir dir;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string path = (dir / ("run" + std::to_string(signal) + ".csv")).string();
        ToolOutcome outcome;
        // The run blocks until the signal ends it, so it gets its own thread. That thread writes
        // the outcome and this one reads it only after join, which is why no lock is needed.
        std::thread capture([&] { outcome = RunTool(*bus, {"capture", "P1", "--output", path}); });
        // Once lines come, the signals only ask the capture to stop.
        while (testing::ReadUtf16LeAscii(path).find("\r\n3;\t") == std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        // Raised while the default action still stood, the signal would end the test process
        // itself.
        std::raise(signal);
        capture.join();
        // The shell's convention for death by signal: SIGINT is 2 and gives 130, SIGTERM is 15 and
        // gives 143.
        EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        const std::vector<std::string> lines = ReportLogLines(path);
        ASSERT_GE(lines.size(), 8u + 3 + 1);
        for (std::size_t i = 8; i + 1 < lines.size(); ++i) {
            EXPECT_EQ(lines[i], StillLine(static_cast<int>(i) - 7));
        }
        EXPECT_EQ(lines.back(), "---END---");
        ExpectTheSignalActsAsBefore(signal);
    }
}

// An interval of a minute: the signal ends the run long before the next sample is due.
TEST(TarvikRecordTest, InterruptOrTerminateEndsTheRecordWithTheShellsStatusWithoutWaitingForATick) {
    const auto bus = BusOf(std::string(R"({"sensors": [)") + std::string(kStillSensor) + "}]}");
    TempDir dir;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string path = (dir / ("record" + std::to_string(signal) + ".csv")).string();
        ToolOutcome outcome;
        std::thread record([&] {
            outcome = RunTool(
                *bus, {"record", "P1", "--interval", "60000", "--count", "5", "--output", path});
        });
        // The output file's appearance is the sign that the run has got under way.
        while (!std::filesystem::exists(path)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        const auto raised = std::chrono::steady_clock::now();
        std::raise(signal);
        record.join();
        // Five samples a minute apart would take minutes, so ending within five seconds means the
        // wait between ticks was cut short.
        EXPECT_LT(std::chrono::steady_clock::now() - raised, std::chrono::seconds(5));
        EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        ExpectTheSignalActsAsBefore(signal);
    }
}

TEST(TarvikStreamTest, InterruptOrTerminateEndsTheStreamWithTheShellsStatus) {
    const auto bus = BusOf(std::string(R"({"sensors": [)") + std::string(kStillSensor) + "}]}");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        ToolOutcome outcome;
        std::thread stream([&] {
            // A count far too large to be reached, so only the signal can end the run.
            outcome = RunTool(*bus, {"stream", "P1", "--count", "1000000000"});
        });
        // The output becomes visible only after RunTool returns, so there is nothing to poll as in
        // the tests above, and a fixed wait has to cover the start and the first line.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::raise(signal);
        stream.join();
        EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        EXPECT_TRUE(outcome.out.starts_with("8192\t8193\t8190\n")) << outcome.out;
        ExpectTheSignalActsAsBefore(signal);
    }
}

}  // namespace
}  // namespace tarvik::cli
