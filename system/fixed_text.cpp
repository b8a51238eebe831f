#include "system/fixed_text.h"

#include <charconv>
#include <cmath>

namespace tarvik::system {

std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value)) {
        return "NaN";
    }
    // to_chars ignores the process locale, which Qt programs take from the environment.
    char text[512];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) {
        return {};
    }
    return std::string(text, result.ptr);
}

}  // namespace tarvik::system
