// Runs the built tarvik executable on scenario files, as a user would.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sensor/calibration_file.h"
#include "sensor/identifiers_in_force.h"
#include "tests/support/child_process.h"
#include "tests/support/hermetic_environment.h"
#include "tests/support/sine_reports.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_outcome.h"
#include "tests/tools/tarvik/line_text.h"

namespace tarvik {
namespace {

using testing::AfterTime;
using testing::Finish;
using testing::Lines;
using testing::StartProgram;
using testing::TempDir;
using testing::ToolOutcome;

// Runs the program to its end. Its output is kept in stdout.txt and stderr.txt inside `dir`, which
// is why tests that count files expect those two.
ToolOutcome RunTarvik(const TempDir& dir, const std::vector<std::string>& arguments) {
    return Finish(dir, StartProgram(dir, TARVIK_EXECUTABLE, arguments));
}

// The stream is a temporary that is closed at the end of its statement, so the text is on disk
// before a program is given the returned path. A file of that name is overwritten.
std::string WriteFile(const TempDir& dir, const std::string& name, std::string_view text) {
    const std::string path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
}

// Brackets keep empty arguments and spaces visible in a failure message: {"--simulate=", "list"}
// becomes " [--simulate=] [list]".
std::string Joined(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        line += " [" + argument + "]";
    }
    return line;
}

// Tests compare exact output with these values. P1 reads back as range 2 and bandwidth 7, and B1
// repeats its single stream entry for as long as it is read, so "--count 2" gives the same line
// twice.
constexpr std::string_view kScenario = R"({"sensors": [
    {"serial": "P1", "product": "TRKPRIM", "acceleration": [1000, -2000, 7000],
     "registers": {"0x35": "0x04", "0x20": "0x70"}},
    {"serial": "B1", "product": "TRKBAS", "stream": [[512, 600, 700]]}]})";

TEST(TarvikProgramTest, UsageErrorsAndUnusableScenariosEndWithStatusTwo) {
    TempDir dir;
    const std::string broken = WriteFile(dir, "broken.json", "{\"sensors\": [");
    // Nobody ever opens the other end of this FIFO, so a program that simply opened it for reading
    // would block and the test would hang. /dev/zero covers the opposite case, an input that never
    // ends.
    const std::string fifo = (dir / "fifo.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The cases cover the command line and the scenario file alike. An interval of 7 is refused
    // where other tests use 8, a repeated option is an error, and "--simulate=" with nothing after
    // the sign is not the same as plain "--simulate".
    const std::vector<std::vector<std::string>> cases{
        {},
        {"--bogus", "list"},
        {"--simulate", "record", "P1", "--interval", "7"},
        {"--simulate", "set-range", "P1", "x"},
        {"--simulate", "stream", "B1", "--count", "1", "--count", "2"},
        {"--simulate=" + (dir / "missing.json").string(), "list"},
        {"--simulate=" + broken, "list"},
        {"--simulate=", "list"},
        {"--simulate=" + fifo, "list"},
        {"--simulate=/dev/zero", "list"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(Joined(arguments));
        const ToolOutcome outcome = RunTarvik(dir, arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_TRUE(outcome.err.starts_with("tarvik: ")) << outcome.err;
    }
}

TEST(TarvikProgramTest, HelpAndVersionGoToStandardOutput) {
    TempDir dir;
    for (const char* option : {"--version", "-V"}) {
        const ToolOutcome version = RunTarvik(dir, {option});
        EXPECT_EQ(version.status, 0) << option;
        // The literals are joined by the preprocessor's neighbour rule, so TARVIK_VERSION has to
        // be defined as a quoted string.
        EXPECT_EQ(version.out, "tarvik " TARVIK_VERSION "\n") << option;
    }

    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ToolOutcome help = RunTarvik(dir, {option});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(
            help.out.starts_with("Usage: tarvik [--simulate[=SCENARIO.json]] [--trace-reports]"))
            << help.out;
        // Only the presence of these words is checked, so the help text can be reworded freely as
        // long as each one still occurs somewhere.
        for (const char* command :
             {"list", "record", "stream", "capture", "settings", "set-range", "set-bandwidth",
              "--interval", "--count", "--output", "--force"}) {
            EXPECT_NE(help.out.find(command), std::string::npos) << command;
        }
        EXPECT_EQ(help.err, "");
    }
}

TEST(TarvikProgramTest, RunsTheCommandsOnAScenarioFile) {
    TempDir dir;
    const std::string simulate = "--simulate=" + WriteFile(dir, "scenario.json", kScenario);
    // Each row is a separate process that reads the scenario file. Both set commands print the two
    // settings after the change, so a row also shows that the setting not named kept its value: P1
    // stays at bandwidth 7 when its range becomes 5.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    } cases[] = {
        {{simulate, "list"}, 0, "TRKPRIM\tP1\nTRKBAS\tB1\n"},
        {{simulate, "settings", "P1"}, 0, "range\t2\t2 G\nbandwidth\t7\t1200 Hz\n"},
        {{simulate, "set-range", "P1", "5"}, 0, "range\t5\t8 G\nbandwidth\t7\t1200 Hz\n"},
        {{simulate, "set-bandwidth", "B1", "4"}, 0, "range\t0\t2 G\nbandwidth\t4\t375 Hz\n"},
        {{simulate, "stream", "B1", "--count", "2"}, 0, "512\t600\t700\n512\t600\t700\n"},
        {{simulate, "settings", "nope"}, 1, ""},
        {{simulate, "record", "B1"}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.arguments));
        const ToolOutcome outcome = RunTarvik(dir, c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
        // Compares two truth values: a run with status 0 must leave standard error empty, and a
        // run that fails must say something there.
        EXPECT_EQ(outcome.err.empty(), c.status == 0) << outcome.err;
    }
}

TEST(TarvikProgramTest, SpectrumOfAReportLogGoesToStandardOutputWithPeaksOnStandardError) {
    TempDir dir;
    // The sine is given as axis 0, 25 Hz and amplitude 100, and the peak line expected below names
    // the same three figures.
    testing::WriteReportLog(dir / "log", {testing::SineReports(256, {{0, 25, 100}})});
    const ToolOutcome outcome =
        RunTarvik(dir, {"spectrum", (dir / "log").string(), "--segment", "64"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // A segment of 64 samples has 64 / 2 + 1 = 33 frequencies, from zero to half the sample rate,
    // and the heading makes 34 lines.
    EXPECT_EQ(Lines(outcome.out).size(), 34u);
    // The first 34 characters end just after "100.0 ", so what follows the amplitude is left out
    // of the comparison.
    EXPECT_EQ(outcome.err.substr(0, 34), "x: strongest peak 25.00 Hz, 100.0 ") << outcome.err;
}

TEST(TarvikProgramTest, MetricsOfAReportLogGoToAFileWithOneLinePerAxisPerWindow) {
    TempDir dir;
    // The range "2 G" stored with the log is what the scale note on standard error refers to when
    // the values are asked for in g.
    testing::WriteReportLog(
        dir / "log", {testing::SineReports(250, {{0, 25, 100}})},
        {IdentifiersInForce().trkprim, "P1", report_log::LocalTimeNow(), "2 G", "25 Hz"});
    const std::string csv = (dir / "figures.csv").string();
    const ToolOutcome outcome =
        RunTarvik(dir, {"metrics", (dir / "log").string(), "--unit", "g", "--output", csv});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(
        outcome.err,
        "tarvik: values in g, nominal scale at 2 G\ntarvik: velocity_rms_mm_s over 2-48 Hz\n");
    const std::vector<std::string> lines = Lines(testing::ReadBytes(csv));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "time_s,axis,mean,rms,peak,crest_factor,kurtosis,velocity_rms_mm_s");
    EXPECT_EQ(lines[4].substr(0, 8), "1.000,x,");
}

TEST(TarvikProgramTest, ASpectrumThatCannotBeWrittenWholeLeavesTheEarlierFileOrNone) {
    TempDir dir;
    const std::string log = (dir / "log").string();
    // The log has to be long enough for its spectrum to exceed the file size limit set below, or
    // the write would succeed and the test would prove nothing.
    testing::WriteReportLog(log, {testing::SineReports(2048, {{0, 10, 100}})});
    const std::string earlier = WriteFile(dir, "earlier.csv", "the earlier spectrum\n");
    const std::string fresh = (dir / "fresh.csv").string();
    // The first pair replaces an existing file, whose old text must survive the failed write. The
    // second names a new file, which must not exist afterwards.
    for (const auto& [output, force] : {std::pair{earlier, true}, std::pair{fresh, false}}) {
        SCOPED_TRACE(output);
        // Beyond a few KiB the file may not grow, as on a full disk; the signal for that is
        // ignored, so writes fail.
        std::vector<std::string> arguments{"-c",
                                           "trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\"",
                                           TARVIK_EXECUTABLE,
                                           "spectrum",
                                           log,
                                           "--output",
                                           output};
        // An output that exists is refused without this option, and the run would end with status
        // 2 before it wrote anything.
        if (force) {
            arguments.push_back("--force");
        }
        // With "sh -c" the argument after the script becomes $0 and the rest "$@", so paths need
        // no quoting inside the script. The ignored signal and the size limit both outlast exec,
        // and exec keeps the process id, so Finish waits for the program itself.
        const ToolOutcome outcome = Finish(dir, StartProgram(dir, "/bin/sh", arguments));
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "tarvik: cannot write '" + output + "': File too large\n");
    }
    EXPECT_EQ(testing::ReadBytes(earlier), "the earlier spectrum\n");
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // A partial result under a temporary name would pass the two checks above, so the directory is
    // searched for one as well.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << "left behind: " << entry.path();
    }
}

TEST(TarvikProgramTest, AWavExportThatCannotBeWrittenWholeLeavesNoFileAndATerminalGetsNone) {
    TempDir dir;
    const std::string log = (dir / "log").string();
    testing::WriteReportLog(log, {testing::SineReports(2000, {{0, 10, 100}})});
    const std::string wav = (dir / "out.wav").string();
    // Beyond 4 KiB the file may not grow, as on a full disk; a WAV cut there would be broken.
    const ToolOutcome cut = Finish(
        dir, StartProgram(dir, "/bin/sh",
                          {"-c", "trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\"", TARVIK_EXECUTABLE,
                           "export", log, "--format", "wav", "--output", wav}));
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, "tarvik: cannot write '" + wav + "': File too large\n");
    // Counting the files catches a leftover under whatever name, not only out.wav.
    EXPECT_EQ(testing::FilesIn(dir.Path()), 3u) << "only the log, stdout.txt and stderr.txt";

    // A pseudo-terminal stands in for a user's screen. It must be granted and unlocked before its
    // other side can be opened, and O_NOCTTY keeps it from becoming the controlling terminal of
    // the test process.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const int screen = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(screen, 0);
    // The environment is passed explicitly only because the descriptor for standard output comes
    // after it in the parameter list.
    const pid_t pid =
        StartProgram(dir, TARVIK_EXECUTABLE, {"export", log, "--format", "wav"}, environ, screen);
    ::close(screen);
    // The controlling side stays open until the program has ended, since closing it earlier would
    // hang up the terminal the program is looking at.
    const ToolOutcome refused = Finish(dir, pid);
    ::close(terminal);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "tarvik: WAV is binary and standard output is a terminal; name a file with "
              "--output or send standard output elsewhere\n");
}

TEST(TarvikProgramTest, RecordsToStandardOutputOrToARecordFile) {
    TempDir dir;
    const std::string simulate = "--simulate=" + WriteFile(dir, "scenario.json", kScenario);

    const ToolOutcome console =
        RunTarvik(dir, {simulate, "record", "P1", "--interval", "8", "--count", "2"});
    EXPECT_EQ(console.status, 0) << console.err;
    const std::vector<std::string> lines = Lines(console.out);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        // The time differs from run to run and is cut off, the rest is fixed by the scenario. In
        // degrees, -2000 against the length 7071 of X and Z gives -15.793, 1000 against the length
        // 7280 of Y and Z gives 7.821, and 17.715 is the tilt of the whole vector from the Z axis.
        EXPECT_EQ(AfterTime(line), "1000;-2000;7000;-15.793;7.821;-17.715;");
    }

    const std::string path = (dir / "samples.csv").string();
    const ToolOutcome file = RunTarvik(
        dir, {simulate, "record", "P1", "--interval", "8", "--count", "2", "--output", path});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(file.out, "");
    // The length 12 is needed because the literal contains zero bytes, and without it the string
    // would end after the "Z". It covers the six characters "Zeit;X" at two bytes each.
    EXPECT_TRUE(testing::ReadBytes(path).starts_with(std::string("Z\0e\0i\0t\0;\0X\0", 12)))
        << "UTF-16LE without a byte-order mark";
    const std::vector<std::string> records = Lines(testing::ReadUtf16LeAscii(path), "\r\n");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], "Zeit;X;Y;Z;Roll;Pitch;Angle;");
    // The same sample as on the console, but the record file has a decimal comma where standard
    // output has a point.
    EXPECT_EQ(AfterTime(records[1]), "1000;-2000;7000;-15,793;7,821;-17,715;");
    EXPECT_EQ(AfterTime(records[2]), "1000;-2000;7000;-15,793;7,821;-17,715;");
}

TEST(TarvikProgramTest, RecordOfASensorUnpluggedMidwayEndsWithStatusOneAndWholeLines) {
    TempDir dir;
    // The sensor disappears after 300 ms, well before 1000 samples can be taken, so the run has to
    // end through the loss and not through the count.
    const std::string simulate = "--simulate=" + WriteFile(dir, "unplugged.json", R"({"sensors": [
        {"serial": "P1", "product": "TRKPRIM", "acceleration": [1000, -2000, 7000],
         "unplug_ms": 300}]})");
    const std::string path = (dir / "samples.csv").string();
    const ToolOutcome outcome = RunTarvik(
        dir, {simulate, "record", "P1", "--interval", "8", "--count", "1000", "--output", path});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.starts_with("tarvik: the sensor 'P1' went away after ")) << outcome.err;
    const std::vector<std::string> records = Lines(testing::ReadUtf16LeAscii(path), "\r\n");
    ASSERT_GT(records.size(), 1u);
    EXPECT_LT(records.size(), 1001u);
    // The heading is not a sample, hence the subtraction. A file of 31 lines must go with a
    // message that speaks of 30 samples, so a sample that was counted but not written, or the
    // reverse, is noticed.
    EXPECT_EQ(outcome.err, "tarvik: the sensor 'P1' went away after " +
                               std::to_string(records.size() - 1) + " samples\n");
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_EQ(AfterTime(records[i]), "1000;-2000;7000;-15,793;7,821;-17,715;");
    }

    // No count is needed here, as the existing file is refused before recording starts. It also
    // shows that the run that broke off kept its file.
    const ToolOutcome again = RunTarvik(dir, {simulate, "record", "P1", "--output", path});
    EXPECT_EQ(again.status, 2) << "the file is there now";
    EXPECT_EQ(again.err, "tarvik: '" + path + "' exists already; add --force to replace it\n");
}

TEST(TarvikProgramTest, CaptureEndsItsReportLogProperlyOnCtrlCOrAWriteFailure) {
    TempDir dir;
    const std::string simulate = "--simulate=" + WriteFile(dir, "scenario.json", kScenario);
    const std::string path = (dir / "run.csv").string();
    const pid_t capture =
        StartProgram(dir, TARVIK_EXECUTABLE, {simulate, "capture", "B1", "--output", path});
    // The signal is taken over before the file is made.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until the log has reached its data section, so that the signal interrupts a capture in
    // progress and not a program still starting. If the marker never comes, the deadline ends the
    // wait and the checks below fail.
    while (testing::ReadUtf16LeAscii(path).find("---BEGIN---") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(::kill(capture, SIGINT), 0);
    const ToolOutcome interrupted = Finish(dir, capture);
    EXPECT_EQ(interrupted.status, 128 + SIGINT) << interrupted.err;
    EXPECT_EQ(interrupted.err, "");
    const std::string text = testing::ReadUtf16LeAscii(path);
    EXPECT_TRUE(text.starts_with("---INFO---\r\n")) << text;
    // The closing marker can only be there if the program handled the signal and finished the log,
    // as the default action of SIGINT would have ended it at once. No line break follows the
    // marker.
    EXPECT_TRUE(text.ends_with("\r\n---END---")) << text;

    // Beyond a few KiB the file may not grow; the signal for that is ignored, so writes fail.
    const std::string limited = (dir / "limited.csv").string();
    const ToolOutcome failed = Finish(
        dir, StartProgram(dir, "/bin/sh",
                          {"-c", "trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\"", TARVIK_EXECUTABLE,
                           simulate, "capture", "B1", "--count", "1000", "--output", limited}));
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err,
              "tarvik: writing the report log '" + limited + "' failed: File too large\n");
    // After a failed write there is no closing marker. The log just stops at the end of its last
    // complete line.
    EXPECT_TRUE(testing::ReadUtf16LeAscii(limited).ends_with(";\t0;\r\n")) << "lines stay whole";
}

// The shell's rule: a run a signal cut short ends with 128 plus the signal's number, whatever
// the command and however fast its reader.
TEST(TarvikProgramTest, ASignalThatCutsARunShortGivesTheShellsStatus) {
    TempDir dir;
    const std::string simulate = "--simulate=" + WriteFile(dir, "scenario.json", kScenario);
    // None of these runs ends by itself in reasonable time: capture has no count and the other two
    // have one they will not reach. Only the signal can finish them.
    const std::vector<std::vector<std::string>> runs{
        {simulate, "capture", "B1"},
        {simulate, "stream", "B1", "--count", "1000000000"},
        {simulate, "record", "P1", "--interval", "8", "--count", "1000000000"},
    };
    for (const std::vector<std::string>& run : runs) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(Joined(run) + " " + std::to_string(signal));
            const pid_t pid = StartProgram(dir, TARVIK_EXECUTABLE, run);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // A hundred bytes of output show that the run is well under way before it is
            // interrupted. The deadline keeps a silent program from holding up the test for ever.
            while (testing::ReadBytes(dir / "stdout.txt").size() < 100 &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_EQ(::kill(pid, signal), 0);
            const ToolOutcome outcome = Finish(dir, pid);
            // With the usual Linux numbers this is 130 for SIGINT, 143 for SIGTERM and 129 for
            // SIGHUP. A program that cleans up and then returns 0 or 1 would fail here.
            EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
            EXPECT_EQ(outcome.err, "");
            EXPECT_TRUE(outcome.out.ends_with("\n")) << "the lines stay whole";
        }
    }
}

TEST(TarvikProgramTest, AStandardOutputWithoutRoomEndsTheRunWithTheSystemsWordsAndStatusOne) {
    TempDir dir;
    const std::string simulate = "--simulate=" + WriteFile(dir, "scenario.json", kScenario);
    // Writes to /dev/full fail with ENOSPC, which gives the message expected below. One descriptor
    // serves both runs and is closed after the loop.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    for (const char* command : {"capture", "stream"}) {
        SCOPED_TRACE(command);
        const ToolOutcome outcome =
            Finish(dir, StartProgram(dir, TARVIK_EXECUTABLE,
                                     {simulate, command, "B1", "--count", "3"}, environ, full));
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "tarvik: writing standard output failed: No space left on device\n");
    }
    ::close(full);
}

// A file that may grow no further fails the write as a full disk does, in the middle of a line.
TEST(TarvikProgramTest, AFileOutputThatCannotGrowIsCutBackToItsLastWholeLine) {
    TempDir dir;
    const std::string simulate = "--simulate=" + WriteFile(dir, "scenario.json", kScenario);
    for (const char* command : {"capture", "stream"}) {
        SCOPED_TRACE(command);
        // The script is one string here, and only the program's path is quoted in it. The path of
        // the temporary directory is pasted in bare and so must not contain spaces or characters
        // special to the shell.
        const std::string run = std::string("trap '' XFSZ; ulimit -f 1; exec '") +
                                TARVIK_EXECUTABLE + "' " + simulate + " " + command +
                                " B1 --count 400";
        // A stream line "512\t600\t700\n" has 12 bytes, so 400 of them need 4800. Neither 512 nor
        // 1024 bytes, the two block sizes shells use for this limit, is a multiple of 12, so the
        // limit falls inside a line and the fragment has to be removed.
        const ToolOutcome outcome = Finish(dir, StartProgram(dir, "/bin/sh", {"-c", run}));
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "tarvik: writing standard output failed: File too large\n");
        ASSERT_FALSE(outcome.out.empty());
        EXPECT_TRUE(outcome.out.ends_with("\n")) << outcome.out.size() << " bytes";
    }
}

TEST(TarvikProgramTest, CaptureRefusesAnOutputThatIsNoRegularFileBeforeTouchingTheSensor) {
    TempDir dir;
    const std::string simulate = "--simulate=" + WriteFile(dir, "scenario.json", kScenario);
    const std::string fifo = (dir / "fifo.csv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a reader, a directory and a device: "--force" allows replacing a file but
    // does not lift this rule.
    for (const std::string& output : {fifo, dir.Path().string(), std::string("/dev/full")}) {
        for (const char* command : {"capture", "record"}) {
            const ToolOutcome outcome =
                RunTarvik(dir, {simulate, command, "B1", "--output", output, "--force"});
            // Recording from B1 ends with status 1 when the output is acceptable, as the scenario
            // test shows. Status 2 here means that the output was judged first.
            EXPECT_EQ(outcome.status, 2) << command << " " << output;
            EXPECT_EQ(outcome.err, "tarvik: '" + output + "' is not a regular file\n");
        }
    }
}

// Bytes waiting in a pipe.
int Waiting(int readEnd) {
    int bytes = 0;
    // FIONREAD reports the bytes without taking them out, so the pipe stays as full as it was. The
    // -1 of a failed call cannot pass the check for 4096 bytes.
    return ::ioctl(readEnd, FIONREAD, &bytes) == 0 ? bytes : -1;
}

TEST(TarvikProgramTest, CaptureIntoAPipeNobodyReadsEndsOnEveryStopSignal) {
    TempDir dir;
    const std::string simulate = "--simulate=" + WriteFile(dir, "scenario.json", kScenario);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        int pipeEnds[2];
        // The read end stays open in this process for the whole run, otherwise the capture would
        // end on a broken pipe and not on the signal. O_CLOEXEC keeps the started program from
        // inheriting either original descriptor.
        ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
        // A small pipe, so it is full after a second or two of reports.
        ASSERT_GT(::fcntl(pipeEnds[1], F_SETPIPE_SZ, 8192), 0);
        const pid_t capture =
            StartProgram(dir, TARVIK_EXECUTABLE, {simulate, "capture", "B1"}, environ, pipeEnds[1]);
        ::close(pipeEnds[1]);
        // Full once it stops growing.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int waiting = 0;
        // Ten equal readings in a row, 50 ms apart, count as full. A changed reading sets the
        // count back to zero, so a short pause between reports does not end the wait early.
        for (int still = 0; still < 10 && std::chrono::steady_clock::now() < deadline;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const int now = Waiting(pipeEnds[0]);
            still = now == waiting ? still + 1 : 0;
            waiting = now;
        }
        // Half of the 8192 bytes asked for is enough, because a pipe can stop filling below its
        // capacity when its pages are only partly used or the next write does not fit.
        ASSERT_GE(waiting, 4096) << "the pipe never filled";
        ASSERT_EQ(::kill(capture, signal), 0);
        // The wait has a limit because a capture stuck in a blocked write would never end. An
        // empty result means it was still running after 10 seconds.
        const std::optional<int> status = testing::WaitForExit(capture, std::chrono::seconds(10));
        ::close(pipeEnds[0]);
        ASSERT_TRUE(status) << "the signal did not end the capture";
        EXPECT_EQ(*status, 128 + signal);
    }
}

// This process's environment (the test's own home, without the configuration's variables, as
// every program a test starts has it) and `added`.
std::vector<std::string> ConfigurationEnvironment(const std::vector<std::string>& added) {
    // The added variables come first, so they are the ones getenv finds should a name occur twice.
    std::vector<std::string> environment(added);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    return environment;
}

// The environment is taken by value because the program is handed pointers into these strings.
// They must stay alive and unchanged until StartProgram has returned.
ToolOutcome RunTarvikIn(const TempDir& dir, const std::vector<std::string>& arguments,
                        std::vector<std::string> environment) {
    std::vector<char*> pointers;
    for (std::string& variable : environment) {
        pointers.push_back(variable.data());
    }
    // An environment block has no length of its own, and the null pointer marks its end.
    pointers.push_back(nullptr);
    return Finish(dir, StartProgram(dir, TARVIK_EXECUTABLE, arguments, pointers.data()));
}

TEST(TarvikProgramTest, AProgramATestStartsHasTheTestsHomeAndNoConfigurationVariables) {
    TempDir dir;
    // The form ${NAME-none} gives "none" only for a variable that is not set. One that is set but
    // empty would print nothing and fail the comparison.
    const ToolOutcome outcome = Finish(
        dir,
        StartProgram(dir, "/bin/sh",
                     {"-c", "echo \"$HOME\" ${TARVIK_SENSORS_CONF-none} ${XDG_CONFIG_HOME-none}"}));
    EXPECT_EQ(outcome.out, testing::TestHome().string() + " none none\n");
    // An empty home means that no configuration or calibration file from there can influence the
    // other tests.
    EXPECT_TRUE(std::filesystem::is_empty(testing::TestHome()));
}

TEST(TarvikProgramTest, TheConfigurationFileNamedInTheEnvironmentSetsTheIdentifiers) {
    TempDir dir;
    // JSON has no hexadecimal numbers, so C1's identifiers are in decimal: 1240 is 0x04d8 and
    // 61453 is 0xf00d, the pair that good.conf names.
    const std::string simulate = "--simulate=" + WriteFile(dir, "s.json", R"({"sensors": [
        {"serial": "C1", "vendor": 1240, "product": 61453},
        {"serial": "P1", "product": "TRKPRIM"}]})");
    const std::string good = WriteFile(dir, "good.conf", "vendor = 0x04d8\ntrkprim = 0xf00d\n");
    // Both lines give the same value, so it is the repetition itself that is refused and not a
    // contradiction.
    const std::string bad = WriteFile(dir, "bad.conf", "vendor = 0x04d8\nvendor = 0x04d8\n");

    // Without a configuration file C1's identifiers belong to no known product, and it is left out
    // of the list without a message.
    const ToolOutcome builtIn = RunTarvikIn(dir, {simulate, "list"}, ConfigurationEnvironment({}));
    EXPECT_EQ(builtIn.out, "TRKPRIM\tP1\n");
    EXPECT_EQ(builtIn.err, "");

    const ToolOutcome configured = RunTarvikIn(
        dir, {simulate, "list"}, ConfigurationEnvironment({"TARVIK_SENSORS_CONF=" + good}));
    // P1 names no identifiers: a simulated sensor takes those in force.
    EXPECT_EQ(configured.out, "TRKPRIM\tC1\nTRKPRIM\tP1\n");
    const ToolOutcome rule =
        RunTarvikIn(dir, {"udev-rule"}, ConfigurationEnvironment({"TARVIK_SENSORS_CONF=" + good}));
    EXPECT_NE(rule.out.find(R"(ATTRS{idVendor}=="04d8", ATTRS{idProduct}=="f00d", TAG+="uaccess")"),
              std::string::npos)
        << rule.out;

    const ToolOutcome malformed = RunTarvikIn(
        dir, {simulate, "list"}, ConfigurationEnvironment({"TARVIK_SENSORS_CONF=" + bad}));
    // A malformed file does not stop the list command: it warns with path and line number, then
    // works with the built-in identifiers. The udev-rule command below treats the same file as a
    // failure.
    EXPECT_EQ(malformed.status, 0);
    EXPECT_EQ(malformed.out, "TRKPRIM\tP1\n");
    EXPECT_EQ(malformed.err, "tarvik: " + bad +
                                 ":2: \"vendor\" is given twice (first on line 1); using the "
                                 "built-in identifiers\n");

    // The rule is what the file asks for, or nothing.
    const ToolOutcome noRule =
        RunTarvikIn(dir, {"udev-rule"}, ConfigurationEnvironment({"TARVIK_SENSORS_CONF=" + bad}));
    EXPECT_EQ(noRule.status, 1);
    EXPECT_EQ(noRule.out, "");
    EXPECT_EQ(noRule.err, "tarvik: " + bad +
                              ":2: \"vendor\" is given twice (first on line 1); no udev rule "
                              "written\n");
}

// Six faces 4 s apart, each read in units of 1/4096 g (one stream count at 2 G): X reads 1.02 g
// up and -0.98 g down, Y has offset 0.01 g and gain 1.02, Z gain 0.99.
constexpr std::string_view kTurnedSensor = R"({"sensors": [{"serial": "P1", "product": "TRKPRIM",
    "registers": {"0x35": "0x04"}, "acceleration_noise": 8, "acceleration_steps": [
    {"at_ms": 0, "acceleration": [4178, 20, -10]},
    {"at_ms": 4000, "acceleration": [-4014, 20, -10]},
    {"at_ms": 8000, "acceleration": [0, 4219, 0]},
    {"at_ms": 12000, "acceleration": [0, -4137, 0]},
    {"at_ms": 16000, "acceleration": [0, 0, 4055]},
    {"at_ms": 20000, "acceleration": [0, 0, -4055]}]}]})";

TEST(TarvikProgramTest, CalibrateTakesSixFacesAndStoresEachAxisOffsetAndGainOnYes) {
    TempDir dir;
    const std::string scenario = WriteFile(dir, "turned.json", kTurnedSensor);
    const std::string answers = WriteFile(dir, "answers.txt", "y\n");
    // The variable is set in this process so that the started program inherits it. It is removed
    // again before the first ASSERT, which would leave the function on failure and let the setting
    // leak into later tests.
    const std::filesystem::path config = dir / "config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The shell is needed only to connect the answer file to standard input, where the "y" agrees
    // to storing the result.
    const ToolOutcome outcome =
        Finish(dir, StartProgram(dir, "/bin/sh",
                                 {"-c", "exec \"$0\" \"$@\" < '" + answers + "'", TARVIK_EXECUTABLE,
                                  "--simulate=" + scenario, "calibrate", "P1"}));
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    for (const char* face : {"Face 1 of 6, X up", "Face 2 of 6, X down", "Face 6 of 6, Z down"}) {
        EXPECT_NE(outcome.err.find(face), std::string::npos) << face << " in " << outcome.err;
    }
    EXPECT_TRUE(outcome.err.ends_with("Stored the calibration of 'P1' in '" + config.string() +
                                      "/tarvik/calibration.conf'.\n"))
        << outcome.err;
    // Matches a first residual below 0.01 g, whatever its further digits are.
    EXPECT_NE(outcome.out.find("residual_g\t0.00"), std::string::npos) << outcome.out;

    const CalibrationFileReading stored = ReadCalibrationFile(config / "tarvik/calibration.conf");
    // This has to hold before the lookup below, since at() throws if the file yielded no entry for
    // P1.
    ASSERT_EQ(stored.error, "");
    const SensorCalibration& p1 = stored.bySerial.at("P1");
    // With u the reading face up and d face down, the offset is (u + d) / 2 and the gain (u - d) /
    // 2. Dividing by 8192 does the halving and turns counts of 1/4096 g into g. X gives 164 / 8192
    // = 0.020 and 8192 / 8192 = 1, Y gives 0.010 and 1.020, Z gives 0 and 0.990.
    const double expected[3][2] = {{(4178 - 4014) / 8192.0, (4178 + 4014) / 8192.0},
                                   {(4219 - 4137) / 8192.0, (4219 + 4137) / 8192.0},
                                   {0, 4055 / 4096.0}};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // The tolerance is about four counts of 1/4096 g, which leaves room for the noise in the
        // scenario but not for the mix-up of two axes.
        EXPECT_NEAR(p1[axis].offsetG, expected[axis][0], 1e-3) << axis;
        EXPECT_NEAR(p1[axis].gain, expected[axis][1], 1e-3) << axis;
    }
}

}  // namespace
}  // namespace tarvik
