/*
 * Parses the text of an identifier configuration line by line, starting from the built-in
 * identifiers and replacing those the text names. Each line loses its comment and outer blanks, is
 * split at the first equals sign, and its key is looked up in a table that says which field to
 * set. The first problem ends the parse with an error that carries the file name and line number.
 * Whether the two models differ is checked only after the last line, since the keys may come in
 * either order.
 */
#include "sensor/sensor_identifiers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "system/printable_text.h"

namespace tarvik {

namespace {

std::string_view Trimmed(std::string_view text) {
    // The carriage return counts as blank, so files with CRLF line ends parse the same.
    constexpr std::string_view kBlank = " \t\r";
    const auto first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// Some editors start a UTF-8 file with it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// lsusb shows identifiers as four hex digits without 0x; read as decimal they would name
// another device.
bool LooksLikeBareHex(std::string_view text) {
    // "0483" is caught here, while "0x0483" is not because of its x. A lone "0" passes on to
    // ParseIdentifier, which refuses it as below 1.
    return text.size() > 1 && text.front() == '0' &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// 1 to 0xFFFF, hex with 0x or decimal; none otherwise.
std::optional<std::uint16_t> ParseIdentifier(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // std::from_chars takes no 0x prefix, even in base 16; it would read the 0 and stop at the
        // x.
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Stopping before the end of the text means trailing characters, so "12ab" is refused rather
    // than read as 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

struct Key {
    std::string_view name;
    std::uint16_t SensorIdentifiers::*field;
};
// ParseSensorIdentifiers relies on this order: positions 1 and 2 must stay the two models.
constexpr std::array<Key, 3> kKeys{{{"vendor", &SensorIdentifiers::vendor},
                                    {"trkprim", &SensorIdentifiers::trkprim},
                                    {"trkbas", &SensorIdentifiers::trkbas}}};

}  // namespace

IdentifiersParse ParseSensorIdentifiers(std::string_view text, std::string_view fileName) {
    SensorIdentifiers identifiers;
    std::array<int, kKeys.size()> lineOfKey{};  // 0: not given
    int lineNumber = 0;
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    // Captures `lineNumber` by reference, so the message names the line being parsed at the time
    // of the call.
    const auto fail = [&](const std::string& problem) {
        return IdentifiersParse{std::nullopt,
                                system::Printable(std::string(fileName) + ":" +
                                                  std::to_string(lineNumber) + ": " + problem)};
    };
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; taking the whole rest then ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            return fail("expected \"key = value\", found \"" + std::string(line) + "\"");
        }
        const std::string_view name = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        std::size_t index = 0;
        while (index < kKeys.size() && kKeys[index].name != name) {
            ++index;
        }
        if (index == kKeys.size()) {
            return fail("unknown key \"" + std::string(name) +
                        "\" (the keys are vendor, trkprim and trkbas)");
        }
        if (lineOfKey[index] != 0) {
            return fail("\"" + std::string(name) + "\" is given twice (first on line " +
                        std::to_string(lineOfKey[index]) + ")");
        }
        if (LooksLikeBareHex(value)) {
            return fail("bad value \"" + std::string(value) + "\" for " + std::string(name) +
                        ": write 0x" + std::string(value) +
                        " for the hexadecimal that lsusb shows (decimal has no leading zero)");
        }
        const std::optional<std::uint16_t> number = ParseIdentifier(value);
        if (!number) {
            return fail("bad value \"" + std::string(value) + "\" for " + std::string(name) +
                        ": a number from 1 to 0xFFFF, in hex with 0x or decimal");
        }
        lineOfKey[index] = lineNumber;
        identifiers.*kKeys[index].field = *number;
    }
    // Each product stands for one model, or the model of a sensor could not be told.
    if (identifiers.trkprim == identifiers.trkbas) {
        lineNumber = std::max(lineOfKey[1], lineOfKey[2]);
        return fail("trkprim and trkbas are both " + HexIdentifier(identifiers.trkprim));
    }
    return {identifiers, {}};
}

std::string HexIdentifier(std::uint16_t identifier) {
    // Six characters such as "0x1209" and the terminating null.
    std::array<char, 7> text{};
    std::snprintf(text.data(), text.size(), "0x%04x", identifier);
    return text.data();
}

}  // namespace tarvik
