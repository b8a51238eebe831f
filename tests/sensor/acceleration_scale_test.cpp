/*
 * Checks how raw sensor counts turn into acceleration. A nominal scale is made from the model, the
 * range text and a zero count for each axis; a calibration can then refine it, and Acceleration
 * converts one axis reading into the unit asked for. When the model or range is not known the
 * scale still works, but in counts alone.
 */
#include "sensor/acceleration_scale.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tarvik {
namespace {

constexpr std::array<double, 3> kPrimZero{8192, 8192, 8192};

TEST(AccelerationScaleTest, CountsPerGAreTheCentreOverTheRange) {
    struct Case {
        SensorModel model;
        std::string_view range;
        // The zero count plus the centre divided by the range: 8192 / 2 = 4096 for TRKPRIM at 2 G,
        // 512 / 8 = 64 for TRKBAS at 8 G. It is a double because 8192 / 1.5 is not whole.
        double rawOfOneG;  // raw count of +1 g on X
    };
    const Case cases[] = {
        {SensorModel::TRKPRIM, "2 G", 8192 + 4096},
        {SensorModel::TRKPRIM, "1.5 G", 8192 + 8192 / 1.5},
        {SensorModel::TRKPRIM, "16 G", 8192 + 512},
        {SensorModel::TRKBAS, "2 G", 512 + 256},
        {SensorModel::TRKBAS, "8 G", 512 + 64},
    };
    for (const Case& c : cases) {
        const double zero = StreamCentreValue(c.model);
        const auto scale = AccelerationScale::Nominal(c.model, c.range, {zero, zero, zero});
        ASSERT_TRUE(scale.KnowsG()) << c.range;
        EXPECT_DOUBLE_EQ(scale.Acceleration(0, c.rawOfOneG, AccelerationUnit::G), 1.0) << c.range;
        EXPECT_DOUBLE_EQ(
            scale.Acceleration(0, c.rawOfOneG, AccelerationUnit::MetresPerSecondSquared),
            kStandardGravity)
            << c.range;
        EXPECT_DOUBLE_EQ(scale.Acceleration(0, c.rawOfOneG, AccelerationUnit::Counts),
                         c.rawOfOneG - zero);
        EXPECT_EQ(scale.Kind(), "nominal");
    }
}

TEST(AccelerationScaleTest, AnUnknownModelOrRangeOffersOnlyCountsAndSaysWhy) {
    EXPECT_EQ(AccelerationScale::Nominal(std::nullopt, "2 G", kPrimZero).WhyCountsOnly(),
              "the sensor model is not known");
    // The range text must match exactly: "2G" without the space is as unknown as an empty one.
    for (const std::string_view range : {"", "N/A", "5 G", "2G"}) {
        const auto scale = AccelerationScale::Nominal(SensorModel::TRKPRIM, range, kPrimZero);
        EXPECT_FALSE(scale.KnowsG()) << range;
        EXPECT_EQ(scale.WhyCountsOnly(), "the range is not known") << range;
        // Although G is asked for, the result is in counts from zero, 8200 - 8192 = 8. Callers
        // must look at KnowsG before they label a value as g.
        EXPECT_EQ(scale.Acceleration(1, 8200, AccelerationUnit::G), 8) << range;
    }
}

TEST(AccelerationScaleTest, ACalibrationTakesTheOffsetAndTheGainOutPerAxis) {
    const SensorCalibration calibration{AxisCalibration{0.02, 1.01}, AxisCalibration{-0.03, 0.98},
                                        AxisCalibration{}};
    const auto scale =
        AccelerationScale::Nominal(SensorModel::TRKPRIM, "2 G", kPrimZero).Calibrated(calibration);
    EXPECT_EQ(scale.Kind(), "calibrated");
    // X reads 0.02 + 1.01 g for a true 1 g.
    EXPECT_NEAR(scale.Acceleration(0, 8192 + 4096 * 1.03, AccelerationUnit::G), 1.0, 1e-12);
    // A true -1 g on Y reads as the offset less the gain, -0.03 - 0.98 = -1.01 g. Taking out the
    // offset leaves -0.98, and dividing by 0.98 gives -1.
    EXPECT_NEAR(scale.Acceleration(1, 8192 + 4096 * (-0.03 - 0.98), AccelerationUnit::G), -1.0,
                1e-12);
    // The size of one count depends on the gain and not on the offset, which shifts all readings
    // alike.
    EXPECT_NEAR(scale.UnitsPerCount(0, AccelerationUnit::G), 1.0 / (4096 * 1.01), 1e-15);
    EXPECT_DOUBLE_EQ(scale.UnitsPerCount(2, AccelerationUnit::Counts), 1.0);
}

TEST(AccelerationScaleTest, UnitNamesReadBackAndNameTheirSymbol) {
    for (const auto unit : {AccelerationUnit::Counts, AccelerationUnit::G,
                            AccelerationUnit::MetresPerSecondSquared}) {
        // This unit is parsed from plain ASCII text, while its symbol, checked below, has a
        // superscript two.
        const std::string_view name =
            unit == AccelerationUnit::MetresPerSecondSquared ? "m/s2" : UnitColumnSuffix(unit);
        EXPECT_EQ(ParseAccelerationUnit(name), unit);
    }
    // A capital G is no unit name, although range texts such as "2 G" are written with it.
    EXPECT_EQ(ParseAccelerationUnit("G"), std::nullopt);
    EXPECT_EQ(UnitSymbol(AccelerationUnit::MetresPerSecondSquared), "m/s\u00B2");
}

}  // namespace
}  // namespace tarvik
