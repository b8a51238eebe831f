#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik::platform {

// hidapi's wide text: UTF-32 on Linux, UTF-16 on Windows, as wchar_t is.

// `text` as UTF-16 of at most `maxUnits` code units. A character whose surrogate pair would not
// fit whole is left out with everything after it; values that are no Unicode character, and
// surrogates out of a pair, become U+FFFD.
std::u16string WideToUtf16(std::wstring_view text, std::size_t maxUnits);

// `text` as UTF-8, with U+FFFD as above.
std::string WideToUtf8(std::wstring_view text);

}  // namespace tarvik::platform
