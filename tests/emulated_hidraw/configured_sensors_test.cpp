// Sensors whose identifiers are not the built-in ones, through hidapi and the emulated sensors:
// found only with a configuration file naming them, and what `tarvik devices` says of each
// interface. Runs under the emulated-hidraw host with configured_sensors.json, without
// /dev/hidraw5: a keyboard (0x046d:0xc31c) on nodes 0 and 1, EMU-C1 (0x04d8:0xf00d) on 2 and
// 3, EMU-C2 (0x04d8:0xf00e) with its stream interface on 4 only, EMU-P1 (built in) on 6 and 7.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/emulated_hidraw/control_client.h"
#include "tests/emulated_hidraw/tarvik_run.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tarvik/line_text.h"

namespace tarvik {
namespace {

using testing::RunTarvik;
using testing::TempDir;
using testing::ToolOutcome;

// Mixes both number forms on purpose: 61454 is 0xf00e, the product number of EMU-C2. The comment
// line has to be accepted too.
constexpr char kConfiguration[] =
    "# the sensors on this bus\nvendor = 0x04d8\ntrkprim = 0xf00d\n"
    "trkbas = 61454\n";

// Each test works in a temporary directory with a home below it, so the configuration of the user
// who runs the tests cannot change a result.
class ConfiguredSensorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (testing::EmulatedHidrawControlPath().empty()) {
            GTEST_SKIP() << "runs under the emulated-hidraw host only";
        }
        // Readable by an ordinary user too, for the case that runs as one.
        ::chmod(dir_.Path().c_str(), 0755);
        std::filesystem::create_directories(home_);
    }

    // The stream is a temporary, closed at the end of its statement, so the text is in the file
    // before tarvik is started. Returns the path as a string for use in variables and expected
    // messages.
    std::string Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string();
    }

    // tarvik in a home of its own, with only the variables given.
    ToolOutcome Run(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& variables = {}) {
        // env removes the two variables first and applies assignments afterwards, so a test can
        // still set either of them through `variables`.
        std::vector<std::string> prefix{
            "env", "-u", "TARVIK_SENSORS_CONF", "-u", "XDG_CONFIG_HOME", "HOME=" + home_.string()};
        prefix.insert(prefix.end(), variables.begin(), variables.end());
        return RunTarvik(arguments, prefix);
    }

    TempDir dir_;
    // Initialised from dir_, so it has to stay declared after it.
    std::filesystem::path home_ = dir_ / "home";
};

TEST_F(ConfiguredSensorsTest, ASensorWithOtherIdentifiersIsFoundOnlyWithAConfigurationFile) {
    // With the built-in identifiers only EMU-P1 matches; EMU-C1 and EMU-C2 are on the bus but not
    // recognised.
    EXPECT_EQ(Run({"list"}).out, "TRKPRIM\tEMU-P1\n");
    EXPECT_EQ(Run({"capture", "EMU-C1", "--count", "3"}).status, 1);

    const std::string file = Write(dir_ / "sensors.conf", kConfiguration);
    // Each entry holds the extra variables of one run; the empty one leaves only the home
    // directory to look in.
    const std::vector<std::vector<std::string>> configurations{
        {},                               // the user's file below
        {"TARVIK_SENSORS_CONF=" + file},  // the environment's, used instead
        {"XDG_CONFIG_HOME=" + (dir_ / "xdg").string()},
    };
    Write(home_ / ".config/tarvik/sensors.conf", kConfiguration);
    Write(dir_ / "xdg/tarvik/sensors.conf", kConfiguration);
    for (const std::vector<std::string>& variables : configurations) {
        SCOPED_TRACE(variables.empty() ? "~/.config" : variables.front());
        // The configured identifiers replace the built-in ones rather than add to them: EMU-P1 is
        // gone from the list. EMU-C2 is listed although only its stream interface is there.
        EXPECT_EQ(Run({"list"}, variables).out, "TRKPRIM\tEMU-C1\nTRKBAS\tEMU-C2\n");
        const ToolOutcome capture = Run({"capture", "EMU-C1", "--count", "3"}, variables);
        EXPECT_EQ(capture.status, 0) << capture.out;
        // A capture prints one line per sample, so a count of 3 gives three lines.
        EXPECT_EQ(testing::Lines(capture.out).size(), 3u) << capture.out;
    }
}

TEST_F(ConfiguredSensorsTest, AMalformedFileIsToldWithFileAndLineAndTheDefaultsStillWork) {
    // 0xf00d0 has five hex digits and is 983248, above the limit of 0xFFFF. It stands on the
    // second line, hence the ":2:" in the message.
    const std::string file = Write(dir_ / "bad.conf", "vendor = 0x04d8\ntrkprim = 0xf00d0\n");
    const ToolOutcome outcome = Run({"list"}, {"TARVIK_SENSORS_CONF=" + file});
    // A bad file does not make the command fail. It is dropped as a whole: the valid vendor on its
    // first line is not kept either, or EMU-P1 with vendor 0x1209 could not be listed.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "tarvik: " + file +
                               ":2: bad value \"0xf00d0\" for trkprim: a number from 1 to 0xFFFF, "
                               "in hex with 0x or decimal; using the built-in identifiers\n"
                               "TRKPRIM\tEMU-P1\n");
}

TEST_F(ConfiguredSensorsTest, DevicesTellsWhyEachInterfaceIsOrIsNotAUsableSensor) {
    const std::string file = Write(dir_ / "sensors.conf", kConfiguration);
    const std::string emulated = "\tTarvik\tEmulated sensor\t";
    // Identifiers are printed in hex however the file wrote them, so 61454 appears as 0xf00e. The
    // line also names where they came from.
    const std::string identifiers =
        "identifiers in force: vendor 0x04d8, TRKPRIM 0xf00d, TRKBAS "
        "0xf00e (from TARVIK_SENSORS_CONF=" +
        file + ")\n";
    const ToolOutcome outcome = Run({"devices"}, {"TARVIK_SENSORS_CONF=" + file});
    EXPECT_EQ(outcome.status, 0);
    // The whole text is compared, so the order by node number counts too. Node 5 would be the
    // command interface of EMU-C2, which is why node 4 is reported as incomplete. EMU-P1 on 6 and
    // 7 is no sensor while the file's identifiers are in force.
    EXPECT_EQ(outcome.out,
              "/dev/hidraw0\t046d:c31c\tKBD-1\tinterface 0" + emulated + "not a Tarvik sensor\n" +
                  "/dev/hidraw1\t046d:c31c\tKBD-1\tinterface 1" + emulated +
                  "not a Tarvik sensor\n" + "/dev/hidraw2\t04d8:f00d\tEMU-C1\tinterface 0" +
                  emulated + "TRKPRIM sensor, ready\n" +
                  "/dev/hidraw3\t04d8:f00d\tEMU-C1\tinterface 1" + emulated +
                  "TRKPRIM sensor, ready\n" + "/dev/hidraw4\t04d8:f00e\tEMU-C2\tinterface 0" +
                  emulated + "TRKBAS sensor, its command interface is missing\n" +
                  "/dev/hidraw6\t1209:0001\tEMU-P1\tinterface 0" + emulated +
                  "not a Tarvik sensor\n" + "/dev/hidraw7\t1209:0001\tEMU-P1\tinterface 1" +
                  emulated + "not a Tarvik sensor\n" + identifiers);
}

TEST_F(ConfiguredSensorsTest, DevicesRunByAnOrdinaryUserTellsThatTheRuleIsMissing) {
    if (::access("/usr/bin/setpriv", X_OK) != 0) {
        GTEST_SKIP() << "needs setpriv to run as an ordinary user";
    }
    // Calls RunTarvik directly, since Run would set the test's own home. User and group 65534
    // without supplementary groups leave no group through which the nodes could be opened. With
    // both variables unset and no home directory the built-in identifiers hold, so the nodes of
    // EMU-P1 are the ones that count as sensors.
    const ToolOutcome outcome = RunTarvik(
        {"devices"}, {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "env", "-u",
                      "TARVIK_SENSORS_CONF", "-u", "XDG_CONFIG_HOME", "HOME=/nonexistent"});
    // Differs from the run above, which ends with 0 although one sensor lacks an interface.
    EXPECT_EQ(outcome.status, 1);
    const std::string denied =
        "\tTarvik\tEmulated sensor\tTRKPRIM sensor, cannot be opened: permission denied: the udev "
        "rule is missing or does not match (see 'tarvik udev-rule')\n";
    // Only the two nodes of EMU-P1 matter here, so their lines are searched for and the rest of
    // the output is left open.
    EXPECT_NE(outcome.out.find("/dev/hidraw6\t1209:0001\tEMU-P1\tinterface 0" + denied),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("/dev/hidraw7\t1209:0001\tEMU-P1\tinterface 1" + denied),
              std::string::npos)
        << outcome.out;
}

}  // namespace
}  // namespace tarvik
