#include "system/utf8_path.h"

namespace tarvik::system {

// The system's names are bytes, UTF-8 by convention: they pass unchanged, malformed or not.
std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(text);
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return path.native();
}

}  // namespace tarvik::system
