#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvik::system {

// File names typed on the command line, read from files or shown in messages are UTF-8. A plain
// std::string would pass through the ANSI code page on Windows, so the conversion names UTF-8.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace tarvik::system
