// tarvik capture held up by SIGSTOP, as a busy machine holds up its tick, on a sensor whose
// every report carries its own index: every report comes once and in order, the latency
// returns, and what the queue could not hold is told.
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "report_log/report_log_save.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tarvik/still_sensor_capture.h"

namespace tarvik {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using testing::TempDir;

constexpr auto kPeriod = 8ms;

// A scenario whose sensor replays a log in which report i has X = i % 8192 and Y = i / 8192.
std::string CountingScenario(const TempDir& dir) {
    auto reports = std::make_unique<report_log::ReportArray>();
    for (std::size_t i = 0; i < reports->size(); ++i) {
        (*reports)[i] = report_log::Report{static_cast<std::uint16_t>(8192 + i % 8192),
                                           static_cast<std::uint16_t>(8192 + i / 8192), 8192, 0};
    }
    EXPECT_FALSE(report_log::SaveReportLog(dir / "counting.csv", {}, *reports));
    const auto path = dir / "counting.json";
    std::ofstream(path) << R"({"sensors": [{"serial": "C1", "product": "TRKPRIM",
                                           "replay": "counting.csv"}]})";
    return path.string();
}

// The index a data line "counter;\tX;\tY;\tZ;\tsecond;" carries.
long IndexOf(const std::string& line) {
    const std::size_t x = line.find(";\t") + 2;
    const std::size_t y = line.find(";\t", x) + 2;
    return std::stol(line.substr(x)) + 8192 * std::stol(line.substr(y));
}

struct Arrival {
    long index;
    Clock::time_point at;
};

struct StalledCapture {
    std::vector<Arrival> arrivals;           // every data line with the time it arrived
    std::vector<Clock::time_point> resumed;  // when each stall ended
};

// Runs capture into a pipe and stops it for each of `stalls`, 1.5 s apart.
StalledCapture CaptureWithStalls(const TempDir& dir, const std::vector<std::string>& extra,
                                 const std::vector<Clock::duration>& stalls) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    std::vector<std::string> arguments = {"--simulate=" + CountingScenario(dir), "capture", "C1"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const pid_t pid = testing::StartProgram(dir, TARVIK_EXECUTABLE, arguments, environ, pipeFds[1]);
    close(pipeFds[1]);

    StalledCapture run;
    std::vector<Arrival>& arrivals = run.arrivals;
    std::string pending;
    // Reads what came until `until`, stamping each whole line.
    const auto readUntil = [&](Clock::time_point until) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            pollfd wanted{pipeFds[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&wanted, 1, static_cast<int>(left.count())) <= 0) {
                return true;
            }
            char chunk[4096];
            const ssize_t n = read(pipeFds[0], chunk, sizeof chunk);
            if (n <= 0) {
                return false;
            }
            const Clock::time_point now = Clock::now();
            pending.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                arrivals.push_back({IndexOf(pending.substr(0, end)), now});
                pending.erase(0, end + 1);
            }
        }
    };
    readUntil(Clock::now() + 1500ms);
    for (const Clock::duration stall : stalls) {
        kill(pid, SIGSTOP);
        std::this_thread::sleep_for(stall);
        kill(pid, SIGCONT);
        run.resumed.push_back(Clock::now());
        readUntil(Clock::now() + 1500ms);
    }
    kill(pid, SIGINT);
    while (readUntil(Clock::now() + 5s)) {
    }
    close(pipeFds[0]);
    EXPECT_EQ(testing::WaitForExit(pid, 10s), std::optional<int>(128 + SIGINT));
    return run;
}

// How late the lines that arrived in [from, to) came against the sensor's clock, the median, with
// an offset common to all lines left in.
double MedianLatenessMs(const std::vector<Arrival>& arrivals, Clock::time_point from,
                        Clock::time_point to) {
    std::vector<double> lateness;
    for (const Arrival& arrival : arrivals) {
        if (arrival.at >= from && arrival.at < to) {
            lateness.push_back(
                std::chrono::duration<double, std::milli>(arrival.at.time_since_epoch()).count() -
                static_cast<double>(arrival.index) * 8.0);
        }
    }
    EXPECT_FALSE(lateness.empty());
    if (lateness.empty()) {
        return 0;
    }
    std::nth_element(lateness.begin(), lateness.begin() + lateness.size() / 2, lateness.end());
    return lateness[lateness.size() / 2];
}

TEST(TarvikStallTest, AHeldUpCaptureKeepsEveryReportOnceAndCatchesUp) {
    TempDir dir;
    const std::vector<Clock::duration> stalls = {100ms, 300ms, 450ms};
    const StalledCapture run = CaptureWithStalls(dir, {}, stalls);
    const std::vector<Arrival>& arrivals = run.arrivals;
    ASSERT_GT(arrivals.size(), 500u);
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        ASSERT_EQ(arrivals[i].index, arrivals[i - 1].index + 1) << "line " << i;
    }
    EXPECT_EQ(testing::ReadBytes(dir / "stderr.txt"), "") << "nothing lost";

    // In the half second that begins a second after each stall, the lines come as late as they
    // came in the half second before the first.
    ASSERT_EQ(run.resumed.size(), stalls.size());
    const Clock::time_point firstStop = run.resumed.front() - stalls.front();
    const double before = MedianLatenessMs(arrivals, firstStop - 700ms, firstStop - 200ms);
    for (std::size_t i = 0; i < stalls.size(); ++i) {
        const double after =
            MedianLatenessMs(arrivals, run.resumed[i] + 1s, run.resumed[i] + 1500ms);
        EXPECT_LE(after - before, 2 * 8.0)
            << "median lateness after a stall of "
            << std::chrono::duration_cast<std::chrono::milliseconds>(stalls[i]).count() << " ms";
    }
}

TEST(TarvikStallTest, WhatTheQueueCouldNotHoldIsToldAndEndsTheBlock) {
    TempDir dir;
    const std::string path = (dir / "run.csv").string();
    CaptureWithStalls(dir, {"--output", path}, {1s});
    const std::vector<std::string> lines = cli::ReportLogLines(path);
    // The header's lines, then blocks of data lines.
    std::vector<long> indices;
    std::vector<std::size_t> blockStarts;
    for (const std::string& line : lines) {
        if (line == "---BEGIN---") {
            blockStarts.push_back(indices.size());
        } else if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
                   line.find(";\t") != std::string::npos) {
            indices.push_back(IndexOf(line));
        }
    }
    ASSERT_EQ(blockStarts.size(), 2u) << "the gap begins a block of its own";
    ASSERT_GT(blockStarts[1], 0u);
    long gap = 0;
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const long step = indices[i] - indices[i - 1];
        if (i == blockStarts[1]) {
            gap = step - 1;
        } else {
            ASSERT_EQ(step, 1) << "at line " << i << ": nothing lost but at the block's end";
        }
    }
    // Of the 125 reports made in the stall, the queue held 64.
    const std::string err = testing::ReadBytes(dir / "stderr.txt");
    long told = 0;
    ASSERT_EQ(std::sscanf(err.c_str(), "tarvik: at least %ld reports lost at", &told), 1) << err;
    EXPECT_GE(gap, 55);
    EXPECT_LE(told, gap);
    EXPECT_GE(told, gap - 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
}  // namespace tarvik
