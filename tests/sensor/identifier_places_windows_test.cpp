/*
 * Checks the Windows places of the identifier files: the user's below APPDATA and the system's
 * below ProgramData. Variables are set for the length of the test, the places are read from them,
 * and a file written there is loaded. The paths pass through UTF-8 strings and back, which a
 * folder name beyond ASCII puts to the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "sensor/identifier_loading.h"
#include "system/utf8_path.h"
#include "tests/support/temp_dir.h"

namespace tarvik {
namespace {

// Sets a variable for one test, as UTF-16 so the name survives every code page.
class ScopedVariable {
  public:
    // The old value is copied before the new one is set, since the pointer from _wgetenv need not
    // outlive the change. The name is kept as a bare pointer and must outlive the object, as a
    // literal does.
    ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        if (const wchar_t* old = _wgetenv(name)) {
            old_ = old;
        }
        _wputenv_s(name, value.c_str());
    }
    // For a variable that was unset old_ is empty, and _wputenv_s removes a variable given an
    // empty value, so that state is restored too.
    ~ScopedVariable() { _wputenv_s(name_, old_.c_str()); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const wchar_t* name_;
    std::wstring old_;
};

TEST(IdentifierPlacesWindowsTest, TheUsersFileIsUnderAppDataAndTheSystemsUnderProgramData) {
    testing::TempDir dir;
    const std::filesystem::path appData = dir.Path() / L"Roaming \u00e9\u6e2c";
    const std::filesystem::path programData = dir.Path() / L"ProgramData";
    std::filesystem::create_directories(appData / "tarvik");
    const ScopedVariable user(L"APPDATA", appData.wstring());
    const ScopedVariable system(L"ProgramData", programData.wstring());
    // The empty value removes the variable, so no environment file takes precedence.
    const ScopedVariable none(L"TARVIK_SENSORS_CONF", L"");

    const IdentifierPlaces places = StandardIdentifierPlaces();
    EXPECT_EQ(places.environmentFile, "");
    EXPECT_EQ(system::PathFromUtf8(places.userFile), appData / "tarvik" / "sensors.conf");
    EXPECT_EQ(system::PathFromUtf8(places.systemFile), programData / "tarvik" / "sensors.conf");

    // A file there is found and named as it is, in UTF-8.
    std::ofstream(appData / "tarvik" / "sensors.conf") << "vendor = 0x1234\n";
    const LoadedIdentifiers loaded = LoadSensorIdentifiers(places);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.configured.origin, places.userFile);
    EXPECT_EQ(loaded.configured.identifiers.vendor, 0x1234);
}

}  // namespace
}  // namespace tarvik
