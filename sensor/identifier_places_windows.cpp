#include <cstdlib>
#include <optional>

#include "platform/utf8_path.h"
#include "platform/windows_text.h"
#include "sensor/identifier_loading.h"

namespace tarvik {

namespace {

// Read as UTF-16: the narrow environment is in the ANSI code page.
std::optional<std::string> Variable(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    if (value == nullptr || value[0] == L'\0') {
        return std::nullopt;
    }
    return platform::Utf8OfWide(value);
}

std::string FileBelow(const std::optional<std::string>& folder) {
    if (!folder) {
        return {};
    }
    return platform::Utf8FromPath(platform::PathFromUtf8(*folder) / "tarvik" / "sensors.conf");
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
