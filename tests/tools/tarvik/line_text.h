#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarvik::testing {

// The lines of a text that ends with a line end, without their ends.
inline std::vector<std::string> Lines(const std::string& text, std::string_view end = "\n") {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(end, start)) != std::string::npos;
         start = at + end.size()) {
        lines.push_back(text.substr(start, at - start));
    }
    EXPECT_EQ(start, text.size()) << "the text ends with a line end";
    return lines;
}

// A record line without its leading "hh:mm:ss;" time of day, or a note when it has none.
inline std::string AfterTime(const std::string& line) {
    const auto digitsUpTo = [&](std::size_t at, char highest) {
        return line[at] >= '0' && line[at] <= highest && line[at + 1] >= '0' && line[at + 1] <= '9';
    };
    const bool hasTime = line.size() >= 9 && digitsUpTo(0, '2') && line[2] == ':' &&
                         digitsUpTo(3, '5') && line[5] == ':' && digitsUpTo(6, '5') &&
                         line[8] == ';';
    return hasTime ? line.substr(9) : "<no time field: " + line + ">";
}

}  // namespace tarvik::testing
