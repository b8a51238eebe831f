#pragma once

#include <filesystem>

namespace tarvik::testing {

// Every test runs as on a machine where nobody configured the sensor identifiers, whatever the
// environment of the test run: as each test starts, the variables that name an identifier file
// (TARVIK_SENSORS_CONF, XDG_CONFIG_HOME) are removed and the home (HOME; on Windows APPDATA,
// where the user's file lives) is a fresh empty folder of the test's own, removed after it.
// Programs the test starts inherit this. A test that wants them sets them itself, for itself
// or in the environment it gives a program. The system-wide file is the build's, as ever.
void MakeEachTestHermetic();

// The running test's home folder.
const std::filesystem::path& TestHome();

// The system's part: puts `home` in place and removes the identifier files' variables.
void UseHermeticVariables(const std::filesystem::path& home);

}  // namespace tarvik::testing
