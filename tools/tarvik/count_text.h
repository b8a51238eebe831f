#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik::cli {

// A count with its noun, "1 report" or "2 reports": the nouns the tool counts take an s.
std::string CountText(std::int64_t count, std::string_view noun);

}  // namespace tarvik::cli
