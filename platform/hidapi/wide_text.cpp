#include "platform/hidapi/wide_text.h"

namespace tarvik::platform {

static_assert(sizeof(wchar_t) == 4, "wide text is taken as UTF-32");

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

std::u16string WideToUtf16(std::wstring_view text, std::size_t maxUnits) {
    std::u16string result;
    for (const wchar_t wide : text) {
        char32_t c = static_cast<char32_t>(wide);
        if (c > 0x10FFFF || IsSurrogate(c)) {
            c = kReplacement;
        }
        if (c < 0x10000) {
            if (result.size() + 1 > maxUnits) {
                break;
            }
            result.push_back(static_cast<char16_t>(c));
        } else {
            if (result.size() + 2 > maxUnits) {
                break;
            }
            c -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return result;
}

std::string WideToUtf8(std::wstring_view text) {
    std::string result;
    for (const wchar_t wide : text) {
        char32_t c = static_cast<char32_t>(wide);
        if (c > 0x10FFFF || IsSurrogate(c)) {
            c = kReplacement;
        }
        const auto byte = [&result](char32_t value) { result.push_back(static_cast<char>(value)); };
        if (c < 0x80) {
            byte(c);
        } else if (c < 0x800) {
            byte(0xC0 | (c >> 6));
            byte(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            byte(0xE0 | (c >> 12));
            byte(0x80 | ((c >> 6) & 0x3F));
            byte(0x80 | (c & 0x3F));
        } else {
            byte(0xF0 | (c >> 18));
            byte(0x80 | ((c >> 12) & 0x3F));
            byte(0x80 | ((c >> 6) & 0x3F));
            byte(0x80 | (c & 0x3F));
        }
    }
    return result;
}

}  // namespace tarvik::platform
