#include "trace/display/trace_drawing.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <vector>

#include "tests/support/gui_application.h"
#include "trace/core/report_store.h"
#include "trace/display/label_font.h"
#include "trace/display/shown_reports.h"
#include "trace/display/trace_surface.h"

namespace tarvik::trace {
namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGrey = qRgb(192, 192, 192);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(192, 0, 0);
const QRgb kGreen = qRgb(0, 100, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kOrange = qRgb(240, 130, 30);

bool DotOn(int stepFromStart) {
    return stepFromStart % 6 < 3;
}

// A live view of W x H over `reports` neutral reports, the newest last.
class TraceDrawingTest : public ::testing::Test {
  protected:
    // Fonts need the application object; the labels are text.
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }

    void UseView(int width, int height) {
        pass_.view = {width, height};
        reports_.assign(static_cast<std::size_t>(width), report_log::Report{});
    }

    report_log::Report& Newest(std::size_t stepsBack = 0) {
        return reports_[reports_.size() - 1 - stepsBack];
    }

    void Draw() {
        pass_.reports = reports_;
        DrawTracePass(surface_, pass_, labels_);
    }

    QRgb At(int x, int y) const { return surface_.pixel(x, y); }

    std::vector<report_log::Report> reports_;
    TracePass pass_;
    QImage surface_ = MakeTraceSurface();
    SecondMarkLabels labels_{MakeLabelFont()};
};

TEST_F(TraceDrawingTest, ClearedStoreShowsThreeFlatTracesOnTheirBaselinesOverTheGrid) {
    ReportStore store;
    store.Push({1, 2, 3, 4});
    store.Clear();
    const int width = 1280;
    const StoreIndexRange range = ReportsToCopy(LiveShownReports(width));
    reports_.resize(range.count);
    ASSERT_EQ(store.CopyRange(range.firstIndex, reports_), range.count);
    pass_.view = {width, 600};
    Draw();

    struct Trace {
        int row;
        QRgb colour;
    };
    for (const Trace& trace : {Trace{150, kRed}, Trace{300, kGreen}, Trace{450, kBlue}}) {
        // The baseline's start: the last segment ends at x = 0 and does not draw it.
        EXPECT_EQ(At(0, trace.row), kBlack) << trace.row;
        for (int x = 1; x < width; ++x) {
            ASSERT_EQ(At(x, trace.row), trace.colour) << x << "," << trace.row;
            ASSERT_NE(At(x, trace.row - 1), trace.colour) << x << "," << trace.row;
            ASSERT_NE(At(x, trace.row + 1), trace.colour) << x << "," << trace.row;
        }
    }
    // The grid is anchored to the bottom and right edges, dotted from each line's start.
    for (int x = 0; x < width; ++x) {
        ASSERT_EQ(At(x, 575), DotOn(x) ? kGrey : kWhite) << x;
    }
    for (int y = 0; y < 600; y += 1) {
        if (y % 150 != 0) {
            ASSERT_EQ(At(1255, y), DotOn(y) || y % 25 == 0 ? kGrey : kWhite) << y;
        }
    }
}

TEST_F(TraceDrawingTest, HiddenAxisLosesBaselineAndTraceAndLeavesTheOthers) {
    UseView(1000, 600);
    Newest(3).x = report_log::kNeutralCount + 500;
    Newest(3).z = report_log::kNeutralCount - 500;
    Draw();
    const QImage allShown = surface_.copy();

    pass_.settings.showY = false;
    Draw();
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 1000; ++x) {
            const QRgb pixel = At(x, y);
            if (y == 300) {
                ASSERT_TRUE(pixel == kWhite || pixel == kGrey) << x;
            } else {
                ASSERT_EQ(pixel, allShown.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(TraceDrawingTest, StepHeightFollowsTheExactArithmetic) {
    struct Case {
        int count;  // above the zero point
        int yScale;
        int height;
        int row;  // of the newest point, X baseline at 150
    };
    const Case cases[] = {
        {1000, 700, 600, 136},                         // 1000 * 10 / 700
        {-1000, 700, 600, 164},                        // truncates toward zero
        {69, 100, 600, 144},                           // product before division
        {-69, 100, 600, 156},   {1000, 100, 599, 60},  // k = 9
    };
    for (const Case& c : cases) {
        UseView(1000, c.height);
        pass_.settings.yScale = c.yScale;
        Newest().x = static_cast<std::uint16_t>(report_log::kNeutralCount + c.count);
        Draw();
        // The newest point starts the second segment; nothing else of the X trace is there.
        EXPECT_EQ(At(999, c.row), kRed) << c.count << " " << c.yScale << " " << c.height;
        EXPECT_NE(At(999, c.row + (c.count > 0 ? -1 : 1)), kRed) << c.count;
    }
}

TEST_F(TraceDrawingTest, XScaleTenPutsTheNewestPointTenPixelsLeftOfTheEdge) {
    UseView(1000, 600);
    pass_.settings.xScale = 10;
    Newest().x = report_log::kNeutralCount + 1000;  // row 136
    Newest(1).x = report_log::kNeutralCount + 1000;
    Draw();
    EXPECT_EQ(At(990, 136), kRed);
    EXPECT_EQ(At(980, 136), kRed);
    for (int x = 981; x < 990; ++x) {
        EXPECT_EQ(At(x, 136), kRed) << x;
    }
    EXPECT_NE(At(991, 136), kRed);
}

TEST_F(TraceDrawingTest, ViewLowerThanSixtyPixelsDrawsFlatTraces) {
    UseView(1000, 59);
    pass_.settings.posX = 10;
    pass_.settings.posY = 30;
    pass_.settings.posZ = 50;
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        reports_[i].x = reports_[i].y = reports_[i].z = static_cast<std::uint16_t>(i * 61);
    }
    Draw();
    for (int y = 0; y < 600; ++y) {
        for (int x = 1; x < 1000; ++x) {
            const QRgb pixel = At(x, y);
            if (y == 10 || y == 30 || y == 50) {
                ASSERT_EQ(pixel, y == 10 ? kRed : y == 30 ? kGreen : kBlue) << x << "," << y;
            } else {
                ASSERT_TRUE(pixel == kWhite || pixel == kGrey) << x << "," << y;
            }
        }
    }
}

TEST_F(TraceDrawingTest, SecondMarkPutsItsLabelAtItsStepAndADottedLineAboveIt) {
    const int width = 1000;
    const int height = 596;  // the row after the line's end would be an "on" dot
    UseView(width, height);
    pass_.settings.xScale = 2;
    Newest(15).second = 12;  // its label covers the grid column at x = W - 25
    Draw();

    const int x0 = width - 15 * 2;
    const int labelTop = height - 17;
    // The line runs down to row H - 14 and stops short of it, over the traces.
    for (int y = 0; y < labelTop; ++y) {
        ASSERT_EQ(At(x0, y) == kBlack, DotOn(y)) << y;
    }
    EXPECT_NE(At(x0, height - 14), kBlack);

    // The label's text stands with its top-left corner at (x0, H - 17), as text aligned there
    // alone would, in an opaque white box that hides the grid column behind it.
    QImage alone = MakeTraceSurface();
    {
        QPainter painter(&alone);
        painter.setFont(MakeLabelFont());
        painter.drawText(QRect(x0, labelTop, 100, 100), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("12"));
    }
    int textPixels = 0;
    for (int y = labelTop; y < height; ++y) {
        for (int x = x0 + 1; x < width; ++x) {
            ASSERT_EQ(At(x, y) == kBlack, alone.pixel(x, y) == kBlack) << x << "," << y;
            textPixels += At(x, y) == kBlack ? 1 : 0;
        }
        if (y < labelTop + QFontMetrics(MakeLabelFont()).height()) {
            ASSERT_NE(At(width - 25, y), kGrey) << y;
        }
    }
    EXPECT_GT(textPixels, 0);
}

TEST_F(TraceDrawingTest, EndPointsAreNotDrawn) {
    UseView(1000, 590);
    reports_.resize(1);  // one segment: from the baseline at x = W to the newest point
    Newest().x = report_log::kNeutralCount + 1000;  // row 150 - 1000 * 9 / 700 = 138
    pass_.cursorX = 10;
    Draw();
    EXPECT_NE(At(999, 138), kRed);
    EXPECT_EQ(At(10, 0), kOrange);  // a start point is drawn
    // The cursor line stops above row H, where the grid's dot at x = 10 is off.
    EXPECT_EQ(At(10, 589), kOrange);
    EXPECT_EQ(At(10, 590), kWhite);
    // With no report walked the baseline stands alone; it stops short of x = W, on a row and
    // column where the grid's dots are off.
    reports_.clear();
    pass_.settings.posY = 303;
    Draw();
    EXPECT_EQ(At(999, 303), kBlack);
    EXPECT_EQ(At(1000, 303), kWhite);
}

TEST_F(TraceDrawingTest, NothingIsDrawnOutsideTheView) {
    UseView(640, 300);  // the Z baseline at row 450 lies below it
    pass_.settings.yScale = 100;
    Newest(5).x = report_log::kNeutralCount - 8000;  // row 150 + 8000 * 5 / 100 = 550
    Newest(7).second = 3;
    pass_.cursorX = 639;
    Draw();
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 1280; ++x) {
            if (x >= 640 || y >= 300) {
                ASSERT_EQ(At(x, y), kWhite) << x << "," << y;
            }
        }
    }
    // The deep segments run down to the view's bottom edge.
    int redInLastRow = 0;
    for (int x = 0; x < 640; ++x) {
        redInLastRow += At(x, 299) == kRed ? 1 : 0;
    }
    EXPECT_GT(redInLastRow, 0);
}

}  // namespace
}  // namespace tarvik::trace
