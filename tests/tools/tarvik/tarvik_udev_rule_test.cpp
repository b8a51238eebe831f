#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/program_run.h"
#include "tools/tarvik/udev_rule.h"

namespace tarvik::cli {
namespace {

using testing::ReadBytes;
using testing::TempDir;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// No installation at all stands for a system without udev. The streams are local to the call, so
// each outcome holds the output of one run.
Outcome RunUdevRule(bool install, const std::optional<UdevInstallation>& installation) {
    Invocation invocation;
    invocation.command = Command::UdevRule;
    invocation.install = install;
    std::ostringstream out;
    std::ostringstream err;
    const int status = UdevRuleCommand(invocation, Console{out, err}, installation);
    return {status, out.str(), err.str()};
}

TEST(TarvikUdevRuleTest, PrintsThePackagedRuleForTheBuiltInIdentifiers) {
    const Outcome outcome = RunUdevRule(false, UdevInstallation{});
    EXPECT_EQ(outcome.status, kExitSuccess);
    // Compared byte for byte, so a change to the built-in rule or to the packaged file alone fails
    // here.
    EXPECT_EQ(outcome.out, ReadBytes(TARVIK_PACKAGED_UDEV_RULE));
}

TEST(TarvikUdevRuleTest, TheRuleTagsTheHidrawNodesOfBothConfiguredProducts) {
    // The second product is small on purpose: 0x000A has to come out as "000a", padded to four
    // lowercase digits as sysfs shows it, or udev would not match it.
    const std::string rule = UdevRuleText({0x04D8, 0xF00D, 0x000A});
    const std::regex line(
        R"re(SUBSYSTEM=="hidraw", ATTRS\{idVendor\}=="([0-9a-f]{4})", ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess")re");
    std::vector<std::string> products;
    std::istringstream lines(rule);
    for (std::string text; std::getline(lines, text);) {
        if (text.starts_with('#')) {
            continue;
        }
        std::smatch match;
        // The whole line has to match, so anything besides comments and the two rules, even a
        // blank line, fails the test.
        ASSERT_TRUE(std::regex_match(text, match, line)) << text;
        EXPECT_EQ(match[1], "04d8");
        products.push_back(match[2]);
    }
    EXPECT_EQ(products, (std::vector<std::string>{"f00d", "000a"}));
}

TEST(TarvikUdevRuleTest, InstallWritesTheRuleAndTellsUdevWithFixedArguments) {
    TempDir dir;
    // Stands in for udevadm: notes its arguments, one run per line.
    const std::string udevadm = (dir / "udevadm").string();
    // The temporary stream is closed at the end of this statement, before the script is run. The
    // script appends, so the order of the two runs is kept.
    std::ofstream(udevadm) << "#!/bin/sh\necho \"$*\" >> '" << (dir / "runs").string() << "'\n";
    ASSERT_EQ(::chmod(udevadm.c_str(), 0755), 0);
    const std::string rule = (dir / kInstalledUdevRuleName).string();

    const Outcome outcome =
        RunUdevRule(true, UdevInstallation{dir.Path(), udevadm, true, RunProgram});
    EXPECT_EQ(outcome.status, kExitSuccess) << outcome.err;
    EXPECT_EQ(outcome.out, "wrote " + rule + "\nran " + udevadm + " control --reload\nran " +
                               udevadm + " trigger --subsystem-match=hidraw\n");
    EXPECT_EQ(ReadBytes(rule), ReadBytes(TARVIK_PACKAGED_UDEV_RULE));
    EXPECT_EQ(ReadBytes(dir / "runs"), "control --reload\ntrigger --subsystem-match=hidraw\n");

    // The rule can still be written here; /bin/false then fails the first udevadm step. The exact
    // error text shows that no second failure is reported for the trigger.
    const Outcome failing =
        RunUdevRule(true, UdevInstallation{dir.Path(), "/bin/false", true, RunProgram});
    EXPECT_EQ(failing.status, kExitFailure);
    EXPECT_EQ(failing.err, "tarvik: /bin/false control --reload exited with status 1\n");
}

TEST(TarvikUdevRuleTest, AnInstallThatFailsLeavesNothingBehind) {
    TempDir dir;
    const std::filesystem::path rule = dir / kInstalledUdevRuleName;
    // A folder in the rule's place makes the write fail even for root, whom permission bits would
    // not stop.
    std::filesystem::create_directory(rule);
    const Outcome outcome =
        RunUdevRule(true, UdevInstallation{dir.Path(), "/bin/true", true, RunProgram});
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.err,
              "tarvik: cannot write the udev rule '" + rule.string() + "': Is a directory\n");
    // A leftover temporary file would make the count two.
    EXPECT_EQ(testing::FilesIn(dir.Path()), 1u) << "only the folder in the rule's place";
    EXPECT_EQ(testing::FilesIn(rule), 0u);
}

TEST(TarvikUdevRuleTest, WithoutRootInstallSaysWhatToRunAndWritesNothing) {
    TempDir dir;
    // The root flag is passed as false, so the result does not depend on who runs the tests.
    const Outcome outcome =
        RunUdevRule(true, UdevInstallation{dir.Path(), "udevadm", false, RunProgram});
    EXPECT_EQ(outcome.status, kExitFailure);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "tarvik: installing the rule needs root; run:\n"
              "  tarvik udev-rule | sudo tee " +
                  (dir / kInstalledUdevRuleName).string() +
                  " >/dev/null\n"
                  "  sudo udevadm control --reload\n"
                  "  sudo udevadm trigger --subsystem-match=hidraw\n");
    EXPECT_EQ(testing::FilesIn(dir.Path()), 0u);
}

TEST(TarvikUdevRuleTest, WithoutUdevTheCommandSaysThatNoRuleIsNeeded) {
    for (const bool install : {false, true}) {
        SCOPED_TRACE(install);
        const Outcome outcome = RunUdevRule(install, std::nullopt);
        EXPECT_EQ(outcome.status, kExitUsage);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err,
                  "tarvik: udev rules are for Linux; Windows needs none to open the sensors\n");
    }
}

}  // namespace
}  // namespace tarvik::cli
