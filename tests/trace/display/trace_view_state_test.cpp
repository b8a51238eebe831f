#include "trace/display/trace_view_state.h"

#include <gtest/gtest.h>

#include "report_log/report.h"

namespace tarvik::trace {
namespace {

constexpr std::int32_t kStoreSize = static_cast<std::int32_t>(report_log::kReportStoreSize);

// The read-out names the report whose segment the cursor column crosses: its point lies at x or
// is the nearest point left of x. Report j steps back from the newest has its point at
// W - (j + 1) * xScale.
TEST(TraceViewStateTest, TheReadOutNamesTheReportWhoseSegmentTheColumnCrosses) {
    struct Case {
        std::int32_t x;
        std::int32_t xScale;
        std::int32_t dragSteps;  // left-drag steps back from live
        std::int32_t stepsBack;  // from the newest report
    };
    const Case cases[] = {
        {999, 1, 0, 0},  {0, 1, 0, 999},  {500, 1, 0, 499}, {990, 10, 0, 0}, {999, 10, 0, 0},
        {989, 10, 0, 1}, {980, 10, 0, 1}, {0, 10, 0, 99},   {999, 1, 3, 15}, {990, 10, 2, 10},
    };
    for (const Case& c : cases) {
        TraceViewState state;
        state.Resize(1000, 600);
        state.DragTo(0);
        for (std::int32_t i = 1; i <= c.dragSteps; ++i) {
            state.DragTo(i);
        }
        EXPECT_EQ(state.ReportAtColumn(c.x, c.xScale), kStoreSize - 1 - c.stepsBack)
            << "x " << c.x << ", xScale " << c.xScale << ", dragged " << c.dragSteps;
    }
}

TEST(TraceViewStateTest, AtTheLivePositionWithScaleOneTheReadOutIsStoreSizeMinusWidthPlusX) {
    TraceViewState state;
    state.Resize(1280, 600);
    for (std::int32_t x : {0, 1, 640, 1279}) {
        EXPECT_EQ(state.ReportAtColumn(x, 1), kStoreSize - 1280 + x);
    }
}

TEST(TraceViewStateTest, NewReturnsToLiveAtTheNextPassOnly) {
    TraceViewState state;
    state.Resize(800, 600);
    state.BeginPass();
    state.DragTo(0);
    state.DragTo(1);
    const ShownReports back = state.Shown();
    ASSERT_NE(back, LiveShownReports(800));
    state.BeginPass();
    EXPECT_EQ(state.Shown(), back) << "a pass keeps the scroll position";
    state.ReturnLiveAtNextPass();
    EXPECT_EQ(state.Shown(), back);
    state.BeginPass();
    EXPECT_EQ(state.Shown(), LiveShownReports(800));
}

}  // namespace
}  // namespace tarvik::trace
