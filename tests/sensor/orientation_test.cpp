/*
 * Checks the way from raw acceleration counts to angles on the screen. ComputeOrientation gives
 * one angle per axis in radians, ToDegrees converts it, and FormatFixed renders it with a fixed
 * number of decimals. A zero vector has no direction, and its NaN has to pass through all three
 * steps.
 */
#include "sensor/orientation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "system/fixed_text.h"

namespace tarvik {
namespace {

// The angle table with the two display values the programs derive from the z angle.
TEST(OrientationTest, AngleTable) {
    struct Case {
        AccelSample sample;
        const char* ax;
        const char* ay;
        const char* az;
        const char* recorderAngle;  // deg(az) - 90
        const char* tiltThird;      // | |deg(az)| - 90 |
    };
    // Only the direction matters, not the length: {1000, 1000, 1000} gives asin(1/√3) = 35.264 for
    // each axis. From that come 35.264 - 90 = -54.736 and, without the sign, 54.7.
    const Case cases[] = {
        {{0, 0, 8191}, "0.000", "0.000", "90.000", "0.000", "0.0"},
        {{0, 0, -8191}, "0.000", "0.000", "-90.000", "-180.000", "0.0"},
        {{8191, 0, 0}, "90.000", "0.000", "0.000", "-90.000", "90.0"},
        {{0, 4096, 4096}, "0.000", "45.000", "45.000", "-45.000", "45.0"},
        {{-4096, 0, 4096}, "-45.000", "0.000", "45.000", "-45.000", "45.0"},
        {{1000, 1000, 1000}, "35.264", "35.264", "35.264", "-54.736", "54.7"},
        {{0, 0, 0}, "NaN", "NaN", "NaN", "NaN", "NaN"},
    };
    for (const Case& c : cases) {
        const OrientationAngles a = ComputeOrientation(c.sample);
        const double az = ToDegrees(a.az);
        SCOPED_TRACE(::testing::Message() << c.sample.x << "," << c.sample.y << "," << c.sample.z);
        EXPECT_EQ(system::FormatFixed(ToDegrees(a.ax), 3), c.ax);
        EXPECT_EQ(system::FormatFixed(ToDegrees(a.ay), 3), c.ay);
        EXPECT_EQ(system::FormatFixed(az, 3), c.az);
        EXPECT_EQ(system::FormatFixed(az - 90, 3), c.recorderAngle);
        EXPECT_EQ(system::FormatFixed(std::fabs(std::fabs(az) - 90), 1), c.tiltThird);
    }
}

TEST(OrientationTest, DegreesUseTheShortPiConstant) {
    // The excess of 1.028e-7 degrees is what dividing by 3.14159265 instead of full pi produces.
    EXPECT_NEAR(ToDegrees(std::asin(1.0)), 90.0000001028, 1e-9);
    EXPECT_GT(ToDegrees(std::asin(1.0)), 90.0);
}

TEST(FixedTextTest, FormatsLikePrintfWithAFullStopAndNaN) {
    EXPECT_EQ(system::FormatFixed(-0.04, 1), "-0.0");
    // 2.25 is exact in binary, so this is a true tie and goes to the even digit.
    EXPECT_EQ(system::FormatFixed(2.25, 1), "2.2");
    EXPECT_EQ(system::FormatFixed(-std::nan(""), 3), "NaN");
    // 1e300 has 301 digits before the point; the point and one decimal make 303.
    EXPECT_EQ(system::FormatFixed(1e300, 1).size(), 303u);
}

}  // namespace
}  // namespace tarvik
