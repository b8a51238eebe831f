#pragma once

#include <string>
#include <string_view>

namespace tarvik::backends {

// Which device services a program runs on, as chosen on its command line.
struct BackendOptions {
    bool simulate = false;
    std::string scenarioPath;  // empty: the default set
    bool traceReports = false;
};

// Takes `--simulate`, `--simulate=FILE` and `--trace-reports`; true when `arg` was one of them.
// `--simulate=` without a file is none of them.
bool ParseBackendOption(std::string_view arg, BackendOptions& options);

}  // namespace tarvik::backends
