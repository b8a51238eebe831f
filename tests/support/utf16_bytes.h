#pragma once

#include <string>
#include <string_view>

namespace tarvik::testing {

// ASCII text as the UTF-16LE bytes a report log holds.
inline std::string Utf16LeBytes(std::string_view ascii) {
    std::string bytes;
    bytes.reserve(2 * ascii.size());
    for (const char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

}  // namespace tarvik::testing
