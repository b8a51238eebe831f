/*
 * Runs the calibrate command inside the test process on a simulated sensor, with string streams in
 * place of the terminal. Calibrate parses a real command line, feeds the user's answers in and
 * collects the status and both outputs. The tests then compare these with the calibration file on
 * disk: what a tare changes and keeps, that an answer other than yes stores nothing, and which
 * conditions stop the command before its first prompt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sensor/calibration_file.h"
#include "tests/support/hermetic_environment.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_outcome.h"
#include "tests/tools/tarvik/tool_run.h"
#include "tools/tarvik/commands/commands.h"

namespace tarvik::cli {
namespace {

using testing::ToolOutcome;

// A TRKPRIM at 2 G, where one stream count is 1/4096 g, lying still with Z up: X reads 0.01 g,
// Y -0.02 g and Z 1.01 g.
constexpr std::string_view kResting = R"({"sensors": [{"serial": "P1", "product": "TRKPRIM",
    "registers": {"0x35": "0x04"}, "acceleration": [41, -82, 4137], "acceleration_noise": 8}]})";

ToolOutcome Calibrate(std::string_view scenario, const std::vector<std::string_view>& arguments,
                      const std::string& answer) {
    const auto bus = BusOf(scenario);
    std::vector<std::string_view> line{"calibrate"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    const ParsedCommandLine parsed = ParseCommandLine(line);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return an outcome.
    EXPECT_EQ(parsed.action, ParsedCommandLine::Action::RunCommand) << parsed.error;
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream answers(answer);
    ToolOutcome outcome;
    outcome.status = CalibrateCommand(*bus, parsed.invocation, Console{out, err}, answers);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

double Value(const std::string& out, const std::string& key) {
    const std::size_t at = out.find(key + "\t");
    // The value follows the key and a tab, and stod stops at the first character that is not part
    // of a number. A missing key gives -99, far from the offset expected, so the caller's check
    // fails without an exception.
    return at == std::string::npos ? -99 : std::stod(out.substr(at + key.size() + 1));
}

TEST(TarvikCalibrateTest, ATareStoresTheOffsetsAndKeepsTheGainAndTheOtherSensors) {
    const std::filesystem::path file = CalibrationFilePath();
    std::filesystem::create_directories(file.parent_path());
    // The gain of Z and the other sensor's section must survive the tare, while the old X offset
    // of 0.5 must be replaced.
    std::ofstream(file) << "[P1]\nz_gain = 1.02\nx_offset_g = 0.5\n\n[OTHER]\ny_gain = 0.9\n";

    const ToolOutcome outcome = Calibrate(kResting, {"P1", "--zero-only"}, "y\n");
    EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
    EXPECT_NE(outcome.err.find("Face 1 of 1, Z up: lay the sensor flat"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("Store this calibration for 'P1' in '"), std::string::npos);
    // The reading is offset + gain when Z points up: 4137 / 4096 = 1.010, less the stored gain of
    // 1.02, gives about -0.010. The tolerance of 0.001 g is about 4 counts and leaves room for the
    // simulated noise.
    EXPECT_NEAR(Value(outcome.out, "z_offset_g"), 4137 / 4096.0 - 1.02, 1e-3) << outcome.out;

    const CalibrationFileReading stored = ReadCalibrationFile(file);
    ASSERT_EQ(stored.error, "");
    const SensorCalibration& p1 = stored.bySerial.at("P1");
    EXPECT_NEAR(p1[0].offsetG, 41 / 4096.0, 1e-3);
    EXPECT_NEAR(p1[1].offsetG, -82 / 4096.0, 1e-3);
    EXPECT_NEAR(p1[2].offsetG, 4137 / 4096.0 - 1.02, 1e-3);  // Z up reads offset + gain
    // The file gave no X gain, so it reads as the neutral 1.
    EXPECT_EQ(p1[0].gain, 1.0);
    EXPECT_EQ(p1[2].gain, 1.02);
    EXPECT_EQ(stored.bySerial.at("OTHER")[1].gain, 0.9);
}

TEST(TarvikCalibrateTest, AnyAnswerButYesStoresNothing) {
    // The empty string is the end of input, and "yes please" shows that a longer line beginning
    // with yes is not taken for one.
    for (const std::string answer : {"n\n", "", "yes please\n"}) {
        SCOPED_TRACE(answer);
        const ToolOutcome outcome = Calibrate(kResting, {"P1", "--zero-only"}, answer);
        EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
        // At the end of input no Enter key has ended the prompt's line, so the tool writes the
        // line break itself.
        EXPECT_TRUE(outcome.err.ends_with("? [y/N] " + std::string(answer.empty() ? "\n" : "") +
                                          "Nothing was stored.\n"))
            << outcome.err;
        EXPECT_FALSE(std::filesystem::exists(CalibrationFilePath()));
    }
}

TEST(TarvikCalibrateTest, WhatCannotBeCalibratedIsRefusedBeforeAnyFaceIsAskedFor) {
    const std::filesystem::path file = CalibrationFilePath();
    const struct {
        std::string scenario;
        std::string fileText;  // none when empty
        std::string serial;
        // The whole of standard error, compared exactly, so a prompt for a face would make the
        // case fail.
        std::string message;
    } cases[] = {
        {R"({"sensors": [{"serial": "P1", "product": "TRKPRIM"}]})", "", "P1",
         "tarvik: cannot calibrate the sensor 'P1' at 1 G, where ±1 g reaches the end of the "
         "scale: set a range of 2 G or more with set-range first\n"},
        {std::string(kResting), "[P1]\nx_gain = 9\n", "P1",
         "tarvik: " + file.string() +
             ":2: x_gain = 9: a gain is from 0.5 to 2 (mend or remove the file, then "
             "calibrate)\n"},
        {std::string(kResting), "", "P1\x01",
         "tarvik: the serial 'P1\\x01' holds a control character, so no calibration file can "
         "hold it\n"},
        {std::string(kResting), "", "P2", "tarvik: no sensor with the serial 'P2'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts without the file, or the bad gain written for one case would also
        // decide the next. Removing a file that does not exist is no error.
        std::filesystem::remove(file);
        if (!c.fileText.empty()) {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << c.fileText;
        }
        const ToolOutcome outcome = Calibrate(c.scenario, {c.serial}, "y\n");
        EXPECT_EQ(outcome.status, kExitFailure);
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_EQ(outcome.out, "");
    }
}

}  // namespace
}  // namespace tarvik::cli
