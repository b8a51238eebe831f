#pragma once

#include <string>

namespace tarvik::testing {

// What one run of a program gave: its exit status (-1 when it did not end normally) and all it
// wrote to standard output and standard error.
struct ToolOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

}  // namespace tarvik::testing
