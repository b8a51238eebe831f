#pragma once

#include <filesystem>
#include <string>

namespace tarvik::platform {

// hidapi's interface paths are UTF-8; the system's calls take UTF-16.
inline std::wstring DevicePathW(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end())).wstring();
}

}  // namespace tarvik::platform
