/*
 * Checks vibration figures against values known from theory or worked out by hand, using sines,
 * Gaussian noise and impulse trains. The moments are fed one value at a time and give their
 * figures on request; the variant for reports in memory has to agree with them. Further tests
 * cover the velocity derived from an acceleration spectrum over a band, and the warning about
 * frequencies above half the report rate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "spectrum/aliasing_warning.h"
#include "spectrum/report_figures.h"
#include "spectrum/velocity_rms.h"
#include "spectrum/vibration_moments.h"
#include "tests/support/sine_reports.h"

namespace tarvik::spectrum {
namespace {

using testing::SineReports;

// The list must not be empty: without any value there are no figures to take out of the optional.
VibrationFigures FiguresOfX(const std::vector<report_log::Report>& reports) {
    VibrationMoments moments;
    for (const report_log::Report& report : reports) {
        moments.Add(report.x);
    }
    return *moments.Figures();
}

TEST(VibrationFiguresTest, ASineHasItsKnownRmsCrestFactorAndKurtosis) {
    constexpr double kAmplitude = 1000;
    for (const double frequency : {5.0, 17.3, 45.0}) {
        // The offset of 250 moves only the mean, as the other figures are taken from deviations.
        // For an amplitude of 1000 the RMS is about 707, and the kurtosis is 3/8 over the square
        // of 1/2, which is 1.5.
        const VibrationFigures figures =
            FiguresOfX(SineReports(10000, {{0, frequency, kAmplitude}}, 250));
        EXPECT_NEAR(figures.mean, report_log::kNeutralCount + 250, 0.01 * kAmplitude);
        EXPECT_NEAR(figures.rms, kAmplitude / std::numbers::sqrt2, 0.01 * kAmplitude);
        EXPECT_NEAR(figures.peak, kAmplitude, 0.01 * kAmplitude);
        EXPECT_NEAR(*figures.crestFactor, std::numbers::sqrt2, 0.01 * std::numbers::sqrt2);
        EXPECT_NEAR(*figures.kurtosis, 1.5, 0.015) << frequency;
    }
}

TEST(VibrationFiguresTest, GaussianNoiseHasAKurtosisOfThree) {
    // The fixed seed repeats the generator's numbers from run to run. With 100,000 values the
    // kurtosis scatters by about √(24 / 100000) = 0.015, so a tolerance of 0.1 leaves ample room.
    std::mt19937 random(29);
    std::normal_distribution<double> noise(8192, 300);
    VibrationMoments moments;
    for (int n = 0; n < 100000; ++n) {
        moments.Add(std::round(noise(random)));
    }
    EXPECT_NEAR(*moments.Figures()->kurtosis, 3, 0.1);
    EXPECT_NEAR(moments.Figures()->rms, 300, 3);
}

// 0 with 100 every tenth value: mean 10, deviations 90 (a tenth) and -10, so the variance is
// (8100 + 9 × 100) / 10 = 900, the RMS 30, the crest factor 90 / 30 = 3 and the kurtosis
// (90⁴ + 9 × 10⁴) / 10 / 900² = 73 / 9. Far from zero the one-pass update keeps them.
TEST(VibrationFiguresTest, AnImpulseTrainHasTheCrestFactorWorkedOutByHand) {
    // Near 1e9 a square is about 1e18, where neighbouring doubles lie 128 apart. Subtracting the
    // squared mean from a mean of squares could not give the variance of 900 this closely.
    for (const double base : {0.0, 8192.0, 1e9}) {
        VibrationMoments moments;
        for (int n = 0; n < 1000; ++n) {
            moments.Add(base + (n % 10 == 0 ? 100 : 0));
        }
        const VibrationFigures figures = *moments.Figures();
        EXPECT_NEAR(figures.mean, base + 10, 1e-6) << base;
        EXPECT_NEAR(figures.rms, 30, 1e-6) << base;
        EXPECT_NEAR(figures.peak, 90, 1e-6) << base;
        EXPECT_NEAR(*figures.crestFactor, 3, 1e-6) << base;
        EXPECT_NEAR(*figures.kurtosis, 73.0 / 9, 1e-6) << base;
    }
}

TEST(VibrationFiguresTest, ValuesAllAlikeHaveNoCrestFactorOrKurtosis) {
    VibrationMoments moments;
    // No values at all give no figures; equal values do give figures, but without the two ratios
    // that would divide by an RMS of 0.
    EXPECT_FALSE(moments.Figures());
    moments.Add(7);
    moments.Add(7);
    const VibrationFigures figures = *moments.Figures();
    EXPECT_EQ(figures.mean, 7);
    EXPECT_EQ(figures.rms, 0);
    EXPECT_FALSE(figures.crestFactor);
    EXPECT_FALSE(figures.kurtosis);
}

TEST(VibrationFiguresTest, ReportsInMemoryGiveWhatTheOnePassMomentsGive) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 40);
    std::vector<report_log::Report> reports =
        testing::SineReports(5000, {{0, 12, 300}, {1, 3, 20}, {2, 40, 1}});
    for (report_log::Report& report : reports) {
        report.y = static_cast<std::uint16_t>(report.y + std::lround(noise(random)));
    }
    // The knock lies 808 counts above the centre of 8192 on an axis whose sine reaches only 1
    // count, so this single report sets the peak.
    reports[1234].z = 9000;  // one knock
    const auto figures = FiguresOfReports(reports);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        VibrationMoments moments;
        for (const report_log::Report& report : reports) {
            moments.Add(axis == 0 ? report.x : axis == 1 ? report.y : report.z);
        }
        const VibrationFigures expected = *moments.Figures();
        ASSERT_TRUE(figures[axis]) << axis;
        // The mean and peak must agree to a few units in the last place, while the RMS and
        // kurtosis may differ by a relative 1e-9, since sums built up differently round
        // differently.
        EXPECT_DOUBLE_EQ(figures[axis]->mean, expected.mean) << axis;
        EXPECT_NEAR(figures[axis]->rms, expected.rms, 1e-9 * expected.rms) << axis;
        EXPECT_DOUBLE_EQ(figures[axis]->peak, expected.peak) << axis;
        EXPECT_NEAR(*figures[axis]->kurtosis, *expected.kurtosis, 1e-9 * *expected.kurtosis)
            << axis;
    }
    EXPECT_FALSE(FiguresOfReports({})[0]);
}

TEST(VelocityRmsTest, ASineGivesItsVelocityOverTheBand) {
    constexpr double kAmplitude = 500;         // counts
    constexpr double kGPerCount = 1.0 / 4096;  // 2 G on a 14-bit sensor
    for (double frequency = 5; frequency <= 45; frequency += 5) {
        const Spectrum spectrum =
            AnalyseReports(SineReports(10000, {{1, frequency, kAmplitude}}), 1024);
        // Integrating a sine's acceleration divides its amplitude by 2πf, and √2 turns that into
        // an RMS. At 5 Hz, 500 counts are 0.122 g or about 1197 mm/s², which gives about 26.9
        // mm/s.
        const double expected = kAmplitude * kGPerCount * kMillimetresPerSecondSquaredPerG /
                                (2 * std::numbers::pi * frequency * std::numbers::sqrt2);
        const std::optional<double> velocity = VelocityRms(spectrum, 1, {}, kGPerCount);
        ASSERT_TRUE(velocity);
        EXPECT_NEAR(*velocity, expected, 0.02 * expected) << frequency;
        // Outside the band the sine does not count.
        EXPECT_LT(*VelocityRms(spectrum, 1, {frequency + 2, 48}, kGPerCount), 0.02 * expected);
    }
}

TEST(VelocityRmsTest, ABandTheSpectrumCannotTellIsRefused) {
    const Spectrum spectrum = AnalyseReports(SineReports(256, {{0, 10, 100}}), 64);
    ASSERT_NEAR(spectrum.binWidthHz, 1.953125, 1e-9);
    // The lower edge of 2 Hz is just above the first bin at 1.953125 Hz, and 48 Hz is still
    // accepted as the upper edge.
    EXPECT_TRUE(VelocityRms(spectrum, 0, {2, 48}, 1));
    EXPECT_FALSE(VelocityRms(spectrum, 0, {1.5, 48}, 1));  // below the first bin
    EXPECT_FALSE(VelocityRms(spectrum, 0, {2, 50}, 1));    // beyond 48 Hz
    EXPECT_FALSE(VelocityRms(spectrum, 0, {20, 10}, 1));
    EXPECT_FALSE(VelocityRms(Spectrum{}, 0, {}, 1));  // no segment
}

TEST(AliasingWarningTest, OnlyABandwidthAboveHalfTheReportRateWarns) {
    EXPECT_EQ(AliasingWarning(150.0),
              "The sensor's bandwidth of 150 Hz is above 62.5 Hz, half the report rate: "
              "vibration above 62.5 Hz folds into the spectrum at lower frequencies.");
    // A bandwidth of exactly half the report rate gives no warning, and neither does an unknown
    // one.
    EXPECT_FALSE(AliasingWarning(62.5));
    EXPECT_FALSE(AliasingWarning(25.0));
    EXPECT_FALSE(AliasingWarning(std::nullopt));
}

}  // namespace
}  // namespace tarvik::spectrum
