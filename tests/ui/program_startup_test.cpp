/*
 * Feeds command lines to StartProgram and checks what it hands back: an exit code when the program
 * should end at once, otherwise device services, the operand and the program's own options. Start
 * captures both output streams around the call, so a test can compare what was printed. The tests
 * use a plain program description and one extended with an operand and two options, because the
 * same argument can be valid for one and an error for the other.
 */
#include "ui/program_startup.h"

#include <gtest/gtest.h>

namespace tarvik::ui {
namespace {

// Declares no operand and no options, so a bare word or "--image" is an error for this program.
const ProgramInfo kInfo{QStringLiteral("tiltish"), QStringLiteral("1.2.3"),
                        QStringLiteral("Shows tilt.")};

struct Outcome {
    Startup startup;
    std::string out;
    std::string err;
};

// Puts the program name in front, as in argv, so callers list only the arguments after it.
// GoogleTest allows one capture per stream at a time, so both must be fetched here before the next
// Start begins its own.
Outcome Start(QStringList arguments, const ProgramInfo& info = kInfo) {
    arguments.prepend(QStringLiteral("tiltish"));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Startup startup = StartProgram(arguments, info);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    return {std::move(startup), std::move(out), std::move(err)};
}

// A program with an operand and options of its own, as the trace viewer has.
ProgramInfo WithOperandAndOptions() {
    ProgramInfo info = kInfo;
    info.operand = QStringLiteral("LOGFILE");
    info.operandHelp = QStringLiteral("a report log to open");
    // The third argument names a value, so "image" takes one; "quiet" has none and is a plain
    // flag.
    info.options = {QCommandLineOption(QStringLiteral("image"), QStringLiteral("draw it to FILE"),
                                       QStringLiteral("FILE")),
                    QCommandLineOption(QStringLiteral("quiet"), QStringLiteral("say nothing"))};
    return info;
}

TEST(ProgramStartupTest, HelpAndVersionPrintAndEndWithSuccess) {
    const ProgramInfo info = WithOperandAndOptions();
    for (const QString help : {"--help", "-h"}) {
        SCOPED_TRACE(help.toStdString());
        // Help wins over the "--simulate" before it: the exit code is 0 and no services are made.
        const Outcome outcome = Start({"--simulate", help}, info);
        EXPECT_EQ(outcome.startup.exitCode, 0);
        EXPECT_EQ(outcome.startup.services, nullptr);
        EXPECT_TRUE(outcome.out.starts_with(
            "Usage: tiltish [options] [--simulate[=SCENARIO.json]] [--trace-reports] [LOGFILE]\n"
            "Shows tilt.\n"))
            << outcome.out;
        for (const char* shown : {"--simulate=FILE", "--trace-reports", "-v, --version",
                                  "--image <FILE>", "draw it to FILE", "a report log to open"}) {
            EXPECT_NE(outcome.out.find(shown), std::string::npos) << shown;
        }
        EXPECT_EQ(outcome.out.find("platformpluginpath"), std::string::npos)
            << "Qt's options are Qt's to describe";
        EXPECT_TRUE(outcome.err.empty());
    }
    for (const QString version : {"--version", "-v"}) {
        const Outcome outcome = Start({version});
        EXPECT_EQ(outcome.startup.exitCode, 0);
        EXPECT_EQ(outcome.out, "tiltish 1.2.3\n");
        EXPECT_TRUE(outcome.err.empty());
    }
}

TEST(ProgramStartupTest, QtsOwnOptionsAndTheirValuesAreLetThroughForTheApplication) {
    const ProgramInfo info = WithOperandAndOptions();
    // The operand is "run.csv" in each line, while Qt's options stand before or after it, with one
    // dash or two, and with the value after "=" or as the next argument. In the first line
    // "offscreen" has to be consumed with "-platform"; taken as the operand, it would make
    // "run.csv" a refused second one.
    const QList<QStringList> cases{
        {"-platform", "offscreen", "--simulate", "run.csv"},
        {"--simulate", "--platform", "offscreen", "run.csv"},
        {"-style", "fusion", "-reverse", "--simulate", "run.csv"},
        {"-style=fusion", "--simulate", "-display", ":1", "run.csv"},
        {"--simulate", "run.csv", "-platform", "offscreen"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome outcome = Start(arguments, info);
        // The services and the operand are checked only for a start that goes on, so an exit code
        // ends the test here and prints the error text.
        ASSERT_FALSE(outcome.startup.exitCode.has_value()) << outcome.err;
        EXPECT_NE(outcome.startup.services, nullptr);
        EXPECT_EQ(outcome.startup.operand, "run.csv") << "a Qt option's value is not the operand";
    }
}

TEST(ProgramStartupTest, AnythingElseIsAUsageErrorNamedOnStandardError) {
    // These run with kInfo, which takes no operand. "scenario.json" after "--simulate" is
    // therefore unknown: a scenario is given only in the "=" form, and "--simulate=" with nothing
    // behind it is an error of its own.
    const struct {
        QStringList arguments;
        std::string message;
    } cases[] = {
        {{"--simulate", "--simulated"}, "tiltish: unknown argument '--simulated'\n"},
        {{"--simulate", "scenario.json"}, "tiltish: unknown argument 'scenario.json'\n"},
        {{"--simulate", "-x"}, "tiltish: unknown argument '-x'\n"},
        {{"--simulate", "--trace-reports=yes"},
         "tiltish: unknown argument '--trace-reports=yes'\n"},
        {{"--simulate="}, "tiltish: --simulate= needs a scenario file name\n"},
        {{"--simulate", "-platform"}, "tiltish: missing value after '-platform'\n"},
        {{"--simulate", "--help=all"}, "tiltish: unexpected value after '--help'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = Start(c.arguments);
        EXPECT_EQ(outcome.startup.exitCode, 2);
        EXPECT_EQ(outcome.startup.services, nullptr);
        // The table holds only the first line of each message, since the same hint line follows
        // all of them.
        EXPECT_EQ(outcome.err, c.message + "Try 'tiltish --help' for more information.\n");
        EXPECT_TRUE(outcome.out.empty());
    }
}

TEST(ProgramStartupTest, AScenarioThatCannotBeReadEndsWithItsProblem) {
    const Outcome outcome = Start({"--simulate=/nonexistent/scenario.json"});
    EXPECT_EQ(outcome.startup.exitCode, 2);
    // Only the path is looked for, so the rest of the wording can change without breaking this
    // test.
    EXPECT_NE(outcome.err.find("/nonexistent/scenario.json"), std::string::npos) << outcome.err;
}

TEST(ProgramStartupTest, AProgramThatTakesAnOperandKeepsOneAndRefusesASecond) {
    const ProgramInfo info = WithOperandAndOptions();
    auto start = [&](const QStringList& arguments) { return Start(arguments, info); };

    const Outcome one = start({"--simulate", "reports.csv"});
    ASSERT_FALSE(one.startup.exitCode.has_value()) << one.err;
    EXPECT_NE(one.startup.services, nullptr);
    EXPECT_EQ(one.startup.operand, "reports.csv");

    const Outcome none = start({"--simulate"});
    EXPECT_TRUE(none.startup.operand.isEmpty());

    // The first operand is kept, and the message names "b.csv" as the one too many.
    const Outcome two = start({"--simulate", "a.csv", "b.csv"});
    EXPECT_EQ(two.startup.exitCode, 2);
    EXPECT_NE(two.err.find("'b.csv'"), std::string::npos) << two.err;

    const Outcome unknownOption = start({"-x.csv"});
    EXPECT_EQ(unknownOption.startup.exitCode, 2) << "an option is never taken for the operand";

    // What follows "--" is an operand even with a leading dash, so the "-x.csv" refused above is
    // accepted here.
    const Outcome dashed = start({"--simulate", "--", "-x.csv"});
    EXPECT_EQ(dashed.startup.operand, "-x.csv") << dashed.err;
}

TEST(ProgramStartupTest, TheProgramsOwnOptionsComeBackWithTheirValues) {
    const ProgramInfo info = WithOperandAndOptions();
    // "image" is given in both spellings, first as the next argument and then after "=". The later
    // "b.png" replaces "a.png".
    const Outcome given =
        Start({"--simulate", "--image", "a.png", "--quiet", "--image=b.png"}, info);
    ASSERT_FALSE(given.startup.exitCode.has_value()) << given.err;
    EXPECT_EQ(given.startup.options.value(QStringLiteral("image")), "b.png") << "the last one";
    EXPECT_TRUE(given.startup.options.contains(QStringLiteral("quiet")));

    const Outcome absent = Start({"--simulate"}, info);
    EXPECT_TRUE(absent.startup.options.isEmpty());

    // The same option without the extended description falls back to kInfo and ends with the usage
    // status 2.
    const Outcome elsewhere = Start({"--simulate", "--image", "a.png"});
    EXPECT_EQ(elsewhere.startup.exitCode, 2) << "only the program that declares it takes it";
}

TEST(ProgramStartupTest, SimulateGivesTheSimulatedSensors) {
    const Outcome outcome = Start({"--simulate", "--trace-reports"});
    ASSERT_FALSE(outcome.startup.exitCode.has_value()) << outcome.err;
    // Has to stop the test on null, because the next line dereferences the services.
    ASSERT_NE(outcome.startup.services, nullptr);
    EXPECT_FALSE(outcome.startup.services->ListInterfaces().empty());
}

}  // namespace
}  // namespace tarvik::ui
