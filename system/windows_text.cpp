/*
 * Converts through the Windows API in two calls, one to measure and one to fill a string of that
 * size. A failed measurement gives an empty string.
 */
#include "system/windows_text.h"

#include <windows.h>

#include <algorithm>
#include <limits>

namespace tarvik::system {

namespace {

// A size beyond int becomes 0, which the API refuses, so the cast never yields a wrong or negative
// length.
int Length(std::size_t size) {
    return size > static_cast<std::size_t>(std::numeric_limits<int>::max())
               ? 0
               : static_cast<int>(size);
}

}  // namespace

std::wstring WideOfUtf8(std::string_view text) {
    // With flags 0, malformed bytes become U+FFFD instead of failing the call.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), Length(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), Length(text.size()), result.data(), length);
    return result;
}

std::string Utf8OfWide(std::wstring_view text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string result(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), result.data(), length,
                        nullptr, nullptr);
    return result;
}

}  // namespace tarvik::system
