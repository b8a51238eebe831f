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
// `error` is set when it was one but cannot be used (`--simulate=` without a file name).
bool ParseBackendOption(std::string_view arg, BackendOptions& options, std::string& error);

}  // namespace tarvik::backends
