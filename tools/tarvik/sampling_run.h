#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/device_services.h"
#include "tools/tarvik/command_line.h"
#include "tools/tarvik/console.h"

namespace tarvik::cli {

// What one tick of a sampling run brought.
struct SamplingTick {
    std::int64_t taken = 0;        // lines (reports or samples) written by this tick
    std::error_code writeFailure;  // the --output file could not be written
    bool sensorGone = false;       // the sensor went away

    static SamplingTick Took(std::int64_t lines) { return {lines, {}, false}; }
    static SamplingTick WriteFailed(std::error_code failure) { return {0, failure, false}; }
    static SamplingTick SensorGone() { return {0, {}, true}; }
};

// The part of capture, record and stream after the sensor is open and the output made: a counted
// tick that asks the sensor's presence, the progress line, the output's close, and the exit status
// (the output's failure, a sensor that went away, 128 plus the signal that cut the run short,
// else standard output's state). The caller's StopSignals lives throughout.
struct SamplingRun {
    std::chrono::milliseconds period{0};
    std::int64_t count = 0;      // lines wanted
    std::int64_t tickLimit = 0;  // ticks at most
    std::string_view item;       // "report" or "sample", as SensorWentAway tells it
    std::string outputName;      // "the report log '...'", with --output
    // Just before the first tick is due, after the presence and the progress line are set up.
    std::function<void()> begin = [] {};
    // One tick, told whether the sensor is still listed and how many lines are in.
    std::function<SamplingTick(bool stillPresent, std::int64_t taken)> tick;
    // Ends the output (with --output or not); told whether writing failed, so a failed block
    // is only closed. Its failure counts when the run had none.
    std::function<std::error_code(bool writeFailed)> close;
};

int RunSampling(platform::DeviceServices& services, const Invocation& invocation,
                const Console& console, const SamplingRun& run);

}  // namespace tarvik::cli
