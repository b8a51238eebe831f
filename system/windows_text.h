#pragma once

#include <string>
#include <string_view>

namespace tarvik::system {

// UTF-8 and the system's UTF-16 into each other. Never throws: what is malformed on one side
// comes out as U+FFFD on the other.
std::wstring WideOfUtf8(std::string_view text);
std::string Utf8OfWide(std::wstring_view text);

}  // namespace tarvik::system
