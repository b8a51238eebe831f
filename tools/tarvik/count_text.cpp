/*
 * Joins a count to its noun; only 1 stays singular, so 0 gives "0 reports".
 */
#include "tools/tarvik/count_text.h"

namespace tarvik::cli {

std::string CountText(std::int64_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace tarvik::cli
