#include "platform/hidapi/wide_text.h"

#include "system/unicode_units.h"
#include "system/utf8_text.h"

namespace tarvik::platform {

namespace {

// Calls `take` with each character of `text`: wchar_t is UTF-32 on Linux and UTF-16 on
// Windows. Values that are no Unicode character, and surrogates out of a pair, come as U+FFFD.
template <typename Take>
void ForEachCharacter(std::wstring_view text, Take take) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            c &= 0xFFFF;
            if (system::IsHighSurrogate(c) && i + 1 < text.size() &&
                system::IsLowSurrogate(static_cast<char32_t>(text[i + 1]) & 0xFFFF)) {
                const char32_t low = static_cast<char32_t>(text[++i]) & 0xFFFF;
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        if (c > 0x10FFFF || system::IsHighSurrogate(c) || system::IsLowSurrogate(c)) {
            c = system::kReplacementCharacter;
        }
        if (!take(c)) {
            return;
        }
    }
}

}  // namespace

std::u16string WideToUtf16(std::wstring_view text, std::size_t maxUnits) {
    std::u16string result;
    ForEachCharacter(text, [&](char32_t c) {
        if (c < 0x10000) {
            if (result.size() + 1 > maxUnits) {
                return false;
            }
            result.push_back(static_cast<char16_t>(c));
        } else {
            if (result.size() + 2 > maxUnits) {
                return false;
            }
            c -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
        return true;
    });
    return result;
}

// Through UTF-16, whose well-formed text the one UTF-8 encoder takes as it is.
std::string WideToUtf8(std::wstring_view text) {
    return system::Utf16ToUtf8(WideToUtf16(text, text.size() * 2));
}

}  // namespace tarvik::platform
