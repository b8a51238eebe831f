/*
 * Turns failures into messages on the error stream and hands back the exit status, so a caller can
 * report and return in one statement. The specific messages go through Complain, which adds the
 * prefix, the line end and the flush for them.
 */
#include "tools/tarvik/console.h"

#include <string>

#include "sensor/open_failure_text.h"
#include "system/file_error_text.h"
#include "system/printable_text.h"
#include "tools/tarvik/count_text.h"

namespace tarvik::cli {

int Complain(const Console& console, std::string_view message, int status) {
    console.err << "tarvik: " << message << '\n' << std::flush;
    return status;
}

int FileProblem(const Console& console, std::string_view failure, std::error_code error) {
    return Complain(console, std::string(failure) + ": " + system::DescribeFileError(error),
                    kExitFailure);
}

int NoSuchSensor(const Console& console, std::string_view serial) {
    return Complain(console, "no sensor with the serial " + system::Quoted(serial), kExitFailure);
}

int SensorWentAway(const Console& console, std::string_view serial, std::int64_t taken,
                   std::string_view noun) {
    // With 1 taken and the noun "report" the message ends in "went away after 1 report"; with 0 it
    // ends in "0 reports".
    return Complain(
        console,
        "the sensor " + system::Quoted(serial) + " went away after " + CountText(taken, noun),
        kExitFailure);
}

int CannotOpenSensor(const Console& console, std::string_view serial,
                     const platform::OpenFailure& failure) {
    return Complain(console,
                    "the sensor " + system::Quoted(serial) +
                        " cannot be opened: " + DescribeOpenFailure(failure),
                    kExitFailure);
}

}  // namespace tarvik::cli
