#pragma once

#include <string>

#include "sensor/sensor_identifiers.h"

namespace tarvik {

// The configuration files that may name the identifiers, strongest first; an empty path is no
// such place.
struct IdentifierPlaces {
    std::string environmentFile;  // TARVIK_SENSORS_CONF, used instead of both others
    std::string userFile;
    std::string systemFile;
};

// Linux's places for the values of TARVIK_SENSORS_CONF, XDG_CONFIG_HOME and HOME (null when
// unset): the user's file is $XDG_CONFIG_HOME/tarvik/sensors.conf, or
// ~/.config/tarvik/sensors.conf when XDG_CONFIG_HOME is unset, empty or relative; the system file
// is the one the build names.
IdentifierPlaces StandardIdentifierPlaces(const char* sensorsConf, const char* xdgConfigHome,
                                          const char* home);
// The places for this process's environment. On Windows the user's file is
// %APPDATA%\tarvik\sensors.conf and the system's %ProgramData%\tarvik\sensors.conf.
IdentifierPlaces StandardIdentifierPlaces();

// Identifiers and where they came from: "built in", the file's path, or
// "TARVIK_SENSORS_CONF=FILE".
struct ConfiguredIdentifiers {
    SensorIdentifiers identifiers;
    std::string origin = "built in";
};

struct LoadedIdentifiers {
    ConfiguredIdentifiers configured;
    std::string error;  // "FILE:LINE: problem" or "FILE: cannot be opened (...)"; then built in
};

// The identifiers of the strongest place with a file. The environment's file must exist; the
// user's and the system's are passed over when absent. A file that cannot be read or is
// malformed gives the built-in identifiers and the error.
LoadedIdentifiers LoadSensorIdentifiers(const IdentifierPlaces& places);

// A configuration file is a few lines written by hand; anything larger is a mistake.
inline constexpr std::size_t kLargestIdentifierFileBytes = 64 * 1024;

}  // namespace tarvik
