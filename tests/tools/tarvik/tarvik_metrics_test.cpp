// metrics and spectrum --unit: a report log's vibration figures per window, and its spectrum in g.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "report_log/report_log_format.h"
#include "sensor/calibration_file.h"
#include "sensor/identifiers_in_force.h"
#include "tests/support/sine_reports.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_outcome.h"
#include "tests/tools/tarvik/line_text.h"
#include "tests/tools/tarvik/tool_run.h"

namespace tarvik::cli {
namespace {

using report_log::Report;
using testing::Lines;
using testing::SineReports;
using testing::TempDir;
using testing::ToolOutcome;
using Block = std::vector<Report>;

constexpr double kCountsPerG = 4096;  // TRKPRIM at 2 G

// A report log of a TRKPRIM sensor whose header says `rangeText` and `bandwidthText`.
void WriteLog(const std::filesystem::path& path, const std::string& rangeText,
              const std::string& bandwidthText, const std::vector<Block>& blocks) {
    // The serial "P1" ties the log to the [P1] section that the calibration test writes.
    testing::WriteReportLog(
        path, blocks,
        {IdentifiersInForce().trkprim, "P1", report_log::LocalTimeNow(), rangeText, bandwidthText});
}

// Splits a line at its commas and keeps empty fields, which stand for figures that could not be
// given. std::getline yields nothing after a final comma, so "a,b," would give two fields; with
// the comma added it gives three.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line + ",");  // so an empty last field counts
    for (std::string field; std::getline(in, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

// Two blocks of a 10 Hz sine of 400 counts on X: 300 reports, then 200.
std::vector<Block> TwoBlocks() {
    // At 125 reports a second the blocks last 2.4 s and 1.6 s, so neither is a whole number of
    // one-second windows.
    return {SineReports(300, {{0, 10, 400}}), SineReports(200, {{0, 10, 400}})};
}

// With windows of 125 reports the first block gives 125, 125 and 50, and the second 125 and 75. A
// window across the gap would change both the count of five and the start times.
TEST(TarvikMetricsTest, OneLinePerAxisPerWindowAndNoWindowAcrossTheGap) {
    const TempDir dir;
    const std::string log = (dir / "log.txt").string();
    WriteLog(log, "2 G", "25 Hz", TwoBlocks());
    sim::SimulatedBus bus(sim::SimulationScenario{});

    const ToolOutcome counts = RunTool(bus, {"metrics", log});
    ASSERT_EQ(counts.status, kExitSuccess) << counts.err;
    EXPECT_EQ(counts.err, "tarvik: velocity_rms_mm_s over 2-48 Hz\n")
        << "the band goes beside the velocity";
    const std::vector<std::string> lines = Lines(counts.out);
    ASSERT_EQ(lines.size(), 1u + 5 * 3);
    EXPECT_EQ(lines[0], "time_s,axis,mean,rms,peak,crest_factor,kurtosis,velocity_rms_mm_s");
    // Each block starts a window; a block's last one is shorter.
    const char* const kTimes[] = {"0.000", "1.000", "2.000", "2.400", "3.400"};
    for (std::size_t window = 0; window < 5; ++window) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const std::vector<std::string> fields = Fields(lines[1 + window * 3 + axis]);
            ASSERT_EQ(fields.size(), 8u) << lines[1 + window * 3 + axis];
            EXPECT_EQ(fields[0], kTimes[window]);
            EXPECT_EQ(fields[1], std::string(1, static_cast<char>('x' + axis)));
        }
    }
    // A whole second of the sine: its figures, and its velocity over 2 to 48 Hz.
    const std::vector<std::string> x = Fields(lines[1]);
    // The window holds ten whole periods of the sine, so its mean is near 0 and the textbook
    // figures apply: rms 400 / √2 = 282.8, crest factor √2 and kurtosis 1.5.
    EXPECT_NEAR(std::stod(x[2]), 0, 1);
    EXPECT_NEAR(std::stod(x[3]), 400 / std::numbers::sqrt2, 4);
    EXPECT_NEAR(std::stod(x[4]), 400, 4);
    EXPECT_NEAR(std::stod(x[5]), std::numbers::sqrt2, 0.015);
    EXPECT_NEAR(std::stod(x[6]), 1.5, 0.015);
    // For a sine, velocity is acceleration over 2πf. 400 counts are 0.0977 g or 957.7 mm/s²,
    // divided by 62.83 gives a 15.24 mm/s peak, and by √2 an rms of 10.78 mm/s. The column is in
    // mm/s even though the other figures are in counts.
    const double velocity =
        400 / kCountsPerG * 9806.65 / (2 * std::numbers::pi * 10) / std::numbers::sqrt2;
    EXPECT_NEAR(std::stod(x[7]), velocity, 0.05 * velocity);
    // Y stands still: no crest factor or kurtosis, no velocity.
    EXPECT_EQ(lines[2], "0.000,y,0,0,0,,,0");
    // 50 reports are shorter than one 64-report segment: no velocity.
    EXPECT_EQ(Fields(lines[7])[7], "");

    // 2.4 s is 300 reports, so the whole first block is one window and the second block a single
    // shorter one.
    const ToolOutcome g = RunTool(bus, {"metrics", log, "--unit", "g", "--window", "2.4"});
    ASSERT_EQ(g.status, kExitSuccess) << g.err;
    EXPECT_EQ(
        g.err,
        "tarvik: values in g, nominal scale at 2 G\ntarvik: velocity_rms_mm_s over 2-48 Hz\n");
    const std::vector<std::string> gLines = Lines(g.out);
    ASSERT_EQ(gLines.size(), 1u + 2 * 3);  // 300 reports, then 200
    EXPECT_EQ(Fields(gLines[4])[0], "2.400");
    // 0.0977 g over √2 is 0.069 g, the same rms as before on the new scale.
    EXPECT_NEAR(std::stod(Fields(gLines[1])[3]), 400 / kCountsPerG / std::numbers::sqrt2, 1e-3);
}

TEST(TarvikMetricsTest, ACalibrationScalesTheFiguresAndTheVelocity) {
    const TempDir dir;
    const std::string log = (dir / "log.txt").string();
    WriteLog(log, "2 G", "25 Hz", {SineReports(250, {{0, 10, 400}})});
    sim::SimulatedBus bus(sim::SimulationScenario{});
    const std::string nominal = Lines(RunTool(bus, {"metrics", log, "--unit=g"}).out).at(1);

    const std::filesystem::path file = CalibrationFilePath();
    std::filesystem::create_directories(file.parent_path());
    SensorCalibration calibration;
    calibration[0] = {0.0, 2.0};  // X reads twice the true acceleration
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next run reads it.
    std::ofstream(file) << CalibrationFileText({{"P1", calibration}});
    const ToolOutcome calibrated = RunTool(bus, {"metrics", log, "--unit=g"});
    ASSERT_EQ(calibrated.status, kExitSuccess) << calibrated.err;
    EXPECT_EQ(
        calibrated.err,
        "tarvik: values in g, calibrated scale at 2 G\ntarvik: velocity_rms_mm_s over 2-48 Hz\n");
    const std::vector<std::string> before = Fields(nominal);
    const std::vector<std::string> after = Fields(Lines(calibrated.out).at(1));
    // A gain of 2 halves whatever is proportional to the acceleration. The mean is left out, since
    // it lies near 0 and a relative tolerance would mean nothing there.
    for (const std::size_t halved : {3, 4, 7}) {  // rms, peak, velocity
        EXPECT_NEAR(std::stod(after[halved]), std::stod(before[halved]) / 2,
                    1e-6 * std::stod(before[halved]));
    }
    EXPECT_EQ(after[5], before[5]);  // the crest factor has no unit
}

// Without a range the velocity cannot be worked out, but figures in counts can. The default run
// therefore succeeds with an empty column and one note for all 15 lines, whereas a unit asked for
// by name is refused outright.
TEST(TarvikMetricsTest, WithoutARangeOnlyCountsAndNoVelocityWhichIsSaidOnce) {
    const TempDir dir;
    const std::string log = (dir / "log.txt").string();
    WriteLog(log, "N/A", "25 Hz", TwoBlocks());
    sim::SimulatedBus bus(sim::SimulationScenario{});

    const ToolOutcome counts = RunTool(bus, {"metrics", log});
    ASSERT_EQ(counts.status, kExitSuccess) << counts.err;
    EXPECT_EQ(counts.err, "tarvik: velocity_rms_mm_s left empty: the range is not known\n");
    const std::vector<std::string> lines = Lines(counts.out);
    ASSERT_EQ(lines.size(), 16u);
    for (std::size_t line = 1; line < lines.size(); ++line) {
        // The velocity is the last column, so a line that ends in a comma has it empty.
        EXPECT_EQ(lines[line].back(), ',') << lines[line];
    }

    for (const char* unit : {"g", "m/s2"}) {
        const ToolOutcome refused = RunTool(bus, {"metrics", log, "--unit", unit});
        EXPECT_EQ(refused.status, kExitFailure);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "tarvik: the report log '" + log +
                                   "' gives its figures in counts only: the range is not known\n");
    }
}

TEST(TarvikMetricsTest, ABandwidthAboveHalfTheReportRateIsWarnedOfByMetricsAndSpectrum) {
    const TempDir dir;
    const std::string log = (dir / "log.txt").string();
    // The reports hold a plain 10 Hz sine; the warning comes from the 150 Hz in the header, set
    // against half of 125 reports a second.
    WriteLog(log, "2 G", "150 Hz", {SineReports(2048, {{0, 10, 400}})});
    sim::SimulatedBus bus(sim::SimulationScenario{});
    const std::string warning =
        "tarvik: The sensor's bandwidth of 150 Hz is above 62.5 Hz, half the report rate: "
        "vibration above 62.5 Hz folds into the spectrum at lower frequencies.\n";
    const ToolOutcome metrics = RunTool(bus, {"metrics", log});
    EXPECT_EQ(metrics.status, kExitSuccess);
    // Here the warning follows the note on the band, while spectrum prints it first and its own
    // lines after it, so the check below compares just the start.
    EXPECT_EQ(metrics.err, "tarvik: velocity_rms_mm_s over 2-48 Hz\n" + warning);
    const ToolOutcome spectrum = RunTool(bus, {"spectrum", log});
    EXPECT_EQ(spectrum.status, kExitSuccess);
    EXPECT_EQ(spectrum.err.substr(0, warning.size()), warning);
}

TEST(TarvikMetricsTest, WritesAnOutputFileAndRefusesWhatItCannotDo) {
    const TempDir dir;
    const std::string log = (dir / "log.txt").string();
    const std::string csv = (dir / "figures.csv").string();
    WriteLog(log, "2 G", "25 Hz", TwoBlocks());
    sim::SimulatedBus bus(sim::SimulationScenario{});

    const ToolOutcome written = RunTool(bus, {"metrics", log, "--output", csv});
    ASSERT_EQ(written.status, kExitSuccess) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(testing::ReadBytes(csv), RunTool(bus, {"metrics", log}).out);
    // The same command as before, but now the file exists: an existing output is refused as a
    // usage error and not overwritten.
    EXPECT_EQ(RunTool(bus, {"metrics", log, "--output", csv}).status, kExitUsage);

    const ToolOutcome missing = RunTool(bus, {"metrics", (dir / "none").string()});
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_NE(missing.err.find("cannot read the report log '"), std::string::npos);

    // Two seconds hold 128-report segments, whose first bin is 0.98 Hz; one second's is 1.95.
    EXPECT_EQ(RunTool(bus, {"metrics", log, "--window", "2", "--band", "1-40"}).status,
              kExitSuccess);
    // Without --window a window has 125 reports, too few for a 128-report segment, so it uses 64
    // and its bins are 125 / 64 = 1.953125 Hz wide. A band from 1 Hz would start below the first
    // bin. The message shows that width to six digits.
    const ToolOutcome belowABin = RunTool(bus, {"metrics", log, "--band", "1-40"});
    EXPECT_EQ(belowABin.status, kExitUsage);
    EXPECT_EQ(belowABin.err,
              "tarvik: the band's low end must be at least one spectrum bin, 1.95312 Hz for "
              "windows of 125 reports\n");
}

TEST(TarvikSpectrumUnitTest, AmplitudesInGAndDensitiesInGSquaredPerHertzWithTheUnitNamed) {
    const TempDir dir;
    const std::string log = (dir / "log.txt").string();
    WriteLog(log, "2 G", "25 Hz", {SineReports(4096, {{0, 10, 400}})});
    sim::SimulatedBus bus(sim::SimulationScenario{});

    const ToolOutcome counts = RunTool(bus, {"spectrum", log});
    const ToolOutcome g = RunTool(bus, {"spectrum", log, "--unit", "g"});
    ASSERT_EQ(g.status, kExitSuccess) << g.err;
    const std::vector<std::string> countLines = Lines(counts.out);
    const std::vector<std::string> gLines = Lines(g.out);
    ASSERT_EQ(gLines.size(), countLines.size());
    EXPECT_EQ(gLines[0], "frequency_hz,x_g,y_g,z_g");
    // Bins are 125 / 1024 = 0.122 Hz wide, so 10 Hz is 81.92 bins and the nearest is bin 82. The 1
    // steps over the header line.
    const std::size_t tenHertz = 1 + std::lround(10 / (125.0 / 1024));
    // An amplitude scales linearly, so the g figure is the count figure over 4096. A density would
    // scale with the square of that.
    EXPECT_NEAR(std::stod(Fields(gLines[tenHertz])[1]),
                std::stod(Fields(countLines[tenHertz])[1]) / kCountsPerG, 1e-9);
    EXPECT_EQ(Lines(g.err).at(0), "tarvik: values in g, nominal scale at 2 G");
    // 400 counts are 0.0977 g. Just the first digits are compared, as the amplitude found can
    // differ a little from the exact one.
    EXPECT_NE(g.err.find("x: strongest peak 10.00 Hz, 0.09"), std::string::npos) << g.err;
    EXPECT_NE(g.err.find(" g\n"), std::string::npos) << g.err;

    const ToolOutcome density = RunTool(bus, {"spectrum", log, "--unit=m/s2", "--density"});
    ASSERT_EQ(density.status, kExitSuccess) << density.err;
    EXPECT_EQ(Lines(density.out).at(0), "frequency_hz,x_m2_s4_hz,y_m2_s4_hz,z_m2_s4_hz");
    EXPECT_NE(density.err.find(" (m/s²)²/Hz\n"), std::string::npos) << density.err;

    const std::string noRange = (dir / "no-range.txt").string();
    // The same sine as above with the range left out of the header, so the refusal can come from
    // nothing but the range.
    WriteLog(noRange, "N/A", "25 Hz", {SineReports(4096, {{0, 10, 400}})});
    const ToolOutcome refused = RunTool(bus, {"spectrum", noRange, "--unit", "g"});
    EXPECT_EQ(refused.status, kExitFailure);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "tarvik: the report log '" + noRange +
                               "' gives its spectrum in counts only: the range is not known\n");
}

}  // namespace
}  // namespace tarvik::cli
