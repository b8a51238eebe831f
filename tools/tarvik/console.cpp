#include "tools/tarvik/console.h"

#include <string>

namespace tarvik::cli {

int Complain(const Console& console, std::string_view message, int status) {
    console.err << "tarvik: " << message << '\n' << std::flush;
    return status;
}

int NoSuchSensor(const Console& console, std::string_view serial) {
    return Complain(console, "no sensor with the serial '" + std::string(serial) + "'",
                    kExitFailure);
}

}  // namespace tarvik::cli
