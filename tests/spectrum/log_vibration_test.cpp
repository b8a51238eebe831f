/*
 * Checks how a log is cut into windows that are handed to a callback one after another, each with
 * its moments and its spectrum. A window ends at the requested number of reports or at the end of
 * its block, whichever comes first. The last test covers the rule that picks a segment length for
 * a span of reports.
 */
#include "spectrum/log_vibration.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "spectrum/segment_length.h"
#include "tests/support/sine_reports.h"
#include "tests/support/temp_dir.h"

namespace tarvik::spectrum {
namespace {

using testing::SineReports;
using testing::TempDir;
using testing::WriteReportLog;

// Two blocks steady at two levels: a window across the gap would see a step.
TEST(LogVibrationTest, EachBlockStartsAWindowSoNoneSpansTheGap) {
    const TempDir dir;
    WriteReportLog(dir / "two.log", {SineReports(300, {}, 500), SineReports(200, {}, -500)});
    std::vector<std::pair<std::uint64_t, std::size_t>> windows;
    const std::error_code error =
        ForEachVibrationWindow(dir / "two.log", 125, 64, [&](const VibrationWindow& window) {
            windows.emplace_back(window.firstReport, window.reports);
            // Exactly 0 is expected because every report of a block has the same value; one report
            // from the other block would raise it.
            EXPECT_EQ(window.moments[0].Figures()->rms, 0) << window.firstReport;
            // Segments of 64 reports overlapping by half, within the window.
            EXPECT_EQ(window.spectrum.segments,
                      window.reports < 64 ? 0u : (window.reports - 64) / 32 + 1);
        });
    ASSERT_FALSE(error);
    // The first block of 300 splits into 125, 125 and 50, the second of 200 into 125 and 75. The
    // first-report numbers run on across blocks, so the second block starts at 300.
    const std::vector<std::pair<std::uint64_t, std::size_t>> expected{
        {0, 125}, {125, 125}, {250, 50}, {300, 125}, {425, 75}};
    EXPECT_EQ(windows, expected);
}

TEST(LogVibrationTest, AWindowShorterThanTheSegmentTakesTheLongestSegmentThatFits) {
    const TempDir dir;
    WriteReportLog(dir / "log", {SineReports(300, {{0, 10, 100}}), SineReports(40, {})});
    std::vector<std::pair<std::size_t, std::size_t>> segments;  // length, count
    // 200 reports give (200 - 128) / 64 + 1 = 2 segments, and 100 give (100 - 64) / 32 + 1 = 2.
    // The window of 40 keeps the requested length of 128 with no segments.
    ASSERT_FALSE(ForEachVibrationWindow(dir / "log", 200, 128, [&](const VibrationWindow& window) {
        segments.emplace_back(window.spectrum.segmentLength, window.spectrum.segments);
    }));
    // 200 reports in 128s, the 100 left in 64s, and 40 too few for any.
    const std::vector<std::pair<std::size_t, std::size_t>> expected{{128, 2}, {64, 2}, {128, 0}};
    EXPECT_EQ(segments, expected);
}

TEST(LogVibrationTest, AnUnreadableLogIsTold) {
    const TempDir dir;
    int visited = 0;
    EXPECT_TRUE(ForEachVibrationWindow(dir / "missing.log", 125, 64,
                                       [&](const VibrationWindow&) { ++visited; }));
    EXPECT_EQ(visited, 0);
}

TEST(SegmentLengthTest, ASpanTakesTheLongestPowerOfTwoThatFitsWithinLimits) {
    // The limits are 64 and 1024, so a span of 1 still gets 64, longer than the span itself.
    for (const auto& [reports, segment] : std::vector<std::pair<std::size_t, std::size_t>>{
             {1, 64}, {64, 64}, {125, 64}, {128, 128}, {1000, 512}, {1024, 1024}, {100000, 1024}}) {
        EXPECT_EQ(SegmentLengthForSpan(reports), segment) << reports;
    }
}

}  // namespace
}  // namespace tarvik::spectrum
