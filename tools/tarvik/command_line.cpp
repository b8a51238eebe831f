/*
 * Turns the argument words into an Invocation or a usage message, with CLI11 as the splitter and
 * the kCommands table as the grammar. ParseCommandLine looks for help first; then a fresh
 * CommandLineReader registers the table's rows, parses, and checks the sensor options, the
 * command, its operand, its extras and its options in that order. Option values go through
 * TakeOptionValue, which asks one group of takers after another. The first problem found becomes
 * the error. UsageText spells the grammar out by hand, so a change to the table needs one there
 * too.
 */
#include "tools/tarvik/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "recorder/core/sampling_interval.h"
#include "sensor/identifiers.h"
#include "system/printable_text.h"

namespace tarvik::cli {

namespace {

// One row of the grammar. The reader's constructor registers the operand, the code and the options
// with CLI11 from it, and TakeCommand reads the same row again to decide what is required and
// where the operand goes.
struct CommandSyntax {
    std::string_view name;
    Command command;
    std::string_view operand;  // SERIAL, LOG or none
    bool takesCode;
    std::span<const std::string_view> options;
};

// An option is known to a command only through its list: a name left out here is not registered
// with CLI11, ends among the command's extras and is refused, even if TakeOptionValue could read
// it.
constexpr std::array<std::string_view, 4> kRecordOptions{"--interval", "--count", "--output",
                                                         "--force"};
constexpr std::array<std::string_view, 2> kStreamOptions{"--count", "--unit"};
constexpr std::array<std::string_view, 3> kCaptureOptions{"--count", "--output", "--force"};
constexpr std::array<std::string_view, 1> kUdevRuleOptions{"--install"};
constexpr std::array<std::string_view, 1> kCalibrateOptions{"--zero-only"};

constexpr std::array<std::string_view, 6> kSpectrumOptions{"--segment", "--last",   "--density",
                                                           "--unit",    "--output", "--force"};

constexpr std::array<std::string_view, 6> kExportOptions{"--format", "--unit",   "--from",
                                                         "--to",     "--output", "--force"};

constexpr std::array<std::string_view, 5> kMetricsOptions{"--window", "--band", "--unit",
                                                          "--output", "--force"};

// TakeBrokerOption does not ask which command is running, except for --format. That --spool-dir is
// for publish and --output-dir for subscribe is settled by this list and the next.
constexpr std::array<std::string_view, 12> kPublishOptions{
    "--broker",      "--topic-prefix", "--count",       "--format",
    "--spool-limit", "--spool-dir",    "--client-id",   "--cafile",
    "--cert",        "--key",          "--credentials", "--insecure-plaintext"};

constexpr std::array<std::string_view, 10> kSubscribeOptions{
    "--broker", "--topic-prefix", "--output-dir", "--count",       "--client-id",
    "--cafile", "--cert",         "--key",        "--credentials", "--insecure-plaintext"};

// TakeCommand compares a row's operand with this text: an equal one fills invocation.serial, and
// another registered operand, such as LOG, fills invocation.logPath. A new kind of operand needs a
// branch there.
constexpr std::string_view kSerial = "SERIAL";
// One serial or more.
constexpr std::string_view kSerials = "SERIAL...";

// The row's position matters: commands_ in the reader has the same length and order, and Check
// turns a position there back into a row here. The length is written out, so it has to grow with a
// new row.
constexpr std::array<CommandSyntax, 15> kCommands{{
    {"list", Command::List, {}, false, {}},
    {"record", Command::Record, kSerial, false, kRecordOptions},
    {"stream", Command::Stream, kSerial, false, kStreamOptions},
    {"capture", Command::Capture, kSerial, false, kCaptureOptions},
    {"settings", Command::Settings, kSerial, false, {}},
    {"set-range", Command::SetRange, kSerial, true, {}},
    {"set-bandwidth", Command::SetBandwidth, kSerial, true, {}},
    {"devices", Command::Devices, {}, false, {}},
    {"udev-rule", Command::UdevRule, {}, false, kUdevRuleOptions},
    {"spectrum", Command::Spectrum, "LOG", false, kSpectrumOptions},
    {"export", Command::Export, "LOG", false, kExportOptions},
    {"metrics", Command::Metrics, "LOG", false, kMetricsOptions},
    {"calibrate", Command::Calibrate, kSerial, false, kCalibrateOptions},
    {"publish", Command::Publish, kSerials, false, kPublishOptions},
    {"subscribe", Command::Subscribe, {}, false, kSubscribeOptions},
}};

// Options that take no value.
bool IsSwitch(std::string_view name) {
    // A name added here needs its own branch in TakeOptionValue as well, because the last branch
    // there takes whatever switch is left as --density.
    return name == "--force" || name == "--install" || name == "--density" ||
           name == "--zero-only" || name == "--insecure-plaintext";
}

// What is wrong with the command line, if anything.
using Problem = std::optional<std::string>;

std::string GivenTwice(std::string_view option) {
    return "option " + std::string(option) + " given more than once";
}

// A whole decimal number, optionally negative, and nothing else.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    // std::from_chars skips no blanks and takes no plus sign, and the end pointer must be reached,
    // so " 5", "+5" and "5x" are refused while "-3" gives -3. A number beyond 64 bits comes back
    // as an error code and is refused too.
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

Problem TakeCode(std::string_view text, Invocation& invocation) {
    const std::optional<std::int64_t> code = ParseWholeNumber(text);
    // The range is tested on the 64-bit value before the cast, which would otherwise change a
    // number too large for int. Whether the code is a position in the sensor's list is not judged
    // here, so -1 passes this step.
    if (!code || *code < std::numeric_limits<int>::min() ||
        *code > std::numeric_limits<int>::max()) {
        return "CODE must be a whole number, not " + system::Quoted(text);
    }
    invocation.code = static_cast<int>(*code);
    return std::nullopt;
}

// Seconds from the log's first report: a decimal number, not negative.
std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // std::from_chars also reads "inf" and "nan" as numbers, hence the finiteness test; a NaN
    // would slip past the comparison with 0. An exponent is accepted, so "1e3" is 1000 seconds.
    if (text.empty() || result.ec != std::errc{} || result.ptr != end || !std::isfinite(value) ||
        value < 0) {
        return std::nullopt;
    }
    return value;
}

// The options whose values are words or times rather than whole numbers; none for another.
std::optional<Problem> TakeWordOrTime(std::string_view name, std::string_view value,
                                      Invocation& invocation) {
    // The result has two levels, as in TakeBrokerOption: Problem() says that the option was taken
    // without complaint, and the bare std::nullopt at the end says that the name is not one of
    // these.
    if (name == "--unit") {
        invocation.unit = ParseAccelerationUnit(value);
        // The field doubles as the parse result, so it is empty again after a bad word; the
        // returned problem keeps such an invocation from being run.
        if (!invocation.unit) {
            return "--unit must be counts, g or m/s2, not " + system::Quoted(value);
        }
        return Problem();
    }
    // This is export's --format. For publish the option never gets here, because TakeOptionValue
    // asks TakeBrokerOption first, and that one takes it.
    if (name == "--format") {
        if (value != "csv" && value != "wav") {
            return "--format must be csv or wav, not " + system::Quoted(value);
        }
        invocation.format = value == "csv" ? ExportFormat::Csv : ExportFormat::Wav;
        return Problem();
    }
    if (name == "--from" || name == "--to") {
        const std::optional<double> seconds = ParseSeconds(value);
        if (!seconds) {
            return std::string(name) + " must be a number of seconds from 0 up, not " +
                   system::Quoted(value);
        }
        (name == "--from" ? invocation.fromSeconds : invocation.toSeconds) = seconds;
        return Problem();
    }
    return std::nullopt;
}

// "LOW-HIGH" in Hz within the velocity's limits, each a decimal number as a time is.
std::optional<spectrum::VibrationBand> ParseBand(std::string_view text) {
    // The first dash splits the text, so "2-48" gives 2 and 48. A leading minus leaves the low
    // part empty, which ParseSeconds refuses. A negative exponent cannot be written either:
    // "1e-3-10" splits into "1e" and "3-10", and neither is a whole number text to its end.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<double> low = ParseSeconds(text.substr(0, dash));
    const std::optional<double> high = ParseSeconds(text.substr(dash + 1));
    // ParseSeconds serves here only as a reader of finite decimals from 0 up; the order of the two
    // and the limits in Hz are left to IsVibrationBand.
    if (!low || !high || !spectrum::IsVibrationBand({*low, *high})) {
        return std::nullopt;
    }
    return spectrum::VibrationBand{*low, *high};
}

// The options of metrics; none for another.
std::optional<Problem> TakeWindowOrBand(std::string_view name, std::string_view value,
                                        Invocation& invocation) {
    // A day of reports at most: far beyond any use, and far from overflowing.
    constexpr double kLongestWindowSeconds = 86400;
    if (name == "--window") {
        const std::optional<double> seconds = ParseSeconds(value);
        // Windows are kept as a count of reports. At 8 ms a report, 0.5 s is 62.5 reports and
        // std::round makes that 63. Unreadable text counts as 0 reports and is refused below with
        // the rest.
        const double reports = seconds ? std::round(*seconds * spectrum::kReportRateHz) : 0;
        // Both bounds are tested before the cast to std::size_t, since converting a double that
        // does not fit is undefined. The upper one compares the seconds as typed, so 86400 itself
        // is still accepted.
        if (!seconds || reports < 1 || *seconds > kLongestWindowSeconds) {
            return "--window must be a number of seconds from 0.008 (one report) to " +
                   std::to_string(static_cast<int>(kLongestWindowSeconds)) + ", not " +
                   system::Quoted(value);
        }
        invocation.windowReports = static_cast<std::size_t>(reports);
        return Problem();
    }
    if (name == "--band") {
        const std::optional<spectrum::VibrationBand> band = ParseBand(value);
        if (!band) {
            return "--band must be LOW-HIGH in Hz, 0 < LOW < HIGH <= 48, not " +
                   system::Quoted(value);
        }
        invocation.band = *band;
        return Problem();
    }
    return std::nullopt;
}

// The serials of publish, one or more, from the words after the command that are no options.
Problem TakeSerials(const CommandSyntax& syntax, const std::vector<std::string>& words,
                    Invocation& invocation) {
    // The serials arrive as CLI11's extras, and so does an option it does not know. The loop
    // therefore has to sort out words with a leading dash before it can take the rest as serials.
    std::set<std::string> seen;
    for (const std::string& word : words) {
        if (word.starts_with('-')) {
            return system::Quoted(syntax.name) + " takes no option " + system::Quoted(word);
        }
        // insert() reports false in `second` for a word already in the set, which finds a repeat
        // wherever it stands, not just next to the first.
        if (!seen.insert(word).second) {
            return "the serial " + system::Quoted(word) + " is given more than once";
        }
    }
    if (words.empty()) {
        return system::Quoted(syntax.name) + " needs a SERIAL";
    }
    invocation.serials = words;
    // The single field is filled too, with the first serial, so it is not left empty for a command
    // that takes several.
    invocation.serial = words.front();
    return std::nullopt;
}

// What export needs beyond each option alone.
Problem CheckExport(const Invocation& invocation) {
    if (!invocation.format) {
        return std::string("'export' needs --format csv or --format wav");
    }
    // Only a unit that was given can clash: without --unit the field is empty and the check
    // passes, and "--unit counts" is allowed because it says what WAV holds anyway.
    if (invocation.format == ExportFormat::Wav && invocation.unit &&
        invocation.unit != AccelerationUnit::Counts) {
        return std::string("WAV holds counts only; --unit goes with --format csv");
    }
    // Equal times are refused as well, because the span runs from --from on and stops before --to:
    // from 2 to 2 would hold no report. With one end missing there is nothing to compare.
    if (invocation.fromSeconds && invocation.toSeconds &&
        *invocation.toSeconds <= *invocation.fromSeconds) {
        return std::string("--to must be later than --from");
    }
    return std::nullopt;
}

// An option without a value. Unlike a CLI11 flag, which takes "--force=true" for "--force", it
// is left an empty result when given alone, so that any value attached to it shows.
CLI::Option* AddSwitch(CLI::App& app, const std::string& name) {
    return app.add_option(name)->expected(0, 0);
}

// `value` is what CLI11 read for the option `name`.
Problem TakeOptionValue(std::string_view name, std::string_view value, Invocation& invocation) {
    // The order of the questions is part of the grammar: switches first, as they alone want no
    // value, then the broker options, the file name, the words and times, the metrics options, and
    // last the whole numbers.
    if (IsSwitch(name)) {
        if (!value.empty()) {
            return "option " + std::string(name) + " takes no value";
        }
        if (name == "--force") {
            invocation.replaceOutput = true;
        } else if (name == "--install") {
            invocation.install = true;
        } else if (name == "--zero-only") {
            invocation.zeroOnly = true;
        } else if (name == "--insecure-plaintext") {
            invocation.broker.insecurePlaintext = true;
        } else {
            invocation.density = true;
        }
        return std::nullopt;
    }
    // Reads invocation.command, which TakeCommand must have set by now; otherwise publish's
    // --format would be taken for export's.
    if (std::optional<Problem> taken = TakeBrokerOption(
            name, value, invocation.command == Command::Publish, invocation.broker)) {
        return *taken;
    }
    if (name == "--output") {
        if (value.empty()) {
            return "option --output needs a file name";
        }
        invocation.outputPath = std::string(value);
        return std::nullopt;
    }
    if (std::optional<Problem> taken = TakeWordOrTime(name, value, invocation)) {
        return *taken;
    }
    if (std::optional<Problem> taken = TakeWindowOrBand(name, value, invocation)) {
        return *taken;
    }
    // Parsed once for the options that remain, and an unreadable value is not yet an error here,
    // because each option below words its own message with its own limits.
    const std::optional<std::int64_t> number = ParseWholeNumber(value);
    if (name == "--interval") {
        if (!number || *number < recorder::kShortestSamplingPeriodMs ||
            *number > recorder::kLongestSamplingPeriodMs) {
            return "--interval must be a whole number of milliseconds from " +
                   std::to_string(recorder::kShortestSamplingPeriodMs) + " to " +
                   std::to_string(recorder::kLongestSamplingPeriodMs) + ", not " +
                   system::Quoted(value);
        }
        invocation.interval = std::chrono::milliseconds(*number);
        return std::nullopt;
    }
    if (name == "--segment") {
        // The sign is tested before the cast: -1 as std::size_t would become a huge positive
        // number and reach IsSegmentLength as that.
        if (!number || *number < 0 ||
            !spectrum::IsSegmentLength(static_cast<std::size_t>(*number))) {
            return "--segment must be a power of two from " +
                   std::to_string(spectrum::kShortestSegment) + " to " +
                   std::to_string(spectrum::kLongestSegment) + ", not " + system::Quoted(value);
        }
        invocation.segment = static_cast<std::size_t>(*number);
        return std::nullopt;
    }
    // What is left is --last and --count, which share the lower bound of 1. Any name but --last
    // lands in the count, so a new numeric option needs its branch above this point.
    if (!number || *number < 1) {
        return std::string(name) + " must be a whole number from 1 up, not " +
               system::Quoted(value);
    }
    (name == "--last" ? invocation.last : invocation.count) = *number;
    return std::nullopt;
}

// CLI11 splits the words; what they mean, and every message, is ours, so CLI11's own texts never
// show. What it does not know it keeps as extras instead of failing: before the command these
// are the sensor options, read by the same code as the window programs', or mistakes; after the
// command they are refused.
class CommandLineReader {
  public:
    // Builds the CLI11 parser from kCommands. The pointers kept in commands_ belong to app_, which
    // creates the subcommands and options and lives as long as they do.
    CommandLineReader() {
        app_.set_help_flag();  // --help is looked for first, wherever it stands
        app_.allow_extras();
        // Zero commands are allowed so that a missing one is reported by Check in our words and
        // not by an exception from CLI11.
        app_.require_subcommand(0, 1);
        version_ = app_.add_flag("-V,--version");
        // One index walks both arrays, which sets up the pairing that Check relies on when it
        // looks up the row of the command found.
        for (std::size_t i = 0; i < kCommands.size(); ++i) {
            const CommandSyntax& syntax = kCommands[i];
            CommandOptions& command = commands_[i];
            command.app = app_.add_subcommand(std::string(syntax.name));
            command.app->allow_extras();
            if (!syntax.operand.empty()) {
                // The serials of publish are the words CLI11 keeps as extras.
                if (syntax.operand != kSerials) {
                    // A name without dashes makes a positional argument in CLI11. It is not marked
                    // as required; TakeCommand counts its results and words the complaint itself.
                    command.operand = command.app->add_option(std::string(syntax.operand));
                }
            }
            if (syntax.takesCode) {
                command.code = command.app->add_option("CODE");
            }
            for (const std::string_view name : syntax.options) {
                CLI::Option* option = IsSwitch(name) ? AddSwitch(*command.app, std::string(name))
                                                     : command.app->add_option(std::string(name));
                // Every occurrence is kept, so that a repeated option is refused below.
                option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
            }
        }
    }

    // Meant for one call per reader, as CLI11 keeps the parsed results in app_. Parsing comes
    // first, then the version flag, then the checks, and only a line that passes them all becomes
    // RunCommand.
    ParsedCommandLine Read(std::span<const std::string_view> arguments) {
        std::optional<std::string> valueless;
        try {
            // CLI11 takes a vector of words from its back, so it is filled in reverse. Given the
            // words in their typed order, it would read the line from its end.
            app_.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
        } catch (const CLI::ArgumentMismatch&) {
            // An option short of its value: the arguments ran out, so it is the last one.
            valueless = std::string(arguments.back());
        }
        ParsedCommandLine parsed;
        // Looked at before Check, so "--version" alone shows the version instead of the complaint
        // that no command was given.
        if (version_->count() > 0) {
            parsed.action = ParsedCommandLine::Action::ShowVersion;
        } else if (Problem problem = Check(parsed.invocation, valueless)) {
            parsed.action = ParsedCommandLine::Action::UsageError;
            parsed.error = std::move(*problem);
        } else {
            parsed.action = ParsedCommandLine::Action::RunCommand;
        }
        return parsed;
    }

  private:
    // What CLI11 made of one row of kCommands. A null operand means that the command has none or,
    // for publish, that its serials come as extras; a null code means that it takes no CODE.
    struct CommandOptions {
        CLI::App* app = nullptr;
        CLI::Option* operand = nullptr;  // the SERIAL or the LOG
        CLI::Option* code = nullptr;
    };

    Problem Check(Invocation& invocation, const std::optional<std::string>& valueless) const {
        // Comes before the search for a command because a mistyped command is kept among the
        // top-level extras. It is thus reported as "unknown command" with the word itself, not as
        // a missing command.
        if (Problem problem = TakeSensorOptions(invocation.backend)) {
            return problem;
        }
        const std::vector<CLI::App*> given = app_.get_subcommands();
        if (given.empty()) {
            return "no command given";
        }
        // The subcommand is recognized by its address. The search finds it, since the constructor
        // is the one place that adds subcommands, and the distance from the start of commands_ is
        // the index of its row.
        const auto command = std::ranges::find(commands_, given.front(), &CommandOptions::app);
        return TakeCommand(kCommands[static_cast<std::size_t>(command - commands_.begin())],
                           *command, valueless, invocation);
    }

    Problem TakeSensorOptions(backends::BackendOptions& backend) const {
        std::set<std::string> taken;
        for (const std::string& argument : app_.remaining()) {
            std::string unusable;
            // Two kinds of failure: false means that the word is no sensor option at all, while a
            // text in `unusable` means that the option is known but its value will not do.
            if (!backends::ParseBackendOption(argument, backend, unusable)) {
                return (argument.starts_with('-') ? "unknown option " : "unknown command ") +
                       system::Quoted(argument);
            }
            if (!unusable.empty()) {
                return unusable;
            }
            // The name ends at the equals sign, so "--simulate" and "--simulate=a.json" count as
            // the same option and the second is refused. Without a sign, find() gives npos and the
            // whole word is the name.
            const std::string name = argument.substr(0, argument.find('='));
            if (!taken.insert(name).second) {
                return GivenTwice(name);
            }
        }
        return std::nullopt;
    }

    static Problem TakeCommand(const CommandSyntax& syntax, const CommandOptions& command,
                               const std::optional<std::string>& valueless,
                               Invocation& invocation) {
        // Set before any option is read, because TakeOptionValue tells the two meanings of
        // --format apart by it.
        invocation.command = syntax.command;
        if (command.operand != nullptr) {
            if (command.operand->count() == 0) {
                return system::Quoted(syntax.name) + " needs a " + std::string(syntax.operand);
            }
            (syntax.operand == kSerial ? invocation.serial : invocation.logPath) =
                command.operand->results().front();
        }
        if (command.code != nullptr) {
            if (command.code->count() == 0) {
                return system::Quoted(syntax.name) + " needs a CODE";
            }
            if (Problem problem = TakeCode(command.code->results().front(), invocation)) {
                return problem;
            }
        }
        // These are the words after the command that CLI11 could not place: serials for publish,
        // and for another command a surplus argument or an option not in its list.
        std::vector<std::string> extras = command.app->remaining();
        if (syntax.operand == kSerials) {
            if (Problem problem = TakeSerials(syntax, extras, invocation)) {
                return problem;
            }
            // The words are taken now. Left in place, they would be refused as surplus arguments
            // by the next check.
            extras.clear();
        }
        if (!extras.empty()) {
            return system::Quoted(syntax.name) + " takes no argument " +
                   system::Quoted(extras.front());
        }
        // parse_order() follows the line as typed, so with two bad options the leftmost one is
        // reported. The operand and the code appear in it too and are skipped, having been read
        // above.
        for (const CLI::Option* option : command.app->parse_order()) {
            if (!option->nonpositional()) {
                continue;
            }
            // The count covers the whole line because the policy set in the constructor keeps each
            // occurrence. It is tested before front() is used, so a repeated option is refused and
            // not silently read by its first value.
            if (option->count() > 1) {
                return GivenTwice(option->get_name());
            }
            if (Problem problem =
                    TakeOptionValue(option->get_name(), option->results().front(), invocation)) {
                return problem;
            }
        }
        // Parsing broke off at this option, so it has no result for the loop above to see. It is
        // handled after the others, which matches its place as the last word.
        if (valueless) {
            const std::size_t equals = valueless->find('=');
            const std::string name = valueless->substr(0, equals);
            // An earlier, complete occurrence makes this a repeat: "--count 5 --count" is reported
            // as given more than once, not as lacking a value.
            if (command.app->get_option(name)->count() > 0) {
                return GivenTwice(name);
            }
            // "--output=" reads as an empty value, "--output" alone has none.
            if (equals == std::string::npos) {
                return "option " + name + " needs a value";
            }
            // The empty value goes through the ordinary reading, so the message names that
            // option's own rule: "--count=" is told to be a whole number from 1 up.
            return TakeOptionValue(name, "", invocation);
        }
        // Has to wait until the loop is done, because --force may stand before --output on the
        // line.
        if (invocation.replaceOutput && !invocation.outputPath) {
            return "--force only goes with --output";
        }
        // From here on the checks compare options with each other. They need the complete set, and
        // they run for these commands alone; for the rest, each value being right is enough.
        if (invocation.command == Command::Export) {
            return CheckExport(invocation);
        }
        if (invocation.command == Command::Publish || invocation.command == Command::Subscribe) {
            return CheckBrokerOptions(invocation.broker, invocation.command == Command::Subscribe);
        }
        return std::nullopt;
    }

    // Declared before the pointers into it and never handed out: what leaves the reader is copied
    // into the Invocation.
    CLI::App app_;
    CLI::Option* version_ = nullptr;
    // Entry i belongs to kCommands[i]; the length is taken from that table, so the two cannot
    // differ in size.
    std::array<CommandOptions, kCommands.size()> commands_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    // Help wins over everything, even over a malformed line.
    for (const std::string_view argument : arguments) {
        // Compares whole words without regard to what they stand for, so "-h" shows the help even
        // where it was meant as an option's value, as in "--output -h".
        if (argument == "--help" || argument == "-h") {
            ParsedCommandLine parsed;
            parsed.action = ParsedCommandLine::Action::ShowHelp;
            return parsed;
        }
    }
    // A new reader for each call, so no result of an earlier parse is carried over.
    return CommandLineReader().Read(arguments);
}

// Puts the help text together from literals and the few limits that have constants: the interval,
// the segment lengths, the default segment and the path of the system's identifier file. Other
// figures, such as the 64M spool, the 2-48 Hz band and the 86400 s behind --window, are not
// derived, so a change to them in the code must be carried into the text by hand where it names
// them.
std::string UsageText() {
    // The interval's limits are the recorder's, so the text follows its lists.
    const std::string intervals = std::to_string(recorder::kShortestSamplingPeriodMs) + " to " +
                                  std::to_string(recorder::kLongestSamplingPeriodMs) +
                                  ", default " + std::to_string(kDefaultInterval.count());
    // Adjacent literals are joined before any plus is applied, and each plus then has a
    // std::string on one side, which is why the numbers go through std::to_string and the path
    // through std::string. Descriptions start 31 characters into the line; a command whose syntax
    // is longer puts them on the next line.
    return "Usage: tarvik [--simulate[=SCENARIO.json]] [--trace-reports] COMMAND ...\n"
           "Reads and sets Tarvik acceleration sensors.\n"
           "\n"
           "Commands:\n"
           "  list                         one line per sensor: model, tab, serial\n"
           "  record SERIAL [--interval MS] [--count N] [--output FILE [--force]]\n"
           "                               sample a TRKPRIM sensor N times (default 1), every MS\n"
           "                               milliseconds (" +
           intervals +
           "): one line\n"
           "                               \"hh:mm:ss;x;y;z;roll;pitch;angle;\" per sample, or\n"
           "                               with --output a new record file as the recorder\n"
           "                               writes it\n"
           "  stream SERIAL [--count N] [--unit counts|g|m/s2]\n"
           "                               N reports of the stream interface (default 1), one\n"
           "                               every 8 ms: raw x, y, z separated by tabs, or in g\n"
           "                               or m/s² from each axis's zero point (six decimals) at\n"
           "                               the sensor's range, with its calibration if it has one\n"
           "  capture SERIAL [--count N] [--output FILE [--force]]\n"
           "                               measure as the trace viewer does, one report every\n"
           "                               8 ms, N times or until Ctrl+C: with --output a report\n"
           "                               log (header, ---BEGIN---, lines, ---END---) the viewer\n"
           "                               opens, else its lines "
           "\"counter;\tX;\tY;\tZ;\tsecond;\"\n"
           "  settings SERIAL              the measuring range and bandwidth: code and text\n"
           "  set-range SERIAL CODE        set the measuring range, then show the settings\n"
           "  set-bandwidth SERIAL CODE    set the bandwidth, then show the settings\n"
           "                               (a CODE is a position in the model's list, from 0)\n"
           "  calibrate SERIAL [--zero-only]\n"
           "                               guide a six-position calibration: lay the sensor on\n"
           "                               each face in turn as told on standard error (X up:\n"
           "                               its X axis points straight up), each taken once it\n"
           "                               held still for 1 s and averaged for 2 s (at most 120 s\n"
           "                               a face); per axis the offset in g and the gain, and\n"
           "                               the residual error in g, go to standard output, and\n"
           "                               the answer y on standard input stores them in the\n"
           "                               calibration file; --zero-only takes one position, Z\n"
           "                               up, and stores the offsets only (a tare)\n"
           "  devices                      one line per HID interface: node, vendor:product,\n"
           "                               serial, interface number, manufacturer, product and\n"
           "                               why it is or is not a usable sensor; then the\n"
           "                               identifiers in force and where they come from\n"
           "  udev-rule [--install]        the udev rule for the identifiers in force; with\n"
           "                               --install (as root) write it to /etc/udev/rules.d,\n"
           "                               reload udev and trigger the hidraw devices; nothing\n"
           "                               for a malformed configuration file\n"
           "  spectrum LOG [--segment N] [--last N] [--density] [--unit counts|g|m/s2]\n"
           "         [--output FILE [--force]]\n"
           "                               the vibration spectrum of a report log's data lines\n"
           "                               (all, or the newest N): CSV \"frequency_hz,x,y,z\", "
           "one\n"
           "                               line per bin from 0 Hz, amplitudes in counts or with\n"
           "                               --density counts² per Hz; in g or m/s² the columns\n"
           "                               x_g or x_m_s2, with --density x_g2_hz or x_m2_s4_hz\n"
           "                               (the log's range and its sensor's calibration);\n"
           "                               Welch's method with Hann segments of N reports\n"
           "                               (a power of two, " +
           std::to_string(spectrum::kShortestSegment) + " to " +
           std::to_string(spectrum::kLongestSegment) + ", default " +
           std::to_string(spectrum::kDefaultSegment) +
           ")\n"
           "                               overlapping by half; each axis's strongest peak\n"
           "                               (or no peak) goes to standard error\n"
           "  metrics LOG [--window SECONDS] [--band LOW-HIGH] [--unit counts|g|m/s2]\n"
           "         [--output FILE [--force]]\n"
           "                               vibration figures of a report log per window (default\n"
           "                               1 s; each block starts a new one): CSV \"time_s,axis,\n"
           "                               "
           "mean,rms,peak,crest_factor,kurtosis,velocity_rms_mm_s\"\n"
           "                               per axis, the velocity RMS over LOW to HIGH Hz\n"
           "                               (default 2-48, at most 48)\n"
           "  export LOG --format csv|wav [--unit counts|g|m/s2]\n"
           "         [--from SECONDS] [--to SECONDS] [--output FILE [--force]]\n"
           "                               a report log's reports (those from --from on and\n"
           "                               before --to, at 8 ms each from its first) for other\n"
           "                               tools: CSV \"time_s,x_UNIT,y_UNIT,z_UNIT\", one line\n"
           "                               per report, an empty line between blocks, counts from\n"
           "                               each axis's zero point or g or m/s² (six decimals); or\n"
           "                               WAV, three channels at 125 samples a second, 16-bit\n"
           "                               PCM, counts from the zero point times 4 (TRKPRIM) or\n"
           "                               64 (TRKBAS), the blocks without gaps (standard output\n"
           "                               only when it is not a terminal)\n"
           "  publish SERIAL... --broker URL [--topic-prefix P] [--count N]\n"
           "         [--format json|influx] [--spool-limit SIZE] [--spool-dir DIR]\n"
           "         [--client-id ID] [BROKER OPTIONS]\n"
           "                               measure each sensor as capture does and publish its\n"
           "                               reports, 200 ms to a message, to P/SERIAL/reports\n"
           "                               (default prefix tarvik) with QoS 1, as JSON or as\n"
           "                               InfluxDB line protocol; the status \"measuring\",\n"
           "                               \"unplugged\" or \"stopped\" goes retained to\n"
           "                               P/SERIAL/status. While the broker is away the\n"
           "                               messages wait in a spool on disk (default 64M, about\n"
           "                               an hour of one sensor; when full, the oldest go) and\n"
           "                               leave in order when it is back; Ctrl+C sends what\n"
           "                               waits (10 s at most), and what is left goes with the\n"
           "                               next run\n"
           "  subscribe --broker URL --output-dir DIR [--topic-prefix P] [--count N]\n"
           "         [--client-id ID] [BROKER OPTIONS]\n"
           "                               take every sensor's JSON reports under the prefix and\n"
           "                               write one report log per sensor and run into DIR,\n"
           "                               named SERIAL_YYYYMMDDTHHMMSS.mmmZ.csv by the run's\n"
           "                               start (UTC); a repeated message is written once, a\n"
           "                               gap ends the block; N reports in all, or until\n"
           "                               Ctrl+C\n"
           "\n"
           "Broker options: mqtt://HOST[:PORT] (1883) or mqtts://HOST[:PORT] (8883, TLS; the\n"
           "broker's certificate and name are verified against --cafile FILE, else the\n"
           "system's certificates; --cert FILE --key FILE give a client certificate). A user\n"
           "name and password come from --credentials FILE (\"username = NAME\" and\n"
           "\"password = SECRET\" lines, readable by its owner only) or from\n"
           "TARVIK_MQTT_USERNAME and TARVIK_MQTT_PASSWORD; a password goes over plain mqtt://\n"
           "only with --insecure-plaintext. The session is kept by the broker under the client\n"
           "identifier (--client-id, default made from the host name and the serials or the\n"
           "output folder).\n"
           "\n"
           "Options, before the command:\n"
           "  --simulate                   run on the default set of simulated sensors\n"
           "  --simulate=FILE              run on the simulated sensors a scenario file describes\n"
           "  --trace-reports              write every report exchanged to standard error\n"
           "  -h, --help                   show this text and exit\n"
           "  -V, --version                show the version and exit\n"
           "\n"
           "With --output, FILE must not exist yet; --force replaces it. A run of more than a few\n"
           "seconds shows its progress on standard error when that is a terminal.\n"
           "\n"
           "Exit status: 0 done, 1 no such sensor or a failure (also a sensor that went away\n"
           "during record, stream, capture or publish: the lines taken until then stay whole,\n"
           "and a log without a segment's worth of reports in one block, a malformed\n"
           "configuration file for udev-rule, standard output that cannot be written, a broker\n"
           "that refused the connection, messages publish could not send before it ended), 2 a\n"
           "usage error or an output file that exists already. devices exits with 0 when it\n"
           "found a usable sensor, else 1; list exits with 0 also when it finds none. Ctrl+C,\n"
           "SIGTERM or SIGHUP ends record, stream, capture, calibrate (which then stores\n"
           "nothing), publish or subscribe with its file and lines whole and, as a shell\n"
           "reports a program a signal ended, 128 plus the signal's number (130 for Ctrl+C).\n"
           "\n"
           "The sensors' USB identifiers come from the file TARVIK_SENSORS_CONF names, else from\n"
           "$XDG_CONFIG_HOME/tarvik/sensors.conf (~/.config/...), else from " +
           std::string(kSystemIdentifierFile) +
           ", else they are built in. Calibrations are kept per serial in\n"
           "$XDG_CONFIG_HOME/tarvik/calibration.conf (~/.config/...); g and m/s² use a sensor's\n"
           "calibration where it has one (\"calibrated\"), else the nominal scale (\"nominal\").\n";
}

}  // namespace tarvik::cli
