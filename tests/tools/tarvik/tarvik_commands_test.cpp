/*
 * Runs the tool's commands against simulated or scripted sensors and compares exit status,
 * standard output and standard error with what is expected. Sensors are described in JSON for
 * BusOf or added to a scripted bus, RunTool runs one command line on that bus, and Lines,
 * AfterTime or ReportLogLines cut the result into comparable pieces. The scripted bus also records
 * exchanges, so a test can show that nothing was sent. State lives as long as the bus or the
 * temporary directory, so a later run sees settings and files left by an earlier one. The spectrum
 * tests work from report logs written beforehand and use an empty bus.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <thread>

#include "recorder/core/record_file.h"
#include "report_log/report_log_reader.h"
#include "report_log/report_log_save.h"
#include "sensor/identifiers.h"
#include "sim/simulated_bus.h"
#include "sim/simulation_scenario.h"
#include "tests/support/scripted_bus.h"
#include "tests/support/scripted_sensor.h"
#include "tests/support/sine_reports.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_outcome.h"
#include "tests/tools/tarvik/line_text.h"
#include "tests/tools/tarvik/still_sensor_capture.h"
#include "tests/tools/tarvik/tool_run.h"
#include "tools/tarvik/commands/commands.h"
#include "trace/core/live_record_file.h"

namespace tarvik::cli {
namespace {

using testing::AfterTime;
using testing::Lines;
using testing::TempDir;
using testing::ToolOutcome;

// The five sensors each bring one listing rule: F1 has a foreign vendor id and is left out, B1
// lists its command interface first and still appears once, and X1 has a product without a name,
// so its id 291 is printed as four hex digits, 0x0123. The last serial leaves ASCII and must come
// out as UTF-8.
TEST(TarvikListTest, ShowsEverySensorOfTheVendorInEnumerationOrder) {
    const auto bus = BusOf(R"({"sensors": [
        {"serial": "P1", "product": "TRKPRIM"},
        {"serial": "F1", "product": "TRKPRIM", "vendor": 1},
        {"serial": "B1", "product": "TRKBAS", "order": "command-first"},
        {"serial": "X1", "product": 291},
        {"serial": "Mëss-Ω", "product": "TRKPRIM"}]})");
    const ToolOutcome outcome = RunTool(*bus, {"list"});
    EXPECT_EQ(outcome.status, kExitSuccess);
    EXPECT_EQ(outcome.out, "TRKPRIM\tP1\nTRKBAS\tB1\n0x0123\tX1\nTRKPRIM\tMëss-Ω\n");
    EXPECT_EQ(outcome.err, "");

    // Finding nothing is a success, not a failure. The hint goes to standard error so that a
    // script reading standard output gets an empty list rather than a sentence.
    const auto empty = BusOf(R"({"sensors": []})");
    const ToolOutcome none = RunTool(*empty, {"list"});
    EXPECT_EQ(none.status, kExitSuccess);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err,
              "tarvik: no sensor found; 'tarvik devices' shows what is connected and why it is "
              "not listed\n");
}

TEST(TarvikCommandsTest, ASensorThatCannotBeUsedFailsWithStatusOne) {
    // Neither sensor is a TRKPRIM, so the same bus serves for unknown serials and for sensors that
    // are found but whose model does not fit the command.
    const auto bus = BusOf(R"({"sensors": [
        {"serial": "B1", "product": "TRKBAS"},
        {"serial": "X1", "product": 291}]})");
    const struct {
        std::vector<std::string_view> arguments;
        std::string_view message;
    } cases[] = {
        {{"settings", "nope"}, "tarvik: no sensor with the serial 'nope'\n"},
        {{"set-range", "nope", "1"}, "tarvik: no sensor with the serial 'nope'\n"},
        {{"set-bandwidth", "nope", "1"}, "tarvik: no sensor with the serial 'nope'\n"},
        {{"record", "nope"}, "tarvik: no sensor with the serial 'nope'\n"},
        {{"stream", "nope"}, "tarvik: no sensor with the serial 'nope'\n"},
        {{"settings", ""}, "tarvik: no sensor with the serial ''\n"},
        {{"settings", "\xff"}, "tarvik: no sensor with the serial '\\xFF'\n"},
        {{"record", "B1\xE2\x80\x8B"}, "tarvik: no sensor with the serial 'B1\\u200B'\n"},
        {{"record", "B1"},
         "tarvik: the sensor 'B1' is a TRKBAS; record reads TRKPRIM sensors only\n"},
        {{"settings", "X1"},
         "tarvik: the sensor 'X1' is a product 0x0123 whose settings are unknown\n"},
    };
    for (const auto& c : cases) {
        // The trace reads the first two arguments, so each case needs a command and a serial.
        SCOPED_TRACE(std::string(c.arguments[0]) + " " + std::string(c.arguments[1]));
        const ToolOutcome outcome = RunTool(*bus, c.arguments);
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.message);
    }
}

// The refused sensor is still enumerated, so its serial is found and the failure comes from
// opening it. Comparing the whole of standard error proves that the reason is given once, even
// though the sensor has two interfaces that both refuse.
TEST(TarvikCommandsTest, ASensorThatCannotBeOpenedSaysWhyOnceWithStatusOne) {
    testing::ScriptedBus bus;
    testing::AddScriptedSensor(
        bus, "d", u"D",
        platform::OpenFailure{platform::OpenFailure::Kind::PermissionDenied, "Permission denied"});
    const std::vector<std::vector<std::string_view>> invocations = {
        {"settings", "D"}, {"set-range", "D", "1"}, {"record", "D"}, {"stream", "D"}};
    for (const auto& arguments : invocations) {
        SCOPED_TRACE(arguments[0]);
        const ToolOutcome outcome = RunTool(bus, arguments);
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err,
                  "tarvik: the sensor 'D' cannot be opened: permission denied: the udev rule is "
                  "missing or does not match (see 'tarvik devices' and 'man tarvik')\n");
    }
    // A refused open must end the command before any report goes out; an exchange recorded here
    // would mean that it carried on regardless.
    EXPECT_TRUE(bus.Exchanges().empty());
}

// The steps run in order on one bus and build on each other: the second "settings P1" shows 6 and
// 9 only because the two set commands before it changed the simulated registers. Reordering or
// removing a step changes what the later ones must show.
TEST(TarvikSettingsTest, ShowsAndSetsCodesWithTheirTextsAndKeepsThem) {
    // The codes are bit fields within the registers. For a TRKPRIM, 0x35 = 0x07 gives range 0x07
    // >> 1 = 3 and 0x20 = 0x45 gives bandwidth 0x45 >> 4 = 4. For a TRKBAS both share 0x14: 0x12
    // gives range 2 from bits 3 and 4, and bandwidth 2 from the low three bits. P2 has no 0x35 and
    // reads as range 0, while its bandwidth code 15 has no text and is shown as "?".
    const auto bus = BusOf(R"({"sensors": [
        {"serial": "P1", "product": "TRKPRIM", "registers": {"0x35": "0x07", "0x20": "0x45"}},
        {"serial": "P2", "product": "TRKPRIM", "registers": {"0x20": "0xF0"}},
        {"serial": "B1", "product": "TRKBAS", "order": "command-first",
         "registers": {"0x14": "0x12"}}]})");
    // The same code means different things on the two models: range 2 is 8 G on the TRKBAS, while
    // the TRKPRIM shows 3 G for code 3 and 1 G for code 0. Each set command prints both settings,
    // so a step also shows that the setting it did not name kept its value, which matters most on
    // the TRKBAS with its shared register.
    const struct {
        std::vector<std::string_view> arguments;
        std::string_view shown;
    } steps[] = {
        {{"settings", "P1"}, "range\t3\t3 G\nbandwidth\t4\t150 Hz\n"},
        {{"set-range", "P1", "6"}, "range\t6\t16 G\nbandwidth\t4\t150 Hz\n"},
        {{"set-bandwidth", "P1", "9"}, "range\t6\t16 G\nbandwidth\t9\tBand-pass\n"},
        {{"settings", "P1"}, "range\t6\t16 G\nbandwidth\t9\tBand-pass\n"},
        {{"settings", "P2"}, "range\t0\t1 G\nbandwidth\t15\t?\n"},
        {{"set-bandwidth", "P2", "0"}, "range\t0\t1 G\nbandwidth\t0\t10 Hz\n"},
        {{"settings", "B1"}, "range\t2\t8 G\nbandwidth\t2\t100 Hz\n"},
        {{"set-range", "B1", "0"}, "range\t0\t2 G\nbandwidth\t2\t100 Hz\n"},
        {{"set-bandwidth", "B1", "6"}, "range\t0\t2 G\nbandwidth\t6\t1500 Hz\n"},
        {{"settings", "B1"}, "range\t0\t2 G\nbandwidth\t6\t1500 Hz\n"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.arguments[0]) + " " + std::string(step.arguments[1]));
        const ToolOutcome outcome = RunTool(*bus, step.arguments);
        EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
        EXPECT_EQ(outcome.out, step.shown);
    }
}

// A code out of range is a mistake in the command line, so the status is kExitUsage, unlike the
// kExitFailure of a sensor that does not cooperate. The limits come from the model, so the sensor
// has to be looked up before the code can be judged.
TEST(TarvikSettingsTest, ACodeOutsideTheModelsListIsRefusedWithNothingSent) {
    testing::ScriptedBus bus;
    const struct {
        const char* path;
        std::uint16_t product;
        std::u16string serial;
    } sensors[] = {{"p", PRODUCT_ID_TRKPRIM, u"P1"}, {"b", PRODUCT_ID_TRKBAS, u"B1"}};
    for (const auto& sensor : sensors) {
        // Only the command interface is added, as settings need no stream. make_shared zeroes the
        // 0x80 registers, and each sensor gets an array of its own, so the interface could answer
        // if a command wrongly went ahead, and the exchange would be recorded.
        bus.Add(testing::CommandInterface(sensor.path, sensor.serial, sensor.product,
                                          std::make_shared<std::uint8_t[]>(0x80)));
    }
    // Each code lies just outside its list: 7 after 0 to 6, 10 after 0 to 9, 3 after 0 to 2, and
    // -1 below the first. The last also shows that a leading minus is read as a number here and
    // not as an option.
    const struct {
        std::vector<std::string_view> arguments;
        std::string_view message;
    } cases[] = {
        {{"set-range", "P1", "7"}, "tarvik: a TRKPRIM offers range codes 0 to 6, not 7\n"},
        {{"set-bandwidth", "P1", "10"},
         "tarvik: a TRKPRIM offers bandwidth codes 0 to 9, not 10\n"},
        {{"set-range", "B1", "3"}, "tarvik: a TRKBAS offers range codes 0 to 2, not 3\n"},
        {{"set-bandwidth", "B1", "-1"}, "tarvik: a TRKBAS offers bandwidth codes 0 to 6, not -1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arguments[0]) + " " + std::string(c.arguments[2]));
        const ToolOutcome outcome = RunTool(bus, c.arguments);
        EXPECT_EQ(outcome.status, kExitUsage);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.message);
    }
    // Covers all the cases at once: not even a read of the current settings may happen before the
    // code is refused.
    EXPECT_TRUE(bus.Exchanges().empty());
}

TEST(TarvikSettingsTest, ASettingThatDoesNotReadBackFailsWithStatusOne) {
    const auto bus = BusOf(R"({"sensors": [{"serial": "P1", "product": "TRKPRIM"}]})");
    // With reads failing, the codes come back as 0, shown as 1 G and 10 Hz. The test asks for
    // range 3 because a request for code 0 would look the same as the value shown after a failed
    // read.
    bus->SetReadsFail(u"P1", true);
    const ToolOutcome outcome = RunTool(*bus, {"set-range", "P1", "3"});
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.out, "range\t0\t1 G\nbandwidth\t0\t10 Hz\n") << "what was read back";
    EXPECT_EQ(outcome.err, "tarvik: the sensor 'P1' did not take range code 3\n");
}

// The expected angles follow from the counts. For S1 the length of (1000, -2000, 7000) is about
// 7348.5, so the first angle is asin(-2000 / 7348.5) = -15.793 degrees, the second asin(1000 /
// 7348.5) = 7.821, and the third -acos(7000 / 7348.5) = -17.715. The first angle therefore belongs
// to Y and the second to X.
TEST(TarvikRecordTest, PrintsOneLinePerSampleWithTheRecordersAnglesAndAFullStop) {
    const auto bus = BusOf(R"({"sensors": [
        {"serial": "S0", "product": "TRKPRIM", "acceleration": [0, 0, 8191]},
        {"serial": "S1", "product": "TRKPRIM", "acceleration": [1000, -2000, 7000]},
        {"serial": "S2", "product": "TRKPRIM", "acceleration": [4096, 0, 0]},
        {"serial": "S3", "product": "TRKPRIM", "acceleration": [0, 0, -8191], "order": "command-first"},
        {"serial": "S4", "product": "TRKPRIM", "acceleration": [100, 100, 0]},
        {"serial": "S5", "product": "TRKPRIM", "acceleration": [0, 0, 0]}]})");
    // These are the edges of the formula. S0 must print 0.000 and not a negative zero, S3 points
    // straight down and reaches -180, S4 has no Z part and gives -90, and S5 has length zero, so
    // there is no direction and all three angles are NaN.
    const struct {
        std::string_view serial;
        std::string_view fields;
    } cases[] = {
        {"S0", "0;0;8191;0.000;0.000;0.000;"},
        {"S1", "1000;-2000;7000;-15.793;7.821;-17.715;"},
        {"S2", "4096;0;0;0.000;90.000;-90.000;"},
        {"S3", "0;0;-8191;0.000;0.000;-180.000;"},
        {"S4", "100;100;0;45.000;45.000;-90.000;"},
        {"S5", "0;0;0;NaN;NaN;NaN;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.serial));
        const ToolOutcome outcome =
            RunTool(*bus, {"record", c.serial, "--interval", "8", "--count", "3"});
        EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
        const std::vector<std::string> lines = Lines(outcome.out);
        ASSERT_EQ(lines.size(), 3u);
        for (const std::string& line : lines) {
            // The time of day differs from run to run, so AfterTime checks only its form and
            // removes it; a line without a proper time gives a note that cannot equal the fields.
            EXPECT_EQ(AfterTime(line), c.fields);
        }
    }
}

TEST(TarvikRecordTest, OutputIsANewRecordFileAsTheRecorderWritesIt) {
    const auto bus = BusOf(R"({"sensors": [
        {"serial": "P1", "product": "TRKPRIM", "acceleration": [1000, -2000, 7000]}]})");
    TempDir dir;
    const std::string path = (dir / "samples.csv").string();
    {
        // The inner scope closes the stream, so the old text is on disk before the tool runs.
        // Should any of it survive, the file would no longer read as UTF-16LE ASCII and the line
        // checks below would fail.
        std::ofstream old(path);
        old << "an older file that is emptied first\n";
    }
    // An existing output needs --force; without it the run would be refused instead of emptying
    // the file.
    const ToolOutcome outcome = RunTool(
        *bus, {"record", "P1", "--interval", "8", "--count", "3", "--output", path, "--force"});
    EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
    EXPECT_EQ(outcome.out, "");

    const std::vector<std::string> lines = Lines(testing::ReadUtf16LeAscii(path), "\r\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0] + "\r\n", recorder::kRecordHeader);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The file writes decimal commas where standard output has full stops: -15,793 here,
        // -15.793 in the test above.
        EXPECT_EQ(AfterTime(lines[i]), "1000;-2000;7000;-15,793;7,821;-17,715;");
    }
}

TEST(TarvikRecordTest, AnOutputThatCannotBeOpenedFailsWithTheSystemsReason) {
    const auto bus = BusOf(R"({"sensors": [{"serial": "P1", "product": "TRKPRIM"}]})");
    TempDir dir;
    const std::string missing = (dir / "missing" / "samples.csv").string();
    const std::string held = (dir / "held.csv").string();
    // A false result means success here. The file is created first and then opened by the holder,
    // which must stay alive until the loop is done, because its open handle is what makes the file
    // count as in use.
    ASSERT_FALSE(recorder::RecordFile::Create(held));
    recorder::RecordFile holder;
    ASSERT_FALSE(holder.OpenForAppend(held));

    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {missing,
         "tarvik: cannot create the record file '" + missing + "': No such file or directory\n"},
        {held, "tarvik: cannot create the record file '" + held +
                   "': The file is in use by another program.\n"},
    };
    for (const auto& c : cases) {
        // With --force the held file gets past the check for an existing output, so the failure
        // seen is the one from opening it.
        const ToolOutcome outcome = RunTool(*bus, {"record", "P1", "--output", c.path, "--force"});
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.message);
    }
    // Two bytes per character of the header, as the file is UTF-16 without a byte order mark. A
    // tool that emptied the file before noticing the holder would leave a different size.
    EXPECT_EQ(testing::ReadBytes(held).size(), recorder::kRecordHeader.size() * 2)
        << "a held file is left as it was";
}

TEST(TarvikStreamTest, PrintsTheRawValuesOfConsecutiveStreamReports) {
    // The two reports alternate and differ in each value, so neighbouring lines can be told apart.
    // The values reach 65535 to show that they are printed unsigned and without the neutral count
    // taken off.
    const auto bus = BusOf(R"({"sensors": [
        {"serial": "B1", "product": "TRKBAS", "stream": [[512, 0, 1023], [65535, 1, 256]]}]})");
    const ToolOutcome outcome = RunTool(*bus, {"stream", "B1", "--count", "6"});
    EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
    const std::vector<std::string> lines = Lines(outcome.out);
    ASSERT_EQ(lines.size(), 6u);
    const std::string first = "512\t0\t1023";
    const std::string second = "65535\t1\t256";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        // The run may begin at either report, so the test does not fix which comes first. From
        // then on they must take turns: a report printed twice, or a single one skipped, would put
        // two equal lines side by side.
        EXPECT_TRUE(lines[i] == first || lines[i] == second) << lines[i];
        if (i > 0) {
            EXPECT_NE(lines[i], lines[i - 1]) << "each line is a report of its own";
        }
    }
}

TEST(TarvikCaptureTest, WritesAReportLogWithTheSensorsSettingsThatTheViewerReadsBack) {
    // kStillSensor leaves its JSON object open so that a test can add fields to it; the closing
    // brace has to be supplied here.
    const auto bus = BusOf(std::string(R"({"sensors": [)") + std::string(kStillSensor) + "}]}");
    TempDir dir;
    const std::string path = (dir / "run.csv").string();
    const ToolOutcome outcome =
        RunTool(*bus, {"capture", "P1", "--count", "250", "--output", path});
    EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");

    const std::vector<std::string> lines = ReportLogLines(path);
    ASSERT_EQ(lines.size(), 7u + 1 + 250 + 1);
    EXPECT_EQ(lines[0], "---INFO---");
    EXPECT_EQ(lines[1], "---Descriprion of report: Counter;X;Y;Z;Second;---");
    EXPECT_EQ(lines[2], "Device: 1");
    EXPECT_EQ(lines[3], "Serial: P1");
    // The date changes with each run, so only its prefix and its length of 19 characters are
    // checked.
    EXPECT_TRUE(lines[4].starts_with("Date: ") && lines[4].size() == 6 + 19) << lines[4];
    EXPECT_EQ(lines[5], "Range: 2 G");
    EXPECT_EQ(lines[6], "Bandwidth: 1200 Hz");
    EXPECT_EQ(lines[7], "---BEGIN---");
    for (int counter = 1; counter <= 250; ++counter) {
        ASSERT_EQ(lines[7 + counter], StillLine(counter));
    }
    EXPECT_EQ(lines.back(), "---END---");

    // Reading the log back adds the neutral count again: the line "0; 1; -2" becomes 8192, 8193,
    // 8190. Report 250 carries second mark 250 / 125 = 2. The error is asserted first because the
    // reports are dereferenced after it.
    const report_log::ReportLogReading reading = report_log::ReadReportLogFile(path);
    ASSERT_FALSE(reading.error) << reading.error.message();
    EXPECT_EQ(reading.dataLines, 250u);
    EXPECT_EQ(reading.reports->back(), (report_log::Report{8192, 8193, 8190, 2}));
}

TEST(TarvikCaptureTest, TheHeaderSaysNotAvailableWhereASettingHasNoText) {
    const auto bus = BusOf(R"({"sensors": [
        {"serial": "B1", "product": "TRKBAS", "registers": {"0x14": "0x0A"}, "stream": [[512, 512, 512]]},
        {"serial": "P7", "product": "TRKPRIM", "registers": {"0x35": "0x0E", "0x20": "0xA0"}},
        {"serial": "X1", "product": 291}]})");
    // B1 holds 0x0A in its shared register: bits 3 and 4 give range 1, shown as 4 G, and the low
    // bits give bandwidth 2, shown as 100 Hz. P7 has range 0x0E >> 1 = 7 and bandwidth 0xA0 >> 4 =
    // 10, each one past the model's list. X1 is a product whose settings are unknown, yet capture
    // still works; its device number is 291 in hex.
    const struct {
        std::string_view serial;
        std::string device, range, bandwidth;
    } cases[] = {
        {"B1", "Device: 2", "Range: 4 G", "Bandwidth: 100 Hz"},
        {"P7", "Device: 1", "Range: N/A", "Bandwidth: N/A"},
        {"X1", "Device: 123", "Range: N/A", "Bandwidth: N/A"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.serial));
        const std::string path = (dir / (std::string(c.serial) + ".csv")).string();
        const ToolOutcome outcome =
            RunTool(*bus, {"capture", c.serial, "--output", path, "--count", "1"});
        EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
        const std::vector<std::string> lines = ReportLogLines(path);
        // Seven header lines, two markers and the one report.
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[2], c.device);
        EXPECT_EQ(lines[5], c.range);
        EXPECT_EQ(lines[6], c.bandwidth);
    }
    // B1 streams 512 on each axis and 512 - 8192 = -7680, so the printed values of a TRKBAS do not
    // centre on zero.
    const ToolOutcome b1 = RunTool(*bus, {"capture", "B1", "--count", "1"});
    EXPECT_EQ(b1.out, "1;\t-7680;\t-7680;\t-7680;\t0;\n") << "8192 is taken off every model";
}

TEST(TarvikCaptureTest, WithoutOutputPrintsTheDataLinesWithLineFeeds) {
    const auto bus = BusOf(std::string(R"({"sensors": [)") + std::string(kStillSensor) + "}]}");
    const ToolOutcome outcome = RunTool(*bus, {"capture", "P1", "--count", "126"});
    EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
    std::string expected;
    for (int counter = 1; counter <= 126; ++counter) {
        expected += StillLine(counter) + "\n";
    }
    EXPECT_EQ(outcome.out, expected);
    EXPECT_EQ(outcome.err, "");
}

TEST(TarvikCaptureTest, ASensorThatGoesAwayEndsTheBlockAndFailsWithStatusOne) {
    TempDir dir;
    const std::string path = (dir / "run.csv").string();
    // A new bus is made for each pass because the sensor of the previous one has been unplugged.
    // Only the first pass writes the file, so --force is not needed.
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile ? "report log" : "standard output");
        const auto bus = BusOf(std::string(R"({"sensors": [)") + std::string(kStillSensor) +
                               R"(, "unplug_ms": 300}]})");
        // No --count is given, so the unplugging is what ends the run. The views point into path,
        // which outlives the call.
        std::vector<std::string_view> arguments{"capture", "P1"};
        if (toFile) {
            arguments.insert(arguments.end(), {"--output", path});
        }
        const ToolOutcome outcome = RunTool(*bus, arguments);
        EXPECT_EQ(outcome.status, kExitFailure);
        const std::string message = "tarvik: the sensor 'P1' went away after ";
        ASSERT_TRUE(outcome.err.starts_with(message)) << outcome.err;
        // How many reports fit into 300 ms depends on timing, so the number is read from the
        // message and then held against the lines. stoul stops at the space after the digits, and
        // the next check rebuilds the whole message to catch anything extra.
        const std::size_t reports = std::stoul(outcome.err.substr(message.size()));
        EXPECT_EQ(outcome.err, message + std::to_string(reports) + " reports\n");
        const std::vector<std::string> lines = toFile ? ReportLogLines(path) : Lines(outcome.out);
        const std::size_t firstData = toFile ? 8 : 0;
        // The end marker counts as a line of its own: even a capture that fails has to close its
        // block, so that the log stays readable.
        ASSERT_EQ(lines.size(), firstData + reports + (toFile ? 1 : 0));
        for (std::size_t i = 0; i < reports; ++i) {
            EXPECT_EQ(lines[firstData + i], StillLine(static_cast<int>(i) + 1));
        }
        if (toFile) {
            EXPECT_EQ(lines.back(), "---END---");
        }
    }
}

TEST(TarvikCaptureTest, AReportLogThatCannotBeWrittenFailsWithTheReason) {
    const auto bus = BusOf(std::string(R"({"sensors": [)") + std::string(kStillSensor) + "}]}");
    TempDir dir;
    const std::string missing = (dir / "missing" / "run.csv").string();
    const std::string held = (dir / "held.csv").string();
    // The live record file stays open in holder for the whole test, which is what makes the second
    // case fail as being in use.
    trace::LiveRecordFile holder;
    ASSERT_FALSE(holder.Create(held, report_log::ReportLogHeader{}));
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {missing,
         "tarvik: cannot create the report log '" + missing + "': No such file or directory\n"},
        {held, "tarvik: cannot create the report log '" + held +
                   "': The file is in use by another program.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ToolOutcome outcome =
            RunTool(*bus, {"capture", "P1", "--count", "2", "--output", c.path, "--force"});
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.message);
    }
}

// Device services whose first listing has a file appear, as if another program made it while
// the sensor was being looked for.
class FileAppearsWhileListing final : public platform::DeviceServices {
  public:
    // Keeps a reference to the wrapped bus, which must outlive this object.
    FileAppearsWhileListing(platform::DeviceServices& bus, std::filesystem::path path)
        : bus_(bus), path_(std::move(path)) {}
    std::vector<std::string> ListInterfaces() override {
        // A file that already exists is left alone, so if the tool did replace it, a later listing
        // would not put the expected text back and hide that.
        if (!std::filesystem::exists(path_)) {
            std::ofstream(path_) << "someone else's";
        }
        return bus_.ListInterfaces();
    }
    platform::OpenResult Open(const std::string& path, platform::OpenMode mode) override {
        return bus_.Open(path, mode);
    }
    int ChangeNotificationFd() override { return bus_.ChangeNotificationFd(); }
    bool ConsumeChanges() override { return bus_.ConsumeChanges(); }

  private:
    platform::DeviceServices& bus_;
    std::filesystem::path path_;
};

// The output does not exist when the command starts and appears while the sensor is being looked
// up. A check made only at the start would miss it, so creating the file must itself refuse an
// existing one and give the same message and status as the early check.
TEST(TarvikOutputTest, AnOutputThatAppearsAfterTheFirstLookIsNotReplaced) {
    const auto bus = BusOf(R"({"sensors": [{"serial": "P1", "product": "TRKPRIM"}]})");
    TempDir dir;
    for (const std::string_view command : {"record", "capture"}) {
        SCOPED_TRACE(command);
        const std::string path = (dir / (std::string(command) + ".csv")).string();
        FileAppearsWhileListing services(*bus, path);
        const ToolOutcome outcome = RunTool(services, {command, "P1", "--output", path});
        EXPECT_EQ(outcome.status, kExitUsage);
        EXPECT_EQ(outcome.err,
                  "tarvik: '" + path + "' exists already; add --force to replace it\n");
        EXPECT_EQ(testing::ReadBytes(path), "someone else's");
    }
}

TEST(TarvikUnplugTest, ASensorUnpluggedDuringTheRunEndsItWithStatusOneAndItsLinesWhole) {
    TempDir dir;
    const std::string path = (dir / "samples.csv").string();
    // 1000 samples at 8 ms take 8 seconds, far beyond the 300 ms until the unplugging, so the
    // requested count cannot be reached first. The record fields differ only in the decimal sign,
    // a comma in the file and a full stop on standard output.
    const struct {
        std::vector<std::string_view> arguments;
        bool toFile;
        std::string_view what;
        std::string_view fields;  // of every line, after a record line's time
    } cases[] = {
        {{"record", "P1", "--interval", "8", "--count", "1000", "--output", path},
         true,
         "samples",
         "0;0;8191;0,000;0,000;0,000;"},
        {{"record", "P1", "--interval", "8", "--count", "1000"},
         false,
         "samples",
         "0;0;8191;0.000;0.000;0.000;"},
        {{"stream", "P1", "--count", "1000"}, false, "reports", "8192\t8193\t8190"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arguments[0]) + (c.toFile ? " to a file" : ""));
        // The arguments have no --force, so a file left behind would be refused. Removing one that
        // does not exist is no error.
        std::filesystem::remove(path);
        const auto bus = BusOf(R"({"sensors": [{"serial": "P1", "product": "TRKPRIM",
            "acceleration": [0, 0, 8191], "stream": [[8192, 8193, 8190]], "unplug_ms": 300}]})");
        const ToolOutcome outcome = RunTool(*bus, c.arguments);
        EXPECT_EQ(outcome.status, kExitFailure);
        const std::string message = "tarvik: the sensor 'P1' went away after ";
        ASSERT_TRUE(outcome.err.starts_with(message)) << outcome.err;
        const std::size_t taken = std::stoul(outcome.err.substr(message.size()));
        EXPECT_EQ(outcome.err, message + std::to_string(taken) + " " + std::string(c.what) + "\n");
        EXPECT_GT(taken, 0u);
        EXPECT_LT(taken, 1000u);

        std::vector<std::string> lines =
            c.toFile ? Lines(testing::ReadUtf16LeAscii(path), "\r\n") : Lines(outcome.out);
        if (c.toFile) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front() + "\r\n", recorder::kRecordHeader);
            lines.erase(lines.begin());
        }
        // The number in the message must match the complete lines: none lost on the way to the
        // output, and none cut short when the sensor went.
        ASSERT_EQ(lines.size(), taken);
        for (const std::string& line : lines) {
            EXPECT_EQ(c.arguments[0] == "record" ? AfterTime(line) : line, c.fields);
        }
    }
}

// The strongest X, Y and Z rows of spectrum CSV: their bin numbers.
std::array<std::size_t, 3> StrongestRows(const std::string& csv) {
    // Bin 0 doubles as the answer for an axis without any positive value, since the comparison is
    // strict.
    std::array<std::size_t, 3> rows{};
    std::array<double, 3> strongest{};
    std::vector<std::string> lines = Lines(csv);
    for (std::size_t row = 1; row < lines.size(); ++row) {
        std::istringstream fields(lines[row]);
        std::string field;
        // Reads past the frequency column, leaving the stream at X.
        std::getline(fields, field, ',');
        for (std::size_t axis = 0; axis < 3; ++axis) {
            std::getline(fields, field, ',');
            // Row 0 is the column header and row 1 is bin 0, the constant part, which is skipped
            // so that it cannot pass for a vibration. Row 83 is thus bin 82.
            if (row > 1 && std::stod(field) > strongest[axis]) {
                strongest[axis] = std::stod(field);
                rows[axis] = row - 1;
            }
        }
    }
    return rows;
}

// "x: strongest peak F Hz, A counts": F and A.
std::pair<double, double> PeakOf(const std::string& line) {
    double frequency = 0;
    double amplitude = 0;
    // %*c skips the axis letter without storing it, so a full match counts two conversions, not
    // three. On a mismatch the test is marked as failed and the values not read stay 0.
    EXPECT_EQ(std::sscanf(line.c_str(), "%*c: strongest peak %lf Hz, %lf", &frequency, &amplitude),
              2)
        << line;
    return {frequency, amplitude};
}

TEST(TarvikSpectrumTest, FindsASineOnXAndAnotherOnZAtTheirFrequenciesAndAmplitudes) {
    const TempDir dir;
    testing::WriteReportLog(dir / "log",
                            {testing::SineReports(16384, {{0, 10, 1000}, {2, 23, 300}})});
    sim::SimulatedBus bus(sim::SimulationScenario{});
    const ToolOutcome outcome = RunTool(bus, {"spectrum", (dir / "log").string()});
    ASSERT_EQ(outcome.status, kExitSuccess) << outcome.err;

    const std::vector<std::string> lines = Lines(outcome.out);
    // A segment of 1024 reports gives 1024 / 2 + 1 = 513 bins, from 0 to half the report rate,
    // 62.5 Hz.
    ASSERT_EQ(lines.size(), 514u);  // the header and 513 bins
    EXPECT_EQ(lines[0], "frequency_hz,x,y,z");
    EXPECT_EQ(lines[1].substr(0, 2), "0,");
    EXPECT_EQ(lines[513].substr(0, 5), "62.5,");
    const double binWidth = 125.0 / 1024;
    const std::array<std::size_t, 3> rows = StrongestRows(outcome.out);
    // The bins are 125 / 1024 = 0.122 Hz apart, so 10 Hz falls at 81.92 and is expected in bin 82,
    // and 23 Hz at 188.4 in bin 188. Neither sine sits exactly on a bin, which is why the peak
    // frequencies and amplitudes below have a tolerance: one bin, and 2 percent.
    EXPECT_EQ(rows[0], std::lround(10 / binWidth));
    EXPECT_EQ(rows[2], std::lround(23 / binWidth));

    const std::vector<std::string> peaks = Lines(outcome.err);
    ASSERT_EQ(peaks.size(), 3u) << outcome.err;
    const auto [xFrequency, xAmplitude] = PeakOf(peaks[0]);
    const auto [zFrequency, zAmplitude] = PeakOf(peaks[2]);
    EXPECT_NEAR(xFrequency, 10, binWidth);
    EXPECT_NEAR(xAmplitude, 1000, 20);
    EXPECT_NEAR(zFrequency, 23, binWidth);
    EXPECT_NEAR(zAmplitude, 300, 6);
    EXPECT_EQ(peaks[1], "y: no peak, the axis does not vibrate");
}

TEST(TarvikSpectrumTest, AQuavernSaveAfter99SecondsReadsTheMeasuredSineNotTheNeutralFiller) {
    // 99 s of a 1000-count sine in a store that was fresh before: Save writes only those
    // reports, so the spectrum is theirs (with the 87,625 neutral lines before them it read 344.5).
    const TempDir dir;
    constexpr std::size_t kMeasured = 99 * 125;
    auto store = std::make_unique<report_log::ReportArray>();
    const auto sine = testing::SineReports(kMeasured, {{0, 10, 1000}});
    // The store keeps its newest reports at the end, so the sine fills the last 12,375 places. The
    // start index passed to the save, 100,000 - 12,375 = 87,625, marks where the measured reports
    // begin.
    std::copy(sine.begin(), sine.end(), store->end() - kMeasured);
    const std::size_t starts[] = {report_log::kReportStoreSize - kMeasured};
    ASSERT_FALSE(report_log::SaveReportLog(dir / "saved.csv", {}, *store, starts));
    EXPECT_EQ(report_log::ReadReportLogFile(dir / "saved.csv").dataLines, kMeasured);

    sim::SimulatedBus bus(sim::SimulationScenario{});
    const ToolOutcome outcome = RunTool(bus, {"spectrum", (dir / "saved.csv").string()});
    ASSERT_EQ(outcome.status, kExitSuccess) << outcome.err;
    const std::vector<std::string> peaks = Lines(outcome.err);
    ASSERT_EQ(peaks.size(), 3u) << outcome.err;
    EXPECT_NEAR(PeakOf(peaks[0]).second, 1000, 20);
}

TEST(TarvikSpectrumTest, WritesDensitiesOfTheNewestReportsToAnOutputFileOnlyWithForceOverAnother) {
    const TempDir dir;
    const std::string log = (dir / "log").string();
    const std::string csv = (dir / "out.csv").string();
    testing::WriteReportLog(log, {testing::SineReports(5000, {{1, 5, 100}})});
    sim::SimulatedBus bus(sim::SimulationScenario{});
    // The vector holds views, so the log and output paths are named strings that live through all
    // three runs.
    const std::vector<std::string_view> arguments = {
        "spectrum", log, "--density", "--last", "512", "--segment", "256", "--output", csv};

    const ToolOutcome written = RunTool(bus, arguments);
    ASSERT_EQ(written.status, kExitSuccess) << written.err;
    EXPECT_EQ(written.out, "");
    const std::string text = testing::ReadBytes(csv);
    // A header and 256 / 2 + 1 = 129 bins. They are 125 / 256 = 0.488 Hz apart, so the 5 Hz sine
    // peaks in bin 10, reported as 4.88 Hz.
    EXPECT_EQ(Lines(text).size(), 130u);
    EXPECT_NE(written.err.find("y: strongest peak 4.88 Hz, "), std::string::npos) << written.err;
    EXPECT_NE(written.err.find(" counts²/Hz"), std::string::npos) << written.err;

    const ToolOutcome refused = RunTool(bus, arguments);
    EXPECT_EQ(refused.status, kExitUsage);
    EXPECT_EQ(refused.err, "tarvik: '" + csv + "' exists already; add --force to replace it\n");

    std::vector<std::string_view> forced = arguments;
    forced.push_back("--force");
    // Index 4 is the value after --last. Analysing 4096 reports instead of 512 changes the
    // densities, so the comparison below proves that the file was replaced; a repeat of the same
    // options would give the same text.
    forced[4] = "4096";
    EXPECT_EQ(RunTool(bus, forced).status, kExitSuccess);
    EXPECT_NE(testing::ReadBytes(csv), text);
}

TEST(TarvikSpectrumTest, ALogWithoutOneSegmentInABlockIsAnErrorNamingTheFile) {
    const TempDir dir;
    const std::string log = (dir / "short").string();
    // The 2000 reports would be enough for one segment of 1024, but neither block of 1000 is. A
    // segment must not run across a block boundary, where recording was interrupted.
    testing::WriteReportLog(log, {testing::SineReports(1000, {}), testing::SineReports(1000, {})});
    sim::SimulatedBus bus(sim::SimulationScenario{});
    const ToolOutcome tooShort = RunTool(bus, {"spectrum", log});
    EXPECT_EQ(tooShort.status, kExitFailure);
    EXPECT_EQ(tooShort.out, "");
    EXPECT_EQ(tooShort.err, "tarvik: the report log '" + log +
                                "' holds no 1024 reports in one block to analyse (2000 reports "
                                "read)\n");

    const std::string single = (dir / "single").string();
    testing::WriteReportLog(single, {testing::SineReports(1, {})});
    // A log of one report checks the singular in the message.
    EXPECT_EQ(RunTool(bus, {"spectrum", single}).err,
              "tarvik: the report log '" + single +
                  "' holds no 1024 reports in one block to analyse (1 report read)\n");

    const ToolOutcome missing = RunTool(bus, {"spectrum", (dir / "none").string()});
    EXPECT_EQ(missing.status, kExitFailure);
    // Only the start of the message is compared; the reason that follows is left open.
    EXPECT_NE(missing.err.find("cannot read the report log '"), std::string::npos);
}

}  // namespace
}  // namespace tarvik::cli
