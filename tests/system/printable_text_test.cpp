#include "system/printable_text.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(PrintableTextTest, WhatShowsNothingOrSteersTheTerminalIsEscaped) {
    // Literals are split where a letter from a to f follows a hex escape, which would otherwise
    // take it as a further digit.
    const struct {
        std::string_view text;
        std::string_view printable;
    } cases[] = {
        {"plain text, Mëss-Ω 漢字 🙂", "plain text, Mëss-Ω 漢字 🙂"},
        {"tab\there\x1b[2J\x7f", "tab\\x09here\\x1B[2J\\x7F"},
        {"\xEF\xBB\xBFvendor", "\\uFEFFvendor"},
        {"no\xC2\xA0"
         "break",
         "no\\u00A0break"},
        {"a\xE2\x80\x8B"
         "b\xE2\x80\xAE"
         "c\xE3\x80\x80",
         "a\\u200Bb\\u202Ec\\u3000"},
        {"\xC2\x85", "\\u0085"},
        {"tag\xF3\xA0\x80\x81", "tag\\U000E0001"},
        {"latin-1 \xE9t\xE9", "latin-1 \\xE9t\\xE9"},
        {"cut \xE2\x80", "cut \\xE2\\x80"},
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system::Printable(c.text), c.printable) << c.printable;
    }
}

}  // namespace
}  // namespace tarvik
