/*
 * Feeds the spectrum analysis signals whose answer is known beforehand (sines, noise, a constant
 * offset, a block that is too short) and compares the result with values worked out here.
 * SineReports makes most of the inputs, AnalyseReports turns them into a Spectrum, and
 * StrongestPeak and ToneAtPeak read frequency and amplitude back from it. The last two tests hold
 * a WelchSpectrum themselves, to reach the end of a block and the reuse of an analyser. Axis
 * indices 0, 1 and 2 are X, Y and Z.
 */
#include "spectrum/welch_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <utility>

#include "spectrum/spectrum_peak.h"
#include "tests/support/sine_reports.h"

namespace tarvik::spectrum {
namespace {

using testing::Sine;
using testing::SineReports;

double BinFrequency(std::size_t segment, double bin) {
    return bin * 125.0 / static_cast<double>(segment);
}

// The variance of one axis's counts over all reports.
double Variance(const std::vector<report_log::Report>& reports) {
    double sum = 0;
    double squares = 0;
    for (const report_log::Report& report : reports) {
        sum += report.x;
        // Widened before multiplying: a count near 65535 squared is about 4.29e9, more than a
        // 32-bit int holds.
        squares += static_cast<double>(report.x) * report.x;
    }
    const auto n = static_cast<double>(reports.size());
    // Mean of the squares less the square of the mean, so the neutral count under the signal drops
    // out. An empty list would give 0 / 0, a NaN.
    return squares / n - (sum / n) * (sum / n);
}

// Integrates the density over frequency. By Parseval's theorem the result is the variance of the
// samples, up to the effect of window and averaging.
double DensityTimesBinWidth(const Spectrum& spectrum, std::size_t axis) {
    double sum = 0;
    for (const double value : spectrum.density[axis]) {
        sum += value;
    }
    return sum * spectrum.binWidthHz;
}

TEST(WelchSpectrumTest, SineOnABinCentreReadsItsAmplitudeAtItsFrequency) {
    struct Case {
        std::size_t segment;
        std::size_t bin;
        double amplitude;
    };
    for (const Case& c :
         {Case{64, 5, 300}, Case{1024, 82, 1000}, Case{8192, 1500, 50}, Case{65536, 20000, 2000}}) {
        const Spectrum spectrum = AnalyseReports(
            SineReports(3 * c.segment, {{0, BinFrequency(c.segment, c.bin), c.amplitude}}),
            c.segment);
        // Segments that overlap by half start every segment / 2 reports, so 3 * segment reports
        // hold (3 - 1) * 2 + 1 = 5.
        EXPECT_EQ(spectrum.segments, 5u);
        const auto peak = StrongestPeak(spectrum.amplitude[0]);
        ASSERT_TRUE(peak);
        EXPECT_EQ(peak->bin, c.bin) << c.segment;
        EXPECT_NEAR(peak->value, c.amplitude, 0.005 * c.amplitude) << c.segment;
    }
}

TEST(WelchSpectrumTest, SineBetweenBinsIsFoundAtTheNearestBinWithTheHannLoss) {
    constexpr std::size_t kSegment = 1024;
    constexpr double kAmplitude = 1000;
    // Both offsets stay below 0.5, which keeps bin 100 the nearest; at 0.5 it would tie with bin
    // 101.
    for (const double offset : {0.25, 0.4}) {
        const double bin = 100 + offset;
        const Spectrum spectrum = AnalyseReports(
            SineReports(8 * kSegment, {{0, BinFrequency(kSegment, bin), kAmplitude}}), kSegment);
        const auto peak = StrongestPeak(spectrum.amplitude[0]);
        ASSERT_TRUE(peak);
        EXPECT_EQ(peak->bin, 100u);
        // The Hann window's response `offset` bins beside its centre.
        const double angle = std::numbers::pi * offset;
        // For 0.25 this is 0.9003 / 0.9375 = 0.960, so the peak reads about 960 of 1000; for 0.4
        // it is about 0.901. An offset of 0 would divide by zero.
        const double loss = std::sin(angle) / angle / (1 - offset * offset);
        EXPECT_NEAR(peak->value, kAmplitude * loss, 0.005 * kAmplitude) << offset;
        // The neighbours give the sine back.
        const Tone tone = ToneAtPeak(spectrum.amplitude[0], *peak, spectrum.binWidthHz);
        EXPECT_NEAR(tone.frequencyHz, BinFrequency(kSegment, bin), 0.02 * spectrum.binWidthHz);
        EXPECT_NEAR(tone.amplitude, kAmplitude, 0.005 * kAmplitude) << offset;
    }
}

TEST(WelchSpectrumTest, DensityTimesBinWidthIsTheVarianceForASineAndForNoise) {
    constexpr std::size_t kSegment = 1024;
    const std::vector<report_log::Report> sine = SineReports(40 * kSegment, {{0, 10, 1000}});

    // The fixed seed repeats the same noise on each run with a given standard library, so the
    // tolerance is not met or missed by chance.
    std::mt19937 generator(20);
    std::normal_distribution<double> noise(0, 100);
    std::vector<report_log::Report> noisy(200 * kSegment);
    for (report_log::Report& report : noisy) {
        report.x =
            static_cast<std::uint16_t>(report_log::kNeutralCount + std::lround(noise(generator)));
    }

    // as_const gives both pointers the same type; the braced list could not be deduced from a mix
    // of const and non-const ones.
    for (const std::vector<report_log::Report>* reports : {&sine, &std::as_const(noisy)}) {
        const Spectrum spectrum = AnalyseReports(*reports, kSegment);
        const double variance = Variance(*reports);
        // A sine of amplitude 1000 has the variance 1000 * 1000 / 2 = 500000; noise of deviation
        // 100 has about 10000.
        EXPECT_NEAR(DensityTimesBinWidth(spectrum, 0), variance, 0.01 * variance);
    }
}

TEST(WelchSpectrumTest, ConstantOffsetGivesNothingAboveTheFirstBins) {
    const Spectrum spectrum = AnalyseReports(SineReports(4096, {}, 3000), 1024);
    ASSERT_EQ(spectrum.Bins(), 513u);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // Starts at bin 0, so the mean must be gone there too. Left in the data, it would show in
        // bins 0 and 1 through a Hann window.
        for (std::size_t bin = 0; bin < spectrum.Bins(); ++bin) {
            EXPECT_LT(spectrum.amplitude[axis][bin], 1e-3) << axis << " " << bin;
        }
    }
}

TEST(WelchSpectrumTest, TwoSinesOfDifferentAmplitudeOnTwoAxesStayApart) {
    constexpr std::size_t kSegment = 1024;
    const Spectrum spectrum =
        AnalyseReports(SineReports(16 * kSegment, {{0, 10, 1000}, {2, 23, 300}}), kSegment);
    const auto xPeak = StrongestPeak(spectrum.amplitude[0]);
    const auto zPeak = StrongestPeak(spectrum.amplitude[2]);
    ASSERT_TRUE(xPeak && zPeak);
    // At 125 / 1024 Hz per bin, 10 Hz falls on bin 81.92 and 23 Hz on bin 188.4, so the raw peaks
    // read low and the neighbours are needed.
    const Tone x = ToneAtPeak(spectrum.amplitude[0], *xPeak, spectrum.binWidthHz);
    const Tone z = ToneAtPeak(spectrum.amplitude[2], *zPeak, spectrum.binWidthHz);
    EXPECT_NEAR(x.frequencyHz, 10, spectrum.binWidthHz);
    EXPECT_NEAR(x.amplitude, 1000, 20);
    EXPECT_NEAR(z.frequencyHz, 23, spectrum.binWidthHz);
    EXPECT_NEAR(z.amplitude, 300, 6);
    // Neither sine shows on the other axis, nor on Y.
    EXPECT_LT(spectrum.amplitude[2][xPeak->bin], 1);
    EXPECT_LT(spectrum.amplitude[0][zPeak->bin], 1);
    EXPECT_LT(*std::max_element(spectrum.amplitude[1].begin(), spectrum.amplitude[1].end()), 1e-3);
}

TEST(WelchSpectrumTest, ABlockShorterThanASegmentGivesNoSpectrum) {
    WelchSpectrum welch(64);
    for (const report_log::Report& report : SineReports(63, {{0, 10, 100}})) {
        welch.Add(report);
    }
    welch.EndBlock();
    // If the 63 reports survived EndBlock, this one would complete a segment of 64.
    welch.Add({});
    EXPECT_EQ(welch.Segments(), 0u);
    EXPECT_EQ(welch.Result().Bins(), 0u);
}

TEST(WelchSpectrumTest, ARestartedAnalyserGivesWhatAFreshOneGives) {
    const auto first = SineReports(5000, {{0, 10, 1000}, {2, 23, 300}});
    const auto second = SineReports(3000, {{1, 17, 50}});
    WelchSpectrum welch(512);
    AnalyseReports(first, welch);  // leaves part of a segment filled
    const Spectrum reused = AnalyseReports(second, welch);
    const Spectrum fresh = AnalyseReports(second, 512);
    EXPECT_EQ(reused.segments, fresh.segments);
    // Compared exactly: the same arithmetic on the same reports gives the same bits, so a
    // remainder of `first` would show.
    EXPECT_EQ(reused.amplitude, fresh.amplitude);
    EXPECT_EQ(reused.density, fresh.density);
}

}  // namespace
}  // namespace tarvik::spectrum
