/*
 * Feeds fixed acceleration samples through ComputeOrientation and FormatTiltTexts and compares all
 * six texts, without a dialog or a sensor.
 */
#include "tilt/tilt_texts.h"

#include <gtest/gtest.h>

namespace tarvik::tilt {
namespace {

TEST(TiltTextsTest, ShowCountsAndOneDecimalAnglesForEachReading) {
    struct Case {
        AccelSample sample;
        TiltTexts texts;
    };
    // Equal counts on all axes put each axis 35.3° from the plane of the other two and 54.7° from
    // the direction of the sample. Turning Z to -8191 leaves the last angle at 0.0, not 180. A
    // sample of zeros has no direction, so its angles read NaN.
    const Case cases[] = {
        {{0, 0, 8191}, {"0", "0", "8191", "X: 0.0 °", "Y: 0.0 °", "0.0 °"}},
        {{8191, 0, 0}, {"8191", "0", "0", "X: 90.0 °", "Y: 0.0 °", "90.0 °"}},
        {{-4096, 0, 4096}, {"-4096", "0", "4096", "X: -45.0 °", "Y: 0.0 °", "45.0 °"}},
        {{0, 0, -8191}, {"0", "0", "-8191", "X: 0.0 °", "Y: 0.0 °", "0.0 °"}},
        {{1000, 1000, 1000}, {"1000", "1000", "1000", "X: 35.3 °", "Y: 35.3 °", "54.7 °"}},
        {{0, 0, 0}, {"0", "0", "0", "X: NaN °", "Y: NaN °", "NaN °"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatTiltTexts(c.sample, ComputeOrientation(c.sample)), c.texts)
            << c.sample.x << ", " << c.sample.y << ", " << c.sample.z;
    }
}

}  // namespace
}  // namespace tarvik::tilt
