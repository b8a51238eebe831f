#pragma once

// The code points that UTF-16 and the text converters treat apart.
namespace tarvik::system {

// What stands in for a code unit or value that is no character.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

constexpr bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace tarvik::system
