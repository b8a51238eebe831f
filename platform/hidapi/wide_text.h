#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik::platform {

// `text` (UTF-32, as wchar_t is here) as UTF-16 of at most `maxUnits` code units. A character
// whose surrogate pair would not fit whole is left out with everything after it; values that
// are no Unicode character become U+FFFD.
std::u16string WideToUtf16(std::wstring_view text, std::size_t maxUnits);

// `text` (UTF-32) as UTF-8; values that are no Unicode character become U+FFFD.
std::string WideToUtf8(std::wstring_view text);

}  // namespace tarvik::platform
