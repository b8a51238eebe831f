#include "tools/tarvik/command_line.h"

#include <array>
#include <charconv>
#include <limits>

#include "recorder/core/sampling_interval.h"

namespace tarvik::cli {

namespace {

struct CommandSyntax {
    std::string_view name;
    Command command;
    bool takesSerial;
    bool takesCode;
    std::span<const std::string_view> options;
};

constexpr std::array<std::string_view, 4> kRecordOptions{"--interval", "--count", "--output",
                                                         "--force"};
constexpr std::array<std::string_view, 1> kStreamOptions{"--count"};
constexpr std::array<std::string_view, 3> kCaptureOptions{"--count", "--output", "--force"};

constexpr std::array<CommandSyntax, 7> kCommands{{
    {"list", Command::List, false, false, {}},
    {"record", Command::Record, true, false, kRecordOptions},
    {"stream", Command::Stream, true, false, kStreamOptions},
    {"capture", Command::Capture, true, false, kCaptureOptions},
    {"settings", Command::Settings, true, false, {}},
    {"set-range", Command::SetRange, true, true, {}},
    {"set-bandwidth", Command::SetBandwidth, true, true, {}},
}};

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A whole decimal number, optionally negative, and nothing else.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Walks the arguments; every failure leaves its message in `error` and returns false.
class Parser {
  public:
    explicit Parser(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    ParsedCommandLine Parse() {
        ParsedCommandLine parsed;
        for (const std::string_view argument : arguments_) {
            if (argument == "--help" || argument == "-h") {
                parsed.action = ParsedCommandLine::Action::ShowHelp;
                return parsed;
            }
        }
        if (!ParseAll(parsed)) {
            parsed.action = ParsedCommandLine::Action::UsageError;
            parsed.error = error_;
        }
        return parsed;
    }

  private:
    bool ParseAll(ParsedCommandLine& parsed) {
        Invocation& invocation = parsed.invocation;
        while (More() && Peek().starts_with("-")) {
            const std::string_view option = Next();
            if (option == "--version" || option == "-V") {
                parsed.action = ParsedCommandLine::Action::ShowVersion;
                return true;
            }
            std::string unusable;
            if (!backends::ParseBackendOption(option, invocation.backend, unusable)) {
                return Fail("unknown option " + Quoted(option));
            }
            if (!unusable.empty()) {
                return Fail(unusable);
            }
        }
        if (!More()) {
            return Fail("no command given");
        }
        const std::string_view name = Next();
        const CommandSyntax* syntax = FindCommand(name);
        if (syntax == nullptr) {
            return Fail("unknown command " + Quoted(name));
        }
        invocation.command = syntax->command;
        if (syntax->takesSerial) {
            if (!More() || Peek().starts_with("--")) {
                return Fail(Quoted(name) + " needs a SERIAL");
            }
            invocation.serial = std::string(Next());
        }
        if (syntax->takesCode && !ParseCode(name, invocation)) {
            return false;
        }
        while (More()) {
            if (!ParseOption(*syntax, invocation)) {
                return false;
            }
        }
        if (invocation.replaceOutput && !invocation.outputPath) {
            return Fail("--force only goes with --output");
        }
        parsed.action = ParsedCommandLine::Action::RunCommand;
        return true;
    }

    static const CommandSyntax* FindCommand(std::string_view name) {
        for (const CommandSyntax& syntax : kCommands) {
            if (syntax.name == name) {
                return &syntax;
            }
        }
        return nullptr;
    }

    bool ParseCode(std::string_view command, Invocation& invocation) {
        if (!More()) {
            return Fail(Quoted(command) + " needs a CODE");
        }
        const std::string_view text = Next();
        const std::optional<std::int64_t> code = ParseWholeNumber(text);
        if (!code || *code < std::numeric_limits<int>::min() ||
            *code > std::numeric_limits<int>::max()) {
            return Fail("CODE must be a whole number, not " + Quoted(text));
        }
        invocation.code = static_cast<int>(*code);
        return true;
    }

    bool ParseOption(const CommandSyntax& syntax, Invocation& invocation) {
        const std::string_view argument = Next();
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        bool known = false;
        for (const std::string_view option : syntax.options) {
            known = known || option == name;
        }
        if (!known) {
            return Fail(Quoted(syntax.name) + " takes no argument " + Quoted(argument));
        }
        if (name == "--force") {
            if (equals != std::string_view::npos) {
                return Fail("option --force takes no value");
            }
            invocation.replaceOutput = true;
            return true;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (More()) {
            value = Next();
        } else {
            return Fail("option " + std::string(name) + " needs a value");
        }

        if (name == "--output") {
            if (value.empty()) {
                return Fail("option --output needs a file name");
            }
            invocation.outputPath = std::string(value);
            return true;
        }
        const std::optional<std::int64_t> number = ParseWholeNumber(value);
        if (name == "--interval") {
            if (!number || *number < recorder::kShortestSamplingPeriodMs ||
                *number > recorder::kLongestSamplingPeriodMs) {
                return Fail("--interval must be a whole number of milliseconds from " +
                            std::to_string(recorder::kShortestSamplingPeriodMs) + " to " +
                            std::to_string(recorder::kLongestSamplingPeriodMs) + ", not " +
                            Quoted(value));
            }
            invocation.interval = std::chrono::milliseconds(*number);
            return true;
        }
        if (!number || *number < 1) {
            return Fail("--count must be a whole number from 1 up, not " + Quoted(value));
        }
        invocation.count = *number;
        return true;
    }

    bool More() const { return next_ < arguments_.size(); }
    std::string_view Peek() const { return arguments_[next_]; }
    std::string_view Next() { return arguments_[next_++]; }

    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    std::span<const std::string_view> arguments_;
    std::size_t next_ = 0;
    std::string error_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
    return Parser(arguments).Parse();
}

std::string UsageText() {
    // The interval's limits are the recorder's, so the text follows its lists.
    const std::string intervals = std::to_string(recorder::kShortestSamplingPeriodMs) + " to " +
                                  std::to_string(recorder::kLongestSamplingPeriodMs) +
                                  ", default " + std::to_string(kDefaultInterval.count());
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
           "  stream SERIAL [--count N]    N reports of the stream interface (default 1), one\n"
           "                               every 8 ms: raw x, y, z separated by tabs\n"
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
           "during record, stream or capture: the lines taken until then stay whole), 2 a usage\n"
           "error or an output file that exists already.\n";
}

}  // namespace tarvik::cli
