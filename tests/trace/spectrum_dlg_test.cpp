/*
 * Feeds sine reports of known frequency and amplitude into a ReportStore and checks what the
 * spectrum dialog makes of them: spectra, coverage text, figures and saved CSV. Changes reach the
 * dialog through its boxes, the shown position, StoreChanged or the measuring state, and are
 * analysed later, so a test calls Settle before it reads the result. Where exact figures matter,
 * the dialog's CSV is compared with one computed directly by the spectrum library from the same
 * reports or file. Times follow from 125 reports a second: the default span of 10,000 reports is
 * 80 s.
 */
#include "trace/spectrum_dlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "report_log/report_log_reader.h"
#include "report_log/report_log_save.h"
#include "spectrum/log_spectrum.h"
#include "spectrum/spectrum_csv.h"
#include "spectrum/spectrum_peak.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/sine_reports.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_application.h"
#include "trace/core/report_store.h"
#include "trace/unit_choice.h"
#include "ui/file_name_path.h"

namespace tarvik::trace {
namespace {

// The longest a wait may take before the test fails; the waits end as soon as their condition
// holds.
constexpr int kWaitMs = 3000;

class SpectrumDlgTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    // Fills the store without telling the dialog, so a test that pushes while the dialog is shown
    // and not measuring has to call StoreChanged.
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
        // The frequency may be off by less than one bin, about 0.12 Hz at 125 reports a second and
        // 1,024 per segment, and the amplitude by less than 2 %, which is 20 counts for a tone of
        // 1000.
        const auto tone = XTone();
        return tone && std::abs(tone->frequencyHz - frequencyHz) < dialog.Shown().binWidthHz &&
               std::abs(tone->amplitude - amplitude) < 0.02 * amplitude;
    }

    void Choose(int boxId, const QString& text) {
        // The dialog's controls carry their numeric id as object name, so they are found by that
        // and not by their text.
        auto* box = dialog.findChild<QComboBox*>(QString::number(boxId));
        box->setCurrentIndex(box->findText(text));
        // Setting the index does not emit activated, so the signal is sent as a user's choice
        // would send it.
        Q_EMIT box->activated(box->currentIndex());
    }

    // Until the newest request is shown: requests are coalesced, large spans analysed off the
    // UI thread.
    void Settle() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Pending(); }, kWaitMs));
    }

    QString Coverage() const {
        return dialog.findChild<QLabel*>(QString::number(CSpectrumDlg::kCoverageId))->text();
    }

    QWidget view;
    ReportStore store;
    testing::ScriptedPrompts prompts;
    // Declared last, so it is destroyed first, while the store, prompts and view it was given
    // still exist.
    CSpectrumDlg dialog{store, prompts, &view};
};

TEST_F(SpectrumDlgTest, WhileStoppedAnalysesTheSpanEndingAtTheShownReportOnceShown) {
    // A sine is given as axis, frequency in Hz and amplitude in counts. Together the two pushes
    // fill the store's 100,000 places: 23 Hz at indexes 0 to 49,999 and 10 Hz from 50,000 on.
    Push(testing::SineReports(50000, {{0, 23, 300}}));
    Push(testing::SineReports(50000, {{0, 10, 1000}}));
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(dialog.Shown().Bins(), 0u) << "nothing is analysed while hidden";

    // The first showing analyses at once, so the checks follow without Settle.
    dialog.ShowWithoutActivating();
    EXPECT_EQ(dialog.Shown().segmentLength, 1024u);
    EXPECT_TRUE(ShowsSineAt(10, 1000));

    dialog.ShowSpanEndingAt(49999);  // scrolled back into the older reports
    EXPECT_TRUE(dialog.Pending()) << "coalesced by the timer";
    Settle();
    EXPECT_TRUE(ShowsSineAt(23, 300));

    Choose(CSpectrumDlg::kSegmentBoxId, "8,192");
    Choose(CSpectrumDlg::kSpanBoxId, "2,048");
    Settle();
    EXPECT_EQ(dialog.Shown().Bins(), 0u) << "a span shorter than a segment shows nothing";
    Choose(CSpectrumDlg::kSpanBoxId, "20,000");
    Settle();
    EXPECT_EQ(dialog.Shown().segmentLength, 8192u);
    // Segments overlap by half, so with 8,192 reports each a new one starts every 4,096: they
    // begin at 0, 4,096 and 8,192, and a fourth would end at 20,480, past the span of 20,000.
    EXPECT_EQ(dialog.Shown().segments, 3u);
}

TEST_F(SpectrumDlgTest, WhileMeasuringFollowsTheNewestReports) {
    Push(testing::SineReports(20000, {{0, 10, 1000}}));
    dialog.ShowWithoutActivating();
    // Asks for an older span, one that ends before the 20,000 pushed reports at the store's end.
    // Measuring has to override it and show the newest reports.
    dialog.ShowSpanEndingAt(5000);
    dialog.SetMeasuring(true);
    EXPECT_TRUE(ShowsSineAt(10, 1000));

    Push(testing::SineReports(20000, {{0, 30, 200}}));
    // Waits for the tone itself and not with Settle, as nothing tells the dialog of this push; it
    // has to notice the new reports on its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShowsSineAt(30, 200); }, kWaitMs));

    dialog.close();
    EXPECT_TRUE(dialog.isHidden());
    // The end of a measurement can also reach a dialog that was closed meanwhile.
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
    // The name has no extension; the file is expected with ".csv" appended.
    prompts.fileAnswers = {ui::PathText(dir / "vibration")};
    save->click();
    ASSERT_EQ(prompts.fileQuestions.size(), 1u);
    EXPECT_EQ(prompts.fileQuestions[0].filter.pattern, QStringLiteral("*.csv"));
    EXPECT_EQ(testing::ReadBytes(dir / "vibration.csv"),
              spectrum::SpectrumCsv(dialog.Shown(), spectrum::Quantity::Amplitude));

    // A cancel writes nothing; a folder that is not there is told with the system's reason.
    save->click();
    // The click before this had no file answer left, which counts as a cancel. This one names a
    // folder that does not exist.
    prompts.fileAnswers = {ui::PathText(dir / "missing" / "vibration.csv")};
    save->click();
    // The folder still holds one entry, vibration.csv, so neither the cancel nor the failed save
    // left a file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
    // One message in all: the failed save is told, while the successful one and the cancel are
    // silent.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(
        QStringLiteral("Cannot save ") + ui::PathText(dir / "missing" / "vibration.csv") + "\n"));
    EXPECT_EQ(prompts.messages[0].icon, ui::MessageIcon::Stop);

    Choose(CSpectrumDlg::kSegmentBoxId, "8,192");
    Choose(CSpectrumDlg::kSpanBoxId, "2,048");
    Settle();
    EXPECT_FALSE(save->isEnabled()) << "a span shorter than a segment shows nothing";
}

TEST_F(SpectrumDlgTest, AFreshStoreAnalysesOnlyItsRealReportsAndTellsThePartialSpan) {
    // 5,000 reports of a 20-count 10 Hz tone after the fresh store's neutral filler: read as one
    // block with the filler, the tone came out 37 % low.
    Push(testing::SineReports(5000, {{0, 10, 20}}));
    dialog.ShowWithoutActivating();
    Settle();
    EXPECT_TRUE(ShowsSineAt(10, 20));
    // The default span takes 10,000 reports, but 5,000 of them are filler and are left out: 5,000
    // / 125 = 40 s of 80 s.
    EXPECT_EQ(dialog.Analysis().realReports, 5000u);
    EXPECT_TRUE(dialog.Analysis().Partial());
    EXPECT_EQ(Coverage(), QStringLiteral("Analysed 40 s of 80 s (partial)"));

    // With 5,000 more, real reports fill the whole span and the coverage is no longer partial.
    Push(testing::SineReports(5000, {{0, 10, 20}}));
    dialog.StoreChanged();
    Settle();
    EXPECT_FALSE(dialog.Analysis().Partial());
    EXPECT_EQ(Coverage(), QStringLiteral("Analysed 80 s of 80 s"));

    store.Clear();  // New
    dialog.StoreChanged();
    Settle();
    // A cleared store has no real report left, so there is no spectrum at all rather than one of
    // the filler.
    EXPECT_EQ(dialog.Shown().Bins(), 0u);
    EXPECT_EQ(Coverage(), QStringLiteral("Analysed 0 s of 80 s (partial)"));
}

TEST_F(SpectrumDlgTest, NoSegmentSpansAStopAndStartWithAnOffsetStepBetweenTheRuns) {
    store.BeginBlock();  // Start
    Push(testing::SineReports(5000, {{0, 10, 20}}));
    store.BeginBlock();  // Stop, then Start: the sensor's offset moved meanwhile
    // The last argument raises the whole run by 400 counts, which makes a step where the two
    // blocks meet.
    Push(testing::SineReports(5000, {{0, 10, 20}}, 400));
    dialog.ShowWithoutActivating();
    Settle();
    EXPECT_TRUE(ShowsSineAt(10, 20));
    // Bin 5 lies at 5 x 125 / 1,024, about 0.6 Hz, far below the 10 Hz tone near bin 82, so
    // whatever shows up there comes from the step.
    const spectrum::Spectrum& shown = dialog.Shown();
    // A step of 400 counts inside a segment would spread over the low bins; between blocks it
    // is never analysed.
    EXPECT_LT(shown.amplitude[0][5], 0.5);

    // The same two runs are analysed again without store or dialog, with block starts at 0 and
    // 5,000. Equal CSV text means that the dialog cut its segments at the same places.
    std::vector<report_log::Report> reports = testing::SineReports(5000, {{0, 10, 20}});
    const auto second = testing::SineReports(5000, {{0, 10, 20}}, 400);
    reports.insert(reports.end(), second.begin(), second.end());
    spectrum::WelchSpectrum welch(1024);
    const std::size_t starts[] = {0, 5000};
    EXPECT_EQ(spectrum::SpectrumCsv(shown, spectrum::Quantity::Amplitude),
              spectrum::SpectrumCsv(spectrum::AnalyseBlocks(reports, starts, welch),
                                    spectrum::Quantity::Amplitude));
}

TEST_F(SpectrumDlgTest, AnOpenedTwoBlockLogReadsAsTarvikSpectrumReadsTheFile) {
    // Two runs of a live record file: a tone, then after the gap the same tone 300 counts up.
    auto reports = std::make_unique<report_log::ReportArray>();
    const auto first = testing::SineReports(6000, {{0, 10, 20}, {2, 23, 50}});
    const auto second = testing::SineReports(7000, {{0, 10.3, 20}, {2, 23, 50}}, 300);
    // The runs fill the last 13,000 places of the array, oldest first, as the store keeps them:
    // the first from index 87,000 and the second from 93,000.
    std::copy(first.begin(), first.end(), reports->end() - 13000);
    std::copy(second.begin(), second.end(), reports->end() - 7000);
    testing::TempDir dir;
    const auto log = dir / "two runs.csv";
    const std::size_t starts[] = {report_log::kReportStoreSize - 13000,
                                  report_log::kReportStoreSize - 7000};
    // Returns an error, so false means that the log was written. What lies before the first block
    // start is filler and is not saved, which the count of 13,000 further down confirms.
    ASSERT_FALSE(report_log::SaveReportLog(log, {}, *reports, starts));

    report_log::ReportLogReading reading = report_log::ReadReportLogFile(log);
    ASSERT_FALSE(reading.error);
    // Reading puts the reports at the end of the store again, so the block starts come back as the
    // same indexes.
    EXPECT_EQ(reading.blockStarts,
              (std::vector<std::size_t>(std::begin(starts), std::end(starts))));
    store.Replace(std::move(reading.reports), reading.blockStarts);  // Open
    dialog.ShowWithoutActivating();
    Settle();
    const auto csv = [](const spectrum::Spectrum& shown) {
        return spectrum::SpectrumCsv(shown, spectrum::Quantity::Amplitude);
    };
    // The default span, 10,000: `tarvik spectrum --last 10000`.
    const spectrum::LogSpectrum last = spectrum::AnalyseReportLog(log, 1024, 10000);
    ASSERT_FALSE(last.error);
    // The last 10,000 reports take 3,000 from the first run and 7,000 from the second, so this
    // comparison also covers a span that begins inside a block and crosses a block start.
    EXPECT_EQ(csv(dialog.Shown()), csv(last.spectrum));
    EXPECT_FALSE(dialog.Analysis().Partial());

    // The largest span, analysed off the UI thread: all of the file.
    Choose(CSpectrumDlg::kSpanBoxId, "100,000");
    Settle();
    const spectrum::LogSpectrum all = spectrum::AnalyseReportLog(log, 1024);
    ASSERT_FALSE(all.error);
    EXPECT_EQ(all.reports, 13000u);
    EXPECT_EQ(csv(dialog.Shown()), csv(all.spectrum));
    // The span of 100,000 is the whole store, of which 13,000 reports are real: 104 s of 800 s.
    EXPECT_EQ(dialog.Analysis().realReports, 13000u);
    EXPECT_EQ(Coverage(), QStringLiteral("Analysed 104 s of 800 s (partial)"));
}

TEST_F(SpectrumDlgTest, AResultOfAnOlderRequestIsDropped) {
    Push(testing::SineReports(100000, {{0, 10, 1000}}));
    dialog.ShowWithoutActivating();
    Settle();
    Choose(CSpectrumDlg::kSpanBoxId, "100,000");  // to the worker thread
    // Lets the coalescing timer run out, so that the large analysis is under way before the next
    // choice. Without the wait the two requests would merge into one and no older result could
    // arrive.
    QTest::qWait(3 * CSpectrumDlg::kCoalesceMs);
    Choose(CSpectrumDlg::kSpanBoxId, "5,000");  // on the UI thread, at once when its timer runs
    Settle();
    QTest::qWait(500);  // the worker's result, if it came after, is not shown
    EXPECT_EQ(dialog.Analysis().spanReports, 5000u);
    // Half-overlapping segments of 1,024 start every 512 reports: the eighth ends at 4,608, and a
    // ninth would need 5,120 of the 5,000. The span of 100,000 would give far more.
    EXPECT_EQ(dialog.Shown().segments, 8u);
}

TEST_F(SpectrumDlgTest, ShowsTheFiguresAndTheFoldingWarningInTheChosenUnit) {
    UnitChoice units;
    dialog.SetUnits(units);
    // 0.1 g at 10 Hz on X of a TRKPRIM at 2 G (4096 counts per g) whose bandwidth is 150 Hz.
    Push(testing::SineReports(10000, {{0, 10, 409.6}}));
    dialog.ShowWithoutActivating();
    Settle();
    const auto label = [&](int id) {
        return dialog.findChild<QLabel*>(QString::number(id))->text().toStdString();
    };
    EXPECT_NE(label(CSpectrumDlg::kFiguresId).find("crest"), std::string::npos);
    EXPECT_NE(label(CSpectrumDlg::kFiguresId).find("needs g: no measurement or log is shown"),
              std::string::npos)
        << label(CSpectrumDlg::kFiguresId);
    EXPECT_EQ(label(CSpectrumDlg::kAliasingId), "");

    // Gives the store's reports a scale of 4096 counts per g, a zero point of 8192 on each axis
    // and a bandwidth of 150 Hz. Until then the figures say that they need g, and there is no
    // folding warning.
    units.SetStoreScale(
        {AccelerationScale::Nominal(SensorModel::TRKPRIM, "2 G", {8192, 8192, 8192}), 150.0, {}});
    units.Choose(AccelerationUnit::G);
    // Read without Settle: a new unit changes the labels at once, with no new analysis.
    const std::string figures = label(CSpectrumDlg::kFiguresId);
    EXPECT_NE(figures.find("mean, g"), std::string::npos) << figures;
    // The sine swings evenly around the zero point, so its mean is 0 g. Its RMS is 0.1 / √2 =
    // 0.0707 g, and peak over RMS gives the crest factor √2, 1.41.
    EXPECT_NE(figures.find("X  0.0000 "), std::string::npos) << figures;
    EXPECT_NE(figures.find(" 0.0707 "), std::string::npos) << "RMS of 0.1 g: " << figures;
    EXPECT_NE(figures.find("1.41"), std::string::npos) << "crest factor: " << figures;
    // 0.1 g × 9806.65 mm/s² / (2π × 10 Hz × √2)
    EXPECT_NE(figures.find("11 mm/s"), std::string::npos) << figures;
    // 62.5 Hz is half of the 125 reports a second. Vibration between that and the sensor's 150 Hz
    // still gets through and shows up folded at a lower frequency.
    EXPECT_NE(label(CSpectrumDlg::kAliasingId).find("150 Hz is above 62.5 Hz"), std::string::npos);
    EXPECT_TRUE(ShowsSineAt(10, 409.6))
        << "the analysis stays in counts; only what is shown changes";
}

}  // namespace
}  // namespace tarvik::trace
