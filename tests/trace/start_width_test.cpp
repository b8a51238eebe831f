#include "trace/start_width.h"

#include <gtest/gtest.h>

namespace tarvik::trace {
namespace {

TEST(StartWidthTest, TheWholeToolbarShowsWhereTheLimitsAndTheScreenAllow) {
    struct Case {
        int toolbar;
        int screen;
        int width;
    };
    const Case cases[] = {
        {900, 1920, 1024},                       // the usual width holds it
        {1150, 1920, 1150},                      // wider for the toolbar
        {1150, 1400, 1150}, {1150, 1100, 1100},  // as wide as the screen allows
        {1500, 1920, 1280},                      // never beyond the largest
        {1150, 640, 800},                        // never below the smallest
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartWidth(c.toolbar, 1024, 800, 1280, c.screen), c.width)
            << c.toolbar << " on " << c.screen;
    }
}

}  // namespace
}  // namespace tarvik::trace
