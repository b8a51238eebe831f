/*
 * Checks how a report log is turned into CSV and WAV output. The first tests take the arithmetic
 * alone: report index to time, time span to held indexes, raw count to 16-bit sample, and frame
 * count to header sizes. The last one runs both exports on a written log with a sink that refuses
 * its first piece, to see that the error comes back in the outcome.
 */
#include "report_log/report_log_export.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/sine_reports.h"
#include "tests/support/temp_dir.h"

namespace tarvik::report_log {
namespace {

TEST(ReportTimeTest, ReportsAreEightMillisecondsApartAndSpansTakeTheirStartNotTheirEnd) {
    const struct {
        std::uint64_t index;
        std::string_view text;
    } times[] = {
        {0, "0.000"}, {1, "0.008"}, {124, "0.992"}, {125, "1.000"}, {1250001, "10000.008"}};
    for (const auto& t : times) {
        std::string text;
        AppendReportTime(text, t.index);
        EXPECT_EQ(text, t.text);
    }

    // Report i lies at i * 0.008 s, and a span holds it when from <= time < to. For 1.2 to 2.4 s
    // that gives 150 up to 299, since report 300 lies exactly on the end.
    const struct {
        std::optional<double> from;
        std::optional<double> to;
        std::uint64_t firstHeld;  // and the one before it is not
        std::uint64_t lastHeld;   // and the one after it is not
    } spans[] = {
        {0.5, 1, 63, 124},     // 0.504 s is the first at or after 0.5 s
        {0.008, 0.016, 1, 1},  // decimals that binary does not hold exactly
        {1.2, 2.4, 150, 299},
        {std::nullopt, 0.001, 0, 0},
    };
    for (const auto& s : spans) {
        const ReportTimeSpan span(s.from, s.to);
        SCOPED_TRACE(s.firstHeld);
        EXPECT_TRUE(span.Holds(s.firstHeld));
        EXPECT_TRUE(span.Holds(s.lastHeld));
        if (s.firstHeld > 0) {
            EXPECT_FALSE(span.Holds(s.firstHeld - 1));
        }
        EXPECT_FALSE(span.Holds(s.lastHeld + 1));
    }
    EXPECT_TRUE(ReportTimeSpan(3, std::nullopt).Holds(UINT64_MAX - 1));
    // A start this late is far past what a 64-bit index can count, and converting such a double
    // straight to an integer is undefined in C++; the span has to hold nothing instead.
    EXPECT_FALSE(ReportTimeSpan(1e300, std::nullopt).Holds(UINT64_MAX - 1));
}

TEST(WavPcmTest, CountsFromTheZeroPointFillSixteenBitsForEachModelAndClamp) {
    // A TRKPRIM count is worth 4 steps around 8192, a TRKBAS count 64 around 512: 511 gives (511 -
    // 512) * 64 = -64. Raw 65535 would give 229372 as a TRKPRIM, so it stops at 32767.
    const struct {
        std::optional<SensorModel> model;
        std::uint16_t raw;
        std::int16_t sample;
    } cases[] = {
        {SensorModel::TRKPRIM, 8192, 0},
        {SensorModel::TRKPRIM, 8193, 4},
        {SensorModel::TRKPRIM, 0, -32768},
        {SensorModel::TRKPRIM, 16383, 32764},
        {SensorModel::TRKPRIM, 65535, 32767},
        {SensorModel::TRKBAS, 512, 0},
        {SensorModel::TRKBAS, 511, -64},
        {SensorModel::TRKBAS, 0, -32768},
        {SensorModel::TRKBAS, 1023, 32704},
        {SensorModel::TRKBAS, 8192, 32767},
        {std::nullopt, 8191, -4},  // as a TRKPRIM, as Open takes it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(WavSampling(c.model).Sample(c.raw), c.sample);
    }
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Goes from the highest byte down. The cast keeps a char of 0x80 or more from being
        // sign-extended and setting the bits above it.
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

TEST(WavPcmTest, TheHeaderHoldsTheSizesAndTheLongestFileStillFitsThem) {
    const std::string header = WavHeader(1000);
    ASSERT_EQ(header.size(), kWavHeaderBytes);
    EXPECT_EQ(header.substr(0, 4), "RIFF");
    // A frame takes 6 bytes, so 1000 frames are 6000. The RIFF size leaves out its own first 8
    // bytes, hence 36 of the 44 header bytes.
    EXPECT_EQ(Le32(header, 4), 36u + 6000u);
    EXPECT_EQ(header.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le32(header, 24), 125u);
    EXPECT_EQ(Le32(header, 28), 750u);
    EXPECT_EQ(header.substr(36, 4), "data");
    EXPECT_EQ(Le32(header, 40), 6000u);

    // One frame more and the RIFF size would pass 32 bits.
    EXPECT_EQ(Le32(WavHeader(kMostWavFrames), 4), 36 + kMostWavFrames * 6);
    EXPECT_GT(36 + (kMostWavFrames + 1) * 6, std::uint64_t{0xFFFFFFFF});
}

TEST(ReportLogExportTest, ASinkThatFailsStopsTheWritingAndIsTold) {
    const testing::TempDir dir;
    testing::WriteReportLog(dir / "log", {testing::SineReports(20000, {{0, 3, 900}})});
    const AccelerationScale scale = AccelerationScale::CountsOnly("test");
    const AccelerationCsv csv(scale, AccelerationUnit::Counts);
    for (const bool wav : {false, true}) {
        SCOPED_TRACE(wav ? "wav" : "csv");
        int calls = 0;
        const ByteSink failing = [&calls](std::string_view) {
            ++calls;
            return std::make_error_code(std::errc::no_space_on_device);
        };
        const ExportOutcome outcome =
            wav ? ExportWav(dir / "log", WavSampling(std::nullopt), {}, failing)
                : ExportCsv(dir / "log", csv, {}, failing);
        EXPECT_EQ(outcome.writeError, std::errc::no_space_on_device);
        EXPECT_FALSE(outcome.Succeeded());
        // One call means that nothing is retried or sent on after the sink has failed.
        EXPECT_EQ(calls, 1);
    }
}

}  // namespace
}  // namespace tarvik::report_log
