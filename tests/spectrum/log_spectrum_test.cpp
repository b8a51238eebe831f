/*
 * Writes sine reports to temporary log files, analyses them and checks which reports end up in
 * which segments. Segments overlap by half and stay within one block, so the segment count shows
 * how the log was divided, and the largest amplitude shows whether a step between blocks leaked
 * in.
 */
#include "spectrum/log_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "spectrum/spectrum_peak.h"
#include "tests/support/sine_reports.h"
#include "tests/support/temp_dir.h"

namespace tarvik::spectrum {
namespace {

using testing::SineReports;
using testing::TempDir;
using testing::WriteReportLog;

// The axis must have at least one bin, as the end iterator of an empty range can't be read.
double Largest(const Spectrum& spectrum, std::size_t axis) {
    return *std::max_element(spectrum.amplitude[axis].begin(), spectrum.amplitude[axis].end());
}

// Two blocks that hold steady at two levels: a segment across the gap would see a step.
TEST(LogSpectrumTest, ALogWithTwoBlocksIsNotAnalysedAcrossTheGap) {
    const TempDir dir;
    const auto high = SineReports(256, {}, 500);
    const auto low = SineReports(256, {}, -500);
    WriteReportLog(dir / "two.log", {high, low});

    const LogSpectrum log = AnalyseReportLog(dir / "two.log", 256);
    ASSERT_FALSE(log.error);
    EXPECT_EQ(log.reports, 512u);
    EXPECT_EQ(log.spectrum.segments, 2u);
    // The steady offsets of 500 and -500 counts must not show either, not even in the bin at 0 Hz.
    EXPECT_LT(Largest(log.spectrum, 0), 1e-3);

    // The same reports in one block do show the step.
    WriteReportLog(dir / "one.log", {[&] {
                       auto joined = high;
                       joined.insert(joined.end(), low.begin(), low.end());
                       return joined;
                   }()});
    const LogSpectrum joined = AnalyseReportLog(dir / "one.log", 256);
    // 512 reports give (512 - 256) / 128 + 1 = 3 segments, and the middle one holds 128 reports of
    // each level.
    EXPECT_EQ(joined.spectrum.segments, 3u);
    EXPECT_GT(Largest(joined.spectrum, 0), 10);
}

TEST(LogSpectrumTest, LastTakesTheNewestReportsAcrossBlocks) {
    const TempDir dir;
    WriteReportLog(dir / "log",
                   {SineReports(1024, {{0, 10, 1000}}), SineReports(1024, {{0, 30, 200}})});

    // The last 1024 reports are exactly the second block. Any part of the first would bring in its
    // 10 Hz tone, five times as strong as the one at 30 Hz.
    const LogSpectrum log = AnalyseReportLog(dir / "log", 256, 1024);
    ASSERT_FALSE(log.error);
    EXPECT_EQ(log.reports, 1024u);
    const auto peak = StrongestPeak(log.spectrum.amplitude[0]);
    ASSERT_TRUE(peak);
    EXPECT_NEAR(ToneAtPeak(log.spectrum.amplitude[0], *peak, log.spectrum.binWidthHz).frequencyHz,
                30, log.spectrum.binWidthHz);
    EXPECT_EQ(log.spectrum.segments, 7u);
}

TEST(LogSpectrumTest, AMissingLogTellsWhy) {
    const TempDir dir;
    EXPECT_EQ(AnalyseReportLog(dir / "none", 64).error, std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace tarvik::spectrum
