#include "system/printable_text.h"

#include <array>
#include <cstdio>

#include "system/utf8_text.h"

namespace tarvik::system {

namespace {

struct CharacterRange {
    char32_t first;
    char32_t last;
};

// Characters that show nothing, or nothing to tell them apart, or steer the terminal: the
// controls, the format characters (the byte-order mark, the zero-width and bidirectional marks),
// the spaces and separators other than U+0020, and the blank Hangul fillers.
constexpr std::array<CharacterRange, 27> kInvisible{{
    {0x0000, 0x001F},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},
    {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x1680, 0x1680},   {0x180E, 0x180E},
    {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F},   {0x3000, 0x3000},
    {0x3164, 0x3164},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
}};

bool IsInvisible(char32_t c) {
    for (const CharacterRange& range : kInvisible) {
        if (c >= range.first && c <= range.last) {
            return true;
        }
    }
    return false;
}

// Bytes the UTF-8 sequence led by `lead` takes, were it well formed.
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

// The character of a well-formed sequence, from its one or two UTF-16 units.
char32_t CodePoint(const std::u16string& units) {
    if (units.size() == 2) {
        return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) +
               (static_cast<char32_t>(units[1]) - 0xDC00);
    }
    return units[0];
}

void AppendEscape(std::string& out, const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view sequence =
            text.substr(pos, Utf8SequenceLength(static_cast<unsigned char>(text[pos])));
        const std::optional<std::u16string> units = Utf8ToUtf16(sequence);
        if (!units) {
            AppendEscape(out, "\\x%02X", static_cast<unsigned char>(text[pos]));
            ++pos;
            continue;
        }
        const char32_t c = CodePoint(*units);
        if (!IsInvisible(c)) {
            out += sequence;
        } else if (c < 0x80) {
            AppendEscape(out, "\\x%02X", static_cast<unsigned>(c));
        } else {
            AppendEscape(out, c > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(c));
        }
        pos += sequence.size();
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return "'" + Printable(text) + "'";
}

}  // namespace tarvik::system
