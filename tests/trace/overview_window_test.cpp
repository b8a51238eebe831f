/*
 * Checks the Overview on a shown frame with a simulated sensor and a generated log of 250,000
 * reports in two blocks. SetUp shows the frame and writes the log; the tests trigger the frame's
 * own actions, wait with WaitForIndex until a file is indexed, and then compare the plot's picture
 * with the view's store. The log is longer than the 100,000 reports loaded from it at a time, so
 * the picture has to say which span of the file is held. A record file that grows during a
 * measurement is checked by polling the index.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "report_log/report_log_data_lines.h"
#include "sensor/identifiers.h"
#include "sim/simulated_bus.h"
#include "tests/support/generated_report_log.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/simulated_sensors.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_application.h"
#include "tests/trace/one_sensor_frame.h"
#include "trace/core/measurement_session.h"
#include "trace/main_frame.h"
#include "trace/main_toolbar.h"
#include "trace/overview_dlg.h"
#include "trace/overview_plot.h"
#include "trace/quavern_view.h"

namespace tarvik::trace {
namespace {

constexpr std::uint64_t kLogReports = 250'000;

// Computes a report from its index alone, so a test can tell which log position a stored report
// came from. The first two values repeat every 301 reports; the last one numbers each 125th report
// and tells the repeats apart. Report 250 is {8250, 8197, 8192, 2}, and the largest number, 1999
// at report 249,875, fits 16 bits.
report_log::Report LogReport(std::uint64_t i) {
    return {static_cast<std::uint16_t>(8000 + i % 301), static_cast<std::uint16_t>(8192 + i % 7),
            8192, static_cast<std::uint16_t>(i % 125 == 0 ? i / 125 : 0)};
}

// A frame on one simulated TRKPRIM sensor, with a log longer than the store beside it.
class OverviewWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    void SetUp() override {
        testing::ShowOneSensorFrame(prompts, bus, frame);
        // A failed ASSERT inside ShowOneSensorFrame returns from that helper alone, so the failure
        // has to be asked for here.
        if (HasFatalFailure()) {
            return;
        }
        testing::GeneratedReportLog log(Log());
        for (std::uint64_t i = 0; i < kLogReports; ++i) {
            // Reports 0 to 179,999 form the first block and 180,000 to 249,999 the second. A block
            // is ended before the next begins, and the End after the loop closes the second.
            if (i == 0 || i == 180'000) {
                if (i > 0) {
                    log.End();
                }
                log.Begin();
            }
            log.Add(LogReport(i));
        }
        log.End();
    }
    void TearDown() override { frame.reset(); }

    std::filesystem::path Log() const { return dir / "long.csv"; }
    CQuavern10View& View() const { return frame->View(); }
    COverviewDlg& Overview() const { return View().OverviewDialog(); }
    OverviewPlot& Plot() const { return Overview().Plot(); }
    void SelectSensor() {
        frame->ToolBar().SensorBox()->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends for a user's choice, so the
        // signal is sent by hand.
        Q_EMIT frame->ToolBar().SensorBox()->activated(0);
    }
    // Until the Overview's log is indexed, or a while has passed.
    void WaitForIndex() {
        // Gives up after about 10 s. The log is tested for null too, since Indexing() alone cannot
        // tell "finished" from "not begun".
        for (int i = 0; i < 1000 && (Overview().Indexing() || Overview().Log() == nullptr); ++i) {
            QTest::qWait(10);
        }
        ASSERT_NE(Overview().Log(), nullptr);
        QCoreApplication::processEvents();
    }
    void ClickPlot(int x) {
        const QPointF at(x, Plot().height() / 2);
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // As in Qt's own events, the buttons argument is the state after the event: left is
            // down at the press and no longer at the release.
            QMouseEvent event(type, at, Plot().mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(&Plot(), &event);
        }
    }

    // Members are destroyed in reverse order, so the frame goes before the bus and prompts it was
    // built on, and the folder goes last.
    testing::TempDir dir;
    testing::ScriptedPrompts prompts;
    std::unique_ptr<sim::SimulatedBus> bus;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(OverviewWindowTest, ShowsTheWholeOpenedLogAndAClickLoadsTheSpanEndingThereAsOpenWould) {
    View().OpenReportLog(Log());
    QTest::qWait(50);
    EXPECT_FALSE(std::filesystem::exists(dir / ".long.csv.overview"))
        << "Open alone indexes nothing";
    frame->Actions().showOverview->trigger();
    EXPECT_TRUE(Overview().isVisible());
    WaitForIndex();
    EXPECT_EQ(Plot().Scale().Total(), kLogReports);
    EXPECT_TRUE(Plot().Scale().ShowsAll());
    EXPECT_EQ(Plot().Picture().held, std::make_pair(std::uint64_t{0}, std::uint64_t{100'000}));
    EXPECT_EQ(Plot().Picture().blockStarts, (std::vector<std::uint64_t>{0, 180'000}));

    // Zoomed in, a click over a report loads the span of 100,000 that ends with it.
    const int x = Plot().width() - 30;
    // The scale's x starts at the plot's margin, so the margin is taken off here and below, while
    // ClickPlot takes the widget's own x.
    Plot().ZoomAround(x - kOverviewMargin, 0.1);
    const std::uint64_t last = Plot().Scale().ReportAt(x - kOverviewMargin);
    // The block start must lie inside the loaded span for the store check below. With last =
    // 240,000 the span begins at 140,001, and the second block starts at store index 180,000 -
    // 140,001 = 39,999.
    ASSERT_GT(last, 180'000u);
    ClickPlot(x);
    EXPECT_EQ(Plot().Picture().held, std::make_pair(last + 1 - 100'000, std::uint64_t{100'000}));
    const auto store = View().Store().SnapshotBlocks();
    EXPECT_EQ(store.reports->back(), LogReport(last));
    EXPECT_EQ(store.reports->front(), LogReport(last + 1 - 100'000));
    EXPECT_EQ(store.blockStarts, (std::vector<std::size_t>{
                                     0, static_cast<std::size_t>(180'000 - (last + 1 - 100'000))}))
        << "the file's block start, in store indexes";
    EXPECT_EQ(View().ViewState().NewestAtNextPass(),
              static_cast<std::int32_t>(report_log::kReportStoreSize - 1))
        << "the view at its live position";
}

TEST_F(OverviewWindowTest, LoadingIsRefusedWhileMeasuringAndTheLogsSpanIsNoLongerShaded) {
    View().OpenReportLog(Log());
    frame->Actions().showOverview->trigger();
    WaitForIndex();
    SelectSensor();
    frame->Actions().startStop->trigger();
    ASSERT_TRUE(View().IsMeasuring());
    EXPECT_EQ(Plot().Picture().held, std::nullopt) << "the store holds the sensor's reports";
    // Called directly, since the refusal has to come from the view itself and not from how the
    // plot handles a click.
    View().LoadLogSpan(200'000);
    EXPECT_EQ(Plot().Picture().note, QStringLiteral("Stop the measurement to load a span."));
    EXPECT_EQ(Plot().Picture().held, std::nullopt);
    frame->Actions().startStop->trigger();
    EXPECT_NE(View().Store().Snapshot()->back(), LogReport(200'000)) << "nothing was loaded";
}

TEST_F(OverviewWindowTest, TheRecordFileIsFollowedWhileMeasuring) {
    SelectSensor();
    // The answer is queued before the action is triggered, because the file question takes it from
    // there.
    prompts.fileAnswers.push_back(QString::fromStdString((dir / "live.csv").string()));
    frame->Actions().recordFile->trigger();
    frame->Actions().showOverview->trigger();
    frame->Actions().startStop->trigger();
    ASSERT_TRUE(View().IsMeasuring());
    std::uint64_t seen = 0;
    for (int i = 0; i < 400 && seen < 150; ++i) {
        QTest::qWait(10);
        // The log stays null until the Overview has one to show; that counts as no reports yet,
        // and the loop goes on for up to about 4 s.
        seen = Overview().Log() == nullptr ? 0 : Overview().Log()->index.Reports();
    }
    EXPECT_GE(seen, 150u) << "at least a second and a bit of reports, followed";
    // The measurement is stopped first, so the file no longer grows between the last indexing and
    // the count below.
    frame->Actions().startStop->trigger();
    WaitForIndex();
    std::uint64_t inFile = 0;
    // Counts the file's data lines without the index, as an independent figure to compare with.
    // The call returns an error, so false means that the file was read.
    ASSERT_FALSE(report_log::ForEachDataLine(
        dir / "live.csv", [&](const report_log::Report&, bool) { ++inFile; },
        report_log::HeldFile::Read));
    EXPECT_EQ(Overview().Log()->index.Reports(), inFile) << "all of it once stopped";
}

}  // namespace
}  // namespace tarvik::trace
