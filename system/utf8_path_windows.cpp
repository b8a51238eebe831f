#include "system/utf8_path.h"
#include "system/windows_text.h"

namespace tarvik::system {

// The system's names are UTF-16; a malformed UTF-8 name becomes one no file has, not a throw.
std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(WideOfUtf8(text));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return Utf8OfWide(path.native());
}

}  // namespace tarvik::system
