#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <system_error>

#include "platform/open_failure.h"

namespace tarvik::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // no such sensor, or the sensor or a file failed
inline constexpr int kExitUsage = 2;

// Where a command writes: its results to `out`, its messages to `err`.
struct Console {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;  // someone watches `err`: a long run may show its progress there
    bool outIsTerminal = false;  // `out` shows on a screen, where binary output has no place
};

// Writes "tarvik: <message>" as one line to the message stream; returns `status`.
int Complain(const Console& console, std::string_view message, int status);

// The message for a file that failed, with the reason; `failure` names what failed, e.g.
// "cannot open the record file 'x.csv'". Returns kExitFailure.
int FileProblem(const Console& console, std::string_view failure, std::error_code error);

// The message for a serial that no present sensor has; returns kExitFailure.
int NoSuchSensor(const Console& console, std::string_view serial);

// The message for a sensor unplugged during a run, after `taken` lines of `noun` (e.g.
// "report"); returns kExitFailure.
int SensorWentAway(const Console& console, std::string_view serial, std::int64_t taken,
                   std::string_view noun);

// The message for a sensor that could not be opened, with the reason; returns kExitFailure.
int CannotOpenSensor(const Console& console, std::string_view serial,
                     const platform::OpenFailure& failure);

}  // namespace tarvik::cli
