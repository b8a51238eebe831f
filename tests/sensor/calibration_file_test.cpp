/*
 * Pins the text form of the calibration file in both directions: text parsed into a map from
 * serial to three axis calibrations, and such a map written back as text. ParseCalibrationFile
 * works on text alone and takes the file name just for its messages, while ReadCalibrationFile
 * fetches the text from disk and names the path. Both give a reading that holds the map and an
 * error, and in the cases here a malformed text gives an error with an empty map. ScaleForSerial
 * then uses the reading to choose between a calibrated and the nominal scale.
 */
#include "sensor/calibration_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "system/utf8_path.h"
#include "tests/support/hermetic_environment.h"
#include "tests/support/temp_dir.h"

namespace tarvik {
namespace {

// 0.1 / 3.0 and 1.0 + 1e-9 have no short decimal form, so they survive a write and a read only if
// the writer emits enough digits to restore the exact double.
const SensorCalibration kSomeCalibration{
    {{0.0123, 1.0021}, {-0.02, 0.99}, {0.1 / 3.0, 1.0 + 1e-9}}};

TEST(CalibrationFileTest, AWellFormedFileGivesEachSerialItsAxes) {
    // One text mixes a byte order mark, both line endings, a comment after a value, free spacing
    // around "=" and an exponent. The last header shows that a serial runs to the final "]" of its
    // line: "[ünïcode ]#[x]]" names "ünïcode ]#[x]", and the "#" inside starts no comment.
    const CalibrationFileReading reading = ParseCalibrationFile(
        "\xEF\xBB\xBF# by hand\n"
        "[TP-0001]\r\n"
        "  x_offset_g = 0.0123   # measured today\n"
        "x_gain=1.0021\n"
        "z_gain = 1e0\n"
        "\n"
        "[ünïcode ]#[x]]\n"
        "y_offset_g = -0.25\n",
        "c.conf");
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.bySerial.size(), 2u);
    const SensorCalibration& first = reading.bySerial.at("TP-0001");
    EXPECT_EQ(first[0], (AxisCalibration{0.0123, 1.0021}));
    EXPECT_EQ(first[1], AxisCalibration{});  // keys left out keep offset 0 and gain 1
    EXPECT_EQ(first[2], (AxisCalibration{0.0, 1.0}));
    EXPECT_EQ(reading.bySerial.at("ünïcode ]#[x]")[1].offsetG, -0.25);
}

TEST(CalibrationFileTest, AMalformedFileIsToldWithItsLineAndGivesNoCalibration) {
    // Each message is compared whole: name, line counted from 1, then the offending text as it was
    // typed, so "-1.0" is not shortened to "-1". Bytes that cannot be printed appear escaped, as
    // in "A\x01".
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"x_gain = 1\n", "c.conf:1: \"x_gain\" stands before any [SERIAL] section"},
        {"[A]\nw_gain = 1\n",
         "c.conf:2: unknown key \"w_gain\" (the keys are x_offset_g, x_gain, y_offset_g, y_gain, "
         "z_offset_g and z_gain)"},
        {"[A]\nx_gain = 1,5\n",
         "c.conf:2: bad value \"1,5\" for x_gain: a decimal number such as 0.0123"},
        {"[A]\nx_gain = nan\n",
         "c.conf:2: bad value \"nan\" for x_gain: a decimal number such as 0.0123"},
        {"[A]\nx_gain =\n", "c.conf:2: bad value \"\" for x_gain: a decimal number such as 0.0123"},
        {"[A]\ny_gain = 0\n", "c.conf:2: y_gain = 0: a gain is from 0.5 to 2"},
        {"[A]\ny_gain = -1.0\n", "c.conf:2: y_gain = -1.0: a gain is from 0.5 to 2"},
        {"[A]\nz_gain = 30\n", "c.conf:2: z_gain = 30: a gain is from 0.5 to 2"},
        {"[A]\nz_offset_g = 1.5\n",
         "c.conf:2: z_offset_g = 1.5: an offset is at most 1 g either way"},
        {"[A]\nx_gain = 1\n\nx_gain = 1\n",
         "c.conf:4: \"x_gain\" is given twice in [A] (first on line 2)"},
        {"[A]\n[B]\n[A]\n", "c.conf:3: the section [A] is given twice (first on line 1)"},
        {"[A]\nx_gain 1\n",
         "c.conf:2: expected \"[SERIAL]\" or \"key = value\", found \"x_gain 1\""},
        {"[]\n", "c.conf:1: the serial \"\" is empty"},
        {"[ A]\n", "c.conf:1: the serial \" A\" begins or ends with a blank"},
        {"[A\x01]\n", "c.conf:1: the serial \"A\\x01\" holds a control character"},
        {"[A\xFF]\n", "c.conf:1: the serial \"A\\xFF\" is not UTF-8"},
    };
    for (const auto& c : cases) {
        const CalibrationFileReading reading = ParseCalibrationFile(c.text, "c.conf");
        EXPECT_EQ(reading.error, c.error) << c.text;
        EXPECT_TRUE(reading.bySerial.empty()) << c.text;
    }
}

TEST(CalibrationFileTest, WrittenTextReadsBackToTheSameValues) {
    // The second serial carries the characters the syntax itself uses. Its last axis sits on both
    // limits, offset -1 and gain 2, which must be accepted when read back.
    const std::map<std::string, SensorCalibration> bySerial{
        {"TP-0001", kSomeCalibration}, {"tp ]#[ ü", {{{0.5, 0.75}, {}, {-1.0, 2.0}}}}};
    const std::string text = CalibrationFileText(bySerial);
    EXPECT_TRUE(
        text.starts_with("# written by tarvik calibrate\n\n[TP-0001]\nx_offset_g = 0.0123\n"
                         "x_gain = 1.0021\n"))
        << text;
    const CalibrationFileReading reading = ParseCalibrationFile(text, "c.conf");
    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.bySerial, bySerial);
}

TEST(CalibrationFileTest, AFileIsReadFromDiskAndAMissingOneIsNoError) {
    testing::TempDir dir;
    EXPECT_EQ(ReadCalibrationFile(dir / "missing.conf").error, "");
    EXPECT_TRUE(ReadCalibrationFile(dir / "missing.conf").bySerial.empty());

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(dir / "c.conf") << "[S1]\nx_gain = 1.25\n";
    EXPECT_EQ(ReadCalibrationFile(dir / "c.conf").bySerial.at("S1")[0].gain, 1.25);

    std::ofstream(dir / "bad.conf") << "[S1]\nx_gain = 7\n";
    const std::string name = system::Utf8FromPath(dir / "bad.conf");
    EXPECT_EQ(ReadCalibrationFile(dir / "bad.conf").error,
              name + ":2: x_gain = 7: a gain is from 0.5 to 2");

    // A folder exists but holds no text, so unlike a missing file it is an error. Only the path in
    // front is checked, not the reason after it.
    const CalibrationFileReading folder = ReadCalibrationFile(dir.Path());
    EXPECT_TRUE(folder.error.starts_with(system::Utf8FromPath(dir.Path()) + ": ")) << folder.error;
}

TEST(CalibrationFileTest, TheFileLivesBesideTheUsersSensorConfiguration) {
    const std::filesystem::path path = CalibrationFilePath();
    EXPECT_EQ(path.filename(), "calibration.conf");
    EXPECT_EQ(path.parent_path().filename(), "tarvik");
    const std::string home = system::Utf8FromPath(testing::TestHome());
    EXPECT_TRUE(system::Utf8FromPath(path).starts_with(home)) << path;
}

TEST(CalibrationFileTest, ASerialWithACalibrationGetsItsCalibratedScale) {
    const CalibrationFileReading reading{{{"S1", kSomeCalibration}}, ""};
    const AccelerationScale nominal =
        AccelerationScale::Nominal(SensorModel::TRKPRIM, "2 G", {8192, 8192, 8192});
    ASSERT_TRUE(nominal.KnowsG()) << nominal.WhyCountsOnly();
    EXPECT_EQ(ScaleForSerial(nominal, reading, "S1").Kind(), "calibrated");
    EXPECT_EQ(ScaleForSerial(nominal, reading, "S2").Kind(), "nominal");
    // The "2 G" range spans 8192 counts on either side of the zero count 8192, which makes 4096
    // counts per g.
    const double countsPerG = 8192 / 2.0;
    // A true 0.5 g reads as 0.0123 + 1.0021 * 0.5 = 0.51335 nominal g, about 10294.68 counts. The
    // calibrated scale has to take off the offset and then divide by the gain to come back to 0.5.
    const double raw = 8192 + countsPerG * (0.0123 + 1.0021 * 0.5);
    EXPECT_NEAR(ScaleForSerial(nominal, reading, "S1").Acceleration(0, raw, AccelerationUnit::G),
                0.5, 1e-12);
}

}  // namespace
}  // namespace tarvik
