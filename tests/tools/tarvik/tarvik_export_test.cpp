// export and stream --unit: a report log's reports for other tools, and the stream in g.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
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
using testing::TempDir;
using testing::ToolOutcome;
using Block = std::vector<Report>;
using Counts = std::array<int, 3>;  // relative to the zero point

// A report log as the programs write it, of the sensor `product` at `rangeText`.
void WriteLog(const std::filesystem::path& path, std::uint16_t product,
              const std::string& rangeText, const std::vector<Block>& blocks) {
    // The serial is fixed to "P1", so a calibration file with a [P1] section applies to the logs
    // written here; the calibration test depends on that match.
    testing::WriteReportLog(path, blocks,
                            {product, "P1", report_log::LocalTimeNow(), rangeText, "25 Hz"});
}

// Flattens the blocks into one list in log order and takes the zero point off, so 16383 at zero
// 8192 becomes 8191 and 0 becomes -8192. The block boundary is lost here, which is why the tests
// check the gap separately.
std::vector<Counts> CountsOf(const std::vector<Block>& blocks, int zero) {
    std::vector<Counts> counts;
    for (const Block& block : blocks) {
        for (const Report& r : block) {
            counts.push_back({r.x - zero, r.y - zero, r.z - zero});
        }
    }
    return counts;
}

// The CSV read back: each line's time and values in counts (a value times `countsPerUnit`,
// rounded), and after which lines an empty one stood.
struct ReadCsv {
    std::string header;
    // Kept as text, so a comparison also pins the three decimals.
    std::vector<std::string> times;
    // Runs parallel to `times`: one entry for each line that is not empty.
    std::vector<Counts> counts;
    // Holds how many reports were read before the empty line: 300 means it stood between reports
    // 299 and 300.
    std::vector<std::size_t> gapsAfter;
};

// Takes the first line as the header and parses the rest. It expects a number in each value field,
// since std::stod throws on text it cannot convert. Empty text gives an empty header and no
// reports.
ReadCsv ReadBack(const std::string& text, double countsPerUnit) {
    ReadCsv csv;
    const std::vector<std::string> lines = Lines(text);
    csv.header = lines.empty() ? "" : lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            csv.gapsAfter.push_back(csv.counts.size());
            continue;
        }
        std::istringstream fields(lines[i]);
        std::string field;
        std::getline(fields, field, ',');
        csv.times.push_back(field);
        Counts counts{};
        for (int& count : counts) {
            std::getline(fields, field, ',');
            // The printed value has few decimals, so the product must be rounded, not cut:
            // -0.024414 g times 4096 is -99.9997, which has to read back as -100 and would become
            // -99 by the cast alone.
            count = static_cast<int>(std::lround(std::stod(field) * countsPerUnit));
        }
        csv.counts.push_back(counts);
    }
    return csv;
}

// Reads `size` bytes, at most four, as a little-endian number, starting from the highest byte: 7D
// 00 00 00 gives 125.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        // Where char is signed, a byte such as 0x80 would widen to a negative number and set all
        // the higher bits; the cast to an unsigned byte prevents that.
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// A WAV file's samples, after checking that its header describes three 16-bit channels at 125
// frames a second and exactly the bytes that follow it.
std::vector<Counts> ReadWav(const std::string& bytes) {
    std::vector<Counts> frames;
    EXPECT_GE(bytes.size(), 44u);
    // EXPECT_GE records a failure but goes on, and ASSERT_GE cannot be used in a function that
    // returns a value. The explicit return keeps the header checks from indexing past the end.
    if (bytes.size() < 44) {
        return frames;
    }
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // A RIFF length leaves out the tag and the length field itself, hence the 8. The data length
    // further down leaves out the whole 44-byte header in the same way.
    EXPECT_EQ(Le(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(bytes, 16, 4), 16u);
    EXPECT_EQ(Le(bytes, 20, 2), 1u);    // PCM
    EXPECT_EQ(Le(bytes, 22, 2), 3u);    // channels
    EXPECT_EQ(Le(bytes, 24, 4), 125u);  // frames a second
    // 125 frames of 3 channels of 2 bytes make 750; the next field is one such frame, 6 bytes.
    EXPECT_EQ(Le(bytes, 28, 4), 750u);  // bytes a second
    EXPECT_EQ(Le(bytes, 32, 2), 6u);    // bytes a frame
    EXPECT_EQ(Le(bytes, 34, 2), 16u);   // bits a sample
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(Le(bytes, 40, 4), bytes.size() - 44);
    for (std::size_t at = 44; at + 6 <= bytes.size(); at += 6) {
        Counts frame{};
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // Le returns the 16 bits without a sign. The cast restores it, so 0x8000 becomes
            // -32768 and not 32768.
            frame[axis] = static_cast<std::int16_t>(Le(bytes, at + 2 * axis, 2));
        }
        frames.push_back(frame);
    }
    return frames;
}

// Undoes the widening of samples to 16 bits, on its own copy of the frames. The division cuts
// toward zero, so it is exact for multiples of the divisor: 32764 / 4 gives 8191.
std::vector<Counts> Scaled(std::vector<Counts> frames, int divisor) {
    for (Counts& frame : frames) {
        for (int& value : frame) {
            value /= divisor;
        }
    }
    return frames;
}

// Two blocks of a TRKPRIM at 2 G (4096 counts per g), the extremes of its counts among them.
std::vector<Block> TwoBlocks() {
    // 298 sine reports and the two added below make a block of 300. At 125 reports a second the
    // next block therefore starts at 2.400 s, a figure the tests rely on.
    Block first = testing::SineReports(298, {{0, 5, 3000}, {2, 11, 8000}});
    // Around 8192 these two are (-8192, 8191, 0) and (-1, 1, -8191): both ends of the 14-bit range
    // and the smallest steps either side of zero.
    first.push_back({0, 16383, 8192, 0});
    first.push_back({8191, 8193, 1, 0});
    // The offset of -100 counts makes the second block's first report differ from the first
    // block's, which starts at zero on all axes.
    return {first, testing::SineReports(200, {{1, 3, 500}}, -100)};
}

// Exports one log in three units and as WAV, and turns each result back into counts. One expected
// list thus serves for all of them, and an error in scale, sign or order shows up as a difference.
TEST(TarvikExportTest, CsvInEachUnitAndWavReadBackToTheLogsCountsWithTheBlocksApart) {
    const TempDir dir;
    const std::string log = (dir / "log.txt").string();
    const std::vector<Block> blocks = TwoBlocks();
    WriteLog(log, IdentifiersInForce().trkprim, "2 G", blocks);
    const std::vector<Counts> expected = CountsOf(blocks, 8192);
    sim::SimulatedBus bus(sim::SimulationScenario{});

    const struct {
        std::string_view unit;
        double countsPerUnit;
        std::string_view header;
    } units[] = {{"counts", 1, "time_s,x_counts,y_counts,z_counts"},
                 {"g", 4096, "time_s,x_g,y_g,z_g"},
                 {"m/s2", 4096 / 9.80665, "time_s,x_m_s2,y_m_s2,z_m_s2"}};
    for (const auto& u : units) {
        SCOPED_TRACE(u.unit);
        // The file is named by the length of its header, 33 for counts, 18 for g and 27 for m/s2,
        // as the unit itself can contain a slash. The checks after the loop open out-33 and
        // out-18, so a changed header text changes those names too.
        const std::string csv = (dir / ("out-" + std::to_string(u.header.size()))).string();
        const ToolOutcome written =
            RunTool(bus, {"export", log, "--format", "csv", "--unit", u.unit, "--output", csv});
        ASSERT_EQ(written.status, kExitSuccess) << written.err;
        EXPECT_EQ(written.out, "");
        // Counts need no scale and give no note. For the other units the note goes to standard
        // error, which leaves the CSV itself free of it, and m/s2 is written there as m/s².
        EXPECT_EQ(written.err, u.unit == "counts" ? ""
                                                  : "tarvik: values in " +
                                                        std::string(u.unit == "g" ? "g" : "m/s²") +
                                                        ", nominal scale at 2 G\n");
        const ReadCsv read = ReadBack(testing::ReadBytes(csv), u.countsPerUnit);
        EXPECT_EQ(read.header, u.header);
        EXPECT_EQ(read.counts, expected);
        EXPECT_EQ(read.gapsAfter, std::vector<std::size_t>{300});
        // The size is asserted because the next lines index up to 499, whose time is 499 times
        // 0.008 s.
        ASSERT_EQ(read.times.size(), 500u);
        EXPECT_EQ(read.times[0], "0.000");
        EXPECT_EQ(read.times[300], "2.400");  // the second block goes on from the first
        EXPECT_EQ(read.times[499], "3.992");
    }
    const std::string counts = testing::ReadBytes(dir / "out-33");
    EXPECT_TRUE(counts.starts_with("time_s,x_counts,y_counts,z_counts\n0.000,0,0,0\n"));
    // Checks the empty line and the line after it together. -100 counts over 4096 is -0.024414 g.
    EXPECT_NE(testing::ReadBytes(dir / "out-18").find("\n\n2.400,-0.024414,-0.024414,-0.024414\n"),
              std::string::npos);

    // Without --output the same bytes go to standard output.
    EXPECT_EQ(RunTool(bus, {"export", log, "--format", "csv"}).out, counts);

    const std::string wav = (dir / "out.wav").string();
    const ToolOutcome written = RunTool(bus, {"export", log, "--format", "wav", "--output", wav});
    ASSERT_EQ(written.status, kExitSuccess) << written.err;
    EXPECT_EQ(written.err, "");
    const std::string bytes = testing::ReadBytes(wav);
    // The extremes become 8191 * 4 = 32764 and -8192 * 4 = -32768, which still fit 16 bits.
    // Comparing with the flat list also shows that a WAV joins the blocks with nothing between
    // them.
    EXPECT_EQ(Scaled(ReadWav(bytes), 4), expected);  // 14 bits times 4 fill 16
    EXPECT_EQ(RunTool(bus, {"export", log, "--format", "wav"}).out, bytes);
}

// Reports are 8 ms apart, so a time maps to an index: 2 s is report 250 and 3 s is report 375. The
// start belongs to the span and the end does not.
TEST(TarvikExportTest, FromAndToSelectReportsByTimeAcrossBlocksAndAnEmptySpanIsAnError) {
    const TempDir dir;
    const std::string log = (dir / "log.txt").string();
    const std::vector<Block> blocks = TwoBlocks();
    WriteLog(log, IdentifiersInForce().trkprim, "2 G", blocks);
    const std::vector<Counts> all = CountsOf(blocks, 8192);
    sim::SimulatedBus bus(sim::SimulationScenario{});

    const ToolOutcome csv = RunTool(bus, {"export", log, "--format=csv", "--from=2", "--to=3"});
    ASSERT_EQ(csv.status, kExitSuccess) << csv.err;
    const ReadCsv read = ReadBack(csv.out, 1);
    ASSERT_EQ(read.times.size(), 125u);
    EXPECT_EQ(read.times.front(), "2.000");
    EXPECT_EQ(read.times.back(), "2.992");
    // Counted from the first report exported: the block ends at 300, and 300 - 250 is 50.
    EXPECT_EQ(read.gapsAfter, std::vector<std::size_t>{50});
    EXPECT_EQ(read.counts, std::vector<Counts>(all.begin() + 250, all.begin() + 375));

    // A span that starts in the second block has no empty line before its first report.
    const ToolOutcome later = RunTool(bus, {"export", log, "--format=csv", "--from=2.5"});
    // 2.5 s falls between reports 312 and 313, both past the block boundary at 300.
    EXPECT_EQ(ReadBack(later.out, 1).gapsAfter, std::vector<std::size_t>{});

    const ToolOutcome wav = RunTool(bus, {"export", log, "--format=wav", "--to=0.5"});
    ASSERT_EQ(wav.status, kExitSuccess) << wav.err;
    // 0.5 s is 62.5 reports, so reports 0 to 62 are in, the last of them at 0.496 s: 63 in all.
    EXPECT_EQ(Scaled(ReadWav(wav.out), 4), std::vector<Counts>(all.begin(), all.begin() + 63));

    const std::string output = (dir / "none.csv").string();
    // The log's last report is at 3.992 s, so a span from 4 s on is empty. Both formats must fail
    // with the same message and leave nothing behind; the one file still in the directory is the
    // log.
    for (const std::string_view format : {"csv", "wav"}) {
        SCOPED_TRACE(format);
        const ToolOutcome none = RunTool(bus, {"export", log, "--format", format, "--from", "4",
                                               "--to", "5.5", "--output", output});
        EXPECT_EQ(none.status, kExitFailure);
        EXPECT_EQ(none.err,
                  "tarvik: the report log '" + log + "' holds no report from 4 s to 5.5 s\n");
        EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_EQ(testing::FilesIn(dir.Path()), 1u) << "no temporary file is left";
    }
    EXPECT_EQ(RunTool(bus, {"export", log, "--format=csv", "--from=9"}).err,
              "tarvik: the report log '" + log + "' holds no report from 9 s on\n");
}

TEST(TarvikExportTest, ATrkbasLogScalesItsTenBitsAndItsRangeAndAnUnknownRangeGivesCountsOnly) {
    const TempDir dir;
    const std::string log = (dir / "bas.txt").string();
    // 4 G is 128 counts per g around 512.
    const std::vector<Block> blocks = {{{512 + 128, 512 - 256, 1023, 0}, {0, 512, 513, 0}}};
    // Less 512, the reports are (128, -256, 511) and (-512, 0, 1), which takes in both ends of the
    // ten bits.
    WriteLog(log, IdentifiersInForce().trkbas, "4 G", blocks);
    sim::SimulatedBus bus(sim::SimulationScenario{});

    const ToolOutcome g = RunTool(bus, {"export", log, "--format", "csv", "--unit", "g"});
    ASSERT_EQ(g.status, kExitSuccess) << g.err;
    // 511 / 128 is 3.9921875 and 1 / 128 is 0.0078125. Both lie exactly halfway at the sixth
    // decimal and go to the even digit, hence 3.992188 but 0.007812.
    EXPECT_EQ(g.out,
              "time_s,x_g,y_g,z_g\n0.000,1.000000,-2.000000,3.992188\n"
              "0.008,-4.000000,0.000000,0.007812\n");
    const ToolOutcome wav = RunTool(bus, {"export", log, "--format", "wav"});
    // Ten bits need a factor of 64 to fill 16, where the 14-bit sensor has 4: -512 * 64 is -32768.
    EXPECT_EQ(ReadWav(wav.out),
              (std::vector<Counts>{{128 * 64, -256 * 64, 511 * 64}, {-32768, 0, 64}}));

    const std::string unknown = (dir / "unknown.txt").string();
    // The same reports under a header without a range: g is refused with nothing on standard
    // output, while counts, which need no scale, still succeed.
    WriteLog(unknown, IdentifiersInForce().trkbas, "N/A", blocks);
    const ToolOutcome refused = RunTool(bus, {"export", unknown, "--format", "csv", "--unit", "g"});
    EXPECT_EQ(refused.status, kExitFailure);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "tarvik: the report log '" + unknown +
                               "' can be exported in counts only: the range is not known\n");
    EXPECT_EQ(RunTool(bus, {"export", unknown, "--format", "csv"}).status, kExitSuccess);

    const ToolOutcome missing =
        RunTool(bus, {"export", (dir / "nothing").string(), "--format", "csv"});
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_NE(missing.err.find("cannot read the report log '"), std::string::npos);
}

TEST(TarvikExportTest, ASensorsCalibrationIsUsedAndAMalformedFileIsToldWithItsLine) {
    const TempDir dir;
    const std::string log = (dir / "log.txt").string();
    // At the nominal scale this single report is 1 g, 0 g and -0.5 g. The calibrated figure takes
    // off the offset and then divides by the gain: (1 - 0.02) / 1.25 is 0.784 on X, and (-0.5 +
    // 0.5) / 1 is 0 on Z.
    WriteLog(log, IdentifiersInForce().trkprim, "2 G", {{{8192 + 4096, 8192, 8192 - 2048, 0}}});
    sim::SimulatedBus bus(sim::SimulationScenario{});
    const std::filesystem::path file = CalibrationFilePath();
    std::filesystem::create_directories(file.parent_path());
    SensorCalibration calibration;
    calibration[0] = {0.02, 1.25};  // x reads 0.02 + 1.25 g for 1 g... and 1 g for 0.784 g
    calibration[2] = {-0.5, 1};
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before the tool reads it.
    std::ofstream(file) << CalibrationFileText({{"P1", calibration}});

    const ToolOutcome calibrated = RunTool(bus, {"export", log, "--format=csv", "--unit=g"});
    ASSERT_EQ(calibrated.status, kExitSuccess) << calibrated.err;
    EXPECT_EQ(calibrated.err, "tarvik: values in g, calibrated scale at 2 G\n");
    EXPECT_EQ(Lines(calibrated.out).at(1), "0.000,0.784000,0.000000,0.000000");

    // Opening the file again replaces its text. The bad value stands on the second line, which is
    // the 2 looked for in the message.
    std::ofstream(file) << "[P1]\nx_gain = fast\n";
    const ToolOutcome nominal = RunTool(bus, {"export", log, "--format=csv", "--unit=g"});
    ASSERT_EQ(nominal.status, kExitSuccess) << nominal.err;
    EXPECT_NE(nominal.err.find(file.filename().string() + ":2: "), std::string::npos)
        << nominal.err;
    EXPECT_NE(nominal.err.find("; using the nominal scale\ntarvik: values in g, nominal scale"),
              std::string::npos)
        << nominal.err;
    // X and Z are back at their nominal figures: a malformed file does not stop the export, and
    // nothing of the earlier calibration remains.
    EXPECT_EQ(Lines(nominal.out).at(1), "0.000,1.000000,0.000000,-0.500000");
}

// Calls the command directly, because the console's flags have to be set by hand. The log named
// does not exist, yet the answer is a usage error about the terminal, so that check comes before
// any complaint about the log.
TEST(TarvikExportTest, WavIsRefusedOnATerminal) {
    std::ostringstream out;
    std::ostringstream err;
    Invocation invocation;
    invocation.command = Command::Export;
    invocation.logPath = "whatever.txt";
    invocation.format = ExportFormat::Wav;
    EXPECT_EQ(ExportCommand(invocation, Console{out, err, false, true}), kExitUsage);
    EXPECT_EQ(err.str(),
              "tarvik: WAV is binary and standard output is a terminal; name a file with "
              "--output or send standard output elsewhere\n");
    EXPECT_EQ(out.str(), "");
}

// Covers two sensors with different zero points, scales and range registers. P1's raw 12288 and
// 6144 are 8192 + 4096 and 8192 - 2048, so 1 g and -0.5 g; B1's 640 and 384 are 128 either side of
// 512, so 1 g and -1 g.
TEST(TarvikStreamUnitTest, StreamsTheAccelerationInGOrMetresPerSecondSquaredAtTheRangeSet) {
    // 4096 is 1 g in the acceleration field; 0x04 in the range register 0x35 is 2 G. The
    // TRKBAS's 0x08 in 0x14 is 4 G, 128 counts per g around 512.
    const auto bus = BusOf(R"({"sensors": [
        {"serial": "P1", "product": "TRKPRIM", "acceleration": [4096, -2048, 0],
         "registers": {"0x35": "0x04"}},
        {"serial": "B1", "product": "TRKBAS", "stream": [[640, 384, 512]],
         "registers": {"0x14": "0x08"}},
        {"serial": "X1", "product": 291}]})");
    const struct {
        std::vector<std::string_view> arguments;
        std::string out;
        std::string err;
    } cases[] = {
        {{"stream", "P1", "--unit", "g", "--count", "2"},
         "1.000000\t-0.500000\t0.000000\n1.000000\t-0.500000\t0.000000\n",
         "tarvik: values in g, nominal scale at 2 G\n"},
        {{"stream", "P1", "--unit", "m/s2"},
         "9.806650\t-4.903325\t0.000000\n",
         "tarvik: values in m/s², nominal scale at 2 G\n"},
        {{"stream", "P1", "--unit", "counts"}, "12288\t6144\t8192\n", ""},
        {{"stream", "B1", "--unit", "g"},
         "1.000000\t-1.000000\t0.000000\n",
         "tarvik: values in g, nominal scale at 4 G\n"},
    };
    for (const auto& c : cases) {
        // The trace takes the sensor from argument 1 and the unit from argument 3, so a new case
        // must keep that order and have at least four arguments.
        SCOPED_TRACE(std::string(c.arguments[1]) + " " + std::string(c.arguments[3]));
        const ToolOutcome outcome = RunTool(*bus, c.arguments);
        EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
    // X1 has a bare product number in place of a known model, so there is no scale to turn its
    // counts into g.
    const ToolOutcome unknown = RunTool(*bus, {"stream", "X1", "--unit", "g"});
    EXPECT_EQ(unknown.status, kExitFailure);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err,
              "tarvik: the sensor 'X1' can be streamed in counts only: the sensor model is not "
              "known\n");
}

}  // namespace
}  // namespace tarvik::cli
