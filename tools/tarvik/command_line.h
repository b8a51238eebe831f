#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backends/backend_options.h"
#include "sensor/acceleration_unit.h"
#include "spectrum/segment_length.h"
#include "spectrum/vibration_band.h"
#include "tools/tarvik/broker_options.h"

// The tool's command line: global options, then a command with its serial and options.
namespace tarvik::cli {

enum class Command {
    List,
    Record,
    Stream,
    Capture,
    Settings,
    SetRange,
    SetBandwidth,
    Devices,
    UdevRule,
    Spectrum,
    Export,
    Metrics,
    Calibrate,
    Publish,
    Subscribe
};

inline constexpr std::chrono::milliseconds kDefaultInterval{100};
// One second of reports.
inline constexpr std::size_t kDefaultMetricsWindow = 125;

enum class ExportFormat { Csv, Wav };

struct Invocation {
    backends::BackendOptions backend;
    Command command = Command::List;
    std::string serial;                // as typed, UTF-8
    std::vector<std::string> serials;  // of publish, each as typed; the first is `serial`
    std::chrono::milliseconds interval = kDefaultInterval;
    std::optional<std::int64_t> count;      // none: the command's default
    std::optional<std::string> outputPath;  // none: standard output
    bool replaceOutput = false;             // --force: an existing output file may be replaced
    int code = 0;                           // of set-range and set-bandwidth
    bool install = false;                   // udev-rule --install
    std::string logPath;                    // of spectrum, as typed
    std::size_t segment = spectrum::kDefaultSegment;  // reports per spectrum segment
    std::optional<std::int64_t> last;                 // none: every report of the log
    bool density = false;                  // --density: counts² per Hz instead of counts
    std::optional<AccelerationUnit> unit;  // none: counts, as given by no --unit
    std::optional<ExportFormat> format;    // of export
    std::optional<double> fromSeconds;     // export --from
    std::optional<double> toSeconds;       // export --to
    std::size_t windowReports = kDefaultMetricsWindow;  // metrics --window, in reports
    spectrum::VibrationBand band;                       // metrics --band
    bool zeroOnly = false;                              // calibrate --zero-only: a tare, Z up
    BrokerOptions broker;                               // of publish and subscribe
};

struct ParsedCommandLine {
    enum class Action { RunCommand, ShowHelp, ShowVersion, UsageError };
    Action action = Action::UsageError;
    Invocation invocation;  // for RunCommand
    std::string error;      // for UsageError: what is wrong, without the program name
};

// `arguments` without the program name. Numbers must be whole decimal numbers in range.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The --help text: synopsis, commands, options and exit statuses.
std::string UsageText();

}  // namespace tarvik::cli
