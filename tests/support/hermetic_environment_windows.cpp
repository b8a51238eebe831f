#include <cstdlib>

#include "tests/support/hermetic_environment.h"

namespace tarvik::testing {

// Set through the wide environment, which the programs read; an empty value removes one.
void UseHermeticVariables(const std::filesystem::path& home) {
    ::_wputenv_s(L"TARVIK_SENSORS_CONF", L"");
    ::_wputenv_s(L"XDG_CONFIG_HOME", L"");
    ::_wputenv_s(L"HOME", home.wstring().c_str());
    ::_wputenv_s(L"APPDATA", (home / "AppData" / "Roaming").wstring().c_str());
}

}  // namespace tarvik::testing
