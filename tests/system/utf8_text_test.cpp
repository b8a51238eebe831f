/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions. They treat bad input
 * differently: malformed UTF-8 gives no result at all, while an unpaired surrogate in UTF-16 is
 * replaced and the rest of the text is kept.
 */
#include "system/utf8_text.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// The cases cover UTF-8 sequences of one to four bytes, up to the last code points of three bytes
// (U+FFFF) and of four (U+10FFFF). Those of four bytes become two UTF-16 units.
TEST(Utf8TextTest, WellFormedTextGoesThereAndBackUnchanged) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"TP-0001", u"TP-0001"},
        {"M\xC3\xABss-\xCE\xA9", u"M\u00EBss-\u03A9"},
        {"\xE2\x82\xAC\xEF\xBF\xBF", u"\u20AC\uFFFF"},
        {"\xF0\x9F\x98\x80|\xF4\x8F\xBF\xBF", u"\U0001F600|\U0010FFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(system::Utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(system::Utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf8TextTest, TextThatIsNotWellFormedUtf8IsRefused) {
    // Decoded carelessly, both overlong forms would give "/", ED A0 80 would give U+D800 and F4 90
    // 80 80 would give U+110000.
    for (const std::string text : {
             "\xFF",              // no lead byte
             "\x80",              // a continuation byte alone
             "a\xC3",             // cut short at the end
             "\xC3(",             // a lead byte without its continuation
             "\xC0\xAF",          // overlong
             "\xE0\x80\xAF",      // overlong
             "\xED\xA0\x80",      // a surrogate
             "\xF4\x90\x80\x80",  // beyond U+10FFFF
         }) {
        EXPECT_EQ(system::Utf8ToUtf16(text), std::nullopt) << ::testing::PrintToString(text);
    }
}

TEST(Utf8TextTest, UnpairedSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(system::Utf16ToUtf8(u"a\xD800"), "a\xEF\xBF\xBD");
    EXPECT_EQ(system::Utf16ToUtf8(u"\xDC00z"), "\xEF\xBF\xBDz");
    // The two halves would form one character side by side; with the x between them each is
    // replaced separately.
    EXPECT_EQ(system::Utf16ToUtf8(std::u16string{0xD83D, u'x', 0xDE00}),
              "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tarvik
