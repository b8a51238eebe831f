/*
 * Checks how the spectrum's value axis picks its ends, how values map to a fraction of its height,
 * and how a horizontal fraction maps to a bin. Out-of-range values are held at the nearer end in
 * both mappings.
 */
#include "trace/core/spectrum_scale.h"

#include <gtest/gtest.h>

namespace tarvik::trace {
namespace {

TEST(SpectrumScaleTest, TheValueAxisHoldsTheLargestValueOnARoundScale) {
    // A logarithmic axis ends at the next power of ten and spans five decades: 1001 gives 0.1 to
    // 10000. A linear one starts at 0 and rounds up to 1, 2 or 5 times a power of ten: 300 gives
    // 500. With a largest value of 0, the top is 1.
    const struct {
        double largest;
        bool logarithmic;
        double bottom;
        double top;
    } cases[] = {
        {1000, true, 0.01, 1000}, {1001, true, 0.1, 10000}, {0.3, true, 1e-5, 1},
        {0, true, 1e-5, 1},       {1000, false, 0, 1000},   {1001, false, 0, 2000},
        {300, false, 0, 500},     {0.03, false, 0, 0.05},   {0, false, 0, 1},
    };
    for (const auto& c : cases) {
        const SpectrumValueAxis axis = ChooseValueAxis(c.largest, c.logarithmic);
        EXPECT_DOUBLE_EQ(axis.bottom, c.bottom) << c.largest << " " << c.logarithmic;
        EXPECT_DOUBLE_EQ(axis.top, c.top) << c.largest << " " << c.logarithmic;
        EXPECT_EQ(axis.logarithmic, c.logarithmic);
    }
}

TEST(SpectrumScaleTest, ValuesStandWithinTheAxisAndTheGridMarksItsSteps) {
    const SpectrumValueAxis log{0.01, 1000, true};
    EXPECT_DOUBLE_EQ(log.FractionOf(1000), 1);
    // 1 lies two of the five decades above 0.01, hence 2 / 5.
    EXPECT_DOUBLE_EQ(log.FractionOf(1), 0.4);
    EXPECT_DOUBLE_EQ(log.FractionOf(0.001), 0);
    // Zero has no logarithm and must land at the bottom.
    EXPECT_DOUBLE_EQ(log.FractionOf(0), 0);
    EXPECT_DOUBLE_EQ(log.FractionOf(1e6), 1);
    // Five decades have six boundaries, both ends included.
    EXPECT_EQ(log.GridValues().size(), 6u);

    const SpectrumValueAxis linear{0, 500, false};
    EXPECT_DOUBLE_EQ(linear.FractionOf(250), 0.5);
    EXPECT_DOUBLE_EQ(linear.FractionOf(-1), 0);
    EXPECT_EQ(linear.GridValues(), (std::vector<double>{0, 100, 200, 300, 400, 500}));
}

TEST(SpectrumScaleTest, FractionsOfManyValuesAreEachValuesFraction) {
    const std::vector<double> values{0, 1e-7, 0.013, 1, 37.5, 999.99, 1000, 2e6, -1};
    for (const SpectrumValueAxis& axis :
         {SpectrumValueAxis{0.01, 1000, true}, SpectrumValueAxis{0, 500, false}}) {
        std::vector<double> fractions(values.size());
        axis.FractionsOf(values, fractions);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Compared exactly, so the bulk call may not differ even in rounding.
            EXPECT_EQ(fractions[i], axis.FractionOf(values[i])) << values[i];
        }
    }
}

TEST(SpectrumScaleTest, ThePointerFindsTheNearestBin) {
    EXPECT_EQ(BinAtFraction(0, 513), 0u);
    EXPECT_EQ(BinAtFraction(1, 513), 512u);
    // 0.16 * 512 = 81.92, which rounds to bin 82.
    EXPECT_EQ(BinAtFraction(10 / 62.5, 513), 82u);
    EXPECT_EQ(BinAtFraction(1.5, 513), 512u);
    // With no bins the result is 0, so a caller can't take it as a valid index.
    EXPECT_EQ(BinAtFraction(0.5, 0), 0u);
}

}  // namespace
}  // namespace tarvik::trace
