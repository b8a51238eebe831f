#pragma once

#include <string>
#include <vector>

#include "system/utf16_line_reader.h"

namespace tarvik::testing {

// Every line the reader gives, each put together from its pieces.
inline std::vector<std::u16string> ReadAllLines(system::Utf16LineReader& reader) {
    std::vector<std::u16string> lines;
    std::u16string line;
    while (const auto piece = reader.NextPiece()) {
        line += piece->units;
        if (piece->endsLine) {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    return lines;
}

}  // namespace tarvik::testing
