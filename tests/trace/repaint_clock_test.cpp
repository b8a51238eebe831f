/*
 * Counts the paint events of a small widget to check that a RepaintClock turns requests into
 * repaints at its frames. The fixture shows the widget and sets the count to zero, and each test
 * then starts the clock, makes requests and lets the event loop run.
 */
#include "trace/repaint_clock.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "tests/support/widget_application.h"

namespace tarvik::trace {
namespace {

using std::chrono::milliseconds;

class PaintCounter final : public QWidget {
  public:
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class RepaintClockTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    void SetUp() override {
        view.resize(64, 32);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(50);
        // Showing the window causes paints of its own; they are waited out and dropped, so the
        // tests count from zero.
        view.paints = 0;
    }

    PaintCounter view;
    // Declared after the view it refers to, so it is destroyed first.
    RepaintClock clock{view};
};

// Frames come every 5 x 8 ms; a tenth of a second spans several of them.
constexpr int kSeveralFramesMs = 100;

TEST_F(RepaintClockTest, FramesRepaintOnlyWhenReportsCameAndOnceForMany) {
    clock.Start(milliseconds(8));
    QTest::qWait(kSeveralFramesMs);
    EXPECT_EQ(view.paints, 0) << "no report, no repaint";

    clock.Request();
    clock.Request();
    clock.Request();
    QTRY_COMPARE(view.paints, 1);
    QTest::qWait(kSeveralFramesMs);
    EXPECT_EQ(view.paints, 1) << "three requests, one frame";

    clock.Request();
    QTRY_COMPARE(view.paints, 2);
}

TEST_F(RepaintClockTest, NoFrameAfterStopAndFramesAgainAfterAStart) {
    clock.Start(milliseconds(8));
    clock.Stop();
    clock.Request();
    QTest::qWait(kSeveralFramesMs);
    EXPECT_EQ(view.paints, 0);

    clock.Start(milliseconds(8));
    clock.Request();
    QTRY_COMPARE(view.paints, 1);
}

}  // namespace
}  // namespace tarvik::trace
