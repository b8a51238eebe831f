#pragma once

#include <cstddef>
#include <string_view>

namespace tarvik {

// A header and a line the writer tests write, and their sizes in the file.
inline constexpr std::string_view kHeader = "Zeit;Größe;\r\n";
inline constexpr std::string_view kLine = "12:00:00;1;\r\n";
inline constexpr std::size_t kHeaderBytes = 26;  // 13 code units each
inline constexpr std::size_t kLineBytes = 26;

}  // namespace tarvik
