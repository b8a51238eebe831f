/*
 * Tests the parser of the tarvik command line on its own: Parse hands it a list of words, and
 * nothing is opened or run. A result carries an action and, for a command to run, an invocation
 * with its fields; for a usage error it carries a message. The tests first check the action, then
 * the fields given and the defaults of those left out. Tables hold the refused lines, each with a
 * part of its message.
 */
#include "tools/tarvik/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik::cli {
namespace {

using Action = ParsedCommandLine::Action;
using Arguments = std::vector<std::string_view>;

ParsedCommandLine Parse(const Arguments& arguments) {
    // The words are views. The tests pass string literals, which live as long as the program, so a
    // result may be used after the list of words is gone.
    return ParseCommandLine(arguments);
}

// The arguments each in brackets, so that empty ones and spaces show.
std::string Bracketed(const Arguments& arguments) {
    std::string line;
    for (const std::string_view argument : arguments) {
        line += " [" + std::string(argument) + "]";
    }
    return line;
}

// Global options stand before the command and the command's own options after it. An option's
// value may follow as the next word or after '=', and both forms appear here. The space in "P 1"
// shows that a serial is taken as one whole word.
TEST(TarvikCommandLineTest, ReadsGlobalOptionsThenTheCommandItsSerialAndItsOptions) {
    const ParsedCommandLine parsed = Parse({"--simulate=s.json", "--trace-reports", "record", "P 1",
                                            "--interval=8", "--count", "3", "--output", "out.csv"});
    ASSERT_EQ(parsed.action, Action::RunCommand) << parsed.error;
    const Invocation& invocation = parsed.invocation;
    EXPECT_TRUE(invocation.backend.simulate);
    EXPECT_EQ(invocation.backend.scenarioPath, "s.json");
    EXPECT_TRUE(invocation.backend.traceReports);
    EXPECT_EQ(invocation.command, Command::Record);
    EXPECT_EQ(invocation.serial, "P 1");
    EXPECT_EQ(invocation.interval, std::chrono::milliseconds(8));
    EXPECT_EQ(invocation.count, 3);
    EXPECT_EQ(invocation.outputPath, "out.csv");
    EXPECT_FALSE(invocation.replaceOutput) << "an existing output file is refused by default";
}

// Both commands write a file that already exists only when told to, so the flag has to reach the
// invocation for each of them. Without --output it is a usage error, as the table of refused lines
// shows.
TEST(TarvikCommandLineTest, ForceLetsTheOutputOfRecordAndCaptureReplaceAFile) {
    for (const std::string_view command : {"record", "capture"}) {
        SCOPED_TRACE(command);
        const ParsedCommandLine parsed = Parse({command, "P1", "--force", "--output", "o.csv"});
        ASSERT_EQ(parsed.action, Action::RunCommand) << parsed.error;
        EXPECT_TRUE(parsed.invocation.replaceOutput);
    }
}

TEST(TarvikCommandLineTest, UdevRulePrintsTheRuleUnlessToldToInstallIt) {
    EXPECT_FALSE(Parse({"udev-rule"}).invocation.install);
    const ParsedCommandLine parsed = Parse({"udev-rule", "--install"});
    ASSERT_EQ(parsed.action, Action::RunCommand) << parsed.error;
    EXPECT_EQ(parsed.invocation.command, Command::UdevRule);
    EXPECT_TRUE(parsed.invocation.install);
    // --simulate does not take the next word as its value: "devices" stays the command. A scenario
    // file can be given only as --simulate=FILE.
    EXPECT_EQ(Parse({"--simulate", "devices"}).invocation.command, Command::Devices);
}

TEST(TarvikCommandLineTest, SpectrumTakesALogAndItsOptions) {
    const ParsedCommandLine defaults = Parse({"spectrum", "a log.txt"});
    // The assertion comes first because the fields of the invocation mean something only when the
    // line was accepted, and its message shows the parser's reason when it was not.
    ASSERT_EQ(defaults.action, Action::RunCommand) << defaults.error;
    EXPECT_EQ(defaults.invocation.command, Command::Spectrum);
    EXPECT_EQ(defaults.invocation.logPath, "a log.txt");
    EXPECT_EQ(defaults.invocation.segment, 1024u);
    // No value, as opposed to a number, tells the command that --last was not given.
    EXPECT_EQ(defaults.invocation.last, std::nullopt);
    EXPECT_FALSE(defaults.invocation.density);

    // 65536 is the largest segment accepted. The table of refused lines has the next power of two,
    // 131072, as well as 32 below the range and 1000, which is no power of two.
    const ParsedCommandLine parsed = Parse({"spectrum", "l", "--segment", "65536", "--last=7",
                                            "--density", "--output", "o.csv", "--force"});
    ASSERT_EQ(parsed.action, Action::RunCommand) << parsed.error;
    EXPECT_EQ(parsed.invocation.segment, 65536u);
    EXPECT_EQ(parsed.invocation.last, 7);
    EXPECT_TRUE(parsed.invocation.density);
    EXPECT_EQ(parsed.invocation.outputPath, "o.csv");
    EXPECT_TRUE(parsed.invocation.replaceOutput);
}

TEST(TarvikCommandLineTest, MetricsTakesALogItsWindowBandAndUnit) {
    const ParsedCommandLine defaults = Parse({"metrics", "l"});
    ASSERT_EQ(defaults.action, Action::RunCommand) << defaults.error;
    EXPECT_EQ(defaults.invocation.command, Command::Metrics);
    EXPECT_EQ(defaults.invocation.logPath, "l");
    // The window is given in seconds but kept in reports of 8 ms each, so the default of 125
    // reports is one second.
    EXPECT_EQ(defaults.invocation.windowReports, 125u);
    // 48 Hz is also the highest upper edge that --band accepts, so the default band reaches up to
    // the limit.
    EXPECT_EQ(defaults.invocation.band, (spectrum::VibrationBand{2, 48}));
    EXPECT_EQ(defaults.invocation.unit, std::nullopt);

    const ParsedCommandLine parsed = Parse({"metrics", "l", "--window", "0.5", "--band=5.5-40",
                                            "--unit", "m/s2", "--output", "o.csv", "--force"});
    ASSERT_EQ(parsed.action, Action::RunCommand) << parsed.error;
    // 0.5 s / 0.008 s = 62.5.
    EXPECT_EQ(parsed.invocation.windowReports, 63u);  // 62.5 reports, rounded
    EXPECT_EQ(parsed.invocation.band, (spectrum::VibrationBand{5.5, 40}));
    EXPECT_EQ(parsed.invocation.unit, AccelerationUnit::MetresPerSecondSquared);
    EXPECT_EQ(parsed.invocation.outputPath, "o.csv");
    EXPECT_TRUE(parsed.invocation.replaceOutput);
    // The unit option is shared by several commands, and spectrum has to take it as well.
    EXPECT_EQ(Parse({"spectrum", "l", "--unit", "g"}).invocation.unit, AccelerationUnit::G);
}

TEST(TarvikCommandLineTest, ExportTakesALogItsFormatUnitAndTimes) {
    const ParsedCommandLine plain = Parse({"export", "l", "--format", "wav"});
    ASSERT_EQ(plain.action, Action::RunCommand) << plain.error;
    EXPECT_EQ(plain.invocation.command, Command::Export);
    EXPECT_EQ(plain.invocation.logPath, "l");
    EXPECT_EQ(plain.invocation.format, ExportFormat::Wav);
    // Without --unit the field stays empty and no unit is filled in, so the command can tell a
    // unit asked for from none.
    EXPECT_EQ(plain.invocation.unit, std::nullopt);
    EXPECT_EQ(plain.invocation.fromSeconds, std::nullopt);
    EXPECT_EQ(plain.invocation.toSeconds, std::nullopt);

    const ParsedCommandLine parsed = Parse({"export", "l", "--format=csv", "--unit", "m/s2",
                                            "--from", "1.5", "--to=2e1", "--output", "o.csv"});
    ASSERT_EQ(parsed.action, Action::RunCommand) << parsed.error;
    EXPECT_EQ(parsed.invocation.format, ExportFormat::Csv);
    EXPECT_EQ(parsed.invocation.unit, AccelerationUnit::MetresPerSecondSquared);
    EXPECT_EQ(parsed.invocation.fromSeconds, 1.5);
    // Times are read as decimal numbers, so an exponent is allowed: 2e1 is 20. Whole-number
    // options such as --interval refuse the same notation.
    EXPECT_EQ(parsed.invocation.toSeconds, 20.0);
    // WAV holds counts, so naming that unit changes nothing and is accepted. With g the same line
    // is a usage error.
    EXPECT_EQ(Parse({"export", "l", "--format", "wav", "--unit", "counts"}).action,
              Action::RunCommand);
    EXPECT_EQ(Parse({"stream", "P1", "--unit", "g"}).invocation.unit, AccelerationUnit::G);
}

// The defaults are part of what users rely on: no simulation, a sample every 100 ms, no limit to
// the number of samples and no output file, which means standard output.
TEST(TarvikCommandLineTest, RecordDefaultsToOneSampleEvery100MsOnStandardOutput) {
    const ParsedCommandLine parsed = Parse({"record", "P1"});
    ASSERT_EQ(parsed.action, Action::RunCommand) << parsed.error;
    EXPECT_FALSE(parsed.invocation.backend.simulate);
    EXPECT_EQ(parsed.invocation.interval, std::chrono::milliseconds(100));
    // An empty count means recording until stopped. It cannot be confused with a number, since 0
    // is refused as a count.
    EXPECT_EQ(parsed.invocation.count, std::nullopt);
    EXPECT_FALSE(parsed.invocation.outputPath);
}

TEST(TarvikCommandLineTest, CaptureRunsWithoutACountUntilStoppedOrTakesOne) {
    const ParsedCommandLine endless = Parse({"capture", "P1"});
    ASSERT_EQ(endless.action, Action::RunCommand) << endless.error;
    EXPECT_EQ(endless.invocation.command, Command::Capture);
    EXPECT_EQ(endless.invocation.count, std::nullopt);
    EXPECT_FALSE(endless.invocation.outputPath);

    // 7500 reports are one minute at 125 a second.
    const ParsedCommandLine counted = Parse({"capture", "P1", "--count=7500", "--output", "run"});
    ASSERT_EQ(counted.action, Action::RunCommand) << counted.error;
    EXPECT_EQ(counted.invocation.count, 7500);
    EXPECT_EQ(counted.invocation.outputPath, "run");
}

TEST(TarvikCommandLineTest, AcceptsTheLongestIntervalAndAnyCodeNumber) {
    // The last interval allowed; 3599951, one more, is among the refused lines.
    const ParsedCommandLine record = Parse({"record", "P1", "--interval", "3599950"});
    ASSERT_EQ(record.action, Action::RunCommand) << record.error;
    EXPECT_EQ(record.invocation.interval, std::chrono::milliseconds(3599950));

    // The word begins with '-' but stands where the CODE is expected, so it is read as a number
    // and not as an unknown option.
    const ParsedCommandLine setBandwidth = Parse({"set-bandwidth", "B1", "-1"});
    ASSERT_EQ(setBandwidth.action, Action::RunCommand) << setBandwidth.error;
    EXPECT_EQ(setBandwidth.invocation.command, Command::SetBandwidth);
    EXPECT_EQ(setBandwidth.invocation.code, -1) << "the sensor's model decides which codes exist";
}

// Help and version are found before the command as well as among its arguments, in the short and
// the long form. With --simulate in front, --version is still seen as an option and not taken as a
// scenario.
TEST(TarvikCommandLineTest, HelpAndVersionWinOverEverythingElse) {
    const struct {
        Arguments arguments;
        Action action;
    } cases[] = {
        {{"--help"}, Action::ShowHelp},
        {{"-h"}, Action::ShowHelp},
        {{"record", "P1", "--help"}, Action::ShowHelp},
        {{"record", "P1", "-h"}, Action::ShowHelp},
        {{"--version"}, Action::ShowVersion},
        {{"-V"}, Action::ShowVersion},
        {{"--simulate", "--version", "list"}, Action::ShowVersion},
        {{"--simulate", "-V", "list"}, Action::ShowVersion},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, as the loop would otherwise not show which line was
        // parsed.
        SCOPED_TRACE(Bracketed(c.arguments));
        EXPECT_EQ(Parse(c.arguments).action, c.action);
    }
}

struct UsageErrorCase {
    Arguments arguments;
    // A part of the expected message, not the whole, so several cases need to state only how the
    // bad value is quoted. It must be specific enough that the message of another error would not
    // match.
    std::string_view message;
};

// The lines go wrong in different ways: a missing command or argument, an option that belongs to
// another command, a value out of range or not a number, an option given twice, and options that
// contradict each other. The message is checked too, since the action alone would not show that
// the line was refused for the intended reason.
TEST(TarvikCommandLineTest, RefusesMalformedCommandLinesWithAMessage) {
    // Bytes that a terminal would hide or act on must come back escaped in the message, hence the
    // words with a byte order mark, an escape sequence and a no-break space. A hex escape in a C++
    // literal takes in every hex digit that follows it: "\xBFlist" works because 'l' is none, but
    // a word beginning with a to f or a digit would have to be split off into a literal of its
    // own.
    const std::vector<UsageErrorCase> cases{
        {{}, "no command given"},
        {{"--simulate"}, "no command given"},
        {{"--bogus", "list"}, "unknown option '--bogus'"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"\xEF\xBB\xBFlist"}, "unknown command '\\uFEFFlist'"},
        {{"list", "\x1b[2J\xff"}, "'list' takes no argument '\\x1B[2J\\xFF'"},
        {{"record", "P1", "--count", "1\xC2\xA0"}, "not '1\\u00A0'"},
        {{"list", "extra"}, "'list' takes no argument 'extra'"},
        {{"list", "--simulate"}, "'list' takes no argument '--simulate'"},
        {{"record"}, "'record' needs a SERIAL"},
        {{"record", "--count", "2"}, "'record' needs a SERIAL"},
        {{"record", "P1", "P2"}, "'record' takes no argument 'P2'"},
        {{"record", "P1", "--interval", "7"}, "--interval must be a whole number of milliseconds"},
        {{"record", "P1", "--interval", "3599951"}, "from 8 to 3599950, not '3599951'"},
        {{"record", "P1", "--interval", "1e3"}, "not '1e3'"},
        {{"record", "P1", "--interval", " 100"}, "not ' 100'"},
        {{"record", "P1", "--interval", ""}, "not ''"},
        {{"record", "P1", "--count", "0"}, "--count must be a whole number from 1 up, not '0'"},
        {{"record", "P1", "--count", "-3"}, "not '-3'"},
        {{"record", "P1", "--count", "99999999999999999999"}, "not '99999999999999999999'"},
        {{"record", "P1", "--count"}, "option --count needs a value"},
        {{"record", "P1", "--output="}, "option --output needs a file name"},
        {{"stream", "P1", "--interval", "8"}, "'stream' takes no argument '--interval'"},
        {{"capture"}, "'capture' needs a SERIAL"},
        {{"capture", "P1", "--interval", "8"}, "'capture' takes no argument '--interval'"},
        {{"capture", "P1", "--count", "0"}, "--count must be a whole number from 1 up, not '0'"},
        {{"capture", "P1", "--output", ""}, "option --output needs a file name"},
        {{"settings", "P1", "--count", "2"}, "'settings' takes no argument '--count'"},
        {{"record", "P1", "--force"}, "--force only goes with --output"},
        {{"capture", "P1", "--output", "o", "--force=yes"}, "option --force takes no value"},
        {{"stream", "P1", "--force"}, "'stream' takes no argument '--force'"},
        {{"-v", "list"}, "unknown option '-v'"},
        {{"set-range", "P1"}, "'set-range' needs a CODE"},
        {{"set-range", "P1", "two"}, "CODE must be a whole number, not 'two'"},
        {{"set-bandwidth", "P1", "4294967296"}, "not '4294967296'"},
        {{"--simulate", "--simulate=s.json", "list"}, "option --simulate given more than once"},
        {{"--trace-reports", "--trace-reports", "list"},
         "option --trace-reports given more than once"},
        {{"record", "P1", "--count", "2", "--count=3"}, "option --count given more than once"},
        {{"record", "P1", "--interval", "8", "--interval", "8"},
         "option --interval given more than once"},
        {{"capture", "P1", "--output", "a", "--output", "b"},
         "option --output given more than once"},
        {{"record", "P1", "--output", "o", "--force", "--force"},
         "option --force given more than once"},
        {{"stream", "P1", "--count", "2", "--count"}, "option --count given more than once"},
        {{"devices", "P1"}, "'devices' takes no argument 'P1'"},
        {{"udev-rule", "--install=yes"}, "option --install takes no value"},
        {{"udev-rule", "--install", "--install"}, "option --install given more than once"},
        {{"devices", "--install"}, "'devices' takes no argument '--install'"},
        {{"spectrum"}, "'spectrum' needs a LOG"},
        {{"spectrum", "l", "--segment", "32"}, "--segment must be a power of two from 64 to 65536"},
        {{"spectrum", "l", "--segment", "1000"}, "not '1000'"},
        {{"spectrum", "l", "--segment", "131072"}, "not '131072'"},
        {{"spectrum", "l", "--last", "0"}, "--last must be a whole number from 1 up, not '0'"},
        {{"spectrum", "l", "--density=yes"}, "option --density takes no value"},
        {{"spectrum", "l", "--count", "2"}, "'spectrum' takes no argument '--count'"},
        {{"spectrum", "l", "--force"}, "--force only goes with --output"},
        {{"export", "--format", "csv"}, "'export' needs a LOG"},
        {{"export", "l"}, "'export' needs --format csv or --format wav"},
        {{"export", "l", "--format", "CSV"}, "--format must be csv or wav, not 'CSV'"},
        {{"export", "l", "--format", "csv", "--unit", "mg"},
         "--unit must be counts, g or m/s2, not 'mg'"},
        {{"export", "l", "--format", "wav", "--unit", "g"},
         "WAV holds counts only; --unit goes with --format csv"},
        {{"export", "l", "--format", "csv", "--from", "-1"},
         "--from must be a number of seconds from 0 up, not '-1'"},
        {{"export", "l", "--format", "csv", "--to", "inf"}, "not 'inf'"},
        {{"export", "l", "--format", "csv", "--to", "1,5"}, "not '1,5'"},
        {{"export", "l", "--format", "csv", "--from", "2", "--to", "2"},
         "--to must be later than --from"},
        {{"stream", "P1", "--unit", "G"}, "--unit must be counts, g or m/s2, not 'G'"},
        {{"record", "P1", "--unit", "g"}, "'record' takes no argument '--unit'"},
        {{"metrics"}, "'metrics' needs a LOG"},
        {{"metrics", "l", "--window", "0"},
         "--window must be a number of seconds from 0.008 (one report) to 86400, not '0'"},
        {{"metrics", "l", "--window", "0.003"}, "not '0.003'"},
        {{"metrics", "l", "--window", "86401"}, "not '86401'"},
        {{"metrics", "l", "--band", "2"},
         "--band must be LOW-HIGH in Hz, 0 < LOW < HIGH <= 48, not '2'"},
        {{"metrics", "l", "--band", "2-50"}, "not '2-50'"},
        {{"metrics", "l", "--band", "20-10"}, "not '20-10'"},
        {{"metrics", "l", "--band", "0-10"}, "not '0-10'"},
        {{"metrics", "l", "--band", "2-"}, "not '2-'"},
        {{"metrics", "l", "--segment", "64"}, "'metrics' takes no argument '--segment'"},
    };
    // To add a case, choose a line with a single mistake, or the message will depend on which one
    // the parser meets first. The line that repeats --count without a value is such a choice on
    // purpose: it expects the repetition to be reported, not the missing value.
    for (const UsageErrorCase& c : cases) {
        SCOPED_TRACE(Bracketed(c.arguments));
        // Numbers too large for their type have to arrive here as errors and not wrapped around:
        // 4294967296 is 2 to the power of 32 and would become 0 in 32 bits, and the count of
        // twenty nines does not fit into 64 bits either.
        const ParsedCommandLine parsed = Parse(c.arguments);
        EXPECT_EQ(parsed.action, Action::UsageError);
        // The actual message is printed when the expected part is not in it.
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
    }
}

// Both commands need --broker but differ in the rest: publish takes one or more serials and the
// spool options, subscribe takes no serial and needs a folder for its logs.
TEST(TarvikCommandLineTest, PublishAndSubscribeTakeTheirSerialsAndBrokerOptions) {
    const ParsedCommandLine publish =
        Parse({"--simulate", "publish", "TP-0001", "--broker", "mqtts://b:8884", "TB-0001",
               "--format", "influx", "--spool-limit", "2M", "--topic-prefix", "site/hall-3",
               "--credentials", "c", "--cafile", "ca.pem", "--count", "10"});
    ASSERT_EQ(publish.action, Action::RunCommand) << publish.error;
    EXPECT_EQ(publish.invocation.command, Command::Publish);
    // The two serials stand on either side of --broker and its value, so they are gathered from
    // between the options, in the order given.
    EXPECT_EQ(publish.invocation.serials, (std::vector<std::string>{"TP-0001", "TB-0001"}));
    // Refers into publish, which is a named variable and lives to the end of the test.
    const BrokerOptions& options = publish.invocation.broker;
    EXPECT_EQ(options.url, "mqtts://b:8884");
    // --format is shared with export but has its own set of words here: publish takes json or
    // influx, export csv or wav. The table below holds a line with the wrong set for each.
    EXPECT_EQ(options.format, PayloadFormat::Influx);
    // K and M are powers of two, so 2M is 2 * 1024 * 1024 = 2097152 bytes. The smallest limit is
    // 64K, and 63K is refused below.
    EXPECT_EQ(options.spoolLimit, 2U << 20U);
    // A prefix may have several levels. It becomes the beginning of a topic, so the wildcards '+'
    // and '#' and an empty level, as in "a//b", are refused.
    EXPECT_EQ(options.topicPrefix, "site/hall-3");
    EXPECT_EQ(options.credentialsPath, "c");
    EXPECT_EQ(options.caFile, "ca.pem");
    EXPECT_EQ(publish.invocation.count, 10);

    const ParsedCommandLine subscribe = Parse(
        {"subscribe", "--broker", "mqtt://b", "--output-dir", "logs", "--insecure-plaintext"});
    ASSERT_EQ(subscribe.action, Action::RunCommand) << subscribe.error;
    EXPECT_EQ(subscribe.invocation.broker.outputFolder, "logs");
    EXPECT_TRUE(subscribe.invocation.broker.insecurePlaintext);
    // The topics without --topic-prefix begin with this word, so publisher and subscriber meet
    // when neither names a prefix.
    EXPECT_EQ(subscribe.invocation.broker.topicPrefix, "tarvik");
    // subscribe has no spool and refuses --spool-dir, yet the field still holds its default.
    EXPECT_EQ(subscribe.invocation.broker.spoolLimit, kDefaultSpoolLimit);

    // Covers what is particular to these commands: a serial given twice, a missing broker or
    // folder, and a certificate without the option that belongs with it.
    for (const auto& [arguments, message] : std::vector<std::pair<Arguments, std::string>>{
             {{"publish", "--broker", "mqtt://b"}, "'publish' needs a SERIAL"},
             {{"publish", "P1", "P1", "--broker", "mqtt://b"}, "'P1' is given more than once"},
             {{"publish", "P1"}, "--broker mqtt://HOST[:PORT] or mqtts://HOST[:PORT] is needed"},
             {{"publish", "P1", "--broker", "mqtt://b", "--bogus"}, "takes no option '--bogus'"},
             {{"publish", "P1", "--broker", "mqtt://b", "--format", "csv"},
              "--format must be json or influx"},
             {{"publish", "P1", "--broker", "mqtt://b", "--spool-limit", "63K"}, "from 64K up"},
             {{"publish", "P1", "--broker", "mqtt://b", "--topic-prefix", "a/+/b"}, "'+', '#'"},
             {{"publish", "P1", "--broker", "mqtt://b", "--topic-prefix", "a//b"}, "empty"},
             {{"publish", "P1", "--broker", "mqtt://b", "--cert", "c.pem"}, "go together"},
             {{"subscribe", "--broker", "mqtt://b"}, "needs --output-dir DIR"},
             {{"subscribe", "--broker", "mqtt://b", "--output-dir", "d", "--spool-dir", "s"},
              "takes no argument '--spool-dir'"},
             {{"export", "l", "--format", "json"}, "--format must be csv or wav"}}) {
        const ParsedCommandLine parsed = Parse(arguments);
        EXPECT_EQ(parsed.action, Action::UsageError) << Bracketed(arguments);
        // As in the table above, a part of the message is enough, and the arguments are printed
        // since this loop has no SCOPED_TRACE.
        EXPECT_NE(parsed.error.find(message), std::string::npos)
            << Bracketed(arguments) << ": " << parsed.error;
    }
}

}  // namespace
}  // namespace tarvik::cli
