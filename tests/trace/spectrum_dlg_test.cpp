#include "trace/spectrum_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "spectrum/spectrum_csv.h"
#include "spectrum/spectrum_peak.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/sine_reports.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_application.h"
#include "trace/core/report_store.h"
#include "ui/file_name_path.h"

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
    testing::ScriptedPrompts prompts;
    CSpectrumDlg dialog{store, prompts, &view};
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

TEST_F(SpectrumDlgTest, SaveAsCsvWritesTheShownAmplitudesAsTheCommandLineToolDoes) {
    auto* save = dialog.findChild<QPushButton*>(QString::number(CSpectrumDlg::kSaveCsvId));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled()) << "nothing shown, nothing to save";

    Push(testing::SineReports(20000, {{0, 10, 1000}}));
    dialog.ShowWithoutActivating();
    ASSERT_TRUE(save->isEnabled());
    testing::TempDir dir;
    prompts.fileAnswers = {ui::PathText(dir / "vibration")};
    save->click();
    ASSERT_EQ(prompts.fileQuestions.size(), 1u);
    EXPECT_EQ(prompts.fileQuestions[0].filter.pattern, QStringLiteral("*.csv"));
    EXPECT_EQ(testing::ReadBytes(dir / "vibration.csv"),
              spectrum::SpectrumCsv(dialog.Shown(), spectrum::Quantity::Amplitude));

    // A cancel writes nothing; a folder that is not there is told with the system's reason.
    save->click();
    prompts.fileAnswers = {ui::PathText(dir / "missing" / "vibration.csv")};
    save->click();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(
        QStringLiteral("Cannot save ") + ui::PathText(dir / "missing" / "vibration.csv") + "\n"));
    EXPECT_EQ(prompts.messages[0].icon, ui::MessageIcon::Stop);

    Choose(CSpectrumDlg::kSegmentBoxId, "8,192");
    Choose(CSpectrumDlg::kSpanBoxId, "2,048");
    EXPECT_FALSE(save->isEnabled()) << "a span shorter than a segment shows nothing";
}

}  // namespace
}  // namespace tarvik::trace
