#include "ui/program_startup.h"

#include <gtest/gtest.h>

namespace tarvik::ui {
namespace {

const ProgramInfo kInfo{QStringLiteral("tiltish"), QStringLiteral("1.2.3"),
                        QStringLiteral("Shows tilt.")};

struct Outcome {
    Startup startup;
    std::string out;
    std::string err;
};

Outcome Start(QStringList arguments, const ProgramInfo& info = kInfo) {
    arguments.prepend(QStringLiteral("tiltish"));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Startup startup = StartProgram(arguments, info);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    return {std::move(startup), std::move(out), std::move(err)};
}

TEST(ProgramStartupTest, HelpAndVersionPrintAndEndWithSuccess) {
    const Outcome help = Start({"--simulate", "--help"});
    EXPECT_EQ(help.startup.exitCode, 0);
    EXPECT_EQ(help.startup.services, nullptr);
    EXPECT_NE(help.out.find("Usage: tiltish [--simulate[=SCENARIO.json]] [--trace-reports]"),
              std::string::npos);
    EXPECT_NE(help.out.find("Shows tilt."), std::string::npos);

    const Outcome version = Start({"--version"});
    EXPECT_EQ(version.startup.exitCode, 0);
    EXPECT_EQ(version.out, "tiltish 1.2.3\n");
    EXPECT_TRUE(version.err.empty());
}

TEST(ProgramStartupTest, AnythingElseIsAUsageErrorNamedOnStandardError) {
    for (const QString wrong : {"--simulated", "scenario.json", "-h", "--trace-reports=yes"}) {
        const Outcome outcome = Start({"--simulate", wrong});
        EXPECT_EQ(outcome.startup.exitCode, 2) << wrong.toStdString();
        EXPECT_EQ(outcome.startup.services, nullptr);
        EXPECT_NE(outcome.err.find("'" + wrong.toStdString() + "'"), std::string::npos)
            << outcome.err;
        EXPECT_TRUE(outcome.out.empty());
    }
}

TEST(ProgramStartupTest, AScenarioThatCannotBeReadEndsWithItsProblem) {
    const Outcome outcome = Start({"--simulate=/nonexistent/scenario.json"});
    EXPECT_EQ(outcome.startup.exitCode, 2);
    EXPECT_NE(outcome.err.find("/nonexistent/scenario.json"), std::string::npos) << outcome.err;
}

TEST(ProgramStartupTest, AProgramThatTakesAnOperandKeepsOneAndRefusesASecond) {
    ProgramInfo info = kInfo;
    info.operand = QStringLiteral("LOGFILE");
    auto start = [&](const QStringList& arguments) { return Start(arguments, info); };

    const Outcome one = start({"--simulate", "reports.csv"});
    ASSERT_FALSE(one.startup.exitCode.has_value()) << one.err;
    EXPECT_NE(one.startup.services, nullptr);
    EXPECT_EQ(one.startup.operand, "reports.csv");

    const Outcome none = start({"--simulate"});
    EXPECT_TRUE(none.startup.operand.isEmpty());

    const Outcome two = start({"--simulate", "a.csv", "b.csv"});
    EXPECT_EQ(two.startup.exitCode, 2);
    EXPECT_NE(two.err.find("'b.csv'"), std::string::npos) << two.err;

    const Outcome unknownOption = start({"-x.csv"});
    EXPECT_EQ(unknownOption.startup.exitCode, 2) << "an option is never taken for the operand";

    const Outcome help = start({"--help"});
    EXPECT_NE(help.out.find("[--trace-reports] [LOGFILE]\n"), std::string::npos) << help.out;
}

TEST(ProgramStartupTest, SimulateGivesTheSimulatedSensors) {
    const Outcome outcome = Start({"--simulate", "--trace-reports"});
    ASSERT_FALSE(outcome.startup.exitCode.has_value()) << outcome.err;
    ASSERT_NE(outcome.startup.services, nullptr);
    EXPECT_FALSE(outcome.startup.services->ListInterfaces().empty());
}

}  // namespace
}  // namespace tarvik::ui
