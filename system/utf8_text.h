#pragma once

#include <optional>
#include <string>
#include <string_view>

// Serial numbers travel as UTF-16 on the bus and as UTF-8 in files, on the command line and on
// the console.
namespace tarvik::system {

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// None for text that is not well-formed UTF-8 (overlong forms, surrogates and values beyond
// U+10FFFF included).
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

}  // namespace tarvik::system
