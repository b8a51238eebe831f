/*
 * Changes the process's own environment, which programs started later with `environ` inherit.
 */
#include <cstdlib>

#include "tests/support/hermetic_environment.h"

namespace tarvik::testing {

// The last argument of setenv, 1, replaces a HOME that is already set.
void UseHermeticVariables(const std::filesystem::path& home) {
    ::unsetenv("TARVIK_SENSORS_CONF");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", home.c_str(), 1);
}

}  // namespace tarvik::testing
