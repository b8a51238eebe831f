#include "trace/display/shown_reports.h"

#include <gtest/gtest.h>

namespace tarvik::trace {
namespace {

TEST(ShownReports, LivePositionHoldsTheNewestReportsOfTheViewWidth) {
    EXPECT_EQ(LiveShownReports(1280), (ShownReports{99999, 98719}));
    EXPECT_EQ(ReportsToCopy(LiveShownReports(1280)), (StoreIndexRange{98720, 1280}));
}

TEST(ShownReports, CopyRangeNeverLeavesTheStore) {
    struct Case {
        ShownReports shown;
        StoreIndexRange expected;
    };
    const Case cases[] = {
        {{1279, -1}, {0, 1280}},           // scrolled back as far as it goes
        {{1000, -281}, {0, 1001}},         // a walk reaching below index 0
        {{100005, 98720}, {98721, 1279}},  // a newest index past the store
        {{10, 10}, {0, 0}},                // a view with no width
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportsToCopy(c.shown), c.expected)
            << c.shown.newestShown << " " << c.shown.oldestBound;
    }
}

}  // namespace
}  // namespace tarvik::trace
