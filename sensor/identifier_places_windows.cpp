/*
 * Builds the places from the wide environment as UTF-8 paths. An unset or empty folder variable
 * leaves its place empty, so loading passes over it.
 */
#include <cstdlib>
#include <optional>

#include "sensor/identifier_loading.h"
#include "system/utf8_path.h"
#include "system/windows_text.h"

namespace tarvik {

namespace {

// Read as UTF-16: the narrow environment is in the ANSI code page.
std::optional<std::string> Variable(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    if (value == nullptr || value[0] == L'\0') {
        return std::nullopt;
    }
    return system::Utf8OfWide(value);
}

std::string FileBelow(const std::optional<std::string>& folder) {
    if (!folder) {
        return {};
    }
    // The folder is UTF-8 by now, so it goes through PathFromUtf8; a path made directly from the
    // narrow string could be read in the ANSI code page.
    return system::Utf8FromPath(system::PathFromUtf8(*folder) / "tarvik" / "sensors.conf");
}

}  // namespace

IdentifierPlaces StandardIdentifierPlaces() {
    IdentifierPlaces places;
    places.environmentFile = Variable(L"TARVIK_SENSORS_CONF").value_or("");
    places.userFile = FileBelow(Variable(L"APPDATA"));
    places.systemFile = FileBelow(Variable(L"ProgramData"));
    return places;
}

}  // namespace tarvik
