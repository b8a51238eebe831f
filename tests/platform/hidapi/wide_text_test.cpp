/*
 * Pins the conversion of wide strings to UTF-16 and UTF-8. wchar_t holds UTF-16 units on Windows
 * and whole code points on Linux, so the same literals exercise both widths. The UTF-16 form is
 * cut to a unit limit without splitting a surrogate pair, and lone surrogates become U+FFFD in
 * both encodings.
 */
#include "platform/hidapi/wide_text.h"

#include <gtest/gtest.h>

namespace tarvik::platform {
namespace {

struct Case {
    const char* name;
    std::wstring text;
    std::u16string expected;
};

TEST(WideTextTest, ConvertsToUtf16OfAtMostSixteenUnits) {
    const Case cases[] = {
        {"empty", L"", u""},
        {"plain", L"TRK-0042", u"TRK-0042"},
        {"latin and BMP", L"\u00e9\u20ac", u"\u00e9\u20ac"},
        {"non-BMP becomes a pair", L"A\U0001F600B",
         u"A\xD83D\xDE00"
         u"B"},
        {"cut to sixteen", L"0123456789ABCDEFGHIJ", u"0123456789ABCDEF"},
        {"pair that does not fit is left out", L"0123456789ABCDE\U0001F600", u"0123456789ABCDE"},
        {"pair that just fits", L"0123456789ABCD\U0001F600", u"0123456789ABCD\xD83D\xDE00"},
        {"surrogates out of a pair become U+FFFD",
         std::wstring{static_cast<wchar_t>(0xDC00), L'A', static_cast<wchar_t>(0xD800)},
         u"\xFFFD"
         u"A\xFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideToUtf16(c.text, 16), c.expected);
    }
    // 0x110000 is one past the last code point, U+10FFFF, and fits only a 4-byte wchar_t.
    if constexpr (sizeof(wchar_t) == 4) {
        EXPECT_EQ(WideToUtf16(std::wstring{static_cast<wchar_t>(0x110000)}, 16), u"\xFFFD");
    }
}

TEST(WideTextTest, ConvertsToUtf8) {
    EXPECT_EQ(WideToUtf8(L"TRK \u00e9\u20ac\U0001F600"),
              "TRK \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(WideToUtf8(std::wstring{static_cast<wchar_t>(0xD800), L'A'}),
              "\xEF\xBF\xBD"
              "A");
}

}  // namespace
}  // namespace tarvik::platform
