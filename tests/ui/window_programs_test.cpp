// Starts the built window programs as a user would, without a display.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace tarvik {
namespace {

using testing::Finish;
using testing::StartProgram;
using testing::TempDir;
using testing::ToolOutcome;

struct WindowProgram {
    std::string name;
    std::string path;
};

// The expected usage, version and error texts are built from the name, so it must match what the
// program prints about itself.
const WindowProgram kPrograms[] = {
    {"logwell", LOGWELL_EXECUTABLE},
    {"slantra", SLANTRA_EXECUTABLE},
    {"quavern", QUAVERN_EXECUTABLE},
};

// This process's environment without any display, or a platform that Qt would take from it, and
// without the runtime folder Qt looks for.
class EnvironmentWithoutDisplay {
  public:
    // Copies the pointers and not the strings, so the list is good only while this process leaves
    // its own environment unchanged.
    EnvironmentWithoutDisplay() {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            // Each length includes the "=", so only the exact name matches: QT_QPA_PLATFORM is
            // left out, but QT_QPA_PLATFORM_PLUGIN_PATH is kept. A changed name needs its length
            // changed too.
            const bool display = std::strncmp(*entry, "DISPLAY=", 8) == 0 ||
                                 std::strncmp(*entry, "WAYLAND_DISPLAY=", 16) == 0 ||
                                 std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) == 0 ||
                                 std::strncmp(*entry, "XDG_RUNTIME_DIR=", 16) == 0;
            if (!display) {
                entries_.push_back(*entry);
            }
        }
        // An environment block ends with a null pointer, so this must stay the last entry.
        entries_.push_back(nullptr);
    }
    // Points into the vector, so the object has to live until the program has been started.
    char* const* Entries() const { return entries_.data(); }

  private:
    std::vector<char*> entries_;
};

TEST(WindowProgramTest, HelpVersionAndUsageErrorsNeedNoDisplay) {
    const EnvironmentWithoutDisplay environment;
    TempDir dir;
    for (const WindowProgram& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const auto run = [&](const std::vector<std::string>& arguments) {
            return Finish(dir, StartProgram(dir, program.path, arguments, environment.Entries()));
        };
        for (const char* help : {"-h", "--help"}) {
            const ToolOutcome outcome = run({help});
            EXPECT_EQ(outcome.status, 0) << help;
            EXPECT_TRUE(outcome.out.starts_with("Usage: " + program.name + " ")) << outcome.out;
            EXPECT_EQ(outcome.err, "");
        }
        for (const char* version : {"-v", "--version"}) {
            const ToolOutcome outcome = run({version});
            EXPECT_EQ(outcome.status, 0) << version;
            EXPECT_EQ(outcome.out, program.name + " " TARVIK_VERSION "\n");
        }
        // "-platform" and its value are let through as Qt's, so the message has to name "--bogus"
        // and neither of them.
        const ToolOutcome wrong = run({"-platform", "offscreen", "--bogus"});
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.err, program.name + ": unknown argument '--bogus'\nTry '" + program.name +
                                 " --help' for more information.\n");
    }
}

TEST(WindowProgramTest, StartsOnThePlatformItsCommandLineNames) {
    // Without a display and without the option, a program says so and ends at once; with it, it
    // stays up until it is told to go.
    const EnvironmentWithoutDisplay environment;
    // One folder is enough here, because each program is finished before the next one starts.
    TempDir alone;
    for (const WindowProgram& program : kPrograms) {
        const ToolOutcome outcome =
            Finish(alone, StartProgram(alone, program.path, {"--simulate"}, environment.Entries()));
        EXPECT_EQ(outcome.status, 1) << program.name << ": " << outcome.err;
        EXPECT_EQ(outcome.err, program.name +
                                   ": no display was found: run it in a desktop session, or with "
                                   "-platform offscreen from a script\n");
    }
    // These programs run at the same time, so each gets a folder of its own, kept until its
    // outcome has been collected.
    std::vector<std::unique_ptr<TempDir>> dirs;
    std::vector<pid_t> running;
    for (const WindowProgram& program : kPrograms) {
        dirs.push_back(std::make_unique<TempDir>());
        running.push_back(StartProgram(*dirs.back(), program.path,
                                       {"-platform", "offscreen", "--simulate"},
                                       environment.Entries()));
    }
    // Gives a program that cannot stay up the time to end by itself before the signal is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (std::size_t i = 0; i < running.size(); ++i) {
        SCOPED_TRACE(kPrograms[i].name);
        // kill also succeeds for a child that has exited but has not been waited for, so the
        // status is checked as well. A program ended by the signal is expected to give -1, one
        // that ended earlier its own exit status.
        const bool stillUp = ::kill(running[i], SIGTERM) == 0;
        const ToolOutcome outcome = Finish(*dirs[i], running[i]);
        EXPECT_TRUE(stillUp && outcome.status == -1)
            << "ended by itself with status " << outcome.status << ": " << outcome.err;
    }
}

// The window's Open tells these in message boxes; --image tells them on standard error.
TEST(WindowProgramTest, QuavernImageTellsWhatOpenWouldAndFailsWithoutReports) {
    const EnvironmentWithoutDisplay environment;
    TempDir dir;
    // Opening and closing the stream leaves a file of zero bytes, which can be opened but holds no
    // reports.
    std::ofstream(dir / "empty.csv").close();
    const auto run = [&](const std::string& log) {
        const std::string out = (dir / "out.png").string();
        return Finish(dir, StartProgram(dir, QUAVERN_EXECUTABLE, {log, "--image", out},
                                        environment.Entries()));
    };
    const std::string empty = (dir / "empty.csv").string();
    const ToolOutcome noReports = run(empty);
    EXPECT_EQ(noReports.status, 1);
    // The whole text is compared, so a single extra line from Qt on standard error would fail the
    // test.
    EXPECT_EQ(noReports.err, "quavern: No reports found in " + empty + ".\n")
        << "the outcome alone, nothing Qt says of the environment";
    const std::string missing = (dir / "missing.csv").string();
    const ToolOutcome unread = run(missing);
    EXPECT_EQ(unread.status, 1);
    // Only the end is compared, so other output may come before the message. Its second line is
    // the system's reason for the failed open.
    EXPECT_TRUE(
        unread.err.ends_with("quavern: Cannot open " + missing + "\nNo such file or directory\n"))
        << unread.err;
    // Both runs name the same image file, so one check at the end covers them.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

}  // namespace
}  // namespace tarvik
