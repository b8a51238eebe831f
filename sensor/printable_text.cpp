#include "sensor/printable_text.h"

#include "sensor/utf8_text.h"

namespace tarvik {

namespace {

// Characters that would steer a terminal rather than show: C0 and C1 controls, DEL, the line
// and paragraph separators and the bidirectional overrides.
bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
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

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view sequence =
            text.substr(pos, Utf8SequenceLength(static_cast<unsigned char>(text[pos])));
        const auto character = Utf8ToUtf16(sequence);
        // The first UTF-16 unit decides: every character escaped lies in the BMP.
        if (character && !IsControlCharacter(character->front())) {
            out += sequence;
            pos += sequence.size();
            continue;
        }
        const std::size_t length = character ? sequence.size() : 1;
        for (const char byte : text.substr(pos, length)) {
            constexpr char kDigits[] = "0123456789ABCDEF";
            const auto value = static_cast<unsigned char>(byte);
            out += "\\x";
            out += kDigits[value >> 4];
            out += kDigits[value & 0x0F];
        }
        pos += length;
    }
    return out;
}

}  // namespace tarvik
