/*
 * Exercises the trace view inside a main frame: painting, dragging through the store, the read-out
 * panes, the units and the Spectrum window. SetUp shows a frame on a simulated sensor, saves a log
 * of computed reports and opens it, so a test can work out which report belongs at a column. Input
 * goes in as mouse events sent straight to the view or as triggered actions. Results come back
 * from the view state, the pane texts, the scripted prompts or the surface, which has to be
 * painted before it is read.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "report_log/report_log_save.h"
#include "sensor/calibration_file.h"
#include "sensor/identifiers.h"
#include "sim/simulated_bus.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/simulated_sensors.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_application.h"
#include "tests/trace/one_sensor_frame.h"
#include "trace/display/label_font.h"
#include "trace/display/trace_drawing.h"
#include "trace/display/trace_surface.h"
#include "trace/main_frame.h"
#include "trace/main_toolbar.h"
#include "trace/quavern_view.h"
#include "trace/spectrum_dlg.h"
#include "trace/tools_dlg.h"

namespace tarvik::trace {
namespace {

// Signed, because the tests subtract widths and steps from it.
constexpr std::int32_t kStoreSize = static_cast<std::int32_t>(report_log::kReportStoreSize);
const QRgb kOrange = qRgb(240, 130, 30);

// Report i of the fixture log: counts that differ from report to report.
report_log::Report FixtureReport(std::size_t i) {
    report_log::Report report;
    // The periods 97, 89 and 83 share no factor, so neighbouring reports differ and a drawing or
    // pane that is off by a few reports shows up.
    report.x = static_cast<std::uint16_t>(8192 + i % 97);
    report.y = static_cast<std::uint16_t>(8192 - i % 89);
    report.z = static_cast<std::uint16_t>(8000 + i % 83);
    // Every 125th report carries its number of whole 125s and the others 0: report 250 has 2,
    // report 251 has 0.
    report.second = static_cast<std::uint16_t>(i % 125 == 0 ? i / 125 : 0);
    return report;
}

// A frame on one simulated TRKPRIM sensor whose view shows a report log of known reports.
class TraceViewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    void SetUp() override {
        testing::ShowOneSensorFrame(prompts, bus, frame);
        // A fatal failure in the helper returns from the helper alone, so without this check SetUp
        // would go on with a frame that may not be there.
        if (HasFatalFailure()) {
            return;
        }
        auto reports = std::make_unique<report_log::ReportArray>();
        for (std::size_t i = 0; i < reports->size(); ++i) {
            (*reports)[i] = FixtureReport(i);
        }
        const auto log = dir / "known.csv";
        // A true result means that the save failed. The empty header leaves the log without model
        // or range, so the panes read in counts.
        ASSERT_FALSE(report_log::SaveReportLog(log, {}, *reports));
        View().OpenReportLog(log);
        Paint();
    }
    // Destroys the frame while the bus, the prompts and the directory still exist, whatever the
    // order of the members.
    void TearDown() override { frame.reset(); }

    CQuavern10View& View() const { return frame->View(); }
    std::int32_t W() const { return View().width(); }
    // newestShown is the index of the report at the right edge; oldestBound lies one before the
    // oldest report walked, so the two differ by the view's width.
    ShownReports Shown() const { return View().ViewState().Shown(); }
    // repaint() paints before it returns, whereas update() would wait for the event loop.
    void Paint() { View().repaint(); }

    // `button` is the one that caused the event and `buttons` those held after it: a move passes
    // NoButton with the held ones, and a release leaves out the button let go. sendEvent delivers
    // at once, so the effect can be checked on return.
    void Mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(x, 100);
        QMouseEvent event(type, at, View().mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(&View(), &event);
    }
    // A left-button drag: pressed at `from`, then one move message per x in `moves`.
    void Drag(int from, const std::vector<int>& moves) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int x : moves) {
            Mouse(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
        }
        Mouse(QEvent::MouseButtonRelease, moves.empty() ? from : moves.back(), Qt::LeftButton,
              Qt::NoButton);
    }
    void RightClick(int x) {
        Mouse(QEvent::MouseButtonPress, x, Qt::RightButton, Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, x, Qt::RightButton, Qt::NoButton);
    }
    void StartStop() { frame->Actions().startStop->trigger(); }
    // One orange pixel anywhere in the column is enough. It reads the surface as last painted, so
    // call Paint() after a change.
    bool HasOrangeColumn(int x) const {
        for (int y = 0; y < View().height(); ++y) {
            if (View().Surface().pixel(x, y) == kOrange) {
                return true;
            }
        }
        return false;
    }

    testing::TempDir dir;
    testing::ScriptedPrompts prompts;
    std::unique_ptr<sim::SimulatedBus> bus;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(TraceViewTest, APaintDrawsTheNewestReportsAsThePlainDrawingDoes) {
    QImage expected = MakeTraceSurface();
    TracePass pass;
    std::vector<report_log::Report> walked;
    // Oldest first, one report per pixel column, ending with the last report of the store.
    for (std::int32_t i = kStoreSize - W(); i < kStoreSize; ++i) {
        walked.push_back(FixtureReport(static_cast<std::size_t>(i)));
    }
    pass.reports = walked;
    pass.view = View().size();
    pass.settings = View().ToolsDialog().Settings();
    SecondMarkLabels labels(MakeLabelFont());
    DrawTracePass(expected, pass, labels);
    EXPECT_TRUE(View().Surface() == expected);
}

TEST_F(TraceViewTest, TheSpectrumCommandShowsTheOpenedLogsSpectrumAndNewClearsIt) {
    CSpectrumDlg& spectrum = View().SpectrumDialog();
    frame->Actions().showSpectrum->trigger();
    EXPECT_TRUE(spectrum.isVisible());
    EXPECT_EQ(spectrum.Shown().Bins(), 513u);
    EXPECT_GT(spectrum.Shown().amplitude[0][1], 0);

    EXPECT_FALSE(spectrum.Analysis().Partial()) << "the log fills the span";

    // New empties the spectrum with a delay, so the test runs the event loop until nothing is
    // pending; the command above fills it at once.
    frame->Actions().newView->trigger();
    Paint();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !spectrum.Pending(); }, 3000));
    EXPECT_EQ(spectrum.Shown().Bins(), 0u) << "New leaves no measured report to analyse";
    EXPECT_EQ(spectrum.Analysis().realReports, 0u);
}

TEST_F(TraceViewTest, APaintLeavesTheSpectrumAloneAndADragAnnouncesTheShownSpan) {
    CSpectrumDlg& spectrum = View().SpectrumDialog();
    frame->Actions().showSpectrum->trigger();
    ASSERT_FALSE(spectrum.Pending());
    Paint();
    EXPECT_FALSE(spectrum.Pending()) << "a paint asks the Spectrum window for nothing";

    // Two moves are needed: the first only takes the x, the second goes one step back.
    Drag(W() / 2, {W() / 2, W() / 2 + 1});
    EXPECT_TRUE(spectrum.Pending()) << "the drag showed older reports";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !spectrum.Pending(); }, 3000));
    Paint();
    EXPECT_FALSE(spectrum.Pending());
}

TEST_F(TraceViewTest, DraggingRightGoesBackFiveReportsPerMoveUntilTheStoreWouldEnd) {
    const ShownReports live = LiveShownReports(W());
    ASSERT_EQ(Shown(), live);
    // The step depends on the direction, not the distance: 301 takes x, 302 goes back 5, the
    // second 302 does nothing, 400 goes back 5 and 399 forward 5, which leaves 5 back.
    Drag(300, {301, 302, 302, 400, 399});  // first move only takes x, then 2 back, 1 forward
    EXPECT_EQ(Shown(), (ShownReports{live.newestShown - 5, live.oldestBound - 5}));

    // At 5 reports per move this is more than the store holds, so the drag must run into its end.
    std::vector<int> far(static_cast<std::size_t>(kStoreSize / 5 + 10));
    for (std::size_t i = 0; i < far.size(); ++i) {
        far[i] = 500 + static_cast<int>(i);
    }
    Drag(500, far);
    EXPECT_GE(Shown().oldestBound + 1, 0) << "the oldest walked report stays in the store";
    // Bounds from -1 to 3 remain possible: from 4, another step of 5 would still reach -1, which
    // keeps report 0 as the oldest walked.
    EXPECT_LT(Shown().oldestBound, 4) << "no further step fits";
    EXPECT_EQ(Shown().newestShown - Shown().oldestBound, W());
    Paint();

    // The same path reversed has more moves than steps were taken back, so the surplus ones must
    // have no effect at the live position.
    std::vector<int> back(far.rbegin(), far.rend());
    Drag(back.front(), back);
    EXPECT_EQ(Shown(), live) << "moving left stops exactly at the live position";
}

TEST_F(TraceViewTest, OnlyAPlainLeftDragScrollsAndASizeChangeReturnsToLive) {
    const ShownReports live = LiveShownReports(W());
    Mouse(QEvent::MouseButtonPress, 300, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, 301, Qt::NoButton, Qt::LeftButton);
    // Neither the Shift move nor the one with both buttons scrolls, but they don't end the drag
    // either: 330 and 340 each step 5 back, 10 in all, with no move spent on taking x again.
    Mouse(QEvent::MouseMove, 310, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(QEvent::MouseMove, 320, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(Shown(), live);
    Mouse(QEvent::MouseMove, 330, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, 340, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 340, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(Shown().newestShown, live.newestShown - 10);

    frame->resize(frame->width() + 40, frame->height());
    // Delivers the resize; W() then gives the new width, from which the live position is worked
    // out afresh.
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), LiveShownReports(W()));
}

TEST_F(TraceViewTest, TheDragCursorShowsOnlyWhileTheDragLasts) {
    const auto dragging = [this](int from) {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + 1, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + 2, Qt::NoButton, Qt::LeftButton);
        ASSERT_EQ(View().cursor().shape(), Qt::SizeHorCursor);
    };
    dragging(300);
    Mouse(QEvent::MouseButtonRelease, 302, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(View().cursor().shape(), Qt::ArrowCursor) << "released";
    // The shape alone would also be an arrow if one had been set on the view; this shows that the
    // view has no cursor of its own any more.
    EXPECT_FALSE(View().testAttribute(Qt::WA_SetCursor));

    dragging(400);
    // Leaving must end the drag cursor without a button release.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&View(), &leave);
    EXPECT_EQ(View().cursor().shape(), Qt::ArrowCursor) << "left";
    EXPECT_FALSE(View().testAttribute(Qt::WA_SetCursor));
}

TEST_F(TraceViewTest, ARightClickShowsTheReportUnderTheCursorLineInThePanes) {
    RightClick(W() - 1);
    const report_log::Report newest = FixtureReport(report_log::kReportStoreSize - 1);
    EXPECT_EQ(frame->PaneText(1), QStringLiteral("X: %1").arg(newest.x - 8192));
    EXPECT_EQ(frame->PaneText(2), QStringLiteral("Y: %1").arg(newest.y - 8192));
    EXPECT_EQ(frame->PaneText(3), QStringLiteral("Z: %1").arg(newest.z - 8192));
    Paint();
    EXPECT_TRUE(HasOrangeColumn(W() - 1));

    // Scrolled back, the number follows the shown reports.
    Drag(300, {301, 302});
    RightClick(W() - 1);
    // One step back moved the right edge from the store's last index, size - 1, to size - 6.
    const report_log::Report shown = FixtureReport(report_log::kReportStoreSize - 6);
    EXPECT_EQ(frame->PaneText(1), QStringLiteral("X: %1").arg(shown.x - 8192));
}

TEST_F(TraceViewTest, WhileMeasuringARightClickUpdatesThePanesDrawsNoLineAndDragsNothing) {
    frame->ToolBar().SensorBox()->setCurrentIndex(0);
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it to select the sensor.
    Q_EMIT frame->ToolBar().SensorBox()->activated(0);
    StartStop();
    ASSERT_TRUE(View().IsMeasuring());
    // Lets some ticks pass so that measured reports can arrive before the view is tried.
    QTest::qWait(5 * kTickPeriodMs);
    const ShownReports before = Shown();
    Drag(300, {301, 302, 303});
    RightClick(200);
    Paint();
    StartStop();
    EXPECT_EQ(Shown(), before);
    EXPECT_NE(frame->PaneText(1), QStringLiteral("X:          0"));
    // Still the surface painted before the stop. The next Paint() draws the line at 200, so the
    // click's position was kept while measuring.
    EXPECT_FALSE(HasOrangeColumn(200));
    Paint();
    EXPECT_TRUE(HasOrangeColumn(200)) << "the line shows once measuring ends";
}

TEST_F(TraceViewTest, TheReadOutFollowsTheUnitMenuWithTheScaleOfTheOpenedLog) {
    const auto choose = [&](const char* name) {
        frame->findChild<QAction*>(QString::fromLatin1(name))->trigger();
    };
    const auto scaleLine = [&] { return frame->findChild<QAction*>("unitScale")->text(); };
    // A TRKBAS at 2 G: 256 counts per g about its centre of 512, written less 8192.
    auto reports = std::make_unique<report_log::ReportArray>();
    // back() is the newest report, which a click on the last column reads. Its x is 768: 768 -
    // 8192 = -7424 counts, and (768 - 512) / 256 = 1 g. Its y is 384, which gives -0.5 g.
    reports->back() = {512 + 256, 512 - 128, 512, 0};
    report_log::ReportLogHeader header;
    header.modelId = PRODUCT_ID_TRKBAS;
    header.serial = "B1";
    header.rangeText = "2 G";
    header.bandwidthText = "50 Hz";
    const auto bas = dir / "bas.csv";
    ASSERT_FALSE(report_log::SaveReportLog(bas, header, *reports));
    View().OpenReportLog(bas);
    RightClick(W() - 1);
    EXPECT_EQ(frame->PaneText(1), "X: -7424") << "counts from 8192, as ever";

    choose("unitG");
    // The panes change with the unit alone, without another right click.
    EXPECT_EQ(frame->PaneText(1), "X: 1.0000 g");
    EXPECT_EQ(frame->PaneText(2), "Y: -0.5000 g");
    EXPECT_EQ(scaleLine(), "Shown reports: nominal scale");
    choose("unitMetresPerSecondSquared");
    EXPECT_EQ(frame->PaneText(1), QString::fromUtf8("X: 9.807 m/s\u00B2"));

    // A log that names no range has only counts, and the menu says why.
    header.rangeText = "N/A";
    ASSERT_FALSE(report_log::SaveReportLog(bas, header, *reports));
    // The chosen unit is still m/s², yet the panes fall back to counts because this log has no
    // range to scale by.
    View().OpenReportLog(bas);
    RightClick(W() - 1);
    EXPECT_EQ(frame->PaneText(1), "X: -7424");
    EXPECT_EQ(scaleLine(), "Only counts: the range is not known");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(TraceViewTest, ACalibrationFileThatDoesNotReadIsToldOnceAndNominalValuesShown) {
    const std::filesystem::path file = CalibrationFilePath();
    ASSERT_FALSE(file.empty());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[B1]\nx_gain = -1\n";
    auto reports = std::make_unique<report_log::ReportArray>();
    reports->back() = {512 + 256, 512, 512, 0};
    const auto bas = dir / "bas.csv";
    ASSERT_FALSE(
        report_log::SaveReportLog(bas, {PRODUCT_ID_TRKBAS, "B1", {}, "2 G", "N/A"}, *reports));
    View().OpenReportLog(bas);
    EXPECT_TRUE(prompts.messages.empty()) << "in counts the file is not looked at";

    frame->findChild<QAction*>("unitG")->trigger();
    RightClick(W() - 1);
    // The nominal 256 counts per g still apply: (768 - 512) / 256 = 1.
    EXPECT_EQ(frame->PaneText(1), "X: 1.0000 g");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QString::fromStdString(file.string() + ":2:")))
        << prompts.messages[0].text.toStdString();
    View().OpenReportLog(bas);
    EXPECT_EQ(prompts.messages.size(), 1u) << "the same fault is told once";
    // Removed so that tests run later don't find this file.
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace tarvik::trace
