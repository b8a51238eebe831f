#include "trace/spectrum_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "spectrum/spectrum_peak.h"
#include "tests/support/sine_reports.h"
#include "tests/support/widget_application.h"
#include "trace/core/report_store.h"

namespace tarvik::trace {
namespace {

constexpr int kWaitMs = 3000;

class SpectrumDlgTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    void Push(const std::vector<report_log::Report>& reports) {
        for (const report_log::Report& report : reports) {
            store.Push(report);
        }
    }

    // The strongest X peak as a sine: frequency and amplitude; none without a spectrum.
    std::optional<spectrum::Tone> XTone() const {
        const spectrum::Spectrum& shown = dialog.Shown();
        const auto peak = spectrum::StrongestPeak(shown.amplitude[0]);
        if (!peak) {
            return std::nullopt;
        }
        return spectrum::ToneAtPeak(shown.amplitude[0], *peak, shown.binWidthHz);
    }

    bool ShowsSineAt(double frequencyHz, double amplitude) const {
        const auto tone = XTone();
        return tone && std::abs(tone->frequencyHz - frequencyHz) < dialog.Shown().binWidthHz &&
               std::abs(tone->amplitude - amplitude) < 0.02 * amplitude;
    }

    void Choose(int boxId, const QString& text) {
        auto* box = dialog.findChild<QComboBox*>(QString::number(boxId));
        box->setCurrentIndex(box->findText(text));
        Q_EMIT box->activated(box->currentIndex());
    }

    QWidget view;
    ReportStore store;
    CSpectrumDlg dialog{store, &view};
};

TEST_F(SpectrumDlgTest, WhileStoppedAnalysesTheSpanEndingAtTheShownReportOnceShown) {
    Push(testing::SineReports(50000, {{0, 23, 300}}));
    Push(testing::SineReports(50000, {{0, 10, 1000}}));
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(dialog.Shown().Bins(), 0u) << "nothing is analysed while hidden";

    dialog.ShowWithoutActivating();
    EXPECT_EQ(dialog.Shown().segmentLength, 1024u);
    EXPECT_TRUE(ShowsSineAt(10, 1000));

    dialog.ShowSpanEndingAt(49999);  // scrolled back into the older reports
    EXPECT_TRUE(ShowsSineAt(23, 300));

    Choose(CSpectrumDlg::kSegmentBoxId, "8,192");
    Choose(CSpectrumDlg::kSpanBoxId, "2,048");
    EXPECT_EQ(dialog.Shown().Bins(), 0u) << "a span shorter than a segment shows nothing";
    Choose(CSpectrumDlg::kSpanBoxId, "20,000");
    EXPECT_EQ(dialog.Shown().segmentLength, 8192u);
    EXPECT_EQ(dialog.Shown().segments, 3u);
}

TEST_F(SpectrumDlgTest, WhileMeasuringFollowsTheNewestReports) {
    Push(testing::SineReports(20000, {{0, 10, 1000}}));
    dialog.ShowWithoutActivating();
    dialog.ShowSpanEndingAt(5000);
    dialog.SetMeasuring(true);
    EXPECT_TRUE(ShowsSineAt(10, 1000));

    Push(testing::SineReports(20000, {{0, 30, 200}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShowsSineAt(30, 200); }, kWaitMs));

    dialog.close();
    EXPECT_TRUE(dialog.isHidden());
    dialog.SetMeasuring(false);
}

}  // namespace
}  // namespace tarvik::trace
